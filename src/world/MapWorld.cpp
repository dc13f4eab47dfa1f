/*
 * Runs one update step of the map's characters and carries out a teleport. Both update functions
 * clear the Updated flags first, then run the parallel common events, then update the characters,
 * so scripts act before anything moves. TeleportWorld places the party, tidies up after the old
 * map, and ends with the events' step on the pages just chosen.
 */
#include "world/MapWorld.h"

#include "world/VGD_CmnEvent.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"

namespace qw {

namespace {

void UpdateParallelCommonEvents() {
  if (VekgCommonEvent == nullptr) {
    return;
  }
  for (int32_t i = 0; i < VekgCommonEvent->Count(); ++i) {
    if (auto* item = static_cast<TVekgCommonEventItem*>(VekgCommonEvent->ItemByIndex(i))) {
      item->UpdateParallel();
    }
  }
}

}  // namespace

void UpdateMapCharacters() {
  if (VekgMap == nullptr) {
    return;
  }
  for (int32_t i = 0, n = VekgMap->GetCharacterCount(); i < n; ++i) {
    // A separate pass, so that a flag set by the scripts or updates below is not wiped later in
    // the same step.
    VekgMap->GetCharacter(i)->Updated = 0;
  }
  UpdateParallelCommonEvents();
  // The count is read again each time: a script may end the map's events or move a vehicle away.
  for (int32_t i = 0; i < VekgMap->GetCharacterCount(); ++i) {
    if (TVekgCharacter* character = VekgMap->GetCharacter(i)) {
      character->Update();
    }
  }
}

void UpdateMapEvents() {
  if (VekgMap == nullptr) {
    return;
  }
  for (const auto& item : VekgMap->Events->Items()) {
    static_cast<TVekgEventItem&>(*item).Updated = 0;
  }
  UpdateParallelCommonEvents();
  for (int32_t i = 0; i < VekgMap->Events->Count(); ++i) {
    VekgMap->Events->ItemByIndex(i)->Update();
  }
}

bool TeleportWorld(int32_t mapId, int32_t x, int32_t y, int32_t facing) {
  if (VekgParty == nullptr || VekgMap == nullptr) {
    return false;
  }
  // Kept before SetPosition overwrites it; comparing afterwards tells whether the map really
  // changed.
  const int32_t oldMapId = VekgParty->MapId;
  VekgParty->SetPosition(mapId, x, y);
  const bool newMap = VekgParty->MapId != oldMapId;
  if (newMap) {
    if (VekgScreen != nullptr) {
      VekgScreen->StartFlash(0, 0, 0, 0, 0, 0);
      VekgScreen->AnimationPlaying = 0;
    }
    if (VekgPicture != nullptr) {
      VekgPicture->EraseAll();
    }
  }
  if (facing >= 1 && facing <= 4) {
    // The parameter counts from 1 and the stored directions from 0: facing 3, down, is stored as
    // 2. Other values leave the party as it is.
    VekgParty->MoveDirection = static_cast<uint8_t>(facing - 1);
    VekgParty->Facing = static_cast<uint8_t>(facing - 1);
    VekgParty->UpdateFacing();
  }
  VekgMap->Events->RefreshAll();
  // Must follow RefreshAll, or the step would run on the pages chosen before the teleport.
  UpdateMapEvents();
  return newMap;
}

}  // namespace qw
