#include "world/UnitContext.h"

namespace qw {

int32_t CurrentSceneId() {
  return 0;
}
void CopySystemPalette(TTavlenSheet& /*sheet*/) {}
void DrawSystemText(TTavlenSheet& /*sheet*/, int32_t /*x*/, int32_t /*y*/, std::string_view /*text*/,
                    int32_t /*colour*/) {}
bool FieldTeleportAllowed() {
  return false;
}
bool FieldEscapeAllowed() {
  return false;
}

}  // namespace qw

namespace qw {

namespace {
std::function<void(const std::string&)>& MessageSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

std::vector<int32_t> PartyMemberIds() {
  return {};
}
std::vector<std::pair<int32_t, int32_t>> PartyInventory() {
  return {};
}
void PartyAddItem(int32_t, int32_t) {}
void PartyRemoveItem(int32_t, int32_t) {}
bool PartyCanUseItem(int32_t) {
  return false;
}
int32_t PartyStepCount() {
  return 0;
}
bool PartyIsTurn(int32_t, int32_t) {
  return false;
}
int32_t PartyDamagePercent() {
  return 0;
}
int32_t PartyAverageLevel() {
  return 0;
}
bool GameSwitch(int32_t) {
  return false;
}

void AddPoolMessage(const std::string& text) {
  if (MessageSink()) {
    MessageSink()(text);
  }
}
void SetMessagePoolSink(std::function<void(const std::string&)> sink) {
  MessageSink() = std::move(sink);
}

void ScreenStartFlash(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ScreenStartShake(int32_t, int32_t, int32_t, int32_t) {}
int32_t ScreenShakeX() {
  return 0;
}
int32_t ScreenShakeY() {
  return 0;
}
void ApplyScreenColor(TTavlenSheet&) {}
void PlayEnemyAttackSound() {}

}  // namespace qw
