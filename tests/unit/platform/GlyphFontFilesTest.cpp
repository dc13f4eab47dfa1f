/*
 * Checks how bitmap fonts are picked from an X11 font index and how the finder lists folders and
 * looks up families. The index tests pair a text index with placeholder files in a temporary
 * folder, so a result depends on both the font name and the file's existence. An empty string
 * means that nothing matched.
 */
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/GlyphFontFiles.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// An index in the style of the X11 font folders; only the files named in Files exist.
class FontIndex : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"bold.pcf.gz", "italic.pcf.gz", "prop.pcf.gz", "gothic.pcf.gz", "mincho.pcf.gz",
                             "kana.pcf.gz", "latin.pcf.gz", "other.pcf.gz", "big.pcf.gz"}) {
      // One byte is enough, since the lookup goes by the index and never needs a readable font.
      std::ofstream(Folder.Path() + "/" + name) << "x";
    }
  }
  std::string Find(TBitmapFontKind kind) const { return FindInFontIndex(Folder.Path(), KIndex, kind); }
  std::string PathOf(const char* name) const { return Folder.Path() + "/" + name; }

  // The near misses for the gothic font stand before the right line, each wrong in one respect:
  // file absent, path leading out of the folder, bold, italic, proportional, 14 dots or another
  // family. The right line differs in letter case, spacing, line end and the 1983 registry, none
  // of which may matter.
  static constexpr const char* KIndex =
      "10\n"
      "missing.pcf.gz -shinonome-gothic-medium-r-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "../gothic.pcf.gz -shinonome-gothic-medium-r-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "bold.pcf.gz -shinonome-gothic-bold-r-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "italic.pcf.gz -shinonome-gothic-medium-i-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "prop.pcf.gz -shinonome-gothic-medium-r-normal--12-110-75-75-p-120-jisx0208.1990-0\n"
      "big.pcf.gz -shinonome-gothic-medium-r-normal--14-130-75-75-c-140-jisx0208.1990-0\n"
      "other.pcf.gz -misc-fixed-medium-r-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "gothic.pcf.gz   -Shinonome-Gothic-Medium-R-Normal--12-110-75-75-C-120-JISX0208.1983-0\r\n"
      "mincho.pcf.gz -shinonome-mincho-medium-r-normal--12-110-75-75-c-120-jisx0208.1990-0\n"
      "kana.pcf.gz -shinonome-gothic-medium-r-normal--12-110-75-75-c-60-jisx0201.1976-0\n"
      "latin.pcf.gz -shinonome-gothic-medium-r-normal--12-110-75-75-c-60-iso8859-1\n";
  test::TTempFolder Folder;
};

TEST_F(FontIndex, FindsTheRegularTwelveDotFontOfEachKind) {
  EXPECT_EQ(Find(TBitmapFontKind::bkGothicFullWidth), PathOf("gothic.pcf.gz"));
  EXPECT_EQ(Find(TBitmapFontKind::bkMinchoFullWidth), PathOf("mincho.pcf.gz"));
  EXPECT_EQ(Find(TBitmapFontKind::bkHalfWidthKana), PathOf("kana.pcf.gz"));
  EXPECT_EQ(Find(TBitmapFontKind::bkHalfWidthLatin), PathOf("latin.pcf.gz"));
}

TEST(FindInFontIndex, IgnoresBrokenLines) {
  test::TTempFolder folder;
  std::ofstream(folder.Path() + "/a.pcf") << "x";
  // The file a.pcf exists, so only the names can cause the rejection. The last one has 13 of the
  // 14 fields, as the encoding after the registry is absent.
  const std::string index =
      "3\n"
      "a.pcf\n"
      "a.pcf -shinonome-gothic\n"
      "a.pcf ----------------------\n"
      "a.pcf -shinonome-gothic-medium-r-normal--12-110-75-75-c-120-jisx0208.1990\n";
  EXPECT_EQ(FindInFontIndex(folder.Path(), index, TBitmapFontKind::bkGothicFullWidth), "");
  EXPECT_EQ(FindInFontIndex(folder.Path(), "", TBitmapFontKind::bkGothicFullWidth), "");
}

TEST(TGlyphFontFinder, ListsExtraFoldersFirst) {
  test::TTempFolder folder;
  TGlyphFontFinder finder({true, {folder.Path()}});
  ASSERT_FALSE(finder.FontFolders().empty());
  EXPECT_EQ(finder.FontFolders().front(), folder.Path());
}

TEST(TGlyphFontFinder, FindsOnlyTheExactFamily) {
  TGlyphFontFinder finder({true, {}});
  // Needs the IPAGothic family installed on the machine that runs the test.
  EXPECT_TRUE(finder.FindFamily("IPAGothic").Found());
  // A lookup that settled for the nearest family would report a font here.
  EXPECT_FALSE(finder.FindFamily("No Such Family Anywhere").Found());
}

}  // namespace
}  // namespace qw
