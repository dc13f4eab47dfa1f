/*
 * Turns the glyph pictures into one 8-bit indexed sheet and wraps that sheet in a BMP file held in
 * memory. The art and the sheet's measures are checked while compiling, so the drawing loops can
 * index rows and columns without checks of their own. ExFontBitmapFile writes headers and palette
 * first, then takes the top-down pixels of ExFontPixels and appends their rows in reverse.
 */
#include "exfont/ExFontBitmap.h"

#include <cstddef>

#include "exfont/ExFontArt.h"

namespace qw::exfont {

namespace {

// Glyph 25 is 'Z' and glyph 26 starts the small letters with 'a'.
constexpr char ExpectedLetter(int glyph) {
  return static_cast<char>(glyph < 26 ? 'A' + glyph : 'a' + glyph - 26);
}

constexpr bool ArtIsWellFormed() {
  for (int glyph = 0; glyph < KGlyphCount; ++glyph) {
    const TGlyphArt& art = KGlyphs[static_cast<size_t>(glyph)];
    if (art.Letter != ExpectedLetter(glyph)) {
      return false;
    }
    for (std::string_view row : art.Rows) {
      if (row.size() != static_cast<size_t>(KGlyphSize) ||
          row.find_first_not_of(".#") != std::string_view::npos) {
        return false;
      }
    }
  }
  return true;
}
static_assert(ArtIsWellFormed(), "every glyph is 12 rows of 12 '.' or '#', in letter order");
// 13 columns of 12 pixels make 156, and 4 rows of 12 make 48.
static_assert(KColumns * KGlyphSize == KWidth && KGlyphCount / KColumns * KGlyphSize == KHeight);

constexpr uint32_t KPaletteEntries = 256;
constexpr uint32_t KFileHeaderBytes = 14;
constexpr uint32_t KInfoHeaderBytes = 40;
// 14 + 40 + 256 * 4 = 1078 bytes come before the first pixel.
constexpr uint32_t KPixelOffset = KFileHeaderBytes + KInfoHeaderBytes + KPaletteEntries * 4;
constexpr uint32_t KPixelBytes = KWidth * KHeight;  // rows of 156 bytes need no padding to 4
static_assert(KWidth % 4 == 0);

// Low byte first, as BMP fields require; Put32 builds on the same order.
void Put16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::vector<uint8_t> ExFontPixels() {
  std::vector<uint8_t> pixels(static_cast<size_t>(KWidth * KHeight), KBackgroundIndex);
  for (int glyph = 0; glyph < KGlyphCount; ++glyph) {
    // Glyph 27, 'b', lands in column 1 of row 2: left 12, top 24.
    const int left = glyph % KColumns * KGlyphSize;
    const int top = glyph / KColumns * KGlyphSize;
    const TGlyphArt& art = KGlyphs[static_cast<size_t>(glyph)];
    for (int y = 0; y < KGlyphSize; ++y) {
      for (int x = 0; x < KGlyphSize; ++x) {
        if (art.Rows[static_cast<size_t>(y)][static_cast<size_t>(x)] == '#') {
          pixels[static_cast<size_t>((top + y) * KWidth + left + x)] = KInkIndex;
        }
      }
    }
  }
  return pixels;
}

std::vector<uint8_t> ExFontBitmapFile() {
  std::vector<uint8_t> out;
  out.reserve(KPixelOffset + KPixelBytes);
  out.push_back('B');
  out.push_back('M');
  // The size of the whole file: 1078 + 7488 = 8566 bytes.
  Put32(out, KPixelOffset + KPixelBytes);
  Put32(out, 0);
  Put32(out, KPixelOffset);

  Put32(out, KInfoHeaderBytes);
  Put32(out, KWidth);
  Put32(out, KHeight);  // positive: bottom-up rows
  Put16(out, 1);        // planes
  Put16(out, 8);        // bits per pixel
  Put32(out, 0);        // no compression
  Put32(out, KPixelBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, KPaletteEntries);
  Put32(out, 0);

  // All 256 entries are written because the header announces that many and the pixel offset counts
  // them.
  for (uint32_t entry = 0; entry < KPaletteEntries; ++entry) {
    const uint8_t level = entry == KInkIndex ? 255 : 0;
    out.insert(out.end(), {level, level, level, 0});  // blue, green, red, reserved
  }

  const std::vector<uint8_t> pixels = ExFontPixels();
  for (int y = KHeight - 1; y >= 0; --y) {
    const auto row = pixels.begin() + static_cast<ptrdiff_t>(y) * KWidth;
    out.insert(out.end(), row, row + KWidth);
  }
  return out;
}

}  // namespace qw::exfont
