// The tile set graphic's tables, the loading of its picture and the measuring of its chips.
#include <fstream>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "unit/media/ChipSetTestSupport.h"

namespace qw {
namespace {

using test::TChipSetGame;

// Checks the tile set graphic from its fixed tables up to the answers it gives the map. The first
// tests read the chip cells and water quarters, which need no picture. The others use a temporary
// game folder: they change Picture, call LoadPicture to write and load it, then read the sheet,
// the measured opacity flags and the autotile links. Changes to Picture must come before the load,
// because the sheet and its tables are filled there. The failure tests check the state left behind
// when a load raises.
TEST(TVekChipSetGraphic, StartsWithAnEmptySheetOfTheFixedSizeAndZeroTables) {
  TVekChipSetGraphic graphic;
  EXPECT_EQ(graphic.Sheet->Width(), 480);
  EXPECT_EQ(graphic.Sheet->Height(), 256);
  EXPECT_EQ(graphic.ChipSet, nullptr);
  EXPECT_EQ(graphic.FileName, "");
  // Zero here only means nothing has been loaded; after a load, LinkedAutoTile answers -1 for an
  // autotile that continues no other.
  EXPECT_EQ(graphic.LowerChips[6].LinkedBlock, 0);
  EXPECT_FALSE(graphic.LowerChips[20].AllOpaque);
  EXPECT_EQ(graphic.UpperChips[100].Cell, (TChipCell{0, 0}));
}

// X and Y are picture pixels, while a TChipCell counts in steps of 8 pixels, so the test
// multiplies before comparing: cell (24, 0) is pixel (192, 0).
struct TCellCase {
  const char* Name;
  bool Upper;
  int32_t Chip;
  int32_t X;
  int32_t Y;
};

class ChipCells : public ::testing::TestWithParam<TCellCase> {};

TEST_P(ChipCells, LieWhereTheLayoutPutsThem) {
  const TCellCase& c = GetParam();
  const TChipCell cell = c.Upper ? UpperChipCell(c.Chip) : LowerChipCell(c.Chip);
  EXPECT_EQ(cell.X * 8, c.X);
  EXPECT_EQ(cell.Y * 8, c.Y);
}

// The cases are the ends of the chip areas, where a wrong row length or start would show. Chips
// run six to a row: lower chip 113 is 95 places after chip 18, which is row 15, column 5, so x =
// 192 + 80 and y = 240. Chip 114 then starts again at the top of the next area.
INSTANTIATE_TEST_SUITE_P(
    TVekChipSetGraphic, ChipCells,
    ::testing::Values(TCellCase{"Lower18", false, 18, 192, 0}, TCellCase{"Lower23", false, 23, 272, 0},
                      TCellCase{"Lower24", false, 24, 192, 16}, TCellCase{"Lower113", false, 113, 272, 240},
                      TCellCase{"Lower114", false, 114, 288, 0}, TCellCase{"Lower161", false, 161, 368, 112},
                      TCellCase{"Upper0", true, 0, 288, 128}, TCellCase{"Upper47", true, 47, 368, 240},
                      TCellCase{"Upper48", true, 48, 384, 0}, TCellCase{"Upper143", true, 143, 464, 240}),
    [](const auto& info) { return std::string(info.param.Name); });

// Quarters are listed top left, top right, bottom left, bottom right, in 8-pixel steps. In pattern
// 1 only the top left quarter comes from the column at x = 48 (cell 6); the other three stay in
// the first column. Pattern 46 takes all four from the next column, and pattern 0 has no edge, so
// it equals ordinary water.
TEST(TVekChipSetGraphic, ShallowWaterTakesTheNextColumnForItsEdges) {
  EXPECT_EQ(ShallowWaterQuarters[1], (TTileQuarters{{{6, 6}, {1, 8}, {0, 9}, {1, 9}}}));
  EXPECT_EQ(ShallowWaterQuarters[46], (TTileQuarters{{{6, 0}, {7, 0}, {6, 1}, {7, 1}}}));
  EXPECT_EQ(ShallowWaterQuarters[0], WaterQuarters[0]);
}

// Pattern 16 shows the mixing: its left quarters are edge pieces from rows 2 and 3, its right
// quarters come from the deep centre at rows 14 and 15. Pattern 49 is a whole piece at pixel (0,
// 96), where ordinary water uses (0, 0).
TEST(TVekChipSetGraphic, DeepWaterHasItsOwnCentreAndSurroundedPiece) {
  EXPECT_EQ(DeepWaterQuarters[0], (TTileQuarters{{{0, 14}, {1, 14}, {0, 15}, {1, 15}}}));
  EXPECT_EQ(DeepWaterQuarters[16], (TTileQuarters{{{0, 2}, {1, 14}, {0, 3}, {1, 15}}}));
  EXPECT_EQ(DeepWaterQuarters[49], (TTileQuarters{{{0, 12}, {1, 12}, {0, 13}, {1, 13}}}));
  EXPECT_EQ(WaterQuarters[49], (TTileQuarters{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}));
}

TEST_F(TChipSetGame, LoadsThePictureFromTheTileSetFolder) {
  LoadPicture();
  EXPECT_EQ(Graphic.FileName, "Tiles");
  EXPECT_EQ(SheetPixel(0, 0), fixture::ChipSetPixel(0, 0));
  EXPECT_EQ(SheetPixel(479, 255), fixture::ChipSetPixel(479, 255));
  EXPECT_EQ(Graphic.Sheet->Palette[33], Picture.Palette[33]);
}

TEST_F(TChipSetGame, TheSameNameAgainKeepsEverything) {
  LoadPicture();
  // The zero is a marker put straight into the loaded sheet: it survives only if the next call
  // skips the load, and any real load overwrites it.
  Graphic.Sheet->ScanLine(0)[0] = 0;
  Graphic.LoadGraphic("Tiles");
  EXPECT_EQ(SheetPixel(0, 0), 0);
  Graphic.LoadGraphic("TILES");  // names compare exactly: another name loads again
  EXPECT_EQ(SheetPixel(0, 0), fixture::ChipSetPixel(0, 0));
}

// Passing nil must undo the earlier load completely: the record, the name and the pixels go, and
// the chips are measured again on the cleared sheet, so upper chip 0 becomes transparent.
TEST_F(TChipSetGame, SetChipSetLoadsTheRecordsPictureAndNilLoadsNone) {
  fixture::WriteGamePicture(GameFolder, "ChipSet", "Town", Picture);
  TVekChipSetItem item(1);
  item.GraphicName = "Town";
  Graphic.SetChipSet(&item);
  EXPECT_EQ(Graphic.ChipSet, &item);
  EXPECT_EQ(SheetPixel(5, 5), fixture::ChipSetPixel(5, 5));
  Graphic.SetChipSet(nullptr);
  EXPECT_EQ(Graphic.ChipSet, nullptr);
  EXPECT_EQ(Graphic.FileName, "");
  EXPECT_EQ(SheetPixel(5, 5), 0);
  EXPECT_TRUE(Graphic.UpperChips[0].AllTransparent);
}

// The sheet keeps its 480x256 size whatever the picture measures. Pixel (99, 49) is the last one
// of the small picture and (100, 49) the first one outside it.
TEST_F(TChipSetGame, ASmallerPictureLeavesZerosAndALargerOneIsCut) {
  TBitmap small;
  small.SetFormat(pf8bit, 100, 50);
  fixture::SetDistinctPalette(small);
  fixture::FillPictureRect(small, 0, 0, 100, 50, 7);
  fixture::WriteGamePicture(GameFolder, "ChipSet", "Small", small);
  Graphic.LoadGraphic("Small");
  EXPECT_EQ(Graphic.Sheet->Width(), 480);
  EXPECT_EQ(SheetPixel(99, 49), 7);
  EXPECT_EQ(SheetPixel(100, 49), 0);

  TBitmap large;
  large.SetFormat(pf8bit, 600, 300);
  fixture::SetDistinctPalette(large);
  fixture::FillPictureRect(large, 0, 0, 600, 300, 9);
  fixture::WriteGamePicture(GameFolder, "ChipSet", "Large", large);
  Graphic.LoadGraphic("Large");
  EXPECT_EQ(Graphic.Sheet->Width(), 480);
  EXPECT_EQ(Graphic.Sheet->Height(), 256);
  EXPECT_EQ(SheetPixel(479, 255), 9);
}

TEST_F(TChipSetGame, APlainPictureHasOpaqueChipsAndNoLinks) {
  LoadPicture();
  for (int32_t chip = 0; chip < kLowerChipCount; ++chip) {
    EXPECT_TRUE(Graphic.LowerChips[static_cast<size_t>(chip)].AllOpaque) << chip;
    EXPECT_FALSE(Graphic.LowerChips[static_cast<size_t>(chip)].AllTransparent) << chip;
  }
  // Water and animated chips (0 to 5) answer 0, whereas an autotile without a link and a number
  // outside the table answer -1. The two results must not be mixed up.
  for (int32_t chip = 0; chip < kFirstAutoTileChip; ++chip) {
    EXPECT_EQ(Graphic.LinkedAutoTile(chip), 0) << chip;
  }
  for (int32_t chip = kFirstAutoTileChip; chip < kFirstLowerChip; ++chip) {
    EXPECT_EQ(Graphic.LinkedAutoTile(chip), -1) << chip;
    EXPECT_EQ(Graphic.LowerChips[static_cast<size_t>(chip)].Cell, ChipBaseCells[static_cast<size_t>(chip)]);
  }
  EXPECT_EQ(Graphic.LinkedAutoTile(-1), -1);
  EXPECT_EQ(Graphic.LinkedAutoTile(18), -1);
  EXPECT_EQ(Graphic.LowerChips[114].Cell, (TChipCell{36, 0}));
  EXPECT_EQ(Graphic.UpperChips[48].Cell, (TChipCell{48, 0}));
}

// A link exists when the second 16x16 cell of a block equals the first cell of some block. Here
// the second cell of block 0 equals the first cells of blocks 3 and 7, and the lower one wins, so
// the answer is chip 9 and not 13. A block may also link to itself, as chip 11 does.
TEST_F(TChipSetGame, AnAutotileLinksTheFirstBlockItsSecondCellContinues) {
  // Block 0 (chip 6) at (0, 128) continues block 3 (chip 9, at (48, 192)) and block 7 (chip 13).
  fixture::CopyPictureRect(Picture, 48, 192, 16, 128, 16, 16);
  fixture::CopyPictureRect(Picture, 48, 192, 144, 64, 16, 16);
  // Block 5 (chip 11, at (144, 0)) continues itself.
  fixture::CopyPictureRect(Picture, 144, 0, 160, 0, 16, 16);
  LoadPicture();
  EXPECT_EQ(Graphic.LinkedAutoTile(6), 9);
  EXPECT_EQ(Graphic.LinkedAutoTile(11), 11);
  EXPECT_EQ(Graphic.LinkedAutoTile(7), -1);
  // The map's autotile fitting asks through its interface.
  const IMapChipSetGraphic& asMap = Graphic;
  EXPECT_EQ(asMap.LinkedAutoTile(6), 9);
}

// The two flags are not opposites: one index 0 pixel ends AllOpaque, but AllTransparent needs the
// whole chip empty. Chip 20, with a single hole at (230, 5), therefore has both flags false.
// Neighbouring chips are checked too, so that a hole counted for the wrong chip is noticed.
TEST_F(TChipSetGame, MeasuresTransparentAndOpaqueChips) {
  fixture::FillPictureRect(Picture, 208, 0, 16, 16, 0);    // lower chip 19 empty
  Picture.ScanLine(5)[230] = 0;                            // one hole in lower chip 20
  fixture::FillPictureRect(Picture, 304, 128, 16, 16, 0);  // upper chip 1 empty
  Picture.ScanLine(70)[64] = 0;                            // animated tile 1 (chip 4)
  Picture.ScanLine(100)[120] = 0;                          // autotile block 6 (chip 12) at (96, 64)
  LoadPicture();
  EXPECT_TRUE(Graphic.LowerChips[19].AllTransparent);
  EXPECT_FALSE(Graphic.LowerChips[19].AllOpaque);
  EXPECT_FALSE(Graphic.LowerChips[20].AllTransparent);
  EXPECT_FALSE(Graphic.LowerChips[20].AllOpaque);
  EXPECT_TRUE(Graphic.UpperChips[1].AllTransparent);
  EXPECT_FALSE(Graphic.UpperChips[2].AllTransparent);
  EXPECT_TRUE(Graphic.LowerChips[3].AllOpaque);
  EXPECT_FALSE(Graphic.LowerChips[4].AllOpaque);
  EXPECT_TRUE(Graphic.LowerChips[5].AllOpaque);
  EXPECT_FALSE(Graphic.LowerChips[12].AllOpaque);
  EXPECT_TRUE(Graphic.LowerChips[13].AllOpaque);
  // The water is measured over its own quarters, which the animated tiles' column does not share.
  EXPECT_TRUE(Graphic.LowerChips[0].AllOpaque);
}

// The three water kinds share the picture area that gets the hole, so one pixel changes chips 0, 1
// and 2 together. Id 2999 is the last water id; 3000 already belongs to the first animated tile,
// which stays opaque.
TEST_F(TChipSetGame, AHoleInTheWaterMakesAllThreeKindsSeeThrough) {
  Picture.ScanLine(100)[20] = 0;  // inside (0, 64, 48x64)
  LoadPicture();
  for (int32_t chip = 0; chip < 3; ++chip) {
    EXPECT_FALSE(Graphic.LowerChips[static_cast<size_t>(chip)].AllOpaque) << chip;
  }
  EXPECT_FALSE(Graphic.IsTileOpaque(0));
  EXPECT_FALSE(Graphic.IsTileOpaque(2999));
  EXPECT_TRUE(Graphic.IsTileOpaque(3000));
}

struct TOpaqueCase {
  const char* Name;
  int32_t TileId;
  bool Opaque;
};

// The parameter comes in through WithParamInterface because TChipSetGame already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class TileOpacity : public TChipSetGame, public ::testing::WithParamInterface<TOpaqueCase> {};

TEST_P(TileOpacity, FollowsTheLowerChipOfTheId) {
  fixture::FillPictureRect(Picture, 208, 0, 16, 16, 0);    // lower chip 19
  fixture::FillPictureRect(Picture, 368, 112, 16, 16, 0);  // lower chip 161
  Picture.ScanLine(200)[20] = 0;                           // autotile block 2 (chip 8)
  Picture.ScanLine(70)[80] = 0;                            // animated tile 2 (chip 5)
  LoadPicture();
  EXPECT_EQ(Graphic.IsTileOpaque(GetParam().TileId), GetParam().Opaque);
}

// Each id is reduced to its lower chip. Id 3149 is 149 past 3000, so 149 / 50 = 2 gives animated
// tile 2, chip 5, which has a hole; 4100 gives autotile block 2, chip 8. The ids -1 and -999 still
// count as the first water, as division toward zero gives, while -1000 has no chip. Ids without a
// lower chip count as not opaque.
INSTANTIATE_TEST_SUITE_P(
    TVekChipSetGraphic, TileOpacity,
    ::testing::Values(TOpaqueCase{"Water", 1234, true}, TOpaqueCase{"AnimatedTile", 3000, true},
                      TOpaqueCase{"SeeThroughAnimatedTile", 3149, false}, TOpaqueCase{"Autotile", 4000, true},
                      TOpaqueCase{"SeeThroughAutotile", 4100, false}, TOpaqueCase{"LowerChip", 5000, true},
                      TOpaqueCase{"EmptyLowerChip", 5001, false}, TOpaqueCase{"LastLowerChip", 5143, false},
                      TOpaqueCase{"PastTheLowerChips", 5144, false}, TOpaqueCase{"Upper", 10000, false},
                      TOpaqueCase{"NegativeReadsTheFirstWater", -1, true},
                      TOpaqueCase{"LowestIdOfTheFirstWater", -999, true},
                      TOpaqueCase{"FarNegativeHasNoChip", -1000, false},
                      TOpaqueCase{"PastTheIds", 20000, false}),
    [](const auto& info) { return std::string(info.param.Name); });

// A good picture is loaded first so that the zeros afterwards prove the sheet was cleared. The
// failed name is kept in FileName, so asking for it again counts as the same name and neither
// retries nor raises. Code that draws every frame thus gets one exception, not one per call.
TEST_F(TChipSetGame, AnUnreadablePictureRaisesOnceAndLeavesTablesOfTheClearedSheet) {
  LoadPicture();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // load. A stream creates no folders, so ChipSet must already exist from LoadPicture.
  std::ofstream(GameFolder + "ChipSet/Broken.bmp") << "BM not a picture";
  EXPECT_THROW(Graphic.LoadGraphic("Broken"), Exception);
  EXPECT_EQ(Graphic.FileName, "Broken");
  EXPECT_EQ(SheetPixel(300, 200), 0);
  EXPECT_TRUE(Graphic.UpperChips[0].AllTransparent);
  EXPECT_FALSE(Graphic.LowerChips[18].AllOpaque);
  EXPECT_FALSE(Graphic.IsTileOpaque(0));
  EXPECT_NO_THROW(Graphic.LoadGraphic("Broken"));
}

// The picture really exists one folder above ChipSet, so the exceptions show that a name leading
// out of the folder is not followed, with either kind of slash.
TEST_F(TChipSetGame, AMissingPictureRaisesAndAnEscapingNameFindsNothing) {
  EXPECT_THROW(Graphic.LoadGraphic("Nowhere"), Exception);
  fixture::WriteGamePicture(GameFolder, "", "Outside", Picture);
  EXPECT_THROW(Graphic.LoadGraphic("..\\Outside"), Exception);
  EXPECT_THROW(Graphic.LoadGraphic("../Outside"), Exception);
  EXPECT_EQ(SheetPixel(10, 10), 0);
}

// Level 0 is fully opaque, level 2 gives 195, and a level as high as 9 ends at 0 instead of
// wrapping round to a large opacity.
TEST(TVekChipSetGraphic, TransparencyAndColourKeyGoToTheSheet) {
  TVekChipSetGraphic graphic;
  graphic.SetColorKey(true);
  EXPECT_TRUE(graphic.Sheet->ColorKey);
  graphic.SetTransparency(2);
  EXPECT_EQ(graphic.Sheet->Opacity, 195);
  graphic.SetTransparency(0);
  EXPECT_EQ(graphic.Sheet->Opacity, 255);
  graphic.SetTransparency(9);
  EXPECT_EQ(graphic.Sheet->Opacity, 0);
  graphic.SetColorKey(false);
  EXPECT_FALSE(graphic.Sheet->ColorKey);
}

}  // namespace
}  // namespace qw
