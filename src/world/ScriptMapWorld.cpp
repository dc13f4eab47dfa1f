#include "world/ScriptMapWorld.h"

#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/WorldGlobals.h"

namespace qw {

// The party's pan, vehicles and visibility, the characters' flashes and routes and the map's tiles and
// overrides come with the map world; until then these do nothing.

void WorldSetCameraFollows(bool) {}

void WorldStartPan(int32_t, int32_t, int32_t) {}

void WorldResetPan(int32_t) {}

int32_t WorldPanFrames() {
  return 0;
}

void WorldBoardOrLeaveVehicle() {}

void WorldSetPartyHidden(bool) {}

int32_t WorldPartyTerrainId() {
  return 0;
}

void WorldFlashCharacter(TVekgCharacter&, int32_t, int32_t, int32_t, double, int32_t) {}

void WorldStartMoveRoute(TVekgCharacter& character, const std::vector<uint8_t>& commands, int32_t, bool,
                         bool) {
  if (commands.empty()) {
    character.StopMoveRoute();
  }
}

void WorldStopMoveRoute(TVekgCharacter& character) {
  character.StopMoveRoute();
}

void WorldUpdateFacing(TVekgCharacter& character) {
  if (auto* event = dynamic_cast<TVekgEventItem*>(&character)) {
    event->UpdateFacing();
  } else if (character.MoveDirection < 4) {
    character.Facing = character.MoveDirection;
  }
}

int32_t WorldLowerTile(int32_t, int32_t) {
  return -1;
}

int32_t WorldTerrainOfTile(int32_t) {
  return 0;
}

int32_t WorldEventIdAt(int32_t x, int32_t y) {
  if (VekgMap == nullptr) {
    return 0;
  }
  for (const auto& item : VekgMap->Events->Items()) {
    const auto& event = static_cast<const TVekgEventItem&>(*item);
    if (event.Active != 0 && event.X == x && event.Y == y) {
      return event.Id;
    }
  }
  return 0;
}

void WorldSetChipSet(int32_t) {}

void WorldSetPanorama(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const std::string&) {}

void WorldSetEncounterSteps(int32_t) {}

void WorldSubstituteTile(int32_t, int32_t, int32_t) {}

}  // namespace qw
