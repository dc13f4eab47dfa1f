/*
 * Passes changes and queries on to the party global, the map global or a character handed in by
 * the caller. The functions that go through a global test it for null first: without a party or
 * map a change does nothing, and a query answers 0 or, for the lower tile, -1. The character
 * functions take a reference and test nothing, so the caller must hold a live character. No state
 * is kept here; a pan, for example, belongs to the party, which also reports the frames left.
 */
#include "world/ScriptMapWorld.h"

#include "data/VD_ChipSet.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/WorldGlobals.h"

namespace qw {

void WorldSetCameraFollows(bool follows) {
  if (VekgParty != nullptr) {
    VekgParty->CameraFollows = follows ? 1 : 0;
  }
}

void WorldStartPan(int32_t direction, int32_t tiles, int32_t speed) {
  if (VekgParty != nullptr) {
    VekgParty->StartPan(direction, tiles, speed);
  }
}

void WorldResetPan(int32_t speed) {
  if (VekgParty != nullptr) {
    VekgParty->ResetPan(speed);
  }
}

int32_t WorldPanFrames() {
  return VekgParty != nullptr ? VekgParty->GetPanFrames() : 0;
}

void WorldBoardOrLeaveVehicle() {
  if (VekgParty != nullptr) {
    VekgParty->BoardOrLeaveVehicle();
  }
}

void WorldSetPartyHidden(bool hidden) {
  if (VekgParty != nullptr) {
    VekgParty->SetHidden(hidden);
  }
}

int32_t WorldPartyTerrainId() {
  return VekgParty != nullptr ? VekgParty->GetTerrainId() : 0;
}

void WorldFlashCharacter(TVekgCharacter& character, int32_t red, int32_t green, int32_t blue, double strength,
                         int32_t frames) {
  // The cast drops the fraction, so a strength of 15.9 starts a flash of 15. The value must fit in
  // 32 bits, since converting a larger double is undefined.
  character.StartFlash(red, green, blue, static_cast<int32_t>(strength), frames);
}

void WorldStartMoveRoute(TVekgCharacter& character, const std::vector<uint8_t>& commands, int32_t frequency,
                         bool repeat, bool skip) {
  // The route is passed as pointer and length; for an empty vector the length is 0 and the pointer
  // must not be read.
  character.StartMoveRoute(commands.data(), static_cast<int32_t>(commands.size()), frequency, repeat, skip);
}

void WorldStopMoveRoute(TVekgCharacter& character) {
  character.StopMoveRoute();
}

void WorldUpdateFacing(TVekgCharacter& character) {
  character.UpdateFacing();
}

int32_t WorldLowerTile(int32_t x, int32_t y) {
  return VekgMap != nullptr ? VekgMap->GetLowerTile(x, y) : -1;
}

int32_t WorldTerrainOfTile(int32_t tileId) {
  // A map state can exist without a tile set, so both are tested before the lookup.
  return VekgMap != nullptr && VekgMap->ChipSet != nullptr ? VekgMap->ChipSet->TerrainOfTile(tileId) : 0;
}

int32_t WorldEventIdAt(int32_t x, int32_t y) {
  return VekgMap != nullptr ? VekgMap->GetEventIdAt(x, y) : 0;
}

void WorldSetChipSet(int32_t chipSetId) {
  if (VekgMap != nullptr) {
    VekgMap->SetChipSet(chipSetId);
  }
}

void WorldSetPanorama(int32_t hScroll, int32_t vScroll, int32_t hAuto, int32_t hSpeed, int32_t vAuto,
                      int32_t vSpeed, const std::string& name) {
  if (VekgMap == nullptr) {
    return;
  }
  // The scroll and auto flags keep just their low byte: 256 arrives as 0 and -1 as 255. The two
  // speeds pass through at full width.
  VekgMap->SetPanoramaHScroll(static_cast<uint8_t>(hScroll));
  VekgMap->SetPanoramaVScroll(static_cast<uint8_t>(vScroll));
  VekgMap->SetPanoramaHAuto(static_cast<uint8_t>(hAuto));
  VekgMap->SetPanoramaHSpeed(hSpeed);
  VekgMap->SetPanoramaVAuto(static_cast<uint8_t>(vAuto));
  VekgMap->SetPanoramaVSpeed(vSpeed);
  VekgMap->SetPanoramaName(name);
}

void WorldSetEncounterSteps(int32_t steps) {
  if (VekgMap != nullptr) {
    VekgMap->SetEncounterSteps(steps);
  }
}

void WorldSubstituteTile(int32_t layer, int32_t from, int32_t to) {
  if (VekgMap != nullptr) {
    VekgMap->SubstituteTile(layer, from, to);
  }
}

}  // namespace qw
