// The field, shop, inn, name entry and save scenes of the real qwgame on the sample game, played from the
// title with scripted keys: the state dump, the audio log, the save file and captures.
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "data/EventCodes.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "e2e/GameRun.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "world/SaveData.h"

namespace qw::test {
namespace {

// The sample game with a scribe on the village road, left of the start, who asks the leader's name,
// says it and offers to save; random encounters are off so that no battle interrupts the walk.
std::string WriteFieldGame(TGameRunner& runner) {
  const std::string folder = runner.WriteSampleGame();
  TGameFolderGuard guard(folder);
  TDataBaseGuard dataBase;
  dataBase.DataBase().Load();
  TVekMapTree tree;
  tree.Load();
  tree.GetById(1).EncounterSteps = 0;
  fixture::WriteMapTree(folder, tree);
  TVekMap meadow(1);
  meadow.LoadById(1);
  TVekEventItem& scribe = fixture::AddEvent(*meadow.Events, 10, "Scribe", 5, 7);
  TVekEventPageItem& page = fixture::AddPage(
      scribe, 1, "People", ptDecisionKey,
      {{ecEnterHeroName, 0, "", {1, 0, 0}}, {ecShowMessage, 0, "So you are \\N[1]."}, {ecCallSaveScene, 0}});
  page.SpriteIndex = 5;
  page.Layer = 1;
  // With switch 1 on, the scribe looks like the innkeeper.
  TVekEventPageItem& changed = fixture::AddPage(scribe, 2, "People", ptDecisionKey, {});
  changed.SpriteIndex = 6;
  changed.Layer = 1;
  changed.Condition.Flags = ecSwitchA;
  changed.Condition.SwitchAId = 1;
  fixture::WriteMap(folder, meadow);
  if (const char* copy = std::getenv("QW_FIELD_GAME_COPY")) {
    std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
  }
  return folder;
}

// The dump without the lines that tell where and when it was taken.
std::string WorldLines(const std::string& dump) {
  std::istringstream lines(dump);
  std::string line;
  std::string out;
  while (std::getline(lines, line)) {
    if (line.rfind("scene ", 0) != 0 && line.rfind("frame ", 0) != 0) {
      out += line + "\n";
    }
  }
  return out;
}

int64_t Count(const std::string& text, const std::string& what) {
  int64_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/field/" + name;
}

// From the title (logo shown): New game at 200 (the logo ends by 144), then on the field the elder's
// question, the merchant's shop (one potion), the innkeeper's room.
constexpr const char* kVillageKeys = R"(
200 ENTER
320 +UP
336 -UP
340 +LEFT
348 -LEFT
352 +LEFT
354 -LEFT
360 ENTER
440 ENTER
480 ENTER
520 ENTER
560 +RIGHT
584 -RIGHT
588 +UP
590 -UP
600 ENTER
640 ENTER
770 ENTER
790 ENTER
810 ENTER
870 ESCAPE
890 ESCAPE
940 ENTER
960 +RIGHT
984 -RIGHT
988 +UP
990 -UP
1000 ENTER
1040 ENTER
1080 ENTER
)";

TEST(FieldGame, WalkTalkShopAndRestAtTheInn) {
  TGameRunner runner;
  const std::string game = WriteFieldGame(runner);
  const TGameRunResult result = runner.RunHeadless(game, 1800, {310, 850}, {}, kVillageKeys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 0);
  // 50 from the elder, 10 for the potion, 10 for the room, taken once.
  EXPECT_EQ(DumpValue(result.Dump, "gold"), 30);
  EXPECT_NE(result.Dump.find("item 1 1\n"), std::string::npos) << result.Dump;
  EXPECT_NE(result.Dump.find("variable 2 1\n"), std::string::npos) << result.Dump;  // "Of course!"
  EXPECT_NE(result.Dump.find("map 1 13 5\n"), std::string::npos) << result.Dump;
  // The inn's music once, then the field's music again (after the title's new game).
  EXPECT_EQ(Count(result.AudioLog, R"(Music\\Inn.mid")"), 1);
  EXPECT_EQ(Count(result.AudioLog, R"(Music\\Field.mid")"), 2);
  // The field at the start position: the party on the road, the upper-layer trees, the scribe.
  EXPECT_TRUE(SamePicture(runner.CapturePath(310), Golden("StartPosition.png")));
}

// Left to the scribe, "あい" typed from the grid (cursor keys are held for a frame, as the repeat
// needs), confirmed on the confirm cell reached by wrapping, the message that says it, then the save scene.
constexpr const char* kScribeKeys = R"(
200 ENTER
320 +LEFT
336 -LEFT
340 +LEFT
342 -LEFT
350 ENTER
440 ENTER
446 +RIGHT
447 -RIGHT
452 ENTER
458 +UP
459 -UP
464 +LEFT
465 -LEFT
470 +LEFT
471 -LEFT
476 ENTER
580 ENTER
)";
constexpr int64_t kNameGridFrame = 475;
constexpr int64_t kNameShownFrame = 560;
constexpr int64_t kBeforeSaveFrame = 680;
// Slot 1 saved, F12, Continue on the title, the slot loaded.
constexpr const char* kSaveAndLoadKeys = R"(
700 ENTER
780 F12
1000 +DOWN
1001 -DOWN
1010 ENTER
1100 ENTER
)";

TEST(FieldGame, NameEntrySaveAndLoadRestoreTheSameState) {
  TGameRunner runner;
  const std::string game = WriteFieldGame(runner);
  const TGameRunResult before =
      runner.RunHeadless(game, kBeforeSaveFrame, {kNameGridFrame, kNameShownFrame}, {}, kScribeKeys);
  ASSERT_EQ(before.ExitCode, 0) << before.Err;
  EXPECT_EQ(DumpValue(before.Dump, "scene"), 5) << before.Dump;  // the save scene
  EXPECT_TRUE(SamePicture(runner.CapturePath(kNameGridFrame), Golden("NameGrid.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(kNameShownFrame), Golden("NameInMessage.png")));
  EXPECT_FALSE(std::filesystem::exists(game + "/Save01.vks"));

  const TGameRunResult after =
      runner.RunHeadless(game, 1300, {}, {}, std::string(kScribeKeys) + kSaveAndLoadKeys);
  ASSERT_EQ(after.ExitCode, 0) << after.Err;
  const std::string save = ReadWholeFile(game + "/Save01.vks");
  EXPECT_LT(save.find(SaveSignature), 4u);
  EXPECT_NE(save.find("\x82\xa0\x82\xa2"), std::string::npos);  // the name typed
  EXPECT_EQ(DumpValue(after.Dump, "scene"), 0) << after.Dump;
  EXPECT_EQ(WorldLines(after.Dump), WorldLines(before.Dump));
  // The saved field music restarts at once after the load.
  EXPECT_NE(after.AudioLog.rfind("SonvaraFadeInMusic 0"), std::string::npos);
}

// A test play: F9 on the field opens the debug scene in that very frame; switch 1 turned on there gives
// the scribe his second page as soon as the field is back.
TEST(FieldGame, DebugSceneOnF9ChangesAPageOnReturn) {
  TGameRunner runner;
  const std::string game = WriteFieldGame(runner);
  const TGameRunResult result = runner.RunHeadless(game, 460, {330, 385, 459}, {"TestPlay"}, R"(
200 ENTER
330 +F9
331 -F9
360 ENTER
380 ENTER
400 ESCAPE
420 ESCAPE
)");
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 0);
  EXPECT_NE(result.Dump.find("switch 1 on\n"), std::string::npos) << result.Dump;
  EXPECT_TRUE(SamePicture(runner.CapturePath(330), Golden("DebugOnF9.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(385), Golden("DebugSwitchOn.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(459), Golden("PageAfterDebug.png")));
}

}  // namespace
}  // namespace qw::test
