#include "scenes/VS_World.h"

#include <stdexcept>

#include "data/ErrorMessage.h"

namespace qw {

namespace {

int32_t GSceneId = scTitle;
TVekSystemGraphic* GSystemGraphic = nullptr;

}  // namespace

void SetSceneSystemGraphic(TVekSystemGraphic* graphic) {
  GSystemGraphic = graphic;
}

int32_t CurrentSceneId() {
  return GSceneId;
}

void SetSceneId(int32_t id) {
  GSceneId = id;
}

bool SceneIsField() {
  return GSceneId == scField;
}

TPoint PartyScreenPoint() {
  return Point(160, 128);
}

TVekSystemGraphic& SceneSystemGraphic() {
  return *GSystemGraphic;
}

void PlaySystemSound(int32_t) {}

bool MessageTransparent() {
  return false;
}

int32_t MessagePosition() {
  return 2;
}

bool MessageAvoidParty() {
  return false;
}

bool FaceShown() {
  return false;
}

bool FaceOnRight() {
  return false;
}

TTavlenSheet* FaceSheet() {
  return nullptr;
}

int32_t PartyGold() {
  return 0;
}

std::string HeroNameForMessage(int32_t) {
  return "Hero";
}

int32_t VariableValue(int32_t) {
  return 0;
}

void SetVariableValue(int32_t, int32_t) {}

bool InstantMessages() {
  return false;
}

bool BattleTest = false;
bool TestPlay = false;
bool ShowLogo = true;
bool ShowTitle = true;

bool SlotHasSave(int32_t) {
  return false;
}

void StartNewGame() {}

void PlayTitleMusic() {}

}  // namespace qw
