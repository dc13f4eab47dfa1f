/*
 * Free functions that stand between the scenes and the global world objects, so callers need not
 * know which object holds a value. Each call looks at the globals afresh and keeps no copy. Where
 * an object may not exist yet, a getter answers with a neutral value and a setter does nothing;
 * the system graphic and hero names have no such fallback. The slot check goes through the shared
 * save header and therefore overwrites it.
 */
#include "scenes/VS_World.h"

#include "data/ErrorMessage.h"
#include "media/MultiInput.h"
#include "world/SaveData.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/WorldGlobals.h"

namespace qw {

bool BattleTest = false;
bool TestPlay = false;
bool ShowLogo = true;
bool ShowTitle = true;

void SetSceneId(int32_t id) {
  // The id is kept in one byte, so only 0 to 255 survive the cast unchanged.
  if (VekgSystem != nullptr) {
    VekgSystem->SceneId = static_cast<uint8_t>(id);
  }
}

bool SceneIsField() {
  return CurrentSceneId() == scField;
}

TPoint PartyScreenPoint() {
  // The party's sprite stands in the middle of the screen until the map world places it.
  return Point(160, 128);
}

TVekSystemGraphic& SceneSystemGraphic() {
  // Needs VekgSystem and its graphic to exist, since a reference has no way to say "none".
  return *VekgSystem->SystemGraphic;
}

void PlaySystemSound(int32_t sound) {
  if (VekgSystem != nullptr) {
    VekgSystem->PlaySound(VekgSystem->GetSound(sound));
  }
}

bool MessageTransparent() {
  return VekgSystem != nullptr && VekgSystem->MessageTransparent != 0;
}

int32_t MessagePosition() {
  return VekgSystem != nullptr ? VekgSystem->MessagePosition : 2;
}

bool MessageAvoidParty() {
  return VekgSystem != nullptr && VekgSystem->MessageAvoidParty != 0;
}

bool FaceShown() {
  return VekgSystem != nullptr && VekgSystem->IsFaceActive();
}

bool FaceOnRight() {
  return VekgSystem != nullptr && VekgSystem->FaceRight != 0;
}

TTavlenSheet* FaceSheet() {
  return VekgSystem != nullptr ? &VekgSystem->FaceSheet : nullptr;
}

int32_t PartyGold() {
  return VekgPartyInfo != nullptr ? VekgPartyInfo->Gold : 0;
}

std::string HeroNameForMessage(int32_t id) {
  // With an empty party the id stays 0 and is looked up as it is.
  if (id == 0 && VekgPartyInfo != nullptr && VekgPartyInfo->MemberCount > 0) {
    id = VekgPartyInfo->GetMemberId(0);
  }
  if (VekgPlayer == nullptr) {
    throw Exception(LoadResString(SMissingHero));
  }
  std::string name;
  VekgPlayer->GetById(id).GetName(name);
  return name;
}

int32_t VariableValue(int32_t id) {
  return VekgSystem != nullptr ? VekgSystem->GetVariable(id) : 0;
}

void SetVariableValue(int32_t id, int32_t value) {
  if (VekgSystem != nullptr) {
    VekgSystem->SetVariable(id, value);
  }
}

bool InstantMessages() {
  return TestPlay && Input != nullptr && Input->IsHeld(ibShift);
}

bool SlotHasSave(int32_t slot) {
  if (VekgSaveData == nullptr || VekgSaveHeader == nullptr) {
    return false;
  }
  // Only the save time decides: a damaged file leaves the header at its defaults.
  VekgSaveHeader->SetDefaults();
  // The shared header now holds this slot's data, or defaults when nothing could be read. A
  // damaged file raises nothing here, because LoadSlotHeader catches the error.
  VekgSaveData->LoadSlotHeader(slot);
  return VekgSaveHeader->SaveTime > 0;
}

void StartNewGame() {
  if (VekgSaveData != nullptr) {
    VekgSaveData->NewGame();
  }
}

void PlayTitleMusic() {
  if (VekgSystem != nullptr) {
    VekgSystem->PlayMusic(VekgSystem->GetTitleMusic(), false);
  }
}

}  // namespace qw
