// Drawing single tiles: every range of tile ids, water with its kinds, corners and frames, the animated
// tiles, every autotile pattern, scaling, clipping and the colour key.
#include <sstream>
#include <vector>

#include <gtest/gtest.h>

#include "unit/media/ChipSetTestSupport.h"

namespace qw {
namespace {

// The quarters of each pattern as the tile set's authors lay them out: pattern, water, autotile.
const char* const kQuarterText = R"(
| 0 | 0,8 1,8 0,9 1,9 | 2,4 3,4 2,5 3,5 |
| 1 | 0,6 1,8 0,9 1,9 | 4,0 3,4 2,5 3,5 |
| 2 | 0,8 1,6 0,9 1,9 | 2,4 5,0 2,5 3,5 |
| 3 | 0,6 1,6 0,9 1,9 | 4,0 5,0 2,5 3,5 |
| 4 | 0,8 1,8 0,9 1,7 | 2,4 3,4 2,5 5,1 |
| 5 | 0,6 1,8 0,9 1,7 | 4,0 3,4 2,5 5,1 |
| 6 | 0,8 1,6 0,9 1,7 | 2,4 5,0 2,5 5,1 |
| 7 | 0,6 1,6 0,9 1,7 | 4,0 5,0 2,5 5,1 |
| 8 | 0,8 1,8 0,7 1,9 | 2,4 3,4 4,1 3,5 |
| 9 | 0,6 1,8 0,7 1,9 | 4,0 3,4 4,1 3,5 |
| 10 | 0,8 1,6 0,7 1,9 | 2,4 5,0 4,1 3,5 |
| 11 | 0,6 1,6 0,7 1,9 | 4,0 5,0 4,1 3,5 |
| 12 | 0,8 1,8 0,7 1,7 | 2,4 3,4 4,1 5,1 |
| 13 | 0,6 1,8 0,7 1,7 | 4,0 3,4 4,1 5,1 |
| 14 | 0,8 1,6 0,7 1,7 | 2,4 5,0 4,1 5,1 |
| 15 | 0,6 1,6 0,7 1,7 | 4,0 5,0 4,1 5,1 |
| 16 | 0,2 1,8 0,3 1,9 | 0,4 1,4 0,5 1,5 |
| 17 | 0,2 1,6 0,3 1,9 | 0,4 5,0 0,5 1,5 |
| 18 | 0,2 1,8 0,3 1,7 | 0,4 1,4 0,5 5,1 |
| 19 | 0,2 1,6 0,3 1,7 | 0,4 5,0 0,5 5,1 |
| 20 | 0,4 1,4 0,9 1,9 | 2,2 3,2 2,3 3,3 |
| 21 | 0,4 1,4 0,9 1,7 | 2,2 3,2 2,3 5,1 |
| 22 | 0,4 1,4 0,7 1,9 | 2,2 3,2 4,1 3,3 |
| 23 | 0,4 1,4 0,7 1,7 | 2,2 3,2 4,1 5,1 |
| 24 | 0,8 1,2 0,9 1,3 | 4,4 5,4 4,5 5,5 |
| 25 | 0,8 1,2 0,7 1,3 | 4,4 5,4 4,1 5,5 |
| 26 | 0,6 1,2 0,9 1,3 | 4,0 5,4 4,5 5,5 |
| 27 | 0,6 1,2 0,7 1,3 | 4,0 5,4 4,1 5,5 |
| 28 | 0,8 1,8 0,5 1,5 | 2,6 3,6 2,7 3,7 |
| 29 | 0,6 1,8 0,5 1,5 | 4,0 3,6 2,7 3,7 |
| 30 | 0,8 1,6 0,5 1,5 | 2,6 5,0 2,7 3,7 |
| 31 | 0,6 1,6 0,5 1,5 | 4,0 5,0 2,7 3,7 |
| 32 | 0,2 1,2 0,3 1,3 | 0,4 5,4 0,5 5,5 |
| 33 | 0,4 1,4 0,5 1,5 | 2,2 3,2 2,7 3,7 |
| 34 | 0,0 1,4 0,3 1,9 | 0,2 1,2 0,3 1,3 |
| 35 | 0,0 1,4 0,3 1,7 | 0,2 1,2 0,3 5,1 |
| 36 | 0,4 1,0 0,9 1,3 | 4,2 5,2 4,3 5,3 |
| 37 | 0,4 1,0 0,7 1,3 | 4,2 5,2 4,1 5,3 |
| 38 | 0,8 1,2 0,5 1,1 | 4,6 5,6 4,7 5,7 |
| 39 | 0,6 1,2 0,5 1,1 | 4,0 5,6 4,7 5,7 |
| 40 | 0,2 1,8 0,1 1,5 | 0,6 1,6 0,7 1,7 |
| 41 | 0,2 1,6 0,1 1,5 | 0,6 5,0 0,7 1,7 |
| 42 | 0,0 1,0 0,3 1,3 | 0,2 5,2 0,3 5,3 |
| 43 | 0,0 1,4 0,1 1,5 | 0,2 1,2 0,7 1,7 |
| 44 | 0,2 1,2 0,1 1,1 | 0,6 5,6 0,7 5,7 |
| 45 | 0,4 1,0 0,5 1,1 | 4,2 5,2 4,7 5,7 |
| 46 | 0,0 1,0 0,1 1,1 | 0,2 5,2 0,7 5,7 |
| 47 | 0,8 1,8 0,9 1,9 | 2,4 3,4 2,5 3,5 |
| 48 | 0,8 1,8 0,9 1,9 | 2,4 3,4 2,5 3,5 |
| 49 | 0,0 1,0 0,1 1,1 | 0,0 1,0 0,1 1,1 |
)";

// One line of the quarter table. The first index is the quarter, in the order top left, top right,
// bottom left, bottom right; the second is x, then y. Units are 8 pixels, counted from the start
// of the water area or of the autotile block, so 2,4 means pixel (16, 32).
struct TPatternRow {
  int32_t Water[4][2];
  int32_t AutoTile[4][2];
};

// Parses the table into rows whose position is the pattern number. The number at the start of a
// line is read only to step past it, so the lines must stay complete and in ascending order.
std::vector<TPatternRow> ReadQuarterText() {
  std::vector<TPatternRow> rows;
  std::istringstream lines(kQuarterText);
  std::string line;
  while (std::getline(lines, line)) {
    // The raw string starts with a line break, which yields one empty line before pattern 0.
    if (line.empty()) {
      continue;
    }
    for (char& c : line) {
      // With bars and commas turned into spaces, the stream can read the line as plain numbers.
      if (c == '|' || c == ',') {
        c = ' ';
      }
    }
    std::istringstream numbers(line);
    int32_t pattern = 0;
    TPatternRow row{};
    numbers >> pattern;
    for (auto& q : row.Water) {
      numbers >> q[0] >> q[1];
    }
    for (auto& q : row.AutoTile) {
      numbers >> q[0] >> q[1];
    }
    rows.push_back(row);
  }
  return rows;
}

// Draws single tiles on a 64x48 board. Graphic only points at Item, so settings changed in Item by
// a test take effect at the next draw.
class ChipSetDraw : public test::TChipSetGame {
 protected:
  ChipSetDraw() {
    Board.SetSize(64, 48);
    LoadPicture();
    Graphic.ChipSet = &Item;
  }
  // Clears the board first, so each call shows one tile alone at (8, 8) with black around it, even
  // at size 32.
  void Draw(int32_t tileId, int32_t tick = 0, int32_t size = 16) {
    Board.Clear();
    Graphic.DrawTile(Board, 8, 8, size, false, tileId, tick);
  }
  TVekChipSetItem Item{1};
};

struct TCellDrawCase {
  const char* Name;
  int32_t TileId;
  int32_t SrcX;
  int32_t SrcY;
};

class TileCells : public ChipSetDraw, public ::testing::WithParamInterface<TCellDrawCase> {};

TEST_P(TileCells, DrawTheirSixteenPixelCell) {
  Draw(GetParam().TileId);
  EXPECT_TRUE(ShowsCell(8, 8, GetParam().SrcX, GetParam().SrcY));
  // One pixel above the tile and one diagonally past its bottom right corner must stay black.
  EXPECT_EQ(Board.ScanLine(7)[8], 0);
  EXPECT_EQ(Board.ScanLine(24)[24], 0);
}

// Lower chips run six to a row from x 192: id 5095 is chip 95, column 5 and row 15, so (272, 240).
// Chip 96 starts the next block at x 288, whose first eight rows are lower chips. Upper chips fill
// the other eight rows and go on at x 384 from chip 48. Animated tiles and autotile blocks take 50
// ids each, so 4100 is block 2, pattern 0: (0, 192) plus (16, 32). Ids past the last chip of a
// layer show that last chip.
INSTANTIATE_TEST_SUITE_P(
    TVekChipSetGraphic, TileCells,
    ::testing::Values(
        TCellDrawCase{"FirstLowerChip", 5000, 192, 0}, TCellDrawCase{"Lower113", 5095, 272, 240},
        TCellDrawCase{"Lower114", 5096, 288, 0}, TCellDrawCase{"LastLowerChip", 5143, 368, 112},
        TCellDrawCase{"PastTheLowerChipsShowsTheLast", 9999, 368, 112},
        TCellDrawCase{"FirstUpperChip", 10000, 288, 128}, TCellDrawCase{"Upper48", 10048, 384, 0},
        TCellDrawCase{"PastTheUpperChipsShowsTheLast", 10200, 464, 240},
        TCellDrawCase{"LastUpperId", 19999, 464, 240}, TCellDrawCase{"FirstAnimatedTile", 3000, 48, 64},
        TCellDrawCase{"AllIdsOfAnAnimatedTileAlike", 3049, 48, 64},
        TCellDrawCase{"SecondAnimatedTile", 3050, 64, 64}, TCellDrawCase{"ThirdAnimatedTile", 3149, 80, 64},
        TCellDrawCase{"PastTheAnimatedTilesReadsOnAlongTheBaseCells", 3150, 0, 128},
        TCellDrawCase{"Autotile2Pattern0", 4100, 16, 224}, TCellDrawCase{"Autotile0Pattern49", 4049, 0, 128},
        TCellDrawCase{"LastAutotilePattern0", 4550, 160, 224}, TCellDrawCase{"Water", 0, 0, 64}),
    [](const auto& info) { return std::string(info.param.Name); });

// Covers negative ids, ids from 20000 up, and gaps between the ranges. For instance 4600 is the
// first id after the twelve autotile blocks of 50.
class IdsWithoutCells : public ChipSetDraw, public ::testing::WithParamInterface<int32_t> {};

TEST_P(IdsWithoutCells, DrawNothing) {
  Draw(GetParam());
  EXPECT_TRUE(BoardIsBlack());
}

INSTANTIATE_TEST_SUITE_P(TVekChipSetGraphic, IdsWithoutCells,
                         ::testing::Values(-1, -50000, 20000, 65535, 3750, 3999, 4600, 4999));

TEST_F(ChipSetDraw, AnimatedTilesStepDownEverySixTicks) {
  const int32_t rows[] = {64, 80, 96, 112, 64};
  for (int32_t step = 0; step < 5; ++step) {
    // Samples the last tick of each step: 5, 11, 17, 23 and 29. Tick 29 is in the fifth step,
    // which wraps back to row 64.
    Draw(3050, 6 * step + 5);
    EXPECT_TRUE(ShowsCell(8, 8, 64, rows[step])) << step;
  }
}

// Frames lists the expected frame for each successive span of TicksPerFrame ticks and runs past
// one cycle to show the wrap.
struct TWaterTiming {
  const char* Name;
  int32_t Fast;
  int32_t ThreeSteps;
  int32_t TicksPerFrame;
  std::vector<int32_t> Frames;
};

class WaterTimings : public ChipSetDraw, public ::testing::WithParamInterface<TWaterTiming> {};

TEST_P(WaterTimings, MoveTheWaterSixteenPixelsAFrame) {
  const TWaterTiming& timing = GetParam();
  Item.WaterFast = timing.Fast;
  Item.WaterThreeSteps = timing.ThreeSteps;
  for (size_t i = 0; i < timing.Frames.size(); ++i) {
    const int32_t tick = static_cast<int32_t>(i) * timing.TicksPerFrame;
    // Checks the first and the last tick of each span, such as 24 and 47 for the second slow one,
    // so a change that comes a tick early or late fails.
    Draw(0, tick);
    EXPECT_TRUE(ShowsCell(8, 8, 16 * timing.Frames[i], 64)) << "tick " << tick;
    Draw(0, tick + timing.TicksPerFrame - 1);
    EXPECT_TRUE(ShowsCell(8, 8, 16 * timing.Frames[i], 64)) << "tick " << tick + timing.TicksPerFrame - 1;
  }
}

INSTANTIATE_TEST_SUITE_P(TVekChipSetGraphic, WaterTimings,
                         ::testing::Values(TWaterTiming{"SlowBackAndForth", 0, 0, 24, {0, 1, 2, 1, 0, 1}},
                                           TWaterTiming{"FastBackAndForth", 1, 0, 12, {0, 1, 2, 1, 0}},
                                           TWaterTiming{"SlowThreeSteps", 0, 1, 24, {0, 1, 2, 0, 1}},
                                           TWaterTiming{"FastThreeSteps", 1, 1, 12, {0, 1, 2, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ChipSetDraw, WaterWithoutATileSetRecordMovesSlowlyBackAndForth) {
  Graphic.ChipSet = nullptr;
  // Tick 72 tells the four timings apart from the expected one: slow back and forth is in its
  // fourth span and shows frame 1, fast back and forth shows frame 2, and both three-step timings
  // show frame 0.
  Draw(0, 72);
  EXPECT_TRUE(ShowsCell(8, 8, 16, 64));
}

TEST_F(ChipSetDraw, ACornerBitReplacesItsQuarterByTheMeetingPiece) {
  // Id 1050 is kind 1, corner set 1, pattern 0. Bit 0 stands for the top left quarter, which comes
  // from (0, 80) instead of the pattern's own piece; the other three stay as in the table.
  Draw(1050);
  const int32_t places[4][2] = {{0, 80}, {8, 64}, {0, 72}, {8, 72}};
  EXPECT_TRUE(ShowsQuarters(8, 8, places));
}

// Every water kind, pattern and set of corners, at frames 0 and 2, against the laid-out table.
class WaterPatterns : public ChipSetDraw, public ::testing::WithParamInterface<int32_t> {};

// Derives the source of each quarter from the table, then draws the tile and compares. The
// adjustments are applied in sequence, and later ones override earlier ones.
TEST_P(WaterPatterns, DrawTheirFourQuarters) {
  const int32_t kind = GetParam();
  const std::vector<TPatternRow> rows = ReadQuarterText();
  // The loops below index rows up to 49, so a table that was read incompletely must stop the test
  // here.
  ASSERT_EQ(rows.size(), 50u);
  Item.WaterThreeSteps = 1;
  for (int32_t frame : {0, 2}) {
    for (int32_t corners = 0; corners < 16; ++corners) {
      for (int32_t pattern = 0; pattern < 50; ++pattern) {
        int32_t places[4][2];
        for (int32_t q = 0; q < 4; ++q) {
          int32_t x = rows[static_cast<size_t>(pattern)].Water[q][0];
          int32_t y = rows[static_cast<size_t>(pattern)].Water[q][1];
          // The table is laid out for kind 0. Kind 1 takes the pieces above row 8 from 48 pixels
          // further right, while kind 2 takes those from row 8 on from 48 pixels further down.
          if (kind == 1 && y < 8) {
            x += 6;
          }
          if (kind == 2 && y >= 8) {
            y += 6;
          }
          // Pattern 49 of kind 2 has its own full cell at row 12, which the shift above does not
          // reach because its table rows are 0 and 1.
          if (kind == 2 && pattern == 49) {
            x = q % 2;
            y = 12 + q / 2;
          }
          // Comes last because a set corner bit replaces the quarter whatever the pattern or kind
          // chose before.
          if ((corners & (1 << q)) != 0) {
            x = q % 2;
            y = (kind == 2 ? 12 : 10) + q / 2;
          }
          // A frame is two units, or 16 pixels, to the right. Kind 2, pattern 0, frame 2 takes its
          // first quarter from unit (0, 14), which becomes pixel (32, 112).
          places[q][0] = 8 * (x + 2 * frame);
          places[q][1] = 8 * y;
        }
        // Corner sets are 50 ids apart within a kind, so kind 2, corners 5, pattern 3 is id 2253.
        Draw(1000 * kind + 50 * corners + pattern, 24 * frame);
        ASSERT_TRUE(ShowsQuarters(8, 8, places))
            << "kind " << kind << " corners " << corners << " pattern " << pattern << " frame " << frame;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(TVekChipSetGraphic, WaterPatterns, ::testing::Values(0, 1, 2));

// Every autotile block and pattern against the laid-out table.
class AutoTilePatterns : public ChipSetDraw, public ::testing::WithParamInterface<int32_t> {};

TEST_P(AutoTilePatterns, DrawTheirFourQuarters) {
  const int32_t block = GetParam();
  // Top left pixels of the twelve blocks, each 48x64. Block 7 lies at (144, 64), so the first
  // quarter of its pattern 20, at unit (2, 2), comes from (160, 80).
  const int32_t blockX[12] = {0, 48, 0, 48, 96, 144, 96, 144, 96, 144, 96, 144};
  const int32_t blockY[12] = {128, 128, 192, 192, 0, 0, 64, 64, 128, 128, 192, 192};
  const std::vector<TPatternRow> rows = ReadQuarterText();
  for (int32_t pattern = 0; pattern < 50; ++pattern) {
    int32_t places[4][2];
    for (int32_t q = 0; q < 4; ++q) {
      places[q][0] = blockX[block] + 8 * rows[static_cast<size_t>(pattern)].AutoTile[q][0];
      places[q][1] = blockY[block] + 8 * rows[static_cast<size_t>(pattern)].AutoTile[q][1];
    }
    // The tick is well past the first water and animation steps, so an autotile that moved with
    // time would fail.
    Draw(4000 + 50 * block + pattern, 100);
    ASSERT_TRUE(ShowsQuarters(8, 8, places)) << "block " << block << " pattern " << pattern;
  }
}

INSTANTIATE_TEST_SUITE_P(TVekChipSetGraphic, AutoTilePatterns, ::testing::Range(0, 12));

TEST_F(ChipSetDraw, ScalesTilesAndQuartersToTheSize) {
  // ShowsRect takes the board rectangle first, then the source rectangle, so unequal sizes
  // describe the scaling.
  Draw(5000, 0, 32);
  EXPECT_TRUE(ShowsCell(8, 8, 192, 0, 32));
  Draw(1050, 0, 32);  // four quarters of 16 pixels
  EXPECT_TRUE(ShowsRect(8, 8, 16, 16, 0, 80, 8, 8));
  EXPECT_TRUE(ShowsRect(24, 8, 16, 16, 8, 64, 8, 8));
  EXPECT_TRUE(ShowsRect(8, 24, 16, 16, 0, 72, 8, 8));
  EXPECT_TRUE(ShowsRect(24, 24, 16, 16, 8, 72, 8, 8));
  Draw(4101, 0, 8);  // autotile pattern 1 shrunk: quarters of 4 pixels
  // Id 4101 is block 2, pattern 1, whose first quarter at unit (4, 0) gives (32, 192) and whose
  // last at (3, 5) gives (24, 232).
  EXPECT_TRUE(ShowsRect(8, 8, 4, 4, 32, 192, 8, 8));
  EXPECT_TRUE(ShowsRect(12, 12, 4, 4, 24, 232, 8, 8));
}

TEST_F(ChipSetDraw, TilesAtTheBoardsEdgesAreClipped) {
  Board.Clear();
  Graphic.DrawTile(Board, -8, -4, 16, false, 5000, 0);
  // With 8 columns and 4 rows cut off, the first visible source pixel is (200, 4) rather than
  // (192, 0).
  EXPECT_TRUE(ShowsRect(0, 0, 8, 12, 200, 4, 8, 12));
  Graphic.DrawTile(Board, 56, 40, 16, false, 1050, 0);
  // The board ends at (64, 48), so only the top left quarter fits, here the corner piece.
  EXPECT_TRUE(ShowsRect(56, 40, 8, 8, 0, 80, 8, 8));
}

TEST_F(ChipSetDraw, AnEmptyChipIsSkippedOnlyUnderTheColourKey) {
  fixture::FillPictureRect(Picture, 208, 0, 16, 16, 0);    // lower chip 19
  fixture::FillPictureRect(Picture, 304, 128, 16, 16, 0);  // upper chip 1
  Picture.ScanLine(0)[192] = 0;                            // lower chip 18 keeps one hole
  // Drawing reads the loaded sheet, so the edited picture has to be loaded before the holes can
  // show.
  LoadPicture("Holes");
  const uint32_t white = 0xFFFFFF;
  for (int32_t tileId : {5001, 10001}) {
    // White tells the outcomes apart: index 0 drawn without the key turns the pixel black, while a
    // skipped chip leaves it white.
    Board.FillRect(Board.BoundsRect(), white);
    Graphic.SetColorKey(false);
    Graphic.DrawTile(Board, 8, 8, 16, false, tileId, 0);
    EXPECT_EQ(Board.ScanLine(8)[8], 0) << tileId;  // index 0 drawn black
    Board.FillRect(Board.BoundsRect(), white);
    Graphic.SetColorKey(true);
    Graphic.DrawTile(Board, 8, 8, 16, false, tileId, 0);
    EXPECT_EQ(Board.ScanLine(8)[8], 0xFFFF) << tileId;
  }
  Board.FillRect(Board.BoundsRect(), white);
  // The key is still on from the loop. One hole must not make the whole chip count as empty, so
  // the 15 columns beside it are checked as drawn.
  Graphic.DrawTile(Board, 8, 8, 16, false, 5000, 0);
  EXPECT_EQ(Board.ScanLine(8)[8], 0xFFFF);  // the hole under the key
  EXPECT_TRUE(ShowsRect(9, 8, 15, 16, 193, 0, 15, 16));
}

TEST_F(ChipSetDraw, TransparencyBlendsTilesWithTheBoard) {
  Graphic.SetTransparency(4);
  Board.FillRect(Board.BoundsRect(), 0xFFFFFF);
  Graphic.DrawTile(Board, 8, 8, 16, false, 5000, 0);
  const uint16_t blended = Board.ScanLine(8)[8];
  // No exact blend is fixed here; the pixel only has to differ from both the board's white and the
  // tile's own opaque colour.
  EXPECT_NE(blended, 0xFFFF);
  EXPECT_NE(blended, Graphic.Sheet->ColorTable[SheetPixel(192, 0)]);
}

}  // namespace
}  // namespace qw
