// The window skin, the interface pictures on the board, and the loading of the three pictures, drawn
// from pictures whose every region has its own palette indexes.
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "fixtures/SystemGraphicFixture.h"
#include "media/GR_System.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

using fixture::FixtureColor565;

constexpr uint8_t Under = 7;  // what a window sheet holds before drawing

// The colour of an index drawn at opacity over a black board, channel by channel as the blits blend.
uint16_t OverBlack(int32_t index, int32_t opacity) {
  // Red and blue have five bits and green six, so each channel is scaled on its own. With opacity
  // 255 the factor is 256 / 256 and a value stays as it is; with 96 a full red of 31 becomes 97 *
  // 31 >> 8 = 11.
  const uint16_t c = FixtureColor565(index);
  auto channel = [opacity](int32_t value) { return (opacity + 1) * value >> 8; };
  return static_cast<uint16_t>((channel(c >> 11) << 11) | (channel((c >> 5) & 63) << 5) | channel(c & 31));
}

// Writes the three fixture pictures into a game folder of its own and loads them, so that a test
// starts with filled sheets, an empty board and a window sheet full of Under. The pixel read from
// either target then tells which region of which picture was drawn there.
class SystemGraphicTest : public testing::Test {
 protected:
  SystemGraphicTest() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder), Graphic(Glyphs) {
    // The folder is set before anything is loaded, and the member initialisers have already saved
    // the old value for the destructor.
    GameFolder = Game("");
    TBitmap picture;
    fixture::MakeSystemPicture(picture);
    fixture::WritePicture(picture, Game("System/Skin.bmp"));
    fixture::MakeSystem2Picture(picture);
    fixture::WritePicture(picture, Game("System2/Battle.bmp"));
    fixture::MakeFramePicture(picture);
    fixture::WritePicture(picture, Game("Frame/Border.bmp"));
    // Must follow the writing of the files, since the names are looked up on disk. The folder and
    // the extension are left to Load.
    Graphic.Load("Skin", "Battle", "Border");
    Board.SetSize(120, 64);
    Window.SetSize(64, 48);
    // With a known value everywhere, a test can tell a pixel that was skipped from one that was
    // drawn as 0.
    Window.FillRect(Window.BoundsRect(), Under);
  }
  ~SystemGraphicTest() override { GameFolder = FSavedGameFolder; }

  std::string Game(const std::string& relative) const { return FRoot.Path() + "/game/" + relative; }
  // Gives the raw palette index, while OnBoard gives a finished 16-bit colour. The place is the
  // caller's duty: x and y must lie inside the 64x48 window or the 120x64 board.
  int32_t At(int32_t x, int32_t y) const { return Window.ScanLine(y)[x]; }
  uint16_t OnBoard(int32_t x, int32_t y) const { return Board.ScanLine(y)[x]; }

  // The order of these members matters, because they are built from top to bottom: FUsers needs
  // the path of FRoot, and Graphic needs Glyphs.
  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  std::string FSavedGameFolder;
  fixture::TTestGlyphSource Glyphs;
  TVekSystemGraphic Graphic;
  TTavlenBoard Board;
  TTavlenSheet Window;
};

TEST_F(SystemGraphicTest, CreatesItsSheetsAtFixedSizesWithTheSpecialGlyphs) {
  // Uses a new object instead of the fixture's Graphic, so the sizes and keys are those from
  // construction and not from a load.
  TVekSystemGraphic fresh(Glyphs);
  EXPECT_EQ(fresh.System.Width(), 160);
  EXPECT_EQ(fresh.System.Height(), 80);
  EXPECT_EQ(fresh.System2.Width(), 80);
  EXPECT_EQ(fresh.System2.Height(), 96);
  EXPECT_TRUE(fresh.System2.ColorKey);
  EXPECT_EQ(fresh.GaugeSheet.Width(), 80);
  EXPECT_EQ(fresh.GaugeSheet.Height(), 16);
  EXPECT_TRUE(fresh.GaugeSheet.ColorKey);
  EXPECT_EQ(fresh.GaugeSheet.Opacity, 96);
  EXPECT_EQ(fresh.FrameSheet.Width(), 320);
  EXPECT_EQ(fresh.FrameSheet.Height(), 240);
  EXPECT_TRUE(fresh.FrameSheet.ColorKey);
  EXPECT_EQ(fresh.GlyphBoard.Width(), 12);
  EXPECT_EQ(fresh.GlyphBoard.Height(), 12);
  EXPECT_EQ(fresh.FontName(), "MS Gothic");
  // Stops the test here if the size is wrong, because the loop below reads cells from all over
  // this sheet.
  ASSERT_EQ(fresh.ExFont.Width(), 156);
  ASSERT_EQ(fresh.ExFont.Height(), 48);
  // Every one of the 52 glyphs has ink (index 1) and nothing else but background.
  for (int32_t glyph = 0; glyph < 52; ++glyph) {
    // Thirteen cells of 12 pixels fill a row, and four rows give 52. Glyph 14 is in column 1 of
    // row 1, which is the square from 12,12 to 24,24.
    const TRect cell =
        Rect(12 * (glyph % 13), 12 * (glyph / 13), 12 * (glyph % 13) + 12, 12 * (glyph / 13) + 12);
    EXPECT_FALSE(fresh.ExFont.RectAllTransparent(cell)) << glyph;
  }
}

TEST_F(SystemGraphicTest, LoadsEachPictureFromItsFolderAndTheGaugeRowFromSystem2) {
  EXPECT_EQ(Graphic.System.ScanLine(0)[0], fixture::BackgroundIndex(0, 0));
  EXPECT_EQ(Graphic.System.ScanLine(33)[112], fixture::TimerColonIndex);
  // Digits are 8 pixels wide and begin at row 80, so x 57, y 81 lies one pixel inside the cell of
  // digit 7.
  EXPECT_EQ(Graphic.System2.ScanLine(81)[8 * 7 + 1], fixture::NumberDigitIndex(7));
  for (int32_t piece = 0; piece < 5; ++piece) {
    // The gauge sheet has no picture of its own: its five pieces, 16 pixels apart, are the gauge
    // row of kind 2 from the System2 picture.
    EXPECT_EQ(Graphic.GaugeSheet.ScanLine(1)[16 * piece + 1], fixture::GaugePieceIndex(2, piece));
  }
  EXPECT_EQ(Graphic.FrameSheet.ScanLine(0)[0], fixture::FrameBorderIndex);
  EXPECT_EQ(Graphic.System.Palette[fixture::MenuColorIndex], fixture::FixtureColor(fixture::MenuColorIndex));
}

TEST_F(SystemGraphicTest, ANameThatFindsNoFileLeavesItsSheetCleared) {
  // The constructor has already filled these sheets, so finding them empty proves that a failed
  // lookup clears the old picture instead of keeping it.
  Graphic.Load("Missing", "", "..\\Skin");
  EXPECT_TRUE(Graphic.System.RectAllTransparent(Graphic.System.BoundsRect()));
  // The palette goes with the pixels, so no colour of the former skin is left behind.
  EXPECT_EQ(Graphic.System.Palette[fixture::MenuColorIndex], TPaletteEntry{});
  EXPECT_TRUE(Graphic.System2.RectAllTransparent(Graphic.System2.BoundsRect()));
  // Emptied along with System2, from whose picture it is cut.
  EXPECT_TRUE(Graphic.GaugeSheet.RectAllTransparent(Graphic.GaugeSheet.BoundsRect()));
  EXPECT_TRUE(Graphic.FrameSheet.RectAllTransparent(Graphic.FrameSheet.BoundsRect()));
  EXPECT_EQ(Graphic.System.Width(), 160);
}

TEST_F(SystemGraphicTest, AFileThatCannotBeReadRaises) {
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before Load reads it. Its contents start like a bitmap but are none, which raises, unlike a
  // name for which no file is found.
  std::ofstream(Game("System/Broken.bmp"), std::ios::binary) << "BM not a picture";
  EXPECT_THROW(Graphic.Load("Broken", "Battle", "Border"), Exception);
}

TEST_F(SystemGraphicTest, ALargerPictureIsCutAndASmallerOneLeavesZeros) {
  TBitmap big;
  big.SetFormat(pf8bit, 200, 100);
  big.Palette.assign(256, TPaletteEntry{});
  for (int32_t y = 0; y < 100; ++y) {
    std::fill(big.ScanLine(y), big.ScanLine(y) + 200, uint8_t{5});
  }
  fixture::WritePicture(big, Game("System/Big.bmp"));
  Graphic.Load("Big", "", "");
  EXPECT_EQ(Graphic.System.Width(), 160);
  // The far corner of the 160x80 sheet carries the picture, although the source went on to
  // 200x100.
  EXPECT_EQ(Graphic.System.ScanLine(79)[159], 5);

  TBitmap small;
  small.SetFormat(pf8bit, 100, 50);
  small.Palette.assign(256, TPaletteEntry{});
  // Only the top row gets ink, which is enough to find the right edge of the small picture at
  // column 100.
  std::fill(small.ScanLine(0), small.ScanLine(0) + 100, uint8_t{5});
  fixture::WritePicture(small, Game("System/Small.bmp"));
  Graphic.Load("Small", "", "");
  EXPECT_EQ(Graphic.System.Width(), 160);
  EXPECT_EQ(Graphic.System.ScanLine(0)[99], 5);
  // The larger picture had a 5 here and at row 60, so these zeros also show that a load leaves
  // nothing of the previous one.
  EXPECT_EQ(Graphic.System.ScanLine(0)[100], 0);
  EXPECT_EQ(Graphic.System.ScanLine(60)[10], 0);
}

TEST_F(SystemGraphicTest, SetFontChoosesTheMinchoFaceForZeroAndTheGothicFaceOtherwise) {
  Graphic.SetFont(0);
  EXPECT_EQ(Graphic.FontIndex, 0);
  EXPECT_EQ(Graphic.FontName(), "QWFONT");
  Graphic.SetFont(1);
  EXPECT_EQ(Graphic.FontName(), "QWGFONT");
  // A negative index takes the same branch as 1: zero alone selects the other face, and FontIndex
  // keeps the number just as it was given.
  Graphic.SetFont(-3);
  EXPECT_EQ(Graphic.FontIndex, -3);
  EXPECT_EQ(Graphic.FontName(), "QWGFONT");
}

TEST_F(SystemGraphicTest, BackgroundColorIsThePaletteColourOfTheMenuPixel) {
  const TPaletteEntry c = fixture::FixtureColor(fixture::MenuColorIndex);
  // Red sits in the lowest byte and blue in the third, so red 1, green 2 and blue 3 would make
  // 0x030201.
  EXPECT_EQ(Graphic.GetBackgroundColor(), uint32_t{c.Red} | uint32_t{c.Green} << 8 | uint32_t{c.Blue} << 16);
}

TEST_F(SystemGraphicTest, StretchedBackgroundSamplesEveryColumnAndRowOfTheSource) {
  Graphic.TileBackground = 0;
  Graphic.DrawWindowBackground(Window, 2, 3, 64 - 2, 16);
  // 62 columns from 32: column j samples j x 32 div 62; 16 rows from 32: row i samples 2i.
  EXPECT_EQ(At(2, 3), fixture::BackgroundIndex(0, 0));
  // Column 8 gives 8 * 32 / 62 = 4, rounded down.
  EXPECT_EQ(At(2 + 8, 3 + 1), fixture::BackgroundIndex(8 * 32 / 62, 2));
  // The last column gives 61 * 32 / 62 = 31, so the stretch reaches the end of the source without
  // reading past it.
  EXPECT_EQ(At(2 + 61, 3 + 15), fixture::BackgroundIndex(61 * 32 / 62, 30));
  EXPECT_EQ(At(1, 3), Under);
  EXPECT_EQ(At(2, 3 + 16), Under);
  // Indexes are copied raw: the background's own 0s would be copied too, and the corner shows it.
  Graphic.System.ScanLine(0)[0] = 0;
  Graphic.DrawWindowBackground(Window, 0, 0, 64, 48);
  EXPECT_EQ(At(0, 0), 0);
  // Here 63 * 32 / 64 and 47 * 32 / 48 both come to 31, the last source pixel.
  EXPECT_EQ(At(63, 47), fixture::BackgroundIndex(31, 31));
}

TEST_F(SystemGraphicTest, TiledBackgroundRepeatsTheSourceEvery32Pixels) {
  Graphic.TileBackground = 1;
  Graphic.DrawWindowBackground(Window, 4, 4, 40, 40);
  EXPECT_EQ(At(4 + 5, 4 + 6), fixture::BackgroundIndex(5, 6));
  // Past the first tile the count starts again: 33 becomes column 1 and 35 becomes row 3.
  EXPECT_EQ(At(4 + 33, 4 + 35), fixture::BackgroundIndex(1, 3));
  // The rectangle covers columns 4 to 43, so column 44 is the first that must stay untouched.
  EXPECT_EQ(At(4 + 40, 4), Under);
}

// Random places and sizes, tiled and stretched, against the rule pixel by pixel: column j of the
// rectangle shows source column j mod 32 or j x 32 div width, row i likewise.
TEST_F(SystemGraphicTest, BackgroundFollowsItsRuleAtAnyPlaceAndSize) {
  // The fixed seed gives the same cases on every run, so a case number from a failure can be
  // looked up again.
  std::mt19937 random(15);
  auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int n = 0; n < 300; ++n) {
    Window.FillRect(Window.BoundsRect(), Under);
    Graphic.TileBackground = n % 2;
    // The ranges reach beyond the 64x48 sheet on every side, so cases that are partly or wholly
    // outside occur as well.
    const int32_t x = any(-70, 70), y = any(-50, 50), width = any(1, 150), height = any(1, 120);
    Graphic.DrawWindowBackground(Window, x, y, width, height);
    for (int32_t wy = 0; wy < Window.Height(); ++wy) {
      for (int32_t wx = 0; wx < Window.Width(); ++wx) {
        const int32_t j = wx - x, i = wy - y;
        int32_t expected = Under;
        if (j >= 0 && j < width && i >= 0 && i < height) {
          // The position counts from the edge of the rectangle and not from the first visible
          // pixel. Stretched to 64 wide at x = -10, window column 0 shows source column 10 * 32 /
          // 64 = 5; clipping must not shift the picture.
          const int32_t sx = n % 2 ? j % 32 : j * 32 / width;
          const int32_t sy = n % 2 ? i % 32 : i * 32 / height;
          expected = Graphic.System.ScanLine(sy)[sx];
        }
        ASSERT_EQ(At(wx, wy), expected) << "case " << n << " at " << wx << "," << wy;
      }
    }
  }
}

TEST_F(SystemGraphicTest, BackgroundIsClippedOnEverySide) {
  Graphic.TileBackground = 1;
  Graphic.DrawWindowBackground(Window, -5, -6, 200, 200);
  // Five columns and six rows are cut off, and the tile goes on where it would have been: the far
  // corner shows column 68 mod 32 = 4 and row 53 mod 32 = 21.
  EXPECT_EQ(At(0, 0), fixture::BackgroundIndex(5, 6));
  EXPECT_EQ(At(63, 47), fixture::BackgroundIndex((63 + 5) % 32, (47 + 6) % 32));
}

TEST_F(SystemGraphicTest, FrameDrawsCornersAndAlternatingEdgesOverTheBackground) {
  // A side of 32 pixels holds four pieces of 8. The corners take the places 4 and 28, which leaves
  // 12 and 20 for two edge pieces that alternate, starting with number 2.
  Graphic.DrawWindowFrame(Window, 4, 4, 32, 32);
  using fixture::FramePieceIndex;
  EXPECT_EQ(At(4, 4), FramePieceIndex(0, 0));
  EXPECT_EQ(At(28, 4), FramePieceIndex(3, 0));
  EXPECT_EQ(At(4, 28), FramePieceIndex(0, 3));
  EXPECT_EQ(At(28, 28), FramePieceIndex(3, 3));
  EXPECT_EQ(At(12, 4), FramePieceIndex(2, 0));  // odd pieces from (48, 0)
  EXPECT_EQ(At(20, 4), FramePieceIndex(1, 0));  // even ones from (40, 0)
  EXPECT_EQ(At(12, 28), FramePieceIndex(2, 3));
  EXPECT_EQ(At(4, 12), FramePieceIndex(0, 2));
  EXPECT_EQ(At(4, 20), FramePieceIndex(0, 1));
  EXPECT_EQ(At(28, 12), FramePieceIndex(3, 2));
  EXPECT_EQ(At(16, 16), Under);        // the inside stays
  EXPECT_EQ(At(4 + 3, 4 + 3), Under);  // frame index 0 shows what lies under it
  EXPECT_EQ(At(12 + 3, 4 + 3), Under);
}

TEST_F(SystemGraphicTest, AFrame20PixelsWideOverlapsItsOneEdgePieceWithTheRightCorners) {
  // The only edge piece covers columns 8 to 15 and the right corners begin at 20 - 8 = 12. Columns
  // 12 to 15 belong to both, and the corner wins because it is drawn later.
  Graphic.DrawWindowFrame(Window, 0, 0, 20, 16);
  using fixture::FramePieceIndex;
  EXPECT_EQ(At(8, 0), FramePieceIndex(2, 0));
  EXPECT_EQ(At(11, 0), FramePieceIndex(2, 0));
  EXPECT_EQ(At(12, 0), FramePieceIndex(3, 0));
  EXPECT_EQ(At(19, 0), FramePieceIndex(3, 0));
  EXPECT_EQ(At(12 + 3, 3), FramePieceIndex(2, 0));  // the corner's hole shows the edge piece below it
  EXPECT_EQ(At(20, 0), Under);
  EXPECT_EQ(At(0, 8), FramePieceIndex(0, 3));  // 16 high: no side pieces, the corners meet
}

TEST_F(SystemGraphicTest, NoFrameOrCursorBelowEightPixels) {
  Graphic.DrawWindowFrame(Window, 0, 0, 7, 32);
  Graphic.DrawWindowFrame(Window, 0, 0, 32, 7);
  Graphic.DrawCursor(Window, Rect(0, 0, 7, 32), 0);
  Graphic.DrawCursor(Window, Rect(0, 0, 32, 7), 0);
  // Row 40 lies below everything asked for here, so a top row that equals it shows that nothing
  // was drawn there.
  EXPECT_TRUE(Window.SamePixels(Rect(0, 0, 64, 1), Rect(0, 40, 64, 41)));
  EXPECT_EQ(At(0, 0), Under);
}

TEST_F(SystemGraphicTest, CursorTilesItsInteriorEdgesAndCornersFromItsFrame) {
  // The border takes 8 pixels on each side and leaves an interior of 16x8, which is two pieces
  // side by side, again starting with number 2.
  Graphic.DrawCursor(Window, Rect(0, 0, 32, 24), 1);
  auto piece = [](int32_t px, int32_t py) { return fixture::CursorPieceIndex(1, px, py); };
  EXPECT_EQ(At(8, 8), piece(2, 2));
  EXPECT_EQ(At(16, 8), piece(1, 2));
  EXPECT_EQ(At(8, 0), piece(2, 0));
  EXPECT_EQ(At(16, 0), piece(1, 0));
  EXPECT_EQ(At(8, 16), piece(2, 3));
  EXPECT_EQ(At(0, 8), piece(0, 2));
  EXPECT_EQ(At(24, 8), piece(3, 2));
  EXPECT_EQ(At(0, 0), piece(0, 0));
  EXPECT_EQ(At(24, 0), piece(3, 0));
  EXPECT_EQ(At(0, 16), piece(0, 3));
  EXPECT_EQ(At(31, 23), piece(3, 3));
  EXPECT_EQ(At(32, 0), Under);
  // The inner pieces have holes as well, so a background drawn earlier shows through the cursor.
  EXPECT_EQ(At(8 + 3, 8 + 3), Under);
  // Drawn over the first cursor without clearing, since the solid pixels of one frame replace
  // those of the other.
  Graphic.DrawCursor(Window, Rect(0, 0, 32, 24), 0);
  EXPECT_EQ(At(8, 8), fixture::CursorPieceIndex(0, 2, 2));
}

TEST_F(SystemGraphicTest, AWindowFarLargerThanItsSheetDrawsOnlyWhatIsVisible) {
  Graphic.DrawCursor(Window, Rect(-800, -800, 864, 848), 0);
  // Window column 0 is 800 pixels into the cursor, which is piece 100. Even pieces use number 1
  // and odd ones number 2, so the next piece, at 8, shows 2. Skipping the hidden pieces must not
  // upset that order.
  EXPECT_EQ(At(0, 0), fixture::CursorPieceIndex(0, 1, 1));  // interior piece 100 across and down
  EXPECT_EQ(At(8, 8), fixture::CursorPieceIndex(0, 2, 2));
  const int32_t huge = std::numeric_limits<int32_t>::max();
  const int32_t low = std::numeric_limits<int32_t>::min();
  // These calls have no checks of their own: they only have to come back. Adding a size to such a
  // position overflows 32 bits, and stepping through each hidden piece would take very long.
  Graphic.DrawCursor(Window, Rect(low, low, huge, huge), 1);
  Graphic.DrawWindow(Window, low, low, huge, huge);
  Graphic.DrawWindow(Window, -100, -100, huge, huge);
  Graphic.DrawWindow(Window, 60, 40, huge, huge);
  Graphic.DrawText(Window, low, low, "abc", 0);
  Graphic.DrawText(Window, 0, huge, "abc", 0);
  Graphic.DrawGauge(Board, low, low, huge, huge);
  // The smallest 32-bit number has no positive counterpart in 32 bits, so a plain change of sign
  // would overflow.
  Graphic.DrawNumber(Board, huge, 0, std::numeric_limits<int32_t>::min());
  Graphic.DrawTimer(Board, huge, huge, std::numeric_limits<int32_t>::min());
  Graphic.DrawTargetCursor(Board, 0, 0, std::numeric_limits<int32_t>::min());
}

TEST_F(SystemGraphicTest, ArrowsAndIconsAreDrawnWithTheColourKey) {
  // Switched off on purpose: the empty corner pixel can stay black only if the draw call turns the
  // key on by itself.
  Graphic.System.ColorKey = false;
  Graphic.DrawUpArrow(Board, 10, 10);
  EXPECT_EQ(OnBoard(11, 10), FixtureColor565(fixture::UpArrowIndex));
  EXPECT_EQ(OnBoard(10, 10), 0);
  // Offset 15,7 is the last pixel of the 16x8 arrow, and the next check is one column past it.
  EXPECT_EQ(OnBoard(25, 17), FixtureColor565(fixture::UpArrowIndex));
  EXPECT_EQ(OnBoard(26, 10), 0);
  // Switched off once more, since the up arrow may have left it on and the down arrow must not
  // depend on that.
  Graphic.System.ColorKey = false;
  Graphic.DrawDownArrow(Board, 10, 30);
  EXPECT_EQ(OnBoard(11, 30), FixtureColor565(fixture::DownArrowIndex));
  EXPECT_EQ(OnBoard(10, 30), 0);
  Graphic.DrawIcon(Board, 50, 0, 2, 3);
  EXPECT_EQ(OnBoard(50, 0), FixtureColor565(fixture::IconIndex(2, 3)));
  EXPECT_EQ(OnBoard(57, 7), FixtureColor565(fixture::IconIndex(2, 3)));
  EXPECT_EQ(OnBoard(58, 0), 0);
}

TEST_F(SystemGraphicTest, ShadowDrawsBothCellsAtAQuarterOfItsStrength) {
  Graphic.DrawShadow(Board, 0, 0, 1020);                                 // opacity 255
  EXPECT_EQ(OnBoard(1, 1), FixtureColor565(fixture::ShadowCellBIndex));  // both: the second on top
  EXPECT_EQ(OnBoard(9, 1), FixtureColor565(fixture::ShadowCellBIndex));
  EXPECT_EQ(OnBoard(1, 9), FixtureColor565(fixture::ShadowCellAIndex));
  EXPECT_EQ(OnBoard(9, 9), 0);
  // The next draw is blended, so what the first one left on the board would change the result.
  Board.Clear();
  // A quarter of 130 is 32.5, and the fraction is dropped.
  Graphic.DrawShadow(Board, 0, 0, 130);  // opacity 32
  EXPECT_EQ(OnBoard(1, 9), OverBlack(fixture::ShadowCellAIndex, 32));
  // Other pictures are drawn from the same sheet, so an opacity left at 32 would make them faint
  // too.
  EXPECT_EQ(Graphic.System.Opacity, 255);
}

// One moment of the timer: the frame count, the two minute and two second digits expected for it,
// and whether the colon is lit.
struct TTimerCase {
  int32_t Frames;
  int32_t Digits[4];
  bool Colon;
};

class SystemGraphicTimerTest : public SystemGraphicTest, public testing::WithParamInterface<TTimerCase> {};

TEST_P(SystemGraphicTimerTest, ShowsMinutesAndSecondsWithABlinkingColon) {
  const TTimerCase& c = GetParam();
  Graphic.DrawTimer(Board, 4, 2, c.Frames);
  // The cells are 8 pixels wide. The gap at 16 belongs to the colon, which is checked apart
  // because it can be dark.
  const int32_t places[4] = {0, 8, 24, 32};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(OnBoard(4 + places[i] + 1, 3), FixtureColor565(fixture::TimerDigitIndex(c.Digits[i]))) << i;
    EXPECT_EQ(OnBoard(4 + places[i], 2), 0) << i;  // the key
  }
  // The colon is dark in the first half of each second and lit in the second half: 3600 leaves 0
  // of 60 frames and is dark, while 3599 leaves 59 and is lit.
  EXPECT_EQ(OnBoard(4 + 16 + 1, 3), c.Colon ? FixtureColor565(fixture::TimerColonIndex) : 0);
}

// Sixty frames make a second. The last case is 43200 + 2040 + 45 = 45285 frames, or 12 minutes, 34
// seconds and 45 frames. The others sit right at a change of minute or of the colon.
INSTANTIATE_TEST_SUITE_P(Frames, SystemGraphicTimerTest,
                         testing::Values(TTimerCase{3599, {0, 0, 5, 9}, true},
                                         TTimerCase{3600, {0, 1, 0, 0}, false},
                                         TTimerCase{29, {0, 0, 0, 0}, false},
                                         TTimerCase{30, {0, 0, 0, 0}, true},
                                         TTimerCase{60 * 60 * 12 + 60 * 34 + 45, {1, 2, 3, 4}, true}),
                         [](const testing::TestParamInfo<TTimerCase>& info) {
                           // The frame count is different in each case, so the test names are
                           // unique as the framework demands.
                           return "Frames" + std::to_string(info.param.Frames);
                         });

TEST_F(SystemGraphicTest, GaugeDrawsCapsBodyAndTheFillCellForItsLength) {
  using fixture::GaugePieceIndex;
  auto row = [this](int32_t x) { return OnBoard(x, 1); };
  // The given x is where the body starts, not the left cap: the cap covers 4 to 19, the body 25
  // pixels from 20 to 44, and the right cap 45 to 60.
  Graphic.DrawGauge(Board, 20, 0, 0, 1);
  EXPECT_EQ(row(4), FixtureColor565(GaugePieceIndex(1, 0)));
  EXPECT_EQ(row(19), FixtureColor565(GaugePieceIndex(1, 0)));
  EXPECT_EQ(row(20), FixtureColor565(GaugePieceIndex(1, 1)));
  EXPECT_EQ(row(44), FixtureColor565(GaugePieceIndex(1, 1)));
  EXPECT_EQ(row(45), FixtureColor565(GaugePieceIndex(1, 2)));
  EXPECT_EQ(row(60), FixtureColor565(GaugePieceIndex(1, 2)));
  EXPECT_EQ(row(61), 0);
  EXPECT_EQ(OnBoard(20, 15), FixtureColor565(GaugePieceIndex(1, 1)));
  EXPECT_EQ(OnBoard(20, 16), 0);

  // A length of 24 is one short of full, so piece 3 fills 20 to 43 and a single column of the
  // empty body remains.
  Graphic.DrawGauge(Board, 20, 0, 24, 1);
  EXPECT_EQ(row(20), FixtureColor565(GaugePieceIndex(1, 3)));
  EXPECT_EQ(row(43), FixtureColor565(GaugePieceIndex(1, 3)));
  EXPECT_EQ(row(44), FixtureColor565(GaugePieceIndex(1, 1)));

  // At 25 the gauge is full and the fill changes from piece 3 to piece 4. The new kind is drawn
  // over the old gauge, caps included.
  Graphic.DrawGauge(Board, 20, 0, 25, 2);
  EXPECT_EQ(row(20), FixtureColor565(GaugePieceIndex(2, 4)));
  EXPECT_EQ(row(44), FixtureColor565(GaugePieceIndex(2, 4)));
  EXPECT_EQ(row(4), FixtureColor565(GaugePieceIndex(2, 0)));
}

TEST_F(SystemGraphicTest, TranslucentGaugeUsesTheGaugeRowAtOpacity96WhateverTheKind) {
  Graphic.DrawTranslucentGauge(Board, 20, 0, 0, 0);
  // Kind 0 is asked for here and kind 1 further down, yet both show row 2, the one copied into the
  // gauge sheet.
  EXPECT_EQ(OnBoard(4, 1), OverBlack(fixture::GaugePieceIndex(2, 0), 96));
  EXPECT_EQ(OnBoard(30, 1), OverBlack(fixture::GaugePieceIndex(2, 1), 96));
  EXPECT_EQ(OnBoard(50, 1), OverBlack(fixture::GaugePieceIndex(2, 2), 96));
  Board.Clear();
  Board.FillRect(Rect(20, 0, 45, 16), 0);
  // At 255 the blend returns the source colour unchanged, so the body underneath no longer mixes
  // into the fill.
  Graphic.GaugeSheet.Opacity = 255;  // to see which cell fills: the full one
  Graphic.DrawTranslucentGauge(Board, 20, 0, 25, 1);
  EXPECT_EQ(OnBoard(30, 1), FixtureColor565(fixture::GaugePieceIndex(2, 4)));
}

TEST_F(SystemGraphicTest, BattleCursorsPlayFramesZeroOneTwoOne) {
  const int32_t expected[] = {0, 1, 2, 1, 0};
  for (int32_t step = 0; step < 5; ++step) {
    // A step lasts 20 frames. One cursor is given the last frame of the step and the other the
    // first, so both ends are pinned: 79 still belongs to step 3 and 80 is back at picture 0.
    Graphic.DrawTargetCursor(Board, 0, 0, 20 * step + 19);
    Graphic.DrawActorCursor(Board, 20, 0, 20 * step);
    EXPECT_EQ(OnBoard(1, 1), FixtureColor565(fixture::TargetCursorIndex(expected[step]))) << step;
    EXPECT_EQ(OnBoard(21, 1), FixtureColor565(fixture::ActorCursorIndex(expected[step]))) << step;
  }
  EXPECT_EQ(OnBoard(0, 0), 0);
}

TEST_F(SystemGraphicTest, NumberDrawsEachDigitAndLeavesRoomForTheMinusSign) {
  Graphic.DrawNumber(Board, 10, 0, -12);
  // The eight columns where a sign would stand stay empty, and the digits start at 18, after that
  // gap.
  for (int32_t x = 10; x < 18; ++x) {
    EXPECT_EQ(OnBoard(x, 5), 0) << x;
  }
  EXPECT_EQ(OnBoard(19, 5), FixtureColor565(fixture::NumberDigitIndex(1)));
  EXPECT_EQ(OnBoard(27, 5), FixtureColor565(fixture::NumberDigitIndex(2)));
  EXPECT_EQ(OnBoard(34, 5), 0);
  Graphic.DrawNumber(Board, 60, 20, 0);
  // Zero must still give one digit, which a loop that stops as soon as nothing is left to divide
  // would not draw.
  EXPECT_EQ(OnBoard(61, 21), FixtureColor565(fixture::NumberDigitIndex(0)));
}

TEST_F(SystemGraphicTest, ScreenFrameCoversTheBoardWithItsColourKey) {
  // The frame picture is 320x240, so the board is enlarged to match and the last pixel can be
  // checked as well.
  Board.SetSize(320, 240);
  Board.FillRect(Board.BoundsRect(), 0xFFFFFF);
  Graphic.DrawScreenFrame(Board);
  EXPECT_EQ(OnBoard(0, 0), FixtureColor565(fixture::FrameBorderIndex));
  EXPECT_EQ(OnBoard(319, 239), FixtureColor565(fixture::FrameBorderIndex));
  // The board was painted white first, so white in the middle means that the frame's index 0 was
  // skipped and not drawn as black.
  EXPECT_EQ(OnBoard(100, 100), 0xFFFF);
}

}  // namespace
}  // namespace qw
