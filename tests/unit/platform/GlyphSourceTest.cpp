/*
 * Checks how Shift-JIS characters become 12-pixel-high cells, and which font supplies each one. A
 * face name selects a set of files; a character is then taken from an installed font of that name,
 * the bitmap fonts or the fallback, and its origin tells which. Most tests share one source over
 * the system's fonts and expect particular font files there, while tests that need other options
 * build their own. Malformed bytes and absent fonts give blank cells instead of errors.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/GlyphFreeType.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// Creating a source reads the font configuration; the system's fonts are shared by the tests.
TFreeTypeGlyphSource& SystemFonts() {
  // Built on first use and kept until the program ends, so glyphs cached by one test may serve a
  // later one.
  static TFreeTypeGlyphSource source;
  return source;
}

// Column 6 is where the right half of a cell begins, so a half-width glyph must have no ink from
// there on.
bool HasInkRightOf(const TGlyphCell& cell, int32_t column) {
  for (int32_t y = 0; y < TGlyphCell::Size; ++y) {
    for (int32_t x = column; x < TGlyphCell::Size; ++x) {
      if (cell.IsInk(x, y)) {
        return true;
      }
    }
  }
  return false;
}

std::string FileName(const TGlyphFontFile& file) {
  return std::filesystem::path(file.Path).filename().string();
}

TEST(TFreeTypeGlyphSource, AsciiLetterInksOnlyItsHalfWidthCell) {
  const TGlyphCell cell = SystemFonts().Render("MS Gothic", "A");
  EXPECT_EQ(cell.Width, 6);
  EXPECT_TRUE(cell.HasInk());
  EXPECT_FALSE(HasInkRightOf(cell, 6));
  EXPECT_NE(SystemFonts().OriginOf("MS Gothic", "A"), TGlyphOrigin::goNone);
}

TEST(TFreeTypeGlyphSource, SpaceIsAnEmptyCellOfItsWidth) {
  EXPECT_FALSE(SystemFonts().Render("MS Gothic", " ").HasInk());
  EXPECT_EQ(SystemFonts().Render("MS Gothic", " ").Width, 6);
  // 0x81 0x40 is the ideographic space: blank like the ASCII one, but two bytes wide and so 12
  // pixels.
  const TGlyphCell ideographicSpace = SystemFonts().Render("MS Gothic", "\x81\x40");
  EXPECT_FALSE(ideographicSpace.HasInk());
  EXPECT_EQ(ideographicSpace.Width, 12);
}

struct TDoubleByteCase {
  const char* Name;
  const char* Bytes;
};

void PrintTo(const TDoubleByteCase& value, std::ostream* out) {
  *out << value.Name;
}

class DoubleByteGlyph : public testing::TestWithParam<TDoubleByteCase> {};

TEST_P(DoubleByteGlyph, InksAFullWidthCell) {
  for (const char* face : {"MS Gothic", "QWGFONT", "QWFONT"}) {
    const TGlyphCell cell = SystemFonts().Render(face, GetParam().Bytes);
    EXPECT_EQ(cell.Width, 12) << face;
    EXPECT_TRUE(cell.HasInk()) << face;
    // Ink in the right half shows that the pair was drawn as one full-width glyph and not as a
    // half-width one in a wide cell.
    EXPECT_TRUE(HasInkRightOf(cell, 6)) << face;
  }
}

// The names become part of the test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Characters, DoubleByteGlyph,
                         testing::Values(TDoubleByteCase{"Kanji", "\x8A\xBF"},
                                         TDoubleByteCase{"Hiragana", "\x82\xA0"},
                                         TDoubleByteCase{"Katakana", "\x83\x41"},
                                         TDoubleByteCase{"FullWidthLatin", "\x82\x60"},
                                         TDoubleByteCase{"LastKanji", "\xEA\xA4"}),
                         [](const testing::TestParamInfo<TDoubleByteCase>& info) { return info.param.Name; });

TEST(TFreeTypeGlyphSource, HalfWidthKatakanaComesFromTheBitmapFont) {
  const TGlyphCell cell = SystemFonts().Render("MS Gothic", "\xB1");
  EXPECT_EQ(cell.Width, 6);
  EXPECT_TRUE(cell.HasInk());
  EXPECT_FALSE(HasInkRightOf(cell, 6));
  // 0xB1 is a complete character on its own, although it lies above the ASCII range.
  EXPECT_EQ(SystemFonts().OriginOf("MS Gothic", "\xB1"), TGlyphOrigin::goBitmap);
}

TEST(TFreeTypeGlyphSource, TrailByte5CIsPartOfItsCharacter) {
  // Katakana "so" ends in 0x5C, the byte of the yen sign.
  const TGlyphCell so = SystemFonts().Render("MS Gothic", "\x83\x5C");
  const TGlyphCell yen = SystemFonts().Render("MS Gothic", "\x5C");
  EXPECT_EQ(so.Width, 12);
  EXPECT_TRUE(so.HasInk());
  EXPECT_TRUE(HasInkRightOf(so, 6));
  // If the trail byte were drawn on its own, the result would look like the yen sign.
  EXPECT_NE(so.Pixels, yen.Pixels);
  // 0x83 0x5B is the neighbouring code, so equal pixels would mean that the trail byte was ignored
  // or rounded.
  EXPECT_NE(so.Pixels, SystemFonts().Render("MS Gothic", "\x83\x5B").Pixels);
  EXPECT_EQ(SystemFonts().OriginOf("MS Gothic", "\x83\x5C"), TGlyphOrigin::goBitmap);
}

TEST(TFreeTypeGlyphSource, CharactersTheBitmapFontLacksFallBack) {
  // A circled digit one (a code page extension row) and an extension kanji with a 0x5C trail byte.
  for (const char* bytes : {"\x87\x40", "\xFA\x5C"}) {
    const TGlyphCell cell = SystemFonts().Render("QWGFONT", bytes);
    EXPECT_EQ(SystemFonts().OriginOf("QWGFONT", bytes), TGlyphOrigin::goFallback);
    EXPECT_EQ(cell.Width, 12);
    EXPECT_TRUE(cell.HasInk());
    // 144 is 12 * 12, a completely filled cell, so a solid block in place of the glyph would fail.
    EXPECT_LT(cell.InkCount(), 144);
  }
}

TEST(TFreeTypeGlyphSource, FaceNamesPickTheirFonts) {
  const TFreeTypeGlyphSource& source = SystemFonts();
  EXPECT_EQ(FileName(source.FilesOf("MS Gothic").FullWidth), "shnmk12.pcf.gz");
  EXPECT_EQ(FileName(source.FilesOf("QWGFONT").FullWidth), "shnmk12.pcf.gz");
  EXPECT_EQ(FileName(source.FilesOf("QWFONT").FullWidth), "shnmk12min.pcf.gz");
  // Face names are matched without regard to letter case.
  EXPECT_EQ(FileName(source.FilesOf("qwfont").FullWidth), "shnmk12min.pcf.gz");
  // An unknown face gets the gothic files, the same as MS Gothic.
  EXPECT_EQ(FileName(source.FilesOf("Unknown Face").FullWidth), "shnmk12.pcf.gz");
  // Only the full-width font depends on the face; mincho shares its half-width files with the
  // common set.
  EXPECT_EQ(FileName(source.FilesOf("QWFONT").HalfWidthKana), "shnm6x12r.pcf.gz");
  EXPECT_EQ(FileName(source.FilesOf("QWFONT").HalfWidthLatin), "shnm6x12a.pcf.gz");
  EXPECT_TRUE(source.FilesOf("MS Gothic").Fallback.Found());
}

TEST(TFreeTypeGlyphSource, MinchoAndGothicDrawDifferently) {
  // Hiragana "a" differs between the two faces, and so does the kanji "ji".
  for (const char* bytes : {"\x82\xA0", "\x8E\x9A"}) {
    // The first check needs two different fonts, the second shows that both gothic names lead to
    // the same one.
    EXPECT_NE(SystemFonts().Render("QWFONT", bytes).Pixels, SystemFonts().Render("QWGFONT", bytes).Pixels);
    EXPECT_EQ(SystemFonts().Render("MS Gothic", bytes).Pixels, SystemFonts().Render("QWGFONT", bytes).Pixels);
  }
}

// Bytes that do not form one character, with the width their blank cell still takes.
struct TMalformedCase {
  const char* Name;
  std::string Bytes;
  int32_t Width;
};

void PrintTo(const TMalformedCase& value, std::ostream* out) {
  *out << value.Name;
}

class MalformedCharacter : public testing::TestWithParam<TMalformedCase> {};

TEST_P(MalformedCharacter, RendersAnEmptyCell) {
  const TGlyphCell cell = SystemFonts().Render("MS Gothic", GetParam().Bytes);
  EXPECT_FALSE(cell.HasInk());
  EXPECT_EQ(cell.Width, GetParam().Width);
  EXPECT_EQ(SystemFonts().OriginOf("MS Gothic", GetParam().Bytes), TGlyphOrigin::goNone);
}

// One or two bytes keep 6 pixels each, so text after them stays in place: a lone 0x82 gives 6 and
// the pair 0x82 0x20 gives 12, though 0x20 is no trail byte. Nothing and three bytes give width 0.
// The three-byte literal is split because A is a hex digit and would extend the \xA0 escape.
INSTANTIATE_TEST_SUITE_P(Bytes, MalformedCharacter,
                         testing::Values(TMalformedCase{"Empty", "", 0},
                                         TMalformedCase{"LoneLeadByte", "\x82", 6},
                                         TMalformedCase{"InvalidTrailByte", "\x82\x20", 12},
                                         TMalformedCase{"TwoSingleBytes", "AB", 12},
                                         TMalformedCase{"ThreeBytes",
                                                        "\x82\xA0"
                                                        "A",
                                                        0},
                                         TMalformedCase{"ControlByte", "\x01", 6}),
                         [](const testing::TestParamInfo<TMalformedCase>& info) { return info.param.Name; });

TEST(TFreeTypeGlyphSource, UncachedCellsEqualCachedOnes) {
  TGlyphSourceOptions options;
  // Each Render call has to draw afresh here, and the result must not differ from what the shared
  // source keeps.
  options.CacheGlyphs = false;
  TFreeTypeGlyphSource uncached(options);
  for (const char* bytes : {"A", "\x83\x5C", "\x87\x40", "\xB1"}) {
    EXPECT_EQ(uncached.Render("QWFONT", bytes).Pixels, SystemFonts().Render("QWFONT", bytes).Pixels) << bytes;
  }
}

// A 12-pixel bitmap font named QWGFONT whose "A" is a solid block, installed in a folder of the test's.
void WriteBlockFont(const std::string& path) {
  std::ofstream font(path);
  // The bounding box is 6 wide and 12 high and starts 2 below the baseline, which fits the ascent
  // of 10 plus the descent of 2. STARTPROPERTIES must give the number of property lines that
  // follow, here 9, and CHARS the number of glyphs.
  font << "STARTFONT 2.1\n"
          "FONT -qwtest-QWGFONT-medium-r-normal--12-120-75-75-c-60-iso10646-1\n"
          "SIZE 12 75 75\nFONTBOUNDINGBOX 6 12 0 -2\n"
          "STARTPROPERTIES 9\nFOUNDRY \"qwtest\"\nFAMILY_NAME \"QWGFONT\"\nWEIGHT_NAME \"Medium\"\nSLANT "
          "\"R\"\n"
          "PIXEL_SIZE 12\nFONT_ASCENT 10\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING "
          "\"1\"\n"
          "ENDPROPERTIES\nCHARS 1\n"
          "STARTCHAR A\nENCODING 65\nSWIDTH 500 0\nDWIDTH 6 0\nBBX 6 12 0 -2\nBITMAP\n";
  for (int row = 0; row < 12; ++row) {
    // 0xFC is 11111100 in binary, and its six set bits are the whole row. Twelve such rows give 72
    // ink pixels.
    font << "FC\n";
  }
  font << "ENDCHAR\nENDFONT\n";
}

TEST(TFreeTypeGlyphSource, InstalledFontOfTheFaceNameComesFirst) {
  test::TTempFolder folder;
  // The font must be complete on disk before the source is built, since the folder is searched
  // with the options given there. The stream closes when WriteBlockFont returns.
  WriteBlockFont(folder.Path() + "/qwgfont.bdf");
  TGlyphSourceOptions options;
  options.Search.ExtraFolders = {folder.Path()};
  TFreeTypeGlyphSource source(options);
  EXPECT_EQ(FileName(source.FilesOf("QWGFONT").Installed), "qwgfont.bdf");
  EXPECT_FALSE(source.FilesOf("QWFONT").Installed.Found());

  EXPECT_EQ(source.OriginOf("QWGFONT", "A"), TGlyphOrigin::goInstalled);
  // 6 * 12 = 72, every pixel of the half-width cell, which an ordinary letter A does not reach.
  EXPECT_EQ(source.Render("QWGFONT", "A").InkCount(), 72);
  // What the installed font lacks, and other faces, still come from the bitmap fonts.
  EXPECT_EQ(source.OriginOf("QWGFONT", "B"), TGlyphOrigin::goBitmap);
  EXPECT_EQ(source.OriginOf("QWFONT", "A"), TGlyphOrigin::goBitmap);
  EXPECT_LT(source.Render("QWFONT", "A").InkCount(), 72);
}

TEST(TFreeTypeGlyphSource, WithoutAnyFontTextIsBlankAndSaidOnce) {
  TGlyphSourceOptions options;
  options.Search.SystemFonts = false;
  // Capture has to begin before the source exists, because the message comes from its constructor.
  testing::internal::CaptureStderr();
  TFreeTypeGlyphSource source(options);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(source.HasFonts());
  EXPECT_NE(said.find("text is drawn blank"), std::string::npos) << said;
  // The first newline is also the last character, so exactly one line was written.
  EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
  const TGlyphCell cell = source.Render("MS Gothic", "\x8A\xBF");
  EXPECT_FALSE(cell.HasInk());
  // The width comes from the bytes alone, so layout holds even without fonts.
  EXPECT_EQ(cell.Width, 12);
}

TEST(CreateGlyphSource, MakesAWorkingSource) {
  const std::unique_ptr<IGlyphSource> source = CreateGlyphSource();
  EXPECT_TRUE(source->Render("MS Gothic", "\x82\xA0").HasInk());
}

}  // namespace
}  // namespace qw
