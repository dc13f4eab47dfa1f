// The field's drawing rules, and the save, name entry, shop and debug scenes driven frame by frame in one
// process with scripted keys.
#include <climits>
#include <filesystem>

#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "e2e/SceneHarness.h"
#include "scenes/VS_Debug.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Name.h"
#include "scenes/VS_SaveFile.h"
#include "scenes/VS_Shop.h"
#include "world/VGD_Character.h"

namespace qw::test {
namespace {

struct TOriginCase {
  int32_t Scroll;
  int32_t First;
  int32_t Offset;
};

class FieldTileOriginTest : public ::testing::TestWithParam<TOriginCase> {};

// Division toward zero and the remainder's sign from the dividend: a shake left of the map's edge moves
// the grid by a negative offset instead of a whole column.
TEST_P(FieldTileOriginTest, FollowsTheScroll) {
  int32_t first = 99;
  int32_t offset = 99;
  FieldTileOrigin(GetParam().Scroll, first, offset);
  EXPECT_EQ(first, GetParam().First);
  EXPECT_EQ(offset, GetParam().Offset);
}

INSTANTIATE_TEST_SUITE_P(Scrolls, FieldTileOriginTest,
                         ::testing::Values(TOriginCase{0, 0, 0}, TOriginCase{256 * 3 + 16 * 5, 3, 5},
                                           TOriginCase{-16 * 4, 0, -4}, TOriginCase{-256 - 16 * 2, -1, -2},
                                           TOriginCase{255, 0, 15}));

TEST(FieldBands, AFootInsideABandIsDrawnThereAndOneBelowTheLastIsNot) {
  EXPECT_EQ(FieldBandOf(-15, 0), 0);  // (-16, 0] is band -1
  EXPECT_EQ(FieldBandOf(0, 0), 0);
  EXPECT_EQ(FieldBandOf(1, 0), 1);
  EXPECT_EQ(FieldBandOf(128, 0), 8);
  EXPECT_EQ(FieldBandOf(272, 0), 17);
  EXPECT_EQ(FieldBandOf(273, 0), -1);
  EXPECT_EQ(FieldBandOf(272 - 5, 5), 17);
  EXPECT_EQ(FieldBandOf(272 - 4, 5), -1);
  EXPECT_EQ(FieldBandOf(-16, 0), -1);
}

TEST(FieldBattle, ACallersConditionStaysAndNoTerrainGivesNone) {
  EXPECT_EQ(FieldBattleCondition(3, 1), 3);
  EXPECT_EQ(FieldBattleCondition(0, 0), 0);
}

TEST(NameTable, CellsAreShiftJisPairsAndTheSpecialCellsTheirOwnText) {
  EXPECT_EQ(NameCell(0, 0, 0), "\x82\xa0");  // the first hiragana
  EXPECT_EQ(NameCell(1, 0, 0), "\x83\x41");  // the first katakana
  EXPECT_EQ(NameCell(0, 9, 7), "\x81\x99");  // the star
  EXPECT_EQ(NameCell(0, 6, 8), "<\x83\x4a\x83\x69>");
  EXPECT_EQ(NameCell(1, 6, 8), "<\x82\xa9\x82\xc8>");
  EXPECT_EQ(NameCell(0, 8, 8), "<\x8c\x88\x92\xe8>");
  EXPECT_EQ(NameCell(1, 8, 8), NameCell(0, 8, 8));
  EXPECT_EQ(NameCell(0, 7, 8), "");
  EXPECT_EQ(NameCell(0, 9, 8), "");
  EXPECT_EQ(NameCell(2, 0, 0), "");
  EXPECT_EQ(NameCell(0, 10, 0), "");
  for (int32_t page = 0; page < 2; ++page) {
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 10; ++x) {
        EXPECT_EQ(NameCell(page, x, y).size(), 2u) << page << " " << x << " " << y;
      }
    }
  }
}

TEST(NameScene, TheGridWrapsPastEmptyCellsAndCancelTakesWholeCharacters) {
  // Down from (7, 7) lands on the page cell (6, 8); right from there jumps to confirm (8, 8).
  TSceneHarness harness(
      "30 +RIGHT\n31 -RIGHT\n34 +RIGHT\n35 -RIGHT\n38 +DOWN\n39 -DOWN\n"
      "50 +RIGHT\n51 -RIGHT\n");
  TVekNameInputWindow grid;
  grid.Setup();
  grid.SetPage(0);
  grid.MoveCursorTo(5, 7);
  harness.RunFrames(45, [&] { grid.Update(); });
  EXPECT_EQ(grid.CursorX, 6);
  EXPECT_EQ(grid.CursorY, 8);
  harness.RunFrames(15, [&] { grid.Update(); });
  EXPECT_EQ(grid.CursorX, 8);
  EXPECT_EQ(grid.CursorY, 8);
  EXPECT_EQ(grid.CursorWidth, 36);

  TVekNameViewWindow view;
  view.Setup();
  view.SetName("AB");  // single bytes fill no cell
  EXPECT_EQ(view.Name, "");
  view.SetName("\x82\xa0X");  // a last odd byte stays in the name
  EXPECT_EQ(view.Name, "\x82\xa0X");
  EXPECT_EQ(view.MarginLeft, 48 + 16);
  view.SetName(
      "\x82\xa0"
      "AB\x82\xa2");
  EXPECT_EQ(view.Name, "\x82\xa0");
}

TEST(ShopRules, QuantitiesAndCutTexts) {
  EXPECT_EQ(ShopBuyMaximum(1000, 300, 97), 2);
  EXPECT_EQ(ShopBuyMaximum(0, 0, 40), 59);  // an item priced 0 is given up to 99 held
  EXPECT_EQ(ShopBuyMaximum(5, -3, 0), 99);
  EXPECT_EQ(ShopBuyMaximum(100, 10, 99), 0);
  EXPECT_EQ(3 * (75 / 2), 111);  // what selling 3 of an item priced 75 gives
  EXPECT_EQ(CutText("abc", 2), "ab");
  EXPECT_EQ(CutText("a\x82\xa0", 2), "a");  // never half of a double-byte character
  EXPECT_EQ(CutText("a\x82\xa0", 3), "a\x82\xa0");
  EXPECT_EQ(CutText("", 5), "");
}

TEST(DebugEditor, SignAndDigitsWithTheLimits) {
  EXPECT_EQ(DebugValueText(42), "+0000042");
  EXPECT_EQ(DebugValueText(-7), "-0000007");
  EXPECT_EQ(DebugValueText(INT32_MIN), "-9999999");  // the magnitude taken in 64 bits
  EXPECT_EQ(DebugValueText(12345678), "+9999999");
  EXPECT_EQ(DebugValueStep(5, 0, 1), -5);
  EXPECT_EQ(DebugValueStep(9, 7, 1), 0);  // 9 wraps to 0
  EXPECT_EQ(DebugValueStep(0, 7, -1), 9);
  EXPECT_EQ(DebugValueStep(-1, 7, -1), 0);  // "-0000000" reads back as 0 and shows the plus sign
  EXPECT_EQ(DebugValueText(DebugValueStep(-1, 7, -1)), "+0000000");
  EXPECT_EQ(DebugValueStep(INT32_MAX, 1, 1), 9999999 - 9000000);
}

TEST(SaveScene, AFailedSaveKeepsTheOldSlotAndTheScene) {
  TSceneHarness harness("30 ENTER\n");
  VekgSaveData->SaveSlot(15);
  std::string fileName;
  TVekgSaveData::GetSaveFileName(15, fileName);
  const std::string old = ReadWholeFile(fileName);
  ASSERT_FALSE(old.empty());
  // The temporary file cannot be made: the write fails before the rename.
  std::filesystem::create_directory(fileName + ".tmp");
  VekgSystem->SaveCount = 4;
  VekgSystem->LastSaveSlot = 99;  // as a crafted save may leave it
  TVekSaveFileScene scene;
  scene.SaveMode = 1;
  VekgSystem->SceneId = scSaveFile;
  harness.RunFrames(40, [&] {
    scene.Update();
    scene.Draw();
  });
  EXPECT_EQ(scene.CursorSlot, 15);
  EXPECT_EQ(scene.TopSlot, 13);
  EXPECT_EQ(VekgSystem->SceneId, scSaveFile);
  EXPECT_EQ(scene.Prepared, 1);
  EXPECT_FALSE(scene.SaveError.empty());
  EXPECT_EQ(VekgSystem->SaveCount, 4);
  EXPECT_EQ(VekgSystem->LastSaveSlot, 99);
  EXPECT_EQ(ReadWholeFile(fileName), old);
}

TEST(SaveScene, LoadingStartsOnTheNewestSlotAndSavingRaisesTheCountFirst) {
  TSceneHarness harness("30 ENTER\n");
  VekgSaveData->SaveSlot(2);
  VekgSystem->SaveCount = 7;
  TVekSaveFileScene load;
  load.SaveMode = 0;
  VekgSystem->SceneId = scSaveFile;
  harness.RunFrames(1, [&] { load.Update(); });
  EXPECT_EQ(load.CursorSlot, 2);
  EXPECT_EQ(load.SlotWindows[0].SaveTime, 0);
  EXPECT_GT(load.SlotWindows[1].SaveTime, 0);

  TVekSaveFileScene save;
  save.SaveMode = 1;
  VekgSystem->LastSaveSlot = 3;
  harness.RunFrames(40, [&] {
    if (VekgSystem->SceneId == scSaveFile) {
      save.Update();
    }
  });
  EXPECT_EQ(VekgSystem->SceneId, scField);
  EXPECT_EQ(VekgSystem->SaveCount, 8);
  VekgSystem->SaveCount = 0;
  ASSERT_TRUE(VekgSaveData->LoadSlot(3));
  EXPECT_EQ(VekgSystem->SaveCount, 8);  // the file holds the raised count
  EXPECT_EQ(VekgSystem->LastSaveSlot, 3);
}

}  // namespace
}  // namespace qw::test
