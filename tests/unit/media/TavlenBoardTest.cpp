/*
 * Draws 8-bit indexed sheets onto a 16-bit board and checks the result pixel by pixel. Small
 * numbered sheets show where each sample came from; their colour tables are set by hand, which
 * holds while board and sheet have the same brightness, since a blit hands the board's value to
 * the sheet. Fixed cases cover the pixel rule, clipping, brightness, scaling, rotation and waves.
 * The random tests then repeat the blits on a plain pixel array through simple written-out rules,
 * and both results must agree exactly, rounding included.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "media/TavlenBoard.h"

namespace qw {
namespace {

// Packs red and blue from 0 to 31 and green from 0 to 63 into 5, 6 and 5 bits. Nothing is masked,
// so a larger value would spill into the next channel.
constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(r * 2048 + g * 32 + b);
}
constexpr uint16_t Background = Rgb565(1, 2, 3);

// A w x h sheet whose pixel (x, y) is index 1 + y * w + x.
void MakeNumbered(TTavlenSheet& sheet, int32_t w, int32_t h) {
  sheet.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      // Counting from 1 keeps index 0, which the colour key drops, out of sheets of up to 255
      // pixels. In a 16 x 16 sheet the last pixel counts 256 and wraps to index 0.
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(1 + y * w + x);
    }
  }
  // Set directly (the board's brightness stays 100, so no blit rebuilds it): one colour per index.
  for (int i = 0; i < 256; ++i) {
    // The top bit keeps each entry different from 0, the value of a cleared board, so a zero pixel
    // means nothing was drawn there.
    sheet.ColorTable[i] = static_cast<uint16_t>(0x8000 | i);
  }
}

void Fill(TTavlenBoard& board, uint16_t colour) {
  // Sets the raw pixels without going through the brightness, and treats the board as one run of
  // Width x Height with no gap between rows.
  std::fill(board.Bits(), board.Bits() + board.Width() * board.Height(), colour);
}

std::vector<uint16_t> Pixels(const TTavlenBoard& board) {
  return std::vector<uint16_t>(board.Bits(), board.Bits() + board.Width() * board.Height());
}

// --- the pixel rule ---

struct TRuleCase {
  const char* Name;
  bool ColorKey;
  // May lie outside 0 to 255: values of 255 and above copy, and 0 and below draw nothing.
  int32_t Opacity;
  uint8_t Index;
  uint16_t Source;
  uint16_t Destination;
  uint16_t Expected;
};

class PixelRuleTable : public ::testing::TestWithParam<TRuleCase> {};

TEST_P(PixelRuleTable, DrawsOnePixel) {
  const TRuleCase& c = GetParam();
  TTavlenSheet sheet;
  sheet.SetSize(1, 1);
  sheet.ScanLine(0)[0] = c.Index;
  sheet.ColorKey = c.ColorKey;
  sheet.Opacity = c.Opacity;
  TTavlenBoard board;
  board.SetSize(1, 1);
  board.Bits()[0] = c.Destination;
  // The table as the sheet would have it; the hand-over is not needed at brightness 100.
  sheet.ColorTable[c.Index] = c.Source;
  board.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(board.Bits()[0], c.Expected);
}

constexpr uint16_t White = 0xFFFF;

// The source weighs opacity + 1 and the board 256 - opacity, divided by 256 and rounded down in
// each channel. White at 128 over black gives 129 x 31 / 256 = 15 and 129 x 63 / 256 = 31. In the
// last case, at opacity 100, red is 101 x 31 / 256 = 12 and green 156 x 63 / 256 = 38.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelRuleTable,
    ::testing::Values(TRuleCase{"KeyedZeroLeavesTheBoard", true, 255, 0, White, Background, Background},
                      TRuleCase{"UnkeyedZeroDraws", false, 255, 0, White, Background, White},
                      TRuleCase{"KeyedOtherIndexDraws", true, 255, 9, White, Background, White},
                      TRuleCase{"OpaqueCopies", false, 255, 3, Rgb565(4, 5, 6), White, Rgb565(4, 5, 6)},
                      TRuleCase{"AboveOpaqueCopies", false, 300, 3, Rgb565(4, 5, 6), White, Rgb565(4, 5, 6)},
                      TRuleCase{"HalfWhiteOverBlack", false, 128, 3, White, 0, Rgb565(15, 31, 15)},
                      TRuleCase{"HalfBlackOverWhite", false, 128, 3, 0, White, Rgb565(15, 31, 15)},
                      TRuleCase{"AlmostOpaqueBlends", false, 254, 3, White, 0, Rgb565(30, 62, 30)},
                      TRuleCase{"ZeroOpacityLeavesTheBoard", false, 0, 3, White, Background, Background},
                      TRuleCase{"NegativeOpacityLeavesTheBoard", false, -40, 3, White, Background,
                                Background},
                      TRuleCase{"KeyedBlendSkipsZero", true, 128, 0, White, Background, Background},
                      TRuleCase{"BlendKeepsChannelsApart", true, 100, 1, Rgb565(31, 0, 31), Rgb565(0, 63, 0),
                                Rgb565(12, 38, 12)}),
    [](const ::testing::TestParamInfo<TRuleCase>& info) { return std::string(info.param.Name); });

// --- 1:1 clipping ---

struct TClipCase {
  const char* Name;
  // X and Y say where the source's top-left corner lands, even if that corner lies outside the
  // sheet.
  int32_t X, Y;
  TRect Source;
};

class DrawClipTable : public ::testing::TestWithParam<TClipCase> {};

// Every board pixel shows the sheet pixel it covers, if any: clipping never shifts the picture.
TEST_P(DrawClipTable, DrawsExactlyTheCoveredPixels) {
  const TClipCase& c = GetParam();
  TTavlenSheet sheet;
  MakeNumbered(sheet, 12, 10);
  TTavlenBoard board;
  board.SetSize(20, 16);
  Fill(board, Background);
  board.Draw(c.X, c.Y, sheet, c.Source);
  for (int32_t by = 0; by < board.Height(); ++by) {
    for (int32_t bx = 0; bx < board.Width(); ++bx) {
      // Worked in 64 bits because the huge case takes INT32_MAX from a top of INT32_MIN, which
      // does not fit in 32.
      const int64_t sx = int64_t{c.Source.Left} + bx - c.X;
      const int64_t sy = int64_t{c.Source.Top} + by - c.Y;
      const bool covered = sx >= c.Source.Left && sx < c.Source.Right && sy >= c.Source.Top &&
                           sy < c.Source.Bottom && sx >= 0 && sx < sheet.Width() && sy >= 0 &&
                           sy < sheet.Height();
      const uint16_t expected = covered ? sheet.ColorTable[sheet.ScanLine(sy)[sx]] : Background;
      ASSERT_EQ(board.ScanLine(by)[bx], expected) << bx << "," << by;
    }
  }
}

// With the source starting at column -3 and drawn at 4, sheet column 0 belongs at x 7; the columns
// before it stay background. The empty and the inverted source cover nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawClipTable,
    ::testing::Values(
        TClipCase{"Inside", 3, 2, Rect(1, 1, 9, 8)}, TClipCase{"LeftEdge", -5, 2, Rect(0, 0, 12, 10)},
        TClipCase{"TopEdge", 2, -4, Rect(0, 0, 12, 10)}, TClipCase{"RightEdge", 15, 2, Rect(0, 0, 12, 10)},
        TClipCase{"BottomEdge", 2, 11, Rect(0, 0, 12, 10)},
        TClipCase{"AllCorners", -3, -3, Rect(0, 0, 12, 10)},
        TClipCase{"SourceLeftOfTheSheet", 4, 4, Rect(-3, 0, 5, 5)},
        TClipCase{"SourceAboveTheSheet", 4, 4, Rect(0, -6, 5, 5)},
        TClipCase{"SourcePastTheSheet", 4, 4, Rect(8, 6, 30, 30)},
        TClipCase{"SourceAndBoardCut", -2, -2, Rect(-3, -3, 20, 20)},
        TClipCase{"FullyLeft", -20, 0, Rect(0, 0, 12, 10)},
        TClipCase{"FullyBelow", 0, 16, Rect(0, 0, 12, 10)}, TClipCase{"EmptySource", 1, 1, Rect(5, 5, 5, 9)},
        TClipCase{"InvertedSource", 1, 1, Rect(8, 8, 2, 2)},
        TClipCase{"HugeCoordinates", INT32_MIN, INT32_MAX, Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)}),
    [](const ::testing::TestParamInfo<TClipCase>& info) { return std::string(info.param.Name); });

TEST(TTavlenBoard, DrawAtMinusFiveShowsColumnsFiveOnward) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 16, 16);
  TTavlenBoard board;
  board.SetSize(32, 16);
  board.Draw(-5, 0, sheet, Rect(0, 0, 16, 16));
  EXPECT_EQ(board.ScanLine(0)[0], sheet.ColorTable[sheet.ScanLine(0)[5]]);
  EXPECT_EQ(board.ScanLine(3)[10], sheet.ColorTable[sheet.ScanLine(3)[15]]);
  EXPECT_EQ(board.ScanLine(3)[11], 0);
}

TEST(TTavlenBoard, AFullyTransparentKeyedSheetLeavesTheBoard) {
  TTavlenSheet sheet;
  sheet.SetSize(8, 8);
  sheet.ColorKey = true;
  TTavlenBoard board;
  board.SetSize(8, 8);
  Fill(board, Background);
  board.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(Pixels(board), std::vector<uint16_t>(64, Background));
}

// --- brightness ---

TEST(TTavlenBoard, BlitsHandTheBoardBrightnessToTheSheet) {
  TTavlenSheet sheet;
  sheet.SetSize(2, 2);
  sheet.FillRect(sheet.BoundsRect(), 1);
  sheet.SetPaletteEntry(1, 255, 255, 255);
  sheet.UpdateColorTable();
  TTavlenBoard board;
  board.SetSize(4, 4);
  board.Brightness = 50;
  board.Draw(10, 10, sheet, sheet.BoundsRect());  // clipped away: nothing changes
  EXPECT_EQ(sheet.Brightness, 100);
  board.Draw(0, 0, sheet, sheet.BoundsRect());
  EXPECT_EQ(sheet.Brightness, 50);
  // Half of 255 is 127, which becomes 127 >> 3 = 15 for red and blue and 127 >> 2 = 31 for green.
  EXPECT_EQ(sheet.ColorTable[1], Rgb565(15, 31, 15));
  EXPECT_EQ(board.ScanLine(1)[1], Rgb565(15, 31, 15));
  board.Brightness = 200;
  board.StretchDraw(Rect(0, 0, 4, 4), sheet, sheet.BoundsRect());
  EXPECT_EQ(board.ScanLine(3)[3], 0xFFFF);
  board.Brightness = 0;
  board.RotateDraw(2, 2, sheet, sheet.BoundsRect(), 1, 1, 0, 1.0);
  EXPECT_EQ(sheet.Brightness, 0);
  EXPECT_EQ(board.ScanLine(1)[1], 0);
}

// The cut at the sheet's start keeps one destination column, whose sample (column -1) lies outside the
// sheet: nothing is drawn, yet the clipping left something to draw, so the brightness is handed over.
TEST(TTavlenBoard, StretchDrawHandsOverBrightnessWhenEverySampleIsOutside) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 4, 4);
  TTavlenBoard board;
  board.SetSize(4, 4);
  board.Brightness = 50;
  // The source is 4 wide and the destination 2. The 3 columns before the sheet take away 3 x 2 / 4
  // = 1 destination column; the one left, x 1, samples -3 + 1 x 4 / 2 = -1.
  board.StretchDraw(Rect(0, 0, 2, 2), sheet, Rect(-3, 0, 1, 4));
  EXPECT_EQ(Pixels(board), std::vector<uint16_t>(16, 0));
  EXPECT_EQ(sheet.Brightness, 50);
  board.Brightness = 70;
  board.StretchDraw(Rect(0, 0, 2, 2), sheet, Rect(4, 0, 8, 4));  // source clipped away: no hand-over
  EXPECT_EQ(sheet.Brightness, 50);
}

TEST(TTavlenBoard, FillRectAppliesBrightnessAndClips) {
  TTavlenBoard board;
  board.SetSize(4, 3);
  board.Brightness = 50;
  board.FillRect(Rect(-2, 1, 2, 9), 0xFFFFFF);  // (127, 127, 127)
  EXPECT_EQ(board.ScanLine(1)[1], Rgb565(15, 31, 15));
  EXPECT_EQ(board.ScanLine(2)[0], Rgb565(15, 31, 15));
  EXPECT_EQ(board.ScanLine(1)[2], 0);
  EXPECT_EQ(board.ScanLine(0)[0], 0);
  board.Brightness = 100;
  board.FillRect(board.BoundsRect(), 0x0000FF);  // red is the low byte
  EXPECT_EQ(board.ScanLine(0)[0], Rgb565(31, 0, 0));
  // Above 100 the colour moves towards white: at 150, black rises by half of 255, to 127 in each
  // channel.
  board.Brightness = 150;
  board.FillRect(board.BoundsRect(), 0);
  EXPECT_EQ(board.ScanLine(0)[0], Rgb565(127 >> 3, 127 >> 2, 127 >> 3));
}

TEST(TTavlenBoard, SetSizeToTheSameSizeOnlyClears) {
  TTavlenBoard board;
  board.SetSize(4, 3);
  EXPECT_EQ(board.Stride(), 8);
  Fill(board, White);
  const uint16_t* bits = board.Bits();
  board.SetSize(4, 3);
  EXPECT_EQ(board.Bits(), bits);
  EXPECT_EQ(Pixels(board), std::vector<uint16_t>(12, 0));
  board.SetSize(5, 1);
  EXPECT_EQ(board.Stride(), 0);
}

TEST(TTavlenBoard, CopyRectCopiesClippedAndOverlapping) {
  TTavlenBoard board;
  board.SetSize(4, 4);
  for (int i = 0; i < 16; ++i) {
    board.Bits()[i] = static_cast<uint16_t>(i);
  }
  // Copying row by row from the top would read row 1 after it had been overwritten and give 8 4 0
  // 1 in row 2. The expected 8 4 5 6 needs the old content.
  board.CopyRect(1, 1, board, Rect(0, 0, 4, 4));  // overlapping, shifted down and right
  EXPECT_EQ(Pixels(board), (std::vector<uint16_t>{0, 1, 2, 3, 4, 0, 1, 2, 8, 4, 5, 6, 12, 8, 9, 10}));
  TTavlenBoard other;
  other.SetSize(2, 2);
  other.CopyRect(-1, 0, board, Rect(0, 0, 4, 4));
  EXPECT_EQ(Pixels(other), (std::vector<uint16_t>{1, 2, 0, 1}));
}

// --- scaled blits ---

TEST(TTavlenBoard, StretchDrawOfEqualSizesIsDraw) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 8, 8);
  sheet.ColorKey = true;
  TTavlenBoard a, b;
  a.SetSize(10, 10);
  b.SetSize(10, 10);
  a.Draw(-2, 3, sheet, Rect(1, 1, 7, 6));
  b.StretchDraw(Rect(-2, 3, 4, 8), sheet, Rect(1, 1, 7, 6));
  EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(TTavlenBoard, StretchDrawRepeatsAndSkipsColumns) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 16, 2);
  TTavlenBoard board;
  board.SetSize(40, 4);
  board.StretchDraw(Rect(0, 0, 32, 4), sheet, Rect(0, 0, 16, 2));
  for (int32_t x = 0; x < 32; ++x) {
    // A width of 32 from 16 shows each column twice, and row 3 samples 3 x 2 / 4 = 1. Going from
    // 16 to 8 below takes the even columns only.
    EXPECT_EQ(board.ScanLine(0)[x], sheet.ColorTable[sheet.ScanLine(0)[x / 2]]) << x;
    EXPECT_EQ(board.ScanLine(3)[x], sheet.ColorTable[sheet.ScanLine(1)[x / 2]]) << x;
  }
  EXPECT_EQ(board.ScanLine(0)[32], 0);
  board.Clear();
  board.StretchDraw(Rect(0, 0, 8, 1), sheet, Rect(0, 0, 16, 2));
  for (int32_t x = 0; x < 8; ++x) {
    EXPECT_EQ(board.ScanLine(0)[x], sheet.ColorTable[sheet.ScanLine(0)[2 * x]]) << x;
  }
}

// Clipping at the board's edges must not move the sampling: the clipped picture is a crop of the whole.
TEST(TTavlenBoard, StretchDrawClippedIsACropOfTheWhole) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 7, 5);
  const TRect dest = Rect(-9, -4, 17, 13);  // 26 x 17 from 7 x 5
  TTavlenBoard whole;
  whole.SetSize(60, 60);
  whole.StretchDraw(Rect(dest.Left + 20, dest.Top + 20, dest.Right + 20, dest.Bottom + 20), sheet,
                    sheet.BoundsRect());
  TTavlenBoard clipped;
  clipped.SetSize(12, 9);
  clipped.StretchDraw(dest, sheet, sheet.BoundsRect());
  for (int32_t y = 0; y < clipped.Height(); ++y) {
    for (int32_t x = 0; x < clipped.Width(); ++x) {
      ASSERT_EQ(clipped.ScanLine(y)[x], whole.ScanLine(y + 20)[x + 20]) << x << "," << y;
    }
  }
}

TEST(TTavlenBoard, StretchDrawNeverReadsOutsideTheSheet) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 4, 4);
  TTavlenBoard board;
  board.SetSize(16, 16);
  board.StretchDraw(Rect(0, 0, 16, 16), sheet, Rect(-3, -3, 7, 7));
  // Column x samples -3 + x * 10 div 16: x 4 falls before the sheet, x 5 is its first column.
  EXPECT_EQ(board.ScanLine(4)[4], 0);
  EXPECT_EQ(board.ScanLine(5)[5], sheet.ColorTable[1]);
  EXPECT_EQ(board.ScanLine(5)[4], 0);
  // The cut at the sheet's end keeps 4 of the 7 source columns left: 12 x 4 div 7 = 6 destination
  // columns from x 4, so x 10 and 11 stay empty although they would sample column 3.
  EXPECT_EQ(board.ScanLine(9)[9], sheet.ColorTable[sheet.ScanLine(2)[2]]);
  EXPECT_EQ(board.ScanLine(10)[10], 0);
  // These calls check no pixels. They cover a source reaching past the sheet onto a destination
  // larger than the board, a destination of no width, and spans whose width does not fit in 32
  // bits.
  board.StretchDraw(Rect(-5, -5, 40, 40), sheet, Rect(2, 2, 9, 9));
  board.StretchDraw(Rect(0, 0, 0, 16), sheet, Rect(0, 0, 4, 4));
  board.StretchDraw(Rect(0, 0, 16, 16), sheet, Rect(INT32_MIN, 0, INT32_MAX, 4));
  board.StretchDraw(Rect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX), sheet, Rect(0, 0, 3, 3));
}

TEST(TTavlenBoard, ZoomDrawScalesAroundTheCentre) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 16, 16);
  TTavlenBoard board;
  board.SetSize(200, 120);
  // The pivot (8, 8) lies on (100, 60), so the corner is at (92, 52). At scale 2 it moves to 100 -
  // 16 = 84 and 60 - 16 = 44, and the 32 pixels end before 116 and 76.
  board.ZoomDraw(100, 60, sheet, sheet.BoundsRect(), 8, 8, 1.0);
  EXPECT_EQ(board.ScanLine(52)[91], 0);
  EXPECT_EQ(board.ScanLine(52)[92], sheet.ColorTable[1]);
  EXPECT_EQ(board.ScanLine(67)[107], sheet.ColorTable[sheet.ScanLine(15)[15]]);
  board.Clear();
  board.ZoomDraw(100, 60, sheet, sheet.BoundsRect(), 8, 8, 2.0);
  EXPECT_EQ(board.ScanLine(44)[83], 0);
  EXPECT_EQ(board.ScanLine(44)[84], sheet.ColorTable[1]);
  EXPECT_EQ(board.ScanLine(75)[115], sheet.ColorTable[sheet.ScanLine(15)[15]]);
  EXPECT_EQ(board.ScanLine(76)[116], 0);
}

// --- rotation ---

TEST(TTavlenBoard, RotateDrawAtAngleZeroIsDraw) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 10, 6);
  TTavlenBoard a, b;
  a.SetSize(24, 24);
  b.SetSize(24, 24);
  // The pivot counts from the corner of the source rectangle, not of the sheet: the sheet pixel
  // (1, 1) lands at (12 - 3, 12 - 2).
  a.Draw(12 - 3, 12 - 2, sheet, Rect(1, 1, 8, 5));
  b.RotateDraw(12, 12, sheet, Rect(1, 1, 8, 5), 3, 2, 0, 1.0);
  EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(TTavlenBoard, RotateDrawByAQuarterTurnsClockwise) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 6, 4);
  TTavlenBoard board;
  board.SetSize(20, 20);
  board.RotateDraw(10, 10, sheet, sheet.BoundsRect(), 3, 2, 64, 1.0);
  // Clockwise on screen: source column c runs down (y - c constant), source row r runs leftwards
  // (x + r constant), so the top row becomes the right-hand column.
  int drawn = 0;
  std::set<int> columnOffsets, rowOffsets;
  for (int32_t y = 0; y < 20; ++y) {
    for (int32_t x = 0; x < 20; ++x) {
      const uint16_t p = board.ScanLine(y)[x];
      if (p == 0) {
        continue;
      }
      for (int32_t r = 0; r < 4; ++r) {
        for (int32_t c = 0; c < 6; ++c) {
          // The 24 pixels have different colours, so a match finds the one source pixel behind
          // this board pixel.
          if (sheet.ColorTable[sheet.ScanLine(r)[c]] == p) {
            columnOffsets.insert(y - c);
            rowOffsets.insert(x + r);
            // Rounding of the box may cost a column and a row, so the check below asks for 5 x 3
            // of the 6 x 4 pixels.
            ++drawn;
          }
        }
      }
    }
  }
  // Sampling at whole positions after a turn whose cosine is 6e-17, not 0, may repeat one source
  // column where another is skipped: the offsets of columns stay within one pixel.
  EXPECT_GE(drawn, 5 * 3);
  EXPECT_LE(*columnOffsets.rbegin() - *columnOffsets.begin(), 1);
  EXPECT_EQ(rowOffsets.size(), 1u);
  // The pivot lands on (10, 10), give or take the rounding of the box edges.
  EXPECT_NEAR(*rowOffsets.begin(), 10 + 2, 1);
  EXPECT_NEAR(*columnOffsets.begin(), 10 - 3, 1);
}

TEST(TTavlenBoard, RotateDrawSurvivesExtremeScales) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 4, 4);
  TTavlenBoard board;
  board.SetSize(32, 32);
  for (double scale : {0.0, -1.0, 1e-300, 1e-9, 1e9, 1e300, std::numeric_limits<double>::infinity(),
                       std::numeric_limits<double>::quiet_NaN()}) {
    for (uint8_t angle : {0, 13, 64, 200}) {
      // Only reaching the end counts here: scales of zero, below zero, infinite or not a number
      // have no picture to compare with.
      board.RotateDraw(16, 16, sheet, Rect(-2, -2, 9, 9), 2, 2, angle, scale);
      board.RotateDraw(INT32_MAX, INT32_MIN, sheet, sheet.BoundsRect(), INT32_MIN, INT32_MAX, angle, scale);
    }
  }
  board.Clear();
  board.RotateDraw(16, 16, sheet, sheet.BoundsRect(), 2, 2, 32, 1e9);  // a giant pixel covers the board
  EXPECT_NE(board.ScanLine(0)[0], 0);
}

// --- waves ---

TEST(TTavlenBoard, WaveDrawWithoutAmplitudeIsDraw) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 8, 6);
  TTavlenBoard a, b;
  a.SetSize(20, 20);
  b.SetSize(20, 20);
  a.Draw(10 - 4, 10 - 3, sheet, sheet.BoundsRect());
  // At amplitude 0 the phase and period move nothing, and the half sizes 4 and 3 put the corner at
  // (6, 7).
  b.WaveDraw(10, 10, sheet, sheet.BoundsRect(), 4, 3, 0, 8, 0, 1.0);
  EXPECT_EQ(Pixels(a), Pixels(b));
}

TEST(TTavlenBoard, WaveDrawShiftsRowsAlongASine) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 8, 8);
  TTavlenBoard board;
  board.SetSize(40, 20);
  // Phase 64 is the crest: row 0 moves by the whole amplitude; with period 8, row 4 is 128 steps on.
  board.WaveDraw(20, 10, sheet, sheet.BoundsRect(), 4, 4, 5, 8, 64, 1.0);
  // Each row adds 256 / 8 = 32 steps. Row 4 is at 64 + 128 = 192, where the sine is -1, and moves
  // 5 left from 16; row 2 is at 64 + 64 = 128 and does not move.
  EXPECT_EQ(board.ScanLine(6)[16 + 5], sheet.ColorTable[sheet.ScanLine(0)[0]]);
  EXPECT_EQ(board.ScanLine(10)[16 - 5], sheet.ColorTable[sheet.ScanLine(4)[0]]);
  EXPECT_EQ(board.ScanLine(8)[16], sheet.ColorTable[sheet.ScanLine(2)[0]]);  // sin(128) = 0
}

TEST(TTavlenBoard, WaveDrawWithoutPeriodDrawsNothing) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 8, 8);
  TTavlenBoard board;
  board.SetSize(20, 20);
  // The wave divides the row by the period, so zero has no meaning there, and a negative period is
  // treated alike.
  board.WaveDraw(10, 10, sheet, sheet.BoundsRect(), 4, 4, 3, 0, 0, 1.0);
  board.WaveDraw(10, 10, sheet, sheet.BoundsRect(), 4, 4, 3, -2, 0, 1.0);
  EXPECT_EQ(Pixels(board), std::vector<uint16_t>(400, 0));
}

TEST(TTavlenBoard, WaveDrawClipsAtEveryEdge) {
  TTavlenSheet sheet;
  MakeNumbered(sheet, 8, 8);
  TTavlenBoard board;
  board.SetSize(6, 6);
  for (int32_t x : {-6, 0, 3, 9}) {
    for (int32_t y : {-6, 0, 3, 9}) {
      board.WaveDraw(x, y, sheet, Rect(-4, -4, 12, 12), 8, 8, 40, 3, 17, 1.5);
    }
  }
  board.WaveDraw(3, 3, sheet, Rect(0, 0, 8, 8), INT32_MAX, INT32_MAX, INT32_MAX, 1, 0, 1e12);
}

// --- the scaled, turned and waved blits against their rules written out plainly ---

// A board of plain pixels that draws one sheet pixel at a time, skipping what lies outside either.
struct TPlainBoard {
  int32_t Width, Height;
  std::vector<uint16_t> Pixels;
  TPlainBoard(int32_t width, int32_t height)
      : Width(width), Height(height), Pixels(static_cast<size_t>(width * height), 0) {}
  // Takes 64-bit positions so that the callers can pass values far outside; those are dropped here
  // rather than clipped beforehand. No opacity is applied, and a later pixel replaces an earlier
  // one.
  void Put(const TTavlenSheet& sheet, int64_t x, int64_t y, int64_t sx, int64_t sy) {
    if (x < 0 || x >= Width || y < 0 || y >= Height || sx < 0 || sx >= sheet.Width() || sy < 0 ||
        sy >= sheet.Height()) {
      return;
    }
    const uint8_t k = sheet.ScanLine(static_cast<int32_t>(sy))[sx];
    if (!(sheet.ColorKey && k == 0)) {
      Pixels[static_cast<size_t>(y * Width + x)] = sheet.ColorTable[k];
    }
  }
};

// One axis of the scaled clipping: the source to the sheet, then the destination to the board.
bool PlainClip(int64_t& src, int64_t& srcLength, int64_t& dst, int64_t& dstLength, int64_t srcLimit,
               int64_t dstLimit) {
  // Also keeps the divisions below from a zero divisor.
  if (srcLength <= 0 || dstLength <= 0) {
    return false;
  }
  if (src < 0) {
    // Source columns before the sheet take a share of the destination with them, rounded down. For
    // a source from -3 with length 10 onto 16 pixels the move is 3 x 16 / 10 = 4, leaving 7 source
    // columns and 12 pixels.
    const int64_t move = -src * dstLength / srcLength;
    dst += move, dstLength -= move, srcLength += src, src = 0;
  }
  if (src + srcLength > srcLimit) {
    if (srcLimit - src <= 0) {
      return false;
    }
    // At least one destination pixel is kept, however small the share. With 4 of those 7 columns
    // on the sheet, 12 x 4 / 7 = 6 pixels remain.
    dstLength = std::max<int64_t>(1, dstLength * (srcLimit - src) / srcLength), srcLength = srcLimit - src;
  }
  if (srcLength <= 0 || dstLength <= 0) {
    return false;
  }
  // The same cut the other way round, on what the first left over. A source of 7 onto 26 pixels
  // from -9, on a board 12 wide, loses 9 x 7 / 26 = 2 columns; then 5 x 12 / 17 = 3 columns and 12
  // pixels are left.
  if (dst < 0) {
    const int64_t move = -dst * srcLength / dstLength;
    src += move, srcLength -= move, dstLength += dst, dst = 0;
  }
  if (dst + dstLength > dstLimit) {
    if (dstLimit - dst <= 0) {
      return false;
    }
    srcLength = std::max<int64_t>(1, srcLength * (dstLimit - dst) / dstLength), dstLength = dstLimit - dst;
  }
  return srcLength > 0 && dstLength > 0;
}

void PlainStretch(TPlainBoard& b, const TTavlenSheet& s, const TRect& d, const TRect& r) {
  int64_t sx = r.Left, sw = r.Width(), dx = d.Left, dw = d.Width();
  int64_t sy = r.Top, sh = r.Height(), dy = d.Top, dh = d.Height();
  if (!PlainClip(sx, sw, dx, dw, s.Width(), b.Width) || !PlainClip(sy, sh, dy, dh, s.Height(), b.Height)) {
    return;
  }
  for (int64_t y = dy; y < dy + dh; ++y) {
    for (int64_t x = dx; x < dx + dw; ++x) {
      // The clipped values give only the pixels to visit. The sample is worked out from the uncut
      // rectangles, so a cut cannot move it, and x - d.Left is not negative, so the division
      // rounds down.
      b.Put(s, x, y, r.Left + (x - d.Left) * r.Width() / d.Width(),
            r.Top + (y - d.Top) * r.Height() / d.Height());
    }
  }
}

void PlainRotate(TPlainBoard& b, const TTavlenSheet& s, int32_t X, int32_t Y, const TRect& r, int32_t px,
                 int32_t py, uint8_t angle, double scale) {
  const double sn = AngleSin(angle), cs = AngleCos(angle);
  const double w = static_cast<double>(r.Width()), h = static_cast<double>(r.Height());
  // The source's top-left corner after the turn around the pivot. It is cut to a whole number
  // first and the other corners build on it, so the order of the roundings decides the box.
  const auto x0 = static_cast<int32_t>(X - scale * (px * cs - py * sn));
  const auto y0 = static_cast<int32_t>(Y - scale * (px * sn + py * cs));
  const auto x1 = static_cast<int32_t>(x0 + scale * w * cs), y1 = static_cast<int32_t>(y0 + scale * w * sn);
  const auto x2 = static_cast<int32_t>(x0 - scale * h * sn), y2 = static_cast<int32_t>(y0 + scale * h * cs);
  const auto x3 = static_cast<int32_t>(x2 + scale * w * cs), y3 = static_cast<int32_t>(y2 + scale * w * sn);
  // The upright box around the four corners, kept to the board. It can hold pixels outside the
  // turned picture, which the test on su and sv leaves out.
  const int32_t left = std::max(std::min({x0, x1, x2, x3}), 0);
  const int32_t top = std::max(std::min({y0, y1, y2, y3}), 0);
  const int32_t right = std::min(std::max({x0, x1, x2, x3}), b.Width);
  const int32_t bottom = std::min(std::max({y0, y1, y2, y3}), b.Height);
  // Steps in the sheet for one board pixel, in 65536ths. At angle 0 and scale 2, du is 32768, so
  // each sheet column covers two pixels.
  const auto du = static_cast<int32_t>(cs * 65536 / scale), dv = static_cast<int32_t>(-sn * 65536 / scale);
  for (int32_t y = top; y < bottom; ++y) {
    // Each row starts from a fresh turn back into the sheet and then adds du and dv. Working out
    // each pixel afresh could round differently from the running sum.
    auto u = static_cast<int32_t>((((left - X) * cs + (y - Y) * sn) / scale + px + r.Left) * 65536);
    auto v = static_cast<int32_t>(((-(left - X) * sn + (y - Y) * cs) / scale + py + r.Top) * 65536);
    for (int32_t x = left; x < right; ++x, u += du, v += dv) {
      // Keeps the whole part as 16 unsigned bits. A position of -1 becomes 65535 and falls beyond
      // r.Right, so columns before the sheet are not drawn even if r.Left is negative.
      const int32_t su = static_cast<uint16_t>(static_cast<uint32_t>(u) >> 16);
      const int32_t sv = static_cast<uint16_t>(static_cast<uint32_t>(v) >> 16);
      if (su >= r.Left && su < r.Right && sv >= r.Top && sv < r.Bottom) {
        b.Put(s, x, y, su, sv);
      }
    }
  }
}

void PlainWave(TPlainBoard& b, const TTavlenSheet& s, int32_t X, int32_t Y, const TRect& r, int32_t hw,
               int32_t hh, int32_t amplitude, int32_t period, uint8_t phase, double scale) {
  const int64_t w = r.Width(), h = r.Height();
  // The half sizes set the span over which the source is spread; dw, from the source width, sets
  // how many columns are drawn. The two differ when hw is not half the width.
  const int64_t left = X - static_cast<int64_t>(hw * scale), right = X + static_cast<int64_t>(hw * scale);
  const int64_t top = Y - static_cast<int64_t>(hh * scale), bottom = Y + static_cast<int64_t>(hh * scale);
  const auto dw = static_cast<int64_t>(scale * static_cast<double>(w));
  int64_t sy = r.Top, sh = h, dy = top, dh = static_cast<int64_t>(scale * static_cast<double>(h));
  // Only the rows are clipped; columns are left to Put because the offset differs by row. The
  // period test comes before the division by it below.
  if (!PlainClip(sy, sh, dy, dh, s.Height(), b.Height) || left >= right || top >= bottom || period <= 0) {
    return;
  }
  for (int64_t j = 0; j < dh; ++j) {
    // The row comes from the uncut height, so a cut at the top does not shift the picture, and is
    // held to the last row left after clipping.
    const int64_t row = sy + std::min(sh - 1, h * (j + dy - top) / (bottom - top) + r.Top - sy);
    // The wave counts source rows: sh x j / dh of them have passed, and period of them make 256
    // steps. The offset is cut towards zero to whole pixels.
    const auto offset =
        static_cast<int64_t>(scale * amplitude * AngleSin((phase + sh * j * 256 / dh / period) % 256));
    for (int64_t i = 0; i < dw; ++i) {
      // i can run past right - left, so the column is held to the last one of the source.
      b.Put(s, left + offset + i, dy + j, r.Left + std::min(w - 1, w * i / (right - left)), row);
    }
  }
}

// Translucent blits with colour tables and opacities that change between calls, more of them than a
// board keeps ready: each pixel still follows the table and opacity of its own blit.
TEST(TTavlenBoard, TranslucentBlitsFollowTheTableAndOpacityOfEachCall) {
  std::mt19937 random(15);
  TTavlenSheet sheet;
  sheet.SetSize(4, 1);
  for (int32_t x = 0; x < 4; ++x) {
    sheet.ScanLine(0)[x] = static_cast<uint8_t>(x * 60);
  }
  TTavlenBoard board;
  board.SetSize(4, 1);
  for (int n = 0; n < 400; ++n) {
    const int32_t opacity = std::uniform_int_distribution<int>(1, 254)(random);
    if (n % 3 != 0) {  // the same table again, or one entry changed in place
      sheet.ColorTable[static_cast<size_t>(60 * (n % 4))] = static_cast<uint16_t>(random());
    }
    sheet.Opacity = n % 5 == 0 ? 128 : opacity;
    // Worked out before the blit, from the board as the previous one left it, since the board is
    // not cleared between calls.
    std::vector<uint16_t> expected(4);
    for (int32_t x = 0; x < 4; ++x) {
      const uint16_t s = sheet.ColorTable[sheet.ScanLine(0)[x]];
      const uint16_t d = board.Bits()[x];
      // The weights add up to 257, not 256; with both greens at 63 the result is 257 x 63 / 256 =
      // 63, so no channel overflows.
      const int32_t a = sheet.Opacity + 1, m = 256 - sheet.Opacity;
      const int32_t r = (a * (s >> 11) + m * (d >> 11)) / 256;
      const int32_t g = (a * ((s >> 5) & 63) + m * ((d >> 5) & 63)) / 256;
      const int32_t b = (a * (s & 31) + m * (d & 31)) / 256;
      expected[static_cast<size_t>(x)] = static_cast<uint16_t>(r << 11 | g << 5 | b);
    }
    board.Draw(0, 0, sheet, sheet.BoundsRect());
    ASSERT_EQ(Pixels(board), expected) << "blit " << n;
  }
}

// Random small cases around the edges of the board and the sheet, with the key on and off.
TEST(TTavlenBoard, ScaledTurnedAndWavedBlitsFollowTheirRulesExactly) {
  std::mt19937 random(2026);
  // C++ leaves the order of the calls within one argument list open, so a seed may give other
  // cases on another platform. Both drawings of a case still share the same values.
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 6000; ++n) {
    TTavlenSheet sheet;
    sheet.SetSize(any(1, 12), any(1, 12));
    for (int32_t y = 0; y < sheet.Height(); ++y) {
      for (int32_t x = 0; x < sheet.Width(); ++x) {
        sheet.ScanLine(y)[x] = static_cast<uint8_t>(any(0, 255));
      }
    }
    for (int i = 0; i < 256; ++i) {
      sheet.ColorTable[i] = static_cast<uint16_t>(0x8000 | i);
    }
    sheet.ColorKey = any(0, 1) == 1;
    TTavlenBoard board;
    board.SetSize(any(1, 20), any(1, 20));
    TPlainBoard plain(board.Width(), board.Height());
    // The right and bottom edges are picked independently of the left and top, so empty and
    // inverted sources turn up too.
    const TRect source = Rect(any(-4, 10), any(-4, 10), any(-4, 16), any(-4, 16));
    const int32_t x = any(-5, 25), y = any(-5, 25), a = any(-3, 10), b = any(-3, 10);
    const double scale = any(1, 40) / 10.0;
    const auto angle = static_cast<uint8_t>(any(0, 255));
    if (n % 3 == 0) {
      const TRect dest = Rect(any(-10, 20), any(-10, 20), any(-10, 30), any(-10, 30));
      if (dest.Width() == source.Width() && dest.Height() == source.Height()) {
        continue;  // that is Draw
      }
      board.StretchDraw(dest, sheet, source);
      PlainStretch(plain, sheet, dest, source);
    } else if (n % 3 == 1) {
      board.RotateDraw(x, y, sheet, source, a, b, angle, scale);
      PlainRotate(plain, sheet, x, y, source, a, b, angle, scale);
    } else {
      const int32_t amplitude = any(-5, 5), period = any(-1, 10);
      board.WaveDraw(x, y, sheet, source, a, b, amplitude, period, angle, scale);
      PlainWave(plain, sheet, x, y, source, a, b, amplitude, period, angle, scale);
    }
    ASSERT_EQ(Pixels(board), plain.Pixels) << "case " << n;
  }
}

// The same blits translucent, over a board of random pixels, on boards wide enough for long runs: the
// plain rules above draw the source colours onto an empty board (no table entry is 0), which shows
// which pixels each blit covers and with what; those are then blended by the pixel rule written out.
TEST(TTavlenBoard, TranslucentBlitsFollowThePlainRulesExactly) {
  std::mt19937 random(77);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 4000; ++n) {
    TTavlenSheet sheet;
    sheet.SetSize(any(1, 40), any(1, 24));
    const int zeros = any(0, 3);  // none, some, most or all of the pixels index 0
    for (int32_t y = 0; y < sheet.Height(); ++y) {
      for (int32_t x = 0; x < sheet.Width(); ++x) {
        // For zeros of 1 or 2 about a quarter or half of the pixels are forced to 0, and 3 makes
        // all of them 0.
        const bool zero = zeros == 3 || (zeros > 0 && any(0, 3) < zeros);
        sheet.ScanLine(y)[x] = zero ? 0 : static_cast<uint8_t>(any(0, 255));
      }
    }
    for (int i = 0; i < 256; ++i) {
      sheet.ColorTable[i] = static_cast<uint16_t>(any(1, 0xFFFF));
    }
    sheet.ColorKey = any(0, 1) == 1;
    sheet.Opacity = std::array{1, 127, 128, 200, 254}[static_cast<size_t>(any(0, 4))];
    TTavlenBoard board;
    board.SetSize(any(1, 70), any(1, 30));
    for (int32_t i = 0; i < board.Width() * board.Height(); ++i) {
      board.Bits()[i] = static_cast<uint16_t>(random());
    }
    // Copied before the blit, because a blend needs the colour that the blit replaces.
    const std::vector<uint16_t> before = Pixels(board);
    TPlainBoard plain(board.Width(), board.Height());
    const TRect source = Rect(any(-4, 20), any(-4, 12), any(-4, 44), any(-4, 28));
    const int32_t x = any(-20, 80), y = any(-10, 35), a = any(-3, 30), b = any(-3, 20);
    const double scale = any(1, 40) / 10.0;
    const auto angle = static_cast<uint8_t>(any(0, 255));
    switch (n % 4) {
      case 0: {
        const TRect dest = Rect(any(-20, 60), any(-10, 25), any(-20, 90), any(-10, 40));
        board.StretchDraw(dest, sheet, source);
        // At equal sizes StretchDraw clips as Draw does, without the shares of PlainClip, so the
        // plain side copies pixel for pixel.
        if (dest.Width() == source.Width() && dest.Height() == source.Height()) {
          for (int32_t sy = source.Top; sy < source.Bottom; ++sy) {
            for (int32_t sx = source.Left; sx < source.Right; ++sx) {
              plain.Put(sheet, dest.Left + sx - source.Left, dest.Top + sy - source.Top, sx, sy);
            }
          }
        } else {
          PlainStretch(plain, sheet, dest, source);
        }
        break;
      }
      case 1:
        board.RotateDraw(x, y, sheet, source, a, b, angle, scale);
        PlainRotate(plain, sheet, x, y, source, a, b, angle, scale);
        break;
      case 2: {
        const int32_t amplitude = any(-20, 20), period = any(-1, 10);
        board.WaveDraw(x, y, sheet, source, a, b, amplitude, period, angle, scale);
        PlainWave(plain, sheet, x, y, source, a, b, amplitude, period, angle, scale);
        break;
      }
      default:
        board.Draw(x, y, sheet, source);
        for (int32_t sy = source.Top; sy < source.Bottom; ++sy) {
          for (int32_t sx = source.Left; sx < source.Right; ++sx) {
            plain.Put(sheet, x + sx - source.Left, y + sy - source.Top, sx, sy);
          }
        }
        break;
    }
    std::vector<uint16_t> expected = before;
    const int32_t an = sheet.Opacity + 1, m = 256 - sheet.Opacity;
    for (size_t i = 0; i < expected.size(); ++i) {
      const uint16_t s = plain.Pixels[i];
      const uint16_t d = before[i];
      // A 0 means not covered or keyed out, and the old pixel stays. Blending afterwards works
      // because the plain rules put at most one source pixel on each board pixel.
      if (s != 0) {
        const int32_t r = (an * (s >> 11) + m * (d >> 11)) / 256;
        const int32_t g = (an * ((s >> 5) & 63) + m * ((d >> 5) & 63)) / 256;
        const int32_t bl = (an * (s & 31) + m * (d & 31)) / 256;
        expected[i] = static_cast<uint16_t>(r << 11 | g << 5 | bl);
      }
    }
    ASSERT_EQ(Pixels(board), expected) << "case " << n;
  }
}

TEST(AngleSin, TableOfAFullTurn) {
  EXPECT_DOUBLE_EQ(AngleSin(64), 1.0);
  EXPECT_DOUBLE_EQ(AngleCos(128), -1.0);
  EXPECT_DOUBLE_EQ(AngleSin(32), std::sin(std::numbers::pi / 4));
  // 320 wraps to 64 in 8 bits, so angles may run on past a full turn.
  EXPECT_EQ(AngleSin(static_cast<uint8_t>(256 + 64)), AngleSin(64));
  EXPECT_EQ(AngleCos(0), 1.0);
}

}  // namespace
}  // namespace qw
