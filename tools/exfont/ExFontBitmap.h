// The special-glyph picture "EXFONT" built from the glyph pictures: 156x48, 8-bit indexed, 13 glyphs a
// row, rows "A".."M", "N".."Z", "a".."m", "n".."z". Index 0 (black) is background, index 1 (white) ink.
#pragma once

#include <cstdint>
#include <vector>

namespace qw::exfont {

constexpr int KColumns = 13;
constexpr int KWidth = 156;
constexpr int KHeight = 48;
constexpr uint8_t KBackgroundIndex = 0;
constexpr uint8_t KInkIndex = 1;

// The picture's palette indexes, KWidth x KHeight, top row first.
std::vector<uint8_t> ExFontPixels();

// The picture as a BMP file: bottom-up rows, 256 palette entries, no compression.
std::vector<uint8_t> ExFontBitmapFile();

}  // namespace qw::exfont
