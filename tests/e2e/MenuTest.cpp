// The main menu through the real qwgame, headless, on the sample game with a start-up event of our own:
// item use, equipment, party order and saving from the menu, checked in the state dump and the save.
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "data/EventCodes.h"
#include "data/HelperUtils.h"
#include "data/VD_Map.h"
#include "e2e/GameRun.h"
#include "fixtures/ActorsFixture.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "fixtures/MapFixture.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"

namespace qw::test {
namespace {

constexpr int32_t kPotion = 1;
constexpr int32_t kSword = 3;

// The sample game with hero 1 bare-handed and an auto-start event on the first map that wounds hero 2 by
// 20 HP, gives one potion and one sword, then erases itself.
std::string WriteMenuGame(TGameRunner& runner) {
  const std::string folder = runner.WriteSampleGame();
  TGameFolderGuard at(folder);
  {
    TDataBaseGuard own;
    VekDataBase->Load();
    VekPlayer->GetById(1).SetInitialEquipment(esWeapon, 0);
    // Hero 2 (9 SP) knows a teleport skill for 5 SP and an escape skill for 3.
    for (const auto& [name, kind, cost] :
         {std::tuple{"Warp", skTeleport, 5}, std::tuple{"Flee", skEscape, 3}}) {
      TVekSkillItem& skill = fixture::AddAttackSkill(*VekSkill, name, cost, 0);
      skill.Kind = kind;
      skill.Scope = ssSelf;
      skill.FieldUsable = 1;
      skill.Sound.Name = "Item";
      TVekPlayerLearningItem& learnt = VekPlayer->GetById(2).Skills.Add();
      learnt.Level = 1;
      learnt.SkillId = skill.Id;
    }
    fixture::WriteBytes(IncludeBackslash(folder) + DataBaseFileName,
                        fixture::DataBaseFileBytes(fixture::DataBaseSections()));
    TVekMap map(1);
    map.LoadById(1);
    TVekEventItem& event = fixture::AddEvent(*map.Events, 90, "Ambush", 0, 0);
    fixture::AddPage(event, 1, "", ptAutoStart,
                     {{ecChangeHp, 0, "", {1, 2, 1, 0, 20, 0}},
                      {ecChangeItems, 0, "", {0, 0, kPotion, 0, 1}},
                      {ecChangeItems, 0, "", {0, 0, kSword, 0, 1}},
                      {ecChangeTeleportTargets, 0, "", {0, 2, 5, 7, 0, 0}},
                      {ecSetEscapeTarget, 0, "", {1, 3, 8, 0, 0}},
                      {ecEnableTeleport, 0, "", {1}},
                      {ecEnableEscape, 0, "", {1}},
                      {ecEraseEvent, 0, "", {}}});
    fixture::WriteMap(folder, map);
  }
  return folder;
}

// "hero <id> level L hp H ..." of the dump.
int64_t HeroHp(const std::string& dump, int32_t heroId) {
  const std::string key = "hero " + std::to_string(heroId) + " level ";
  const size_t at = dump.find(key);
  if (at == std::string::npos) {
    return -1;
  }
  const size_t hp = dump.find(" hp ", at);
  return std::stoll(dump.substr(hp + 4));
}

std::string PartyLine(const std::string& dump) {
  const size_t at = dump.find("party");
  return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
}

// The dump without the scene and frame lines.
std::string WorldLines(const std::string& dump) {
  std::istringstream lines(dump);
  std::string line;
  std::string kept;
  while (std::getline(lines, line)) {
    if (line.rfind("scene ", 0) != 0 && line.rfind("frame ", 0) != 0) {
      kept += line + "\n";
    }
  }
  return kept;
}

// Keys held for two frames (cursor moves come from held keys), one every gap frames from frame first.
std::string Taps(int64_t first, int64_t gap, const std::vector<std::string>& keys) {
  std::string script;
  int64_t frame = first;
  for (const std::string& key : keys) {
    script += std::to_string(frame) + " +" + key + "\n" + std::to_string(frame + 2) + " -" + key + "\n";
    frame += gap;
  }
  return script;
}

TEST(MenuScene, TheStartEventWoundsTheSecondHeroAndFillsTheInventory) {
  TGameRunner runner;
  const std::string game = WriteMenuGame(runner);
  const TGameRunResult result = runner.RunHeadless(game, 200, {}, {"TestPlay"}, Taps(60, 40, {"ENTER"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 0) << result.Dump;
  EXPECT_NE(result.Dump.find("item 1 1\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.Dump.find("item 3 1\n"), std::string::npos) << result.Dump;
  EXPECT_EQ(PartyLine(result.Dump), "party 1 2");
}

// Cancel opens the menu; the potion on hero 2; the sword onto hero 1's weapon slot; the two swapped; a
// save to slot 1.
const std::vector<std::string> kMenuRound = {
    "ESCAPE",                                        // the menu
    "ENTER",  "ENTER",  "DOWN",   "ENTER",           // items, the potion, hero 2, used
    "ESCAPE", "ESCAPE",                              // back to the list, back to the commands
    "DOWN",   "DOWN",   "ENTER",  "ENTER",           // equipment, hero 1
    "ENTER",  "ENTER",  "ESCAPE",                    // the weapon slot, the sword, back
    "DOWN",   "DOWN",   "DOWN",   "DOWN",  "ENTER",  // order
    "DOWN",   "ENTER",  "UP",     "ENTER", "ENTER",  // hero 2, hero 1, confirmed
    "UP",     "UP",     "UP",     "ENTER",           // save
    "ENTER",                                         // slot 1
};

TEST(MenuScene, ItemEquipmentOrderAndSaveShowInTheDumpAndTheSave) {
  TGameRunner runner;
  const std::string game = WriteMenuGame(runner);
  const int64_t first = 260;
  const int64_t gap = 30;
  const int64_t end = first + gap * static_cast<int64_t>(kMenuRound.size()) + 200;
  std::vector<int64_t> captures;
  for (int64_t frame = first - 10; frame < end; frame += gap) {
    captures.push_back(frame);
  }
  const TGameRunResult result = runner.RunHeadless(game, end, captures, {"TestPlay"},
                                                   Taps(60, 40, {"ENTER"}) + Taps(first, gap, kMenuRound));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  // Hero 2 lost 20 of 38 HP and the potion's 50 filled it again; the sword left the inventory for hero
  // 1's weapon slot; the order is swapped.
  EXPECT_EQ(HeroHp(result.Dump, 2), 38) << result.Dump;
  EXPECT_EQ(result.Dump.find("\nitem "), std::string::npos) << result.Dump;
  EXPECT_NE(result.Dump.find("\nequip 1 3 0 5 0 0\n"), std::string::npos) << result.Dump;
  EXPECT_EQ(PartyLine(result.Dump), "party 2 1");
  ASSERT_TRUE(std::filesystem::exists(game + "/Save01.vks"));

  // Continue, slot 1.
  const TGameRunResult loaded =
      runner.RunHeadless(game, 400, {}, {"TestPlay"}, Taps(60, 40, {"DOWN", "ENTER", "ENTER"}));
  ASSERT_EQ(loaded.ExitCode, 0) << loaded.Err;
  EXPECT_EQ(DumpValue(loaded.Dump, "scene"), 0) << loaded.Dump;
  EXPECT_EQ(WorldLines(loaded.Dump), WorldLines(result.Dump));
}

TEST(MenuScene, APotionAtFullHpSoundsTheBuzzerAndIsKept) {
  TGameRunner runner;
  const std::string game = WriteMenuGame(runner);
  const TGameRunResult result =
      runner.RunHeadless(game, 500, {}, {"TestPlay"},
                         Taps(60, 40, {"ENTER"}) + Taps(260, 30, {"ESCAPE", "ENTER", "ENTER", "ENTER"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 1);
  EXPECT_NE(result.Dump.find("\nitem 1 1\n"), std::string::npos) << result.Dump;
  EXPECT_EQ(HeroHp(result.Dump, 1), 44);
  EXPECT_NE(result.AudioLog.find("Buzzer"), std::string::npos) << result.AudioLog;
}

struct TSpecialSkillCase {
  const char* Name;
  // From the skill list's first entry to the skill.
  const char* Move;
  const char* Place;
  const char* Hero2;
};

class MenuSpecialSkill : public ::testing::TestWithParam<TSpecialSkillCase> {};

TEST_P(MenuSpecialSkill, MovesThePartyAndPaysTheCostOnce) {
  const TSpecialSkillCase& c = GetParam();
  TGameRunner runner;
  const std::string game = WriteMenuGame(runner);
  // The menu, skills, hero 2, the skill, (the first destination), then time on the field.
  const TGameRunResult result = runner.RunHeadless(
      game, 700, {}, {"TestPlay"},
      Taps(60, 40, {"ENTER"}) +
          Taps(260, 30, {"ESCAPE", "DOWN", "ENTER", "DOWN", "ENTER", c.Move, "ENTER", "ENTER"}));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 0) << result.Dump;
  EXPECT_NE(result.Dump.find(std::string("\n") + c.Place + "\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.Dump.find(std::string("\n") + c.Hero2 + "\n"), std::string::npos) << result.Dump;
}

// The teleport destination is the Grove at (5, 7), the escape point the Meadow at (3, 8); hero 2 had 9 SP.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MenuSpecialSkill,
    ::testing::Values(TSpecialSkillCase{"Teleport", "RIGHT", "map 2 5 7", "hero 2 level 1 hp 18 sp 4 exp 0"},
                      TSpecialSkillCase{"Escape", "DOWN", "map 1 3 8", "hero 2 level 1 hp 18 sp 6 exp 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/menu/" + name;
}

TEST(MenuScene, TheMenuTheEquipmentPreviewAndTheStatusViewLookAsChecked) {
  TGameRunner runner;
  const std::string game = WriteMenuGame(runner);
  // The menu at 285; equipment of hero 1 with the sword previewed in the weapon slot at 435; back, then
  // the status view of hero 2 at 645.
  const std::vector<std::string> keys = {"ESCAPE", "DOWN", "DOWN", "ENTER", "ENTER", "ENTER", "ESCAPE",
                                         "ESCAPE", "DOWN", "DOWN", "ENTER", "DOWN",  "ENTER"};
  const TGameRunResult result = runner.RunHeadless(game, 660, {285, 435, 645}, {"TestPlay"},
                                                   Taps(60, 40, {"ENTER"}) + Taps(260, 30, keys));
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(SamePicture(runner.CapturePath(285), Golden("Menu.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(435), Golden("EquipPreview.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(645), Golden("StatusView.png")));
}

}  // namespace
}  // namespace qw::test
