// Battles played through the real qwgame's battle test, headless and seeded, with scripted keys: the
// state dump and the audio log show how each one ended.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "SampleGame.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_System.h"
#include "e2e/GameRun.h"
#include "fixtures/ActorsFixture.h"
#include "fixtures/EventFixture.h"

namespace qw::test {
namespace {

// Troop 3 of the battle games: one monster of its own.
constexpr int32_t kTroop = 3;
// The item the monster drops: a plain item, not usable in battle.
constexpr const char* kDropName = "Shiny Pebble";

struct TBattleGame {
  int32_t Layout = 0;
  int32_t SmallWindows = 0;
  int32_t HeroLevel = 20;
  int32_t MonsterHp = 5;
  int32_t MonsterAttack = 1;
  int32_t MonsterAgility = 10;
  int32_t HeroHp = 0;  // 0: as the level gives
};

// The sample game with a one-hero test party whose commands are attack, defend, item and run, and a
// troop of one monster worth 7 experience, 12 gold and a 99 % drop.
std::string WriteBattleGame(TGameRunner& runner, const TBattleGame& spec, int32_t* dropId = nullptr) {
  const std::string folder = runner.WriteSampleGame();
  int32_t drop = 0;
  sample::WriteSampleDataBase(folder, [&] {
    TVekBattle& battle = *VekBattle;
    battle.Layout = spec.Layout;
    battle.SmallWindows = spec.SmallWindows;
    TVekItemItem& item = VekItem->Add();
    item.Name = kDropName;
    item.Kind = ikPlain;
    drop = item.Id;
    TVekMonsterItem& monster = fixture::AddMonster(*VekMonster, "Pudding", spec.MonsterHp);
    monster.GraphicName = "Slime";
    monster.Attack = spec.MonsterAttack;
    monster.Agility = spec.MonsterAgility;
    monster.Exp = 7;
    monster.Gold = 12;
    monster.DropItemId = drop;
    monster.DropChance = 99;
    fixture::AddTroop(*VekMonGroup, kTroop, "One Pudding", {{monster.Id, 120, 110, false}});
    TVekPlayerItem& hero = VekPlayer->GetById(1);
    const int32_t commands[6] = {1, 4, 5, 6, 0, 0};
    for (int32_t k = 0; k < 6; ++k) {
      hero.BattleCommands.Set(k, commands[k] > 0 ? commands[k] : -1);
    }
    TVekSystem& system = *VekSystem;
    system.TestParty.Clear();
    TVekTestPlayerItem& member = system.TestParty.Add();
    member.HeroId = 1;
    member.Level = spec.HeroLevel;
    member.Equipment[esWeapon] = 3;
  });
  if (dropId != nullptr) {
    *dropId = drop;
  }
  return folder;
}

// Decision every 8 frames from the first battle frame on.
std::string DecisionEvery8(int64_t frames) {
  std::string keys;
  for (int64_t f = 24; f < frames; f += 8) {
    keys += std::to_string(f) + " ENTER\n";
  }
  return keys;
}

int64_t HeroExp(const std::string& dump) {
  const size_t at = dump.find("\nhero 1 ");
  if (at == std::string::npos) {
    return -1;
  }
  const size_t exp = dump.find(" exp ", at);
  return std::stoll(dump.substr(exp + 5));
}

TEST(BattleScene, VictoryGivesExperienceGoldAndTheDrop) {
  TGameRunner runner;
  int32_t drop = 0;
  const std::string game = WriteBattleGame(runner, TBattleGame{}, &drop);
  const TGameRunResult before =
      runner.RunHeadless(game, 22, {}, {"BattleTest", "x", "Window", "3", "0", "0", "0"});
  ASSERT_EQ(before.ExitCode, 0) << before.Err;
  const int64_t expBefore = HeroExp(before.Dump);
  const TGameRunResult result = runner.RunHeadless(
      game, 3000, {}, {"BattleTest", "x", "Window", "3", "0", "0", "0"}, DecisionEvery8(3000));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // The battle test ends once the battle has: the frame loop leaves with the game-over scene id.
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 7) << result.Dump;
  EXPECT_LT(DumpValue(result.Dump, "frame"), 3000) << result.Dump;
  EXPECT_EQ(DumpValue(result.Dump, "gold"), 12) << result.Dump;
  EXPECT_EQ(HeroExp(result.Dump), expBefore + 7) << result.Dump;
  EXPECT_NE(result.Dump.find("\nitem " + std::to_string(drop) + " 1\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.AudioLog.find("Victory"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(result.AudioLog.find("GameOver"), std::string::npos) << result.AudioLog;
}

TEST(BattleScene, AnOverwhelmingMonsterDefeatsTheParty) {
  TGameRunner runner;
  TBattleGame spec;
  spec.HeroLevel = 1;
  spec.MonsterHp = 9999;
  spec.MonsterAttack = 999;
  spec.MonsterAgility = 999;
  const std::string game = WriteBattleGame(runner, spec);
  const TGameRunResult result = runner.RunHeadless(
      game, 3000, {}, {"BattleTest", "x", "Window", "3", "0", "0", "0"}, DecisionEvery8(3000));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 7) << result.Dump;
  EXPECT_EQ(DumpValue(result.Dump, "gold"), 0) << result.Dump;
  EXPECT_NE(result.AudioLog.find("GameOver"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(result.AudioLog.find("Victory"), std::string::npos) << result.AudioLog;
}

TEST(BattleScene, InitiativeLetsThePartyEscapeAtOnce) {
  TGameRunner runner;
  TBattleGame spec;
  spec.Layout = 1;
  spec.MonsterHp = 9999;
  const std::string game = WriteBattleGame(runner, spec);
  // The opening message waits 30 to 90 frames; then the party command: Down, Down, Decision.
  const std::string keys = "160 +DOWN\n162 -DOWN\n170 +DOWN\n172 -DOWN\n180 ENTER\n";
  const TGameRunResult result =
      runner.RunHeadless(game, 600, {}, {"BattleTest", "x", "Window", "3", "0", "1", "0"}, keys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 7) << result.Dump;
  EXPECT_NE(result.AudioLog.find("Escape.wav"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(DumpValue(result.Dump, "gold"), 0) << result.Dump;
}

TEST(BattleScene, APincerRefusesThePartyEscapeWithTheBuzzer) {
  TGameRunner runner;
  TBattleGame spec;
  spec.Layout = 1;
  spec.MonsterHp = 9999;
  const std::string game = WriteBattleGame(runner, spec);
  const std::string keys = "160 +DOWN\n162 -DOWN\n170 +DOWN\n172 -DOWN\n180 ENTER\n";
  const TGameRunResult result =
      runner.RunHeadless(game, 400, {}, {"BattleTest", "x", "Window", "3", "0", "4", "0"}, keys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 2) << result.Dump;
  EXPECT_NE(result.AudioLog.find("Buzzer.wav\" 100"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(result.AudioLog.find("Escape.wav\" 100"), std::string::npos) << result.AudioLog;
}

struct TLayoutCase {
  const char* Name;
  int32_t Layout;
  int32_t Small;
  int64_t Frame;  // a frame with the party command (layouts 1, 2) or an actor's commands (layout 0) up
};

class BattleLayoutTest : public ::testing::TestWithParam<TLayoutCase> {};

// The picture of each layout, with small windows off and on, as checked by eye.
TEST_P(BattleLayoutTest, DrawsTheLayoutAsChecked) {
  const TLayoutCase& c = GetParam();
  TGameRunner runner;
  TBattleGame spec;
  spec.Layout = c.Layout;
  spec.SmallWindows = c.Small;
  spec.MonsterHp = 9999;
  const std::string game = WriteBattleGame(runner, spec);
  const TGameRunResult result =
      runner.RunHeadless(game, c.Frame + 1, {c.Frame}, {"BattleTest", "x", "Window", "3", "0", "0", "0"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  const std::string golden = std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/battle/" + c.Name + ".png";
  EXPECT_TRUE(SamePicture(runner.CapturePath(c.Frame), golden));
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BattleLayoutTest,
    ::testing::Values(TLayoutCase{"Layout0", 0, 0, 200}, TLayoutCase{"Layout0Small", 0, 1, 200},
                      TLayoutCase{"Layout1", 1, 0, 150}, TLayoutCase{"Layout1Small", 1, 1, 150},
                      TLayoutCase{"Layout2", 2, 0, 150}, TLayoutCase{"Layout2Small", 2, 1, 150}),
    [](const ::testing::TestParamInfo<TLayoutCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace qw::test
