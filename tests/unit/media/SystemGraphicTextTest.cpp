// The text renderer: glyph and shadow placement, text colours, the dollar codes and special glyphs, the
// half-width space, the right margin and double-byte characters, with a glyph source made here.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fixtures/SystemGraphicFixture.h"
#include "media/GR_System.h"
#include "platform/GlyphFreeType.h"

namespace qw {
namespace {

using fixture::TextColorIndex;
using fixture::TTestGlyphSource;

// The index that fills the window before each test. A pixel drawn in index 7 would count as
// untouched, so the helpers rely on text and shadow using other indexes.
constexpr uint8_t Under = 7;
constexpr int32_t Shadow = fixture::ShadowColorIndex;

class SystemGraphicTextTest : public testing::Test {
 protected:
  SystemGraphicTextTest() : Graphic(Glyphs) {
    TBitmap picture;
    fixture::MakeSystemPicture(picture);
    Graphic.System.LoadFromBitmap(picture, Point(0, 0));
    Window.SetSize(100, 48);
    Window.FillRect(Window.BoundsRect(), Under);
  }

  int32_t At(int32_t x, int32_t y) const { return Window.ScanLine(y)[x]; }
  // Special glyphs and the byte-one space leave no entry here, so the list tells which characters
  // the renderer asked the glyph source for, in drawing order.
  std::vector<std::string> Characters() const {
    std::vector<std::string> characters;
    for (const auto& call : Glyphs.Calls) {
      characters.push_back(call.Character);
    }
    return characters;
  }
  int32_t Touched() const {
    int32_t count = 0;
    for (int32_t y = 0; y < Window.Height(); ++y) {
      for (int32_t x = 0; x < Window.Width(); ++x) {
        count += At(x, y) != Under ? 1 : 0;
      }
    }
    return count;
  }
  // Whether a default mark was drawn with its top-left ink at x (text at y = 0).
  bool MarkAt(int32_t x) const { return x >= 0 && x < Window.Width() && At(x, 2) != Under; }

  // Declared before Graphic because members are built in this order, and Graphic's constructor is
  // handed Glyphs, which must exist by then.
  TTestGlyphSource Glyphs;
  TVekSystemGraphic Graphic;
  TTavlenSheet Window;
};

TEST_F(SystemGraphicTextTest, GlyphSitsTwoPixelsBelowYWithItsShadowOnePixelRightAndDown) {
  // Each pair is an x and y within the glyph. Drawn at (10, 5), the pixel (0, 7) lands on (10, 5 +
  // 2 + 7) = (10, 14) and its shadow on (11, 15).
  Glyphs.Glyphs["a"] = TTestGlyphSource::Glyph({{0, 0}, {1, 1}, {0, 7}});
  Graphic.DrawText(Window, 10, 5, "a", 0);
  EXPECT_EQ(At(10, 7), TextColorIndex(0, 0));
  EXPECT_EQ(At(11, 8), TextColorIndex(0, 1));  // the glyph covers the shadow of (0, 0)
  EXPECT_EQ(At(12, 9), Shadow);
  EXPECT_EQ(At(10, 14), TextColorIndex(0, 7));
  EXPECT_EQ(At(11, 15), Shadow);
  EXPECT_EQ(At(11, 7), Under);
  EXPECT_EQ(At(10, 8), Under);
  // The glyph board keeps the character as a 16-bit mask without the two-pixel offset: its pixel
  // (0, 7) is still in row 7.
  EXPECT_EQ(Graphic.GlyphBoard.ScanLine(7)[0], 0xFFFF);
  EXPECT_EQ(Graphic.GlyphBoard.ScanLine(7)[1], 0);
}

TEST_F(SystemGraphicTextTest, TextColourTakesItsPatternFromItsSwatchPixelForPixel) {
  Glyphs.Glyphs["a"] = TTestGlyphSource::Glyph({{0, 0}, {0, 11}, {11, 5}, {11, 6}});
  Graphic.DrawText(Window, 0, 0, "a", 13);
  EXPECT_EQ(At(0, 2), TextColorIndex(13, 0));
  EXPECT_EQ(At(0, 13), TextColorIndex(13, 11));
  EXPECT_EQ(At(11, 7), TextColorIndex(13, 5));
  EXPECT_EQ(At(11, 8), TextColorIndex(13, 6));
  // Colour 13's glyph block starts at (50, 68) of the System picture.
  EXPECT_EQ(Graphic.System.ScanLine(68)[50], TextColorIndex(13, 0));
  EXPECT_EQ(Graphic.System.ScanLine(67)[50], fixture::SwatchBorderIndex);
  // Colour 33 takes the swatch of 13, which is 20 lower, while 9 has a swatch of its own.
  Graphic.DrawText(Window, 20, 0, "a", 33);
  EXPECT_EQ(At(20, 2), TextColorIndex(13, 0));
  Graphic.DrawText(Window, 40, 0, "a", 9);
  EXPECT_EQ(At(40, 2), TextColorIndex(9, 0));
}

TEST_F(SystemGraphicTextTest, AShadowIndexOfZeroDrawsNoShadow) {
  // The shadow's index comes from pixel (16, 32) of the System picture at drawing time, so this
  // write after loading is enough to turn the shadow off.
  Graphic.System.ScanLine(32)[16] = 0;
  Graphic.DrawText(Window, 10, 5, "a", 0);
  EXPECT_EQ(At(10, 7), TextColorIndex(0, 0));
  EXPECT_EQ(At(12, 9), Under);
}

TEST_F(SystemGraphicTextTest, DollarAndALetterDrawsItsSpecialGlyphAndTakes12Pixels) {
  Graphic.DrawText(Window, 4, 0, "$Ab", 0);
  EXPECT_EQ(Characters(), std::vector<std::string>{"b"});
  int32_t ink = 0;
  for (int32_t i = 0; i < 12; ++i) {
    for (int32_t j = 0; j < 12; ++j) {
      // The letter A has the cell at the top left of ExFont. Where the cell has ink, pixel (j, i)
      // must land at (4 + j, 2 + i) with the index of pattern row i.
      if (Graphic.ExFont.ScanLine(i)[j] != 0) {
        ++ink;
        EXPECT_EQ(At(4 + j, 2 + i), TextColorIndex(0, i)) << j << "," << i;
      }
    }
  }
  // Keeps the loop from passing on a blank cell, where it would have compared nothing.
  EXPECT_GT(ink, 0);
  EXPECT_TRUE(MarkAt(16));
}

TEST_F(SystemGraphicTextTest, SpecialGlyphsLieThirteenToARowUpperThenLowerCase) {
  struct TCase {
    const char* Text;
    int32_t CellX, CellY;
  };
  // Cells are 12 pixels square. M is letter 12 counting from 0, so its cell starts at 12 x 12 =
  // 144; N, letter 13, opens the second row. Lower case starts two rows down at 24, and z ends the
  // fourth row at (144, 36).
  for (const TCase& c : {TCase{"$M", 144, 0}, TCase{"$N", 0, 12}, TCase{"$a", 0, 24}, TCase{"$z", 144, 36}}) {
    TTavlenSheet window;
    window.SetSize(40, 20);
    Graphic.System.ScanLine(32)[16] = 0;
    Graphic.DrawText(window, 0, 0, c.Text, 0);
    for (int32_t i = 0; i < 12; ++i) {
      for (int32_t j = 0; j < 12; ++j) {
        const bool ink = Graphic.ExFont.ScanLine(c.CellY + i)[c.CellX + j] != 0;
        EXPECT_EQ(window.ScanLine(2 + i)[j] != 0, ink) << c.Text << " " << j << "," << i;
      }
    }
  }
}

TEST_F(SystemGraphicTextTest, TwoDollarsDrawOneDollarSignIn6Pixels) {
  Graphic.DrawText(Window, 0, 0, "$$b", 0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"$", "b"}));
  EXPECT_TRUE(MarkAt(0));
  EXPECT_TRUE(MarkAt(6));
  EXPECT_FALSE(MarkAt(12));
}

TEST_F(SystemGraphicTextTest, DollarBeforeAnythingElseOrLastIsItself) {
  Graphic.DrawText(Window, 0, 0, "$1", 0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"$", "1"}));
  EXPECT_TRUE(MarkAt(6));
  Glyphs.Calls.clear();
  Graphic.DrawText(Window, 0, 20, "a$", 0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"a", "$"}));
  Glyphs.Calls.clear();
  // 0x82 is a double-byte lead byte, not a letter. The dollar has to stand alone here without
  // taking the byte away from the pair that follows.
  Graphic.DrawText(Window, 0, 20, "$\x82\xA0", 0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"$", "\x82\xA0"}));
}

TEST_F(SystemGraphicTextTest, ByteOneIsAThreePixelSpace) {
  // The literal is split because a hex escape takes every hex digit after it: "\x01a" would be one
  // character. Two spaces of 3 pixels put the a at 6.
  Graphic.DrawText(Window, 0, 0,
                   "\x01\x01"
                   "a",
                   0);
  EXPECT_EQ(Characters(), std::vector<std::string>{"a"});
  EXPECT_TRUE(MarkAt(6));
  EXPECT_FALSE(MarkAt(0));
}

TEST_F(SystemGraphicTextTest, DoubleByteCharactersAdvance12AndKeepATrailByteOf5C) {
  // 0x5C is also the backslash, so a scan by single bytes would split these pairs. The characters
  // start at 0, 0 + 12 = 12 and 12 + 6 = 18.
  Graphic.DrawText(Window, 0, 0,
                   "\x83\x5C"
                   "a\x95\x5C",
                   0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"\x83\x5C", "a", "\x95\x5C"}));
  EXPECT_TRUE(MarkAt(0));
  EXPECT_EQ(At(11, 13), TextColorIndex(0, 11));  // the mark's far corner
  EXPECT_TRUE(MarkAt(12));
  EXPECT_TRUE(MarkAt(18));
}

TEST_F(SystemGraphicTextTest, ALoneLeadByteAtTheEndIsOneByteAndNothingPastIt) {
  const std::string text = "a\x82";
  // The view ends after the lead byte, yet the string's terminating zero lies right behind it.
  // Taking that as a trail byte would give a two-byte second character.
  Graphic.DrawText(Window, 0, 0, std::string_view(text.data(), 2), 0);
  EXPECT_EQ(Characters(), (std::vector<std::string>{"a", "\x82"}));
}

TEST_F(SystemGraphicTextTest, RendersWithTheFaceOfTheFont) {
  Graphic.DrawText(Window, 0, 0, "a", 0);
  Graphic.SetFont(0);
  Graphic.DrawText(Window, 0, 0, "a", 0);
  Graphic.SetFont(1);
  Graphic.DrawText(Window, 0, 0, "a", 0);
  ASSERT_EQ(Glyphs.Calls.size(), 3u);
  EXPECT_EQ(Glyphs.Calls[0].Face, "MS Gothic");
  EXPECT_EQ(Glyphs.Calls[1].Face, "QWFONT");
  EXPECT_EQ(Glyphs.Calls[2].Face, "QWGFONT");
}

TEST_F(SystemGraphicTextTest, TextIsClippedAtTheLeftAndBottom) {
  Graphic.DrawText(Window, -10, 40, "\x82\xA0", 0);  // every ink pixel lies outside: nothing written
  EXPECT_EQ(Touched(), 0);
  Graphic.DrawText(Window, -11, 0, "\x82\xA0", 0);
  EXPECT_EQ(At(0, 13), TextColorIndex(0, 11));
  EXPECT_EQ(At(1, 14), Shadow);
}

TEST_F(SystemGraphicTextTest, AnyBytesAnywhereNeverWriteOutsideTheSheet) {
  std::mt19937 random(7);
  TTavlenSheet small;
  small.SetSize(20, 16);
  for (int run = 0; run < 2000; ++run) {
    std::string text(random() % 24, '\0');
    for (char& byte : text) {
      // Mostly the bytes that steer the scan: "$", letters, lead bytes, the half space.
      const char steering[] = {'$', 'A', 'z', '\x81', '\x41', '\x5C', '\x01', '\xE0', '\xFC', '\0'};
      byte = random() % 3 == 0 ? static_cast<char>(random()) : steering[random() % sizeof steering];
    }
    // Gives x from -40 to 99 and y from -20 to 59, so text starts both inside and outside the
    // sheets. The colour runs from -49 to 49, as the remainder keeps the sign.
    const int32_t x = static_cast<int32_t>(random() % 140) - 40;
    const int32_t y = static_cast<int32_t>(random() % 80) - 20;
    Graphic.DrawText(run % 2 == 0 ? Window : small, x, y, text, static_cast<int32_t>(random()) % 50);
  }
}

struct TMarginCase {
  const char* Label;
  std::string Text;
  int32_t X;
  bool Drawn;
};

class SystemGraphicMarginTest : public SystemGraphicTextTest,
                                public testing::WithParamInterface<TMarginCase> {};

// In a sheet 100 pixels wide a character is drawn only left of 100 - 6 x bytes - 6, where the four
// closing punctuation marks may also stand.
TEST_P(SystemGraphicMarginTest, DrawsACharacterOnlyInsideTheRightMargin) {
  const TMarginCase& c = GetParam();
  Graphic.DrawText(Window, c.X, 0, c.Text, 0);
  EXPECT_EQ(Touched() > 0, c.Drawn);
}

// The limit counts bytes: "a" needs x < 100 - 6 - 6 = 88, and a pair x < 100 - 12 - 6 = 82. The
// four marks 0x8141 to 0x8144 are still drawn at 82 itself, but not at 83. "$A" is measured as two
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Characters, SystemGraphicMarginTest,
    testing::Values(
        TMarginCase{"SingleAt87", "a", 87, true}, TMarginCase{"SingleAt88", "a", 88, false},
        TMarginCase{"DoubleAt81", "\x82\xA0", 81, true}, TMarginCase{"DoubleAt82", "\x82\xA0", 82, false},
        TMarginCase{"CommaAt82", "\x81\x41", 82, true}, TMarginCase{"StopAt82", "\x81\x42", 82, true},
        TMarginCase{"WideCommaAt82", "\x81\x43", 82, true}, TMarginCase{"WideStopAt82", "\x81\x44", 82, true},
        TMarginCase{"ColonAt82", "\x81\x46", 82, false}, TMarginCase{"CommaAt83", "\x81\x41", 83, false},
        TMarginCase{"SpecialAt81", "$A", 81, true}, TMarginCase{"SpecialAt82", "$A", 82, false}),
    [](const testing::TestParamInfo<TMarginCase>& info) { return info.param.Label; });

TEST_F(SystemGraphicTextTest, CharactersPastTheMarginAreSkippedAndTheScanGoesOn) {
  // The a's at 76 and 82 are left of 88. The pair then starts at 88, past its limit of 82, and the
  // last a can stand no further left than 88, so neither is drawn.
  Graphic.DrawText(Window, 76, 0,
                   "aa\x82\xA0"
                   "a",
                   0);
  EXPECT_TRUE(MarkAt(76));
  EXPECT_TRUE(MarkAt(82));
  EXPECT_FALSE(MarkAt(88));
  EXPECT_FALSE(MarkAt(94));
  // Each character is still rendered into the glyph board, the skipped ones too.
  EXPECT_EQ(Characters(), (std::vector<std::string>{"a", "a", "\x82\xA0", "a"}));
}

// With the player's own fonts, single-byte glyphs stay in their 6-pixel cell and double-byte ones in
// 12, all of a single colour (monochrome).
TEST(SystemGraphicRealFonts, GlyphsAreMonochromeOnTheSixPixelGrid) {
  TFreeTypeGlyphSource glyphs;
  if (!glyphs.HasFonts()) {
    GTEST_SKIP() << "no fonts installed";
  }
  TVekSystemGraphic graphic(glyphs);
  TBitmap picture;
  fixture::MakeSystemPicture(picture);
  graphic.System.LoadFromBitmap(picture, Point(0, 0));
  graphic.System.ScanLine(32)[16] = 0;
  graphic.SetFont(1);
  TTavlenSheet window;
  window.SetSize(100, 16);
  graphic.DrawText(window, 0, 0, "Ag\x88\xA4", 0);  // "Ag" and a kanji
  int32_t ink[3] = {0, 0, 0};
  for (int32_t y = 0; y < 16; ++y) {
    for (int32_t x = 0; x < 100; ++x) {
      const uint8_t index = window.ScanLine(y)[x];
      if (index == 0) {
        continue;
      }
      EXPECT_TRUE(y >= 2 && y < 14) << x << "," << y;
      EXPECT_EQ(index, TextColorIndex(0, y - 2));
      ASSERT_LT(x, 24) << y;
      // Sorts the ink by cell: A in 0 to 5, g in 6 to 11, the kanji in 12 to 23. The assertion
      // above stops at 24, the sum 6 + 6 + 12.
      ++ink[x < 6 ? 0 : x < 12 ? 1 : 2];
    }
  }
  EXPECT_GT(ink[0], 0);
  EXPECT_GT(ink[1], 0);
  EXPECT_GT(ink[2], 0);
}

}  // namespace
}  // namespace qw
