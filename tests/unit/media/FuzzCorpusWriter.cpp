// Writes the checked-in corpora of the picture readers' fuzz targets. Run on demand, from the source
// folder: QW_CORPUS_DIR=tests/fuzz/corpus build/test/test_media_pixels
//         --gtest_also_run_disabled_tests --gtest_filter='FuzzCorpus.*'
#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBmpOptions;
using test::TPngOptions;

// The DISABLED_ prefix keeps GoogleTest from running this in a normal test run, where it would
// write into the source tree.
TEST(FuzzCorpus, DISABLED_Write) {
  const char* root = std::getenv("QW_CORPUS_DIR");
  // A fatal check, because building a path from a null pointer below would be undefined.
  ASSERT_NE(root, nullptr);
  auto write = [&](const std::string& name, const test::TBytes& bytes) {
    const std::filesystem::path path = std::filesystem::path(root) / name;
    std::filesystem::create_directories(path.parent_path());
    test::WriteFile(path.string(), bytes);
  };
  // The odd widths make BMP pad its rows to a multiple of four bytes: 9 palette bytes become 12,
  // and 5 pixels of 3 bytes become 16.
  const test::TRawPicture palette = test::PatternPicture(9, 7, 1, 24);
  const test::TRawPicture rgb = test::PatternPicture(5, 4, 3, 0);
  TPngOptions split;
  // PNG's five filter types in order: None, Sub, Up, Average and Paeth.
  split.Filters = {0, 1, 2, 3, 4};
  split.IdatSize = 11;
  write("png/palette_all_filters_split.png", test::MakePng(palette, split));
  TPngOptions paeth;
  paeth.Filters = {4};
  write("png/rgb_paeth.png", test::MakePng(rgb, paeth));
  write("png/libpng_written.png", test::LibpngEncode(test::PatternPicture(6, 6, 1, 8)));
  TPngOptions extra;
  // A tEXt chunk holds a keyword, a zero byte and the text, so this is the smallest useful one.
  extra.ExtraChunks = {{"tEXt", {'k', 0, 'v'}}};
  extra.DamageCrcs = true;
  write("png/text_and_bad_crcs.png", test::MakePng(test::PatternPicture(3, 2, 1, 4), extra));
  write("xyz/small.xyz", test::MakeXyz(palette));
  write("xyz/one_pixel.xyz", test::MakeXyz(test::PatternPicture(1, 1, 1, 2)));
  write("bmp/bottom_up.bmp", test::MakeBmp(palette));
  write("bmp/top_down.bmp", test::MakeBmp(palette, {.TopDown = true}));
  write("bmp/rle8.bmp", test::MakeBmp(palette, {.Rle8 = true}));
  // BMP's core header has 16-bit sizes and three-byte palette entries, so it takes a different
  // path from the other headers.
  write("bmp/core.bmp", test::MakeBmp(test::PatternPicture(4, 3, 1, 6), {.CoreHeader = true}));
  write("bmp/depth24.bmp", test::MakeBmp(rgb, {.BitCount = 24}));
}

}  // namespace
}  // namespace qw
