/*
 * Checks the glyph sheet EXFONT.bmp byte by byte and against the generator that produces it. The
 * fixture loads the file for each test, and small readers decode its header and pixels. The sheet
 * holds 52 cells of 12 by 12 pixels, 13 to a row, so the tests turn a glyph number into a cell
 * position.
 */
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exfont/ExFontBitmap.h"

namespace qw {
namespace {

std::vector<uint8_t> ReadAsset(const std::string& name) {
  std::ifstream file(std::string(QW_ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Little-endian, as BMP headers are. The top byte is cast before the shift so that a value of 0x80
// or more does not land in the sign bit of an int.
uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

uint16_t Read16(const std::vector<uint8_t>& bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

class ExFontAsset : public testing::Test {
 protected:
  // 1078 is 14 + 40 + 256 * 4, the headers and palette. A fatal failure here skips the test body,
  // which indexes the header without checks.
  void SetUp() override { ASSERT_GE(Bytes.size(), 1078u) << "assets/EXFONT.bmp is missing or short"; }
  // Palette index of pixel (x, y), top row 0, in the bottom-up rows of the file.
  uint8_t Pixel(int x, int y) const {
    return Bytes[Read32(Bytes, 10) + static_cast<size_t>((47 - y) * 156 + x)];
  }
  std::vector<uint8_t> Bytes = ReadAsset("EXFONT.bmp");
};

TEST_F(ExFontAsset, Is156By48WithEightBitIndexes) {
  EXPECT_EQ(Bytes[0], 'B');
  EXPECT_EQ(Bytes[1], 'M');
  EXPECT_EQ(Read32(Bytes, 2), Bytes.size());
  EXPECT_EQ(Read32(Bytes, 14), 40u);
  EXPECT_EQ(static_cast<int32_t>(Read32(Bytes, 18)), 156);
  EXPECT_EQ(static_cast<int32_t>(Read32(Bytes, 22)), 48);
  EXPECT_EQ(Read16(Bytes, 28), 8);
  EXPECT_EQ(Read32(Bytes, 30), 0u);    // not compressed
  EXPECT_EQ(Read32(Bytes, 46), 256u);  // palette entries
  EXPECT_EQ(Read32(Bytes, 10), 14u + 40u + 256u * 4u);
  // Rows of 156 bytes are already a multiple of 4, so they need no padding: 1078 + 7488 = 8566
  // bytes.
  EXPECT_EQ(Bytes.size(), Read32(Bytes, 10) + 156u * 48u);
}

TEST_F(ExFontAsset, BackgroundIsIndexZeroAndInkIsNotBlack) {
  const size_t palette = 54;
  EXPECT_EQ(Read32(Bytes, palette), 0u);
  EXPECT_NE(Read32(Bytes, palette + 4 * exfont::KInkIndex) & 0xFFFFFF, 0u);
}

TEST_F(ExFontAsset, EveryGlyphCellHasInk) {
  for (int glyph = 0; glyph < 52; ++glyph) {
    int ink = 0;
    for (int y = 0; y < 12; ++y) {
      for (int x = 0; x < 12; ++x) {
        // Glyph 14, for example, is column 1 of row 1, so its cell starts at (12, 12).
        ink += Pixel(glyph % 13 * 12 + x, glyph / 13 * 12 + y) != 0 ? 1 : 0;
      }
    }
    EXPECT_GT(ink, 8) << "glyph " << glyph;
  }
}

TEST_F(ExFontAsset, IsWhatTheGeneratorWrites) {
  EXPECT_EQ(Bytes, exfont::ExFontBitmapFile()) << "run: cmake --build <build dir> --target exfont";
}

TEST(ExFontPixels, GlyphsKeepAPixelApartFromTheirNeighbours) {
  const std::vector<uint8_t> pixels = exfont::ExFontPixels();
  for (int glyph = 0; glyph < 52; ++glyph) {
    const int left = glyph % 13 * 12;
    const int top = glyph / 13 * 12;
    for (int i = 0; i < 12; ++i) {
      // The last row and last column of each cell stay blank, which keeps neighbours from
      // touching.
      EXPECT_EQ(pixels[static_cast<size_t>((top + 11) * 156 + left + i)], 0) << "glyph " << glyph;
      EXPECT_EQ(pixels[static_cast<size_t>((top + i) * 156 + left + 11)], 0) << "glyph " << glyph;
    }
  }
}

}  // namespace
}  // namespace qw
