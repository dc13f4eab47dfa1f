/*
 * Checks an 8-bit sheet: the RGB565 colour table made from its palette, the operations on its
 * pixel indices, and loading from bitmaps and files. Palette entries, the object and screen colour
 * controls and the brightness all feed UpdateColorTable, and the tests read the result in
 * ColorTable. Setting an input and rebuilding the table are separate steps, so a test either asks
 * for the rebuild or uses a method that includes it. Index 0 counts as transparent, which is why
 * the pixel tests fill with other values.
 */
#include <string>

#include <gtest/gtest.h>

#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"
#include "platform/Streams.h"
#include "support/TempFolder.h"
#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBytes;

// Takes red and blue up to 31 and green up to 63. Nothing is masked, so a larger value would spill
// into the next field.
constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(r * 2048 + g * 32 + b);
}

// --- the colour table ---

struct TControls {
  // 100 is neutral for tone and saturation, and a flash strength of 0 means no flash, so a case
  // names just the fields it changes.
  int32_t Red = 100, Green = 100, Blue = 100, Saturation = 100;
  int32_t FlashRed = 0, FlashGreen = 0, FlashBlue = 0, FlashStrength = 0;
};

struct TColorCase {
  const char* Name;
  TPaletteEntry Colour;
  TControls Object;
  TControls Screen;
  int32_t Brightness;
  uint16_t Expected;
};

// Red (31, 0, 0) at saturation 50 lands halfway to its grey of (9, 18, 9), which is (20, 9, 4).
// The screen flash comes after the object flash, and brightness after the flash, so a full red
// flash at brightness 50 leaves 15 and not 31.
class ColorTableTable : public ::testing::TestWithParam<TColorCase> {};

TEST_P(ColorTableTable, GivesTheRgb565Word) {
  const TColorCase& c = GetParam();
  TTavlenSheet sheet;
  sheet.SetPaletteEntry(7, c.Colour.Red, c.Colour.Green, c.Colour.Blue);
  auto apply = [](TTavlenColorControl& control, const TControls& v) {
    control.SetToneAndFlash(v.Red, v.Green, v.Blue, v.Saturation, v.FlashRed, v.FlashGreen, v.FlashBlue,
                            v.FlashStrength, false);
  };
  apply(sheet.ObjectColor, c.Object);
  apply(sheet.ScreenColor, c.Screen);
  sheet.Brightness = c.Brightness;
  sheet.UpdateColorTable();
  EXPECT_EQ(sheet.ColorTable[7], c.Expected);
}

constexpr TPaletteEntry White{255, 255, 255, 0};
constexpr TPaletteEntry Black{0, 0, 0, 0};
constexpr TPaletteEntry Red{255, 0, 0, 0};
constexpr TPaletteEntry Brown{200, 100, 50, 0};  // 25, 25, 6 in five-six-five bits

// Fractions are dropped: white at brightness 50 gives 31 * 50 / 100 = 15 and 63 * 50 / 100 = 31.
// Above 100 a channel moves toward its maximum, so tone 150 takes red from 25 to 25 + 6 * 50 / 100
// = 28. Object and screen tones are first summed as offsets from 100: 200 and 0 cancel, while
// applying them in turn would leave red at 0. Flash blends in 32nds, and its green is doubled to
// six bits, so 4 becomes 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColorTableTable,
    ::testing::Values(
        TColorCase{"NeutralWhite", White, {}, {}, 100, 0xFFFF},
        TColorCase{"NeutralBrown", Brown, {}, {}, 100, Rgb565(25, 25, 6)},
        TColorCase{"BrightnessZero", White, {}, {}, 0, 0},
        TColorCase{"Brightness200OnBlack", Black, {}, {}, 200, 0xFFFF},
        TColorCase{"Brightness200OnBrown", Brown, {}, {}, 200, 0xFFFF},
        TColorCase{"Brightness50OnWhite", White, {}, {}, 50, Rgb565(15, 31, 15)},
        TColorCase{"Brightness150OnBlack", Black, {}, {}, 150, Rgb565(15, 31, 15)},
        TColorCase{"SaturationZeroOnRed", Red, {.Saturation = 0}, {}, 100, Rgb565(9, 18, 9)},
        TColorCase{"SaturationFiftyOnRed", Red, {.Saturation = 50}, {}, 100, Rgb565(20, 9, 4)},
        TColorCase{"SaturationTwoHundredOnBrown", Brown, {.Saturation = 200}, {}, 100, Rgb565(31, 15, 0)},
        TColorCase{"ToneRed150", Brown, {.Red = 150}, {}, 100, Rgb565(28, 25, 6)},
        TColorCase{"ToneGreen50OnWhite", White, {.Green = 50}, {}, 100, Rgb565(31, 31, 31)},
        TColorCase{"Tones200And0Cancel",
                   Brown,
                   {.Red = 200, .Green = 0},
                   {.Red = 0, .Green = 200},
                   100,
                   Rgb565(25, 25, 6)},
        TColorCase{"TonesAddAndClamp", Black, {.Blue = 190}, {.Blue = 190}, 100, Rgb565(0, 0, 31)},
        TColorCase{"FlashHalfWhiteOnBlack",
                   Black,
                   {.FlashRed = 31, .FlashGreen = 31, .FlashBlue = 31, .FlashStrength = 16},
                   {},
                   100,
                   Rgb565(15, 31, 15)},
        TColorCase{"FlashFullIsTheFlashColour",
                   Brown,
                   {.FlashRed = 3, .FlashGreen = 4, .FlashBlue = 5, .FlashStrength = 32},
                   {},
                   100,
                   Rgb565(3, 8, 5)},
        TColorCase{"ScreenFlashAfterObjectFlash",
                   Brown,
                   {.FlashRed = 31, .FlashStrength = 32},
                   {.FlashBlue = 31, .FlashStrength = 32},
                   100,
                   Rgb565(0, 0, 31)},
        TColorCase{
            "BrightnessAfterFlash", Black, {.FlashRed = 31, .FlashStrength = 32}, {}, 50, Rgb565(15, 0, 0)}),
    [](const ::testing::TestParamInfo<TColorCase>& info) { return std::string(info.param.Name); });

TEST(TTavlenColorControl, SettingTheStoredValuesDoesNotRebuild) {
  TTavlenSheet sheet;
  // Palette entry 5 is still black, so a rebuild would turn this marker into 0. It must survive
  // calls that change nothing and a change made with the flag off. The later 80 differs from the
  // stored 90, which forces the rebuild.
  sheet.ColorTable[5] = 1234;
  sheet.ObjectColor.SetTone(100, 100, 100, 100, true);
  sheet.ScreenColor.SetFlash(0, 0, 0, 0, true);
  sheet.ObjectColor.Reset(true);
  EXPECT_EQ(sheet.ColorTable[5], 1234);
  sheet.ObjectColor.SetTone(90, 100, 100, 100, false);
  EXPECT_EQ(sheet.ColorTable[5], 1234);
  EXPECT_EQ(sheet.ObjectColor.ToneRed, 90);
  sheet.ObjectColor.SetTone(80, 100, 100, 100, true);
  EXPECT_EQ(sheet.ColorTable[5], 0);
}

TEST(TTavlenSheet, StartsEmptyAndNeutral) {
  TTavlenSheet sheet;
  EXPECT_EQ(sheet.Width(), 0);
  EXPECT_EQ(sheet.Pixels(), nullptr);
  EXPECT_FALSE(sheet.ColorKey);
  EXPECT_EQ(sheet.Opacity, 255);
  EXPECT_EQ(sheet.Brightness, 100);
  EXPECT_EQ(sheet.ObjectColor.Saturation, 100);
  EXPECT_EQ(sheet.ScreenColor.FlashStrength, 0);
  EXPECT_EQ(sheet.ObjectColor.Sheet, &sheet);
}

TEST(TTavlenSheet, SetSizeKeepsPixelsOnlyAtTheSameSize) {
  TTavlenSheet sheet;
  sheet.SetSize(4, 3);
  sheet.ScanLine(2)[3] = 9;
  sheet.SetSize(4, 3);
  EXPECT_EQ(sheet.ScanLine(2)[3], 9);
  // 3 by 4 needs the same 12 bytes as 4 by 3, and the marker sits at offset 11 in both (2 * 4 + 3
  // and 3 * 3 + 2), so a buffer reused without clearing would show the 9 here.
  sheet.SetSize(3, 4);
  EXPECT_EQ(sheet.ScanLine(3)[2], 0);
  sheet.FreePixels();
  EXPECT_EQ(sheet.Pixels(), nullptr);
  EXPECT_EQ(sheet.Height(), 0);
}

TEST(TTavlenSheet, ClearZeroesPixelsPaletteAndTable) {
  TTavlenSheet sheet;
  sheet.SetSize(2, 2);
  sheet.FillRect(sheet.BoundsRect(), 3);
  sheet.SetPaletteEntry(3, 1, 2, 3);
  sheet.Palette[3].Reserved = 8;
  sheet.UpdateColorTable();
  sheet.Clear();
  EXPECT_TRUE(sheet.RectAllTransparent(sheet.BoundsRect()));
  EXPECT_EQ(sheet.Palette[3], TPaletteEntry{});
  EXPECT_EQ(sheet.ColorTable[3], 0);
  EXPECT_EQ(sheet.Width(), 2);
}

TEST(TTavlenSheet, ShiftHueTurnsEveryEntryButTheFirst) {
  TTavlenSheet sheet;
  sheet.SetPaletteEntry(0, 255, 0, 0);
  sheet.SetPaletteEntry(1, 255, 0, 0);
  sheet.SetPaletteEntry(2, 255, 128, 0);
  sheet.SetPaletteEntry(3, 90, 90, 90);
  // The expected entry has Reserved at 0, so ShiftHue must not keep this 7. Entry 0 is red too but
  // has to stay, and the grey entry has no hue to turn.
  sheet.Palette[1].Reserved = 7;
  sheet.ShiftHue(120);
  EXPECT_EQ(sheet.Palette[0], (TPaletteEntry{255, 0, 0, 0}));
  EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{0, 255, 0, 0}));
  EXPECT_EQ(sheet.Palette[3], (TPaletteEntry{90, 90, 90, 0}));
  EXPECT_EQ(sheet.ColorTable[1], Rgb565(0, 63, 0));
  // The first shift changed this entry, so it is set again before the rounding check.
  sheet.SetPaletteEntry(2, 255, 128, 0);
  sheet.ShiftHue(180);  // hue 30.1 + 180 rounds to 210: sector 3, m = Round(127.5) = 128
  EXPECT_EQ(sheet.Palette[2], (TPaletteEntry{0, 127, 255, 0}));
}

TEST(TTavlenSheet, ShiftHueByZeroStillRebuilds) {
  TTavlenSheet sheet;
  sheet.SetPaletteEntry(4, 255, 255, 255);
  sheet.ShiftHue(0);
  EXPECT_EQ(sheet.ColorTable[4], 0xFFFF);
}

// --- pixel operations ---

TTavlenSheet& Numbered(TTavlenSheet& sheet, int32_t w, int32_t h) {
  sheet.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(1 + y * w + x);
    }
  }
  return sheet;
}

TEST(TTavlenSheet, FlipHorizontalKeepsTheMiddleColumn) {
  TTavlenSheet sheet;
  Numbered(sheet, 3, 2);
  sheet.FlipHorizontal();
  EXPECT_EQ(TBytes(sheet.Pixels(), sheet.Pixels() + 6), (TBytes{3, 2, 1, 6, 5, 4}));
}

TEST(TTavlenSheet, SamePixelsComparesRowByRow) {
  TTavlenSheet sheet;
  sheet.SetSize(8, 4);
  sheet.FillRect(Rect(0, 0, 2, 2), 5);
  sheet.FillRect(Rect(4, 2, 6, 4), 5);
  EXPECT_TRUE(sheet.SamePixels(Rect(0, 0, 2, 2), Rect(4, 2, 6, 4)));
  // One column further left, the second block takes in column 3, which is still 0. Blocks of
  // different sizes are unequal, and empty blocks of the same size match wherever they lie.
  EXPECT_FALSE(sheet.SamePixels(Rect(0, 0, 2, 2), Rect(3, 2, 5, 4)));
  EXPECT_FALSE(sheet.SamePixels(Rect(0, 0, 2, 2), Rect(0, 0, 3, 2)));
  EXPECT_TRUE(sheet.SamePixels(Rect(0, 0, 2, 0), Rect(1, 1, 3, 1)));
}

TEST(TTavlenSheet, TransparencyTestsOfRectangles) {
  TTavlenSheet sheet;
  sheet.SetSize(4, 4);
  sheet.FillRect(Rect(2, 0, 4, 4), 1);
  EXPECT_TRUE(sheet.RectAllTransparent(Rect(0, 0, 2, 4)));
  EXPECT_FALSE(sheet.RectAllTransparent(Rect(0, 0, 3, 1)));
  EXPECT_TRUE(sheet.RectAllOpaque(Rect(2, 0, 4, 4)));
  EXPECT_FALSE(sheet.RectAllOpaque(Rect(1, 3, 4, 4)));
  // An empty rectangle has no pixel that could fail, so both tests answer true.
  EXPECT_TRUE(sheet.RectAllTransparent(Rect(2, 2, 2, 2)));
  EXPECT_TRUE(sheet.RectAllOpaque(Rect(1, 1, 1, 3)));
}

TEST(TTavlenSheet, FillRectIsClippedToTheSheet) {
  TTavlenSheet sheet;
  sheet.SetSize(3, 3);
  // Right and bottom are exclusive, so after clipping just columns 0 and 1 of row 2 remain.
  sheet.FillRect(Rect(-5, 2, 2, 99), 4);
  EXPECT_EQ(TBytes(sheet.Pixels(), sheet.Pixels() + 9), (TBytes{0, 0, 0, 0, 0, 0, 4, 4, 0}));
}

TEST(TTavlenSheet, CopyRectClipsAndHonoursTheSourceKey) {
  TTavlenSheet source;
  Numbered(source, 3, 3);
  source.ScanLine(1)[1] = 0;
  TTavlenSheet target;
  target.SetSize(3, 3);
  target.FillRect(target.BoundsRect(), 9);
  // The offset (1, -1) pushes out the source's top row and last column, so 4, 0 and 7, 8 land in
  // columns 1 and 2 of the top two rows. With the source's ColorKey on, the 0 is skipped and the 9
  // stays.
  target.CopyRect(1, -1, source, Rect(0, 0, 3, 3));
  EXPECT_EQ(TBytes(target.Pixels(), target.Pixels() + 9), (TBytes{9, 4, 0, 9, 7, 8, 9, 9, 9}));
  source.ColorKey = true;
  target.FillRect(target.BoundsRect(), 9);
  target.CopyRect(1, -1, source, Rect(0, 0, 3, 3));
  EXPECT_EQ(TBytes(target.Pixels(), target.Pixels() + 9), (TBytes{9, 4, 9, 9, 7, 8, 9, 9, 9}));
}

// --- loading ---

TEST(TTavlenSheet, LoadFromBitmapCopiesFromThePointWhatBothHave) {
  TBitmap bitmap;
  bitmap.SetFormat(pf8bit, 4, 3);
  for (int32_t y = 0; y < 3; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      bitmap.ScanLine(y)[x] = static_cast<uint8_t>(10 * y + x);
    }
  }
  bitmap.Palette = {{1, 2, 3, 0}, {4, 5, 6, 0}};
  TTavlenSheet sheet;
  sheet.SetSize(3, 3);
  sheet.FillRect(sheet.BoundsRect(), 99);
  sheet.SetPaletteEntry(2, 7, 7, 7);
  // From column 2, row 1 the bitmap has 2 by 2 pixels left, 12, 13, 22 and 23, and the rest of the
  // sheet keeps its 99. The bitmap brings two palette entries, so entry 2 stays. The table is
  // rebuilt: (4, 5, 6) becomes (0, 1, 0).
  sheet.LoadFromBitmap(bitmap, Point(2, 1));
  EXPECT_EQ(TBytes(sheet.Pixels(), sheet.Pixels() + 9), (TBytes{12, 13, 99, 22, 23, 99, 99, 99, 99}));
  EXPECT_EQ(sheet.Palette[1], (TPaletteEntry{4, 5, 6, 0}));
  EXPECT_EQ(sheet.Palette[2], (TPaletteEntry{7, 7, 7, 0}));
  EXPECT_EQ(sheet.ColorTable[1], Rgb565(0, 1, 0));
  // Column 4 and row 3 are the first ones past the bitmap, so these two points test the exact
  // limits.
  for (TPoint outside : {Point(4, 0), Point(0, 3), Point(-1, 0), Point(0, -2)}) {
    sheet.FillRect(sheet.BoundsRect(), 99);
    sheet.LoadFromBitmap(bitmap, outside);
    EXPECT_TRUE(sheet.SamePixels(Rect(0, 0, 3, 3), Rect(0, 0, 3, 3)));
    EXPECT_EQ(sheet.ScanLine(0)[0], 99);
  }
  sheet.AutoSize = true;
  sheet.LoadFromBitmap(bitmap, Point(0, 0));
  EXPECT_EQ(sheet.Width(), 4);
  EXPECT_EQ(sheet.ScanLine(2)[3], 23);
}

class LoadFromFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const TBytes& bytes) {
    const std::string path = FFolder.Path() + "/" + name;
    test::WriteFile(path, bytes);
    return path;
  }
  std::string ErrorOf(const std::string& path) {
    TTavlenSheet sheet;
    try {
      sheet.LoadFromFile(path, true);
    } catch (const EReadError&) {
      return "EReadError";
    } catch (const EFOpenError&) {
      return "EFOpenError";
    } catch (const Exception& e) {
      return e.Message();
    }
    return "no error";
  }
  test::TTempFolder FFolder;
};

TEST_F(LoadFromFile, PicksTheReaderByTheFirstBytes) {
  const test::TRawPicture picture = test::PatternPicture(6, 5, 1);
  for (const TBytes& file : {test::MakePng(picture), test::MakeXyz(picture), test::MakeBmp(picture)}) {
    TTavlenSheet sheet;
    sheet.AutoSize = true;
    // The file name is the same for the three formats, so only the content can decide which reader
    // runs.
    sheet.LoadFromFile(Write("picture.any", file), true);
    ASSERT_EQ(sheet.Width(), 6);
    EXPECT_EQ(TBytes(sheet.Pixels(), sheet.Pixels() + 30), picture.Pixels);
    EXPECT_EQ(sheet.Palette[200], picture.Palette[200]);
  }
}

TEST_F(LoadFromFile, AtAPointWithoutAutoSize) {
  const test::TRawPicture picture = test::PatternPicture(6, 5, 1);
  TTavlenSheet sheet;
  sheet.SetSize(2, 2);
  // Point (4, 3) leaves the bottom right 2 by 2 pixels of the 6 by 5 picture, which fill the sheet
  // exactly. The first one has index 3 * 6 + 4 = 22.
  sheet.LoadFromFileAt(Write("picture.png", test::MakePng(picture)), Point(4, 3), true);
  EXPECT_EQ(TBytes(sheet.Pixels(), sheet.Pixels() + 4),
            (TBytes{picture.Pixels[3 * 6 + 4], picture.Pixels[3 * 6 + 5], picture.Pixels[4 * 6 + 4],
                    picture.Pixels[4 * 6 + 5]}));
}

TEST_F(LoadFromFile, LoadGraphicFileNeedsFourBytesBeforeAnyReader) {
  TBitmap bitmap;
  for (const TBytes& start : {TBytes{0x89, 'P', 'N'}, TBytes{'X', 'Y', 'Z'}}) {
    // Both starts are right as far as they go, but choosing a reader takes four bytes, so the
    // failure is a read error and not an invalid image.
    EXPECT_THROW(TTavlenSheet::LoadGraphicFile(bitmap, Write("three.bin", start)), EReadError);
  }
  const test::TRawPicture picture = test::PatternPicture(3, 2, 1);
  TTavlenSheet::LoadGraphicFile(bitmap, Write("picture.xyz", test::MakeXyz(picture)));
  EXPECT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(test::FromBitmap(bitmap).Pixels, picture.Pixels);
}

TEST_F(LoadFromFile, RaisesOnlyWhenAsked) {
  const std::string shortFile = Write("short.bmp", {'B', 'M', 0});
  EXPECT_EQ(ErrorOf(shortFile), "EReadError");
  EXPECT_EQ(ErrorOf(FFolder.Path() + "/missing.png"), "EFOpenError");
  test::TRawPicture rgb = test::PatternPicture(3, 3, 3);
  EXPECT_EQ(ErrorOf(Write("rgb.png", test::MakePng(rgb))), "Inavlid image format");
  test::TRawPicture empty = test::PatternPicture(0, 4, 1);
  EXPECT_EQ(ErrorOf(Write("empty.png", test::MakePng(empty))), "Invalid Bitmap Image.");
  EXPECT_EQ(ErrorOf(Write("junk.bmp", TBytes(40, 'j'))), "Invalid Bitmap Image.");

  TTavlenSheet sheet;
  sheet.SetSize(2, 2);
  sheet.FillRect(sheet.BoundsRect(), 5);
  sheet.SetPaletteEntry(5, 255, 255, 255);
  sheet.UpdateColorTable();
  // With raising off a failed load is silent, yet it blanks the pixels and the table instead of
  // leaving the old picture. Entry 5 was made white so that the cleared table word shows.
  sheet.LoadFromFile(shortFile, false);
  EXPECT_TRUE(sheet.RectAllTransparent(sheet.BoundsRect()));
  EXPECT_EQ(sheet.ColorTable[5], 0);
  sheet.LoadFromFile("", true);
  EXPECT_EQ(sheet.Width(), 2);
}

}  // namespace
}  // namespace qw
