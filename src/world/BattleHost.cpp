/*
 * Forwards the battlers' questions to the wired battle scene, with 0 or false as the answers when
 * there is none, and supplies the random numbers of the battle rules. BattleRandom draws from the
 * shared generator unless a TScriptedRandom has installed itself through its constructor.
 */
#include "world/BattleHost.h"

#include <utility>

#include "data/RandomUtils.h"
#include "world/BattleRandom.h"

namespace qw {

IBattleHost* VekBattleHost = nullptr;

int32_t BattleCondition() {
  return VekBattleHost ? VekBattleHost->Condition() : 0;
}
int32_t BattleFormation() {
  return VekBattleHost ? VekBattleHost->Formation() : 0;
}
int32_t BattleTerrainId() {
  return VekBattleHost ? VekBattleHost->TerrainId() : 0;
}
bool BattleFirstStrike() {
  return VekBattleHost && VekBattleHost->FirstStrike();
}
bool BattleEscapeAllowed() {
  return VekBattleHost && VekBattleHost->EscapeAllowed();
}
bool BattlePartyAuto() {
  return VekBattleHost && VekBattleHost->PartyAuto();
}
int32_t BattleEndState() {
  return VekBattleHost ? VekBattleHost->EndState() : 0;
}

namespace {
TScriptedRandom* ActiveScript = nullptr;
}  // namespace

int32_t BattleRandom(int32_t n) {
  // Tested before the script, so such a call neither uses up a draw nor appears in Asked.
  if (n <= 0) {
    return 0;
  }
  if (ActiveScript) {
    return ActiveScript->Next(n);
  }
  return Random(n);
}

TScriptedRandom::TScriptedRandom(std::vector<int32_t> draws) : Draws(std::move(draws)) {
  ActiveScript = this;
}

TScriptedRandom::~TScriptedRandom() {
  // A script that was replaced by a later one must not remove its successor.
  if (ActiveScript == this) {
    ActiveScript = nullptr;
  }
}

int32_t TScriptedRandom::Next(int32_t n) {
  Asked.push_back(n);
  // With Draws {5}, Next(3) gives 2, the top of its range, and a second Next(3) gives 0.
  int32_t draw = Position < Draws.size() ? Draws[Position++] : 0;
  if (draw < 0) {
    draw = 0;
  }
  return draw >= n ? n - 1 : draw;
}

}  // namespace qw
