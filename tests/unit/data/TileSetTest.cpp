/*
 * Checks how a tile set record maps tile ids to chips, answers terrain and flag queries, and loads
 * and saves itself as chunks. A query by tile first turns the id into a chip number and then looks
 * that chip up in one of three arrays: terrains and lower flags with 162 entries, upper flags with
 * 144. Saving compares the arrays with their defaults and leaves an unchanged one out, so loading
 * has to put the defaults back. The table at the end runs the shared chunk check over the text and
 * integer fields.
 */
#include <gtest/gtest.h>

#include "data/VD_ChipSet.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

struct TChipIndexCase {
  int32_t TileId;
  int32_t Chip;
};

class TVekChipSetItemChipIndex : public ::testing::TestWithParam<TChipIndexCase> {};

TEST_P(TVekChipSetItemChipIndex, MapsTheTileIdToItsChip) {
  EXPECT_EQ(TVekChipSetItem::ChipIndex(GetParam().TileId), GetParam().Chip);
}

// Ids below 3000 are divided by 1000 and cut toward zero, so -1 gives 0. From 3000 and from 4000
// one chip covers 50 ids: 3149 is 3 + 149 / 50 = 5, and 4599 is 6 + 599 / 50 = 17. From 5000 the
// ids map one to one, starting at chip 18. From 10000 the count starts again at 0 and stops at
// 143.
INSTANTIATE_TEST_SUITE_P(
    TileIds, TVekChipSetItemChipIndex,
    ::testing::Values(TChipIndexCase{0, 0}, TChipIndexCase{999, 0}, TChipIndexCase{1000, 1},
                      TChipIndexCase{2999, 2}, TChipIndexCase{3000, 3}, TChipIndexCase{3050, 4},
                      TChipIndexCase{3149, 5}, TChipIndexCase{4000, 6}, TChipIndexCase{4599, 17},
                      TChipIndexCase{5000, 18}, TChipIndexCase{5143, 161}, TChipIndexCase{10000, 0},
                      TChipIndexCase{10143, 143}, TChipIndexCase{10200, 143}, TChipIndexCase{-1, 0},
                      TChipIndexCase{INT32_MAX, 143}, TChipIndexCase{INT32_MIN, INT32_MIN / 1000}));

TEST(TVekChipSetItem, DefaultsHaveTerrainOneAndOpenFlags) {
  TVekChipSetItem set(1);
  Load(set, {0});
  EXPECT_EQ(set.Name + set.GraphicName, "");
  for (int32_t chip = 0; chip < 162; ++chip) {
    EXPECT_EQ(set.TerrainOfChip(chip), 1) << chip;
    EXPECT_EQ(set.LowerFlagsOfChip(chip), 0x0F) << chip;
  }
  // Upper chip 0 has a default of its own with the extra bit 0x10, so the loop below starts at 1.
  EXPECT_EQ(set.UpperFlagsOfChip(0), 0x1F);
  for (int32_t chip = 1; chip < 144; ++chip) {
    EXPECT_EQ(set.UpperFlagsOfChip(chip), 0x0F) << chip;
  }
  EXPECT_EQ(set.WaterThreeSteps + set.WaterFast, 0);
}

TEST(TVekChipSetItem, ChipsOutsideTheLayersGiveZero) {
  TVekChipSetItem set(1);
  EXPECT_EQ(set.TerrainOfChip(162), 0);
  EXPECT_EQ(set.TerrainOfChip(-1), 0);
  EXPECT_EQ(set.LowerFlagsOfChip(-1), 0);
  EXPECT_EQ(set.LowerFlagsOfChip(162), 0);
  EXPECT_EQ(set.UpperFlagsOfChip(144), 0);
  EXPECT_EQ(set.UpperFlagsOfChip(-1), 0);
  // A tile id below -999 gives a negative chip, which has no terrain.
  EXPECT_EQ(set.TerrainOfTile(-5000), 0);
}

TEST(TVekChipSetItem, DefaultsSaveWithoutTheThreeArrays) {
  TVekChipSetItem set(1);
  EXPECT_EQ(Saved(set), (TBytes{0}));
  set.Name = "Plain";
  TVekChipSetItem copy(1);
  Load(copy, Saved(set));
  EXPECT_EQ(copy.Name, "Plain");
  EXPECT_EQ(copy.TerrainOfChip(100), 1);
  EXPECT_EQ(copy.LowerFlagsOfChip(100), 0x0F);
  EXPECT_EQ(copy.UpperFlagsOfChip(0), 0x1F);
  EXPECT_EQ(copy.UpperFlagsOfChip(1), 0x0F);
}

TEST(TVekChipSetItem, ChangeOfUpperChipZeroAloneIsNotSaved) {
  TVekChipSetItem set(1);
  // The check for changes passes over upper chip 0, so this edit is not written and the copy gets
  // 0x1F back.
  set.UpperFlags[0] = 0x00;
  EXPECT_FALSE(set.UpperFlagsChanged());
  EXPECT_EQ(Saved(set), (TBytes{0}));
  TVekChipSetItem copy(1);
  Load(copy, Saved(set));
  EXPECT_EQ(copy.UpperFlagsOfChip(0), 0x1F);
}

TEST(TVekChipSetItem, EachChangedArrayIsSavedWhole) {
  TVekChipSetItem set(1);
  set.Terrains[161] = 0x0203;
  TBytes bytes = Saved(set);
  // One id byte, two length bytes, 162 terrains of two bytes each and the closing zero.
  ASSERT_EQ(bytes.size(), 1u + 2 + 324 + 1);
  EXPECT_EQ(bytes[0], 3);
  EXPECT_EQ((TBytes{bytes[1], bytes[2]}), (TBytes{0x82, 0x44}));  // 324 as a variable-length integer
  // Terrain 161 starts at byte 2 * 161 = 322 of the data, low byte first.
  EXPECT_EQ(bytes[3 + 322], 0x03);
  EXPECT_EQ(bytes[3 + 323], 0x02);
  EXPECT_TRUE(set.TerrainsChanged());
  EXPECT_FALSE(set.LowerFlagsChanged());
  set.LowerFlags[0] = 0;
  set.UpperFlags[143] = cfCounter;
  EXPECT_TRUE(set.LowerFlagsChanged());
  EXPECT_TRUE(set.UpperFlagsChanged());
  ExpectRoundTrip(set, 1);
}

TEST(TVekChipSetItem, ArrayChunkOfAnotherLengthIsIgnored) {
  TVekChipSetItem set(1);
  // Lower flags need 162 bytes and terrains 324, so 161 and 325 are refused while the 144 upper
  // flags are taken. The last chunk still loads, because a refused chunk is read past to its end.
  Load(set, Record({DataChunk(4, TBytes(161, 0)), DataChunk(5, TBytes(144, 0)), DataChunk(3, TBytes(325, 0)),
                    IntChunk(11, 1)}));
  EXPECT_EQ(set.LowerFlagsOfChip(0), 0x0F);
  EXPECT_EQ(set.LowerFlagsOfChip(160), 0x0F);
  EXPECT_EQ(set.UpperFlagsOfChip(0), 0);
  EXPECT_EQ(set.UpperFlagsOfChip(143), 0);
  EXPECT_EQ(set.TerrainOfChip(0), 1);
  EXPECT_EQ(set.WaterThreeSteps, 1);
}

TEST(TVekChipSetItem, TileQueriesGoThroughTheChipIndex) {
  TVekChipSet list;
  fixture::FillChipSet(list);
  const TVekChipSetItem& set = list.GetById(1);
  EXPECT_EQ(set.TerrainOfTile(1500), 3);        // water chip 1
  EXPECT_EQ(set.TerrainOfTile(5002), 2);        // plain chip 20
  // 4049 is the last id of its block of 50: 6 + 49 / 50 is still 6.
  EXPECT_EQ(set.LowerFlagsOfTile(4049), 0x2F);  // first autotile
  EXPECT_EQ(set.LowerFlagsOfTile(5012), 0);     // chip 30
  EXPECT_EQ(set.UpperFlagsOfTile(10001), 0x1F);
  EXPECT_EQ(set.UpperFlagsOfTile(10002), cfCounter);
}

TEST(TVekChipSet, SampleListRoundTripsAndMissingIdsRaiseTheirMessage) {
  TVekChipSet list;
  fixture::FillChipSet(list);
  ExpectRoundTrip(list);
  ExpectMessage([&] { list.GetById(2); }, TMessageId::SMissingTileset);
}

class TVekChipSetItemChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TVekChipSetItemChunks, FollowTheTileSetTable) {
  CheckChunk(GetParam());
}

using CS = TVekChipSetItem;

INSTANTIATE_TEST_SUITE_P(Table, TVekChipSetItemChunks,
                         testing::Values(Text<CS>("Name", 1, &CS::Name, true),
                                         Text<CS>("GraphicName", 2, &CS::GraphicName, true),
                                         IntAt<CS>("WaterThreeSteps", 11, &CS::WaterThreeSteps, 0),
                                         IntAt<CS>("WaterFast", 12, &CS::WaterFast, 0)),
                         ChunkCaseName);

}  // namespace
}  // namespace qw
