// Characters of the game's text as 12x12 pictures, and the Shift-JIS rules that split text into characters.
//
// Text stays the game's Shift-JIS bytes up to this point; a glyph source turns one character (one byte, or a
// lead byte with its trail byte) into a white-on-black cell that the text renderer copies pixel by pixel.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qw {

// One rendered character: 12x12 pixels, row-major, 0 background and 255 ink, with the character's own
// cell width (6 for a single-byte character, 12 for a double-byte one). No ink ever lies right of Width.
struct TGlyphCell {
  static constexpr int32_t Size = 12;
  static constexpr uint8_t InkValue = 255;

  std::array<uint8_t, Size * Size> Pixels{};
  int32_t Width = 0;

  // x, y in 0..11.
  bool IsInk(int32_t x, int32_t y) const { return Pixels[static_cast<size_t>(y * Size + x)] != 0; }
  void SetInk(int32_t x, int32_t y) { Pixels[static_cast<size_t>(y * Size + x)] = InkValue; }
  bool HasInk() const;
  int32_t InkCount() const;
};

// The games' code page is always Shift-JIS (CP932), whatever the system's own is.
inline bool IsLeadByte(uint8_t byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// Bytes of the character at position: 2 for a lead byte that has a byte after it, else 1 (a lone lead
// byte at the end counts as one byte and never reads past the text). 0 when position is past the end.
size_t CharacterByteCount(std::string_view text, size_t position);

// The JIS X 0208 code (row + 0x20 in the high byte, cell + 0x20 in the low byte) of a Shift-JIS pair, or 0
// when the pair has no such code: an invalid trail byte, or the user-defined and extension lead bytes
// 0xF0..0xFC, whose rows lie beyond 94.
uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail);

// Turns characters into glyph cells.
//
// Face names are the text renderer's: "MS Gothic" and "QWGFONT" draw the gothic face, "QWFONT" the mincho
// face (compared without regard to case; any other name draws as "MS Gothic"). A character is one byte that
// is not a lead byte, or a lead byte with its trail byte; anything else, and a character no font has,
// renders as an empty cell (Width 6 for one byte, 12 for two, 0 for an empty or longer string).
//
// Ownership: the caller owns the source and every cell it returns (by value). Thread: not thread-safe;
// call it from the thread that created it (the main thread). Headless: the same as with a window; fonts
// are read from files and never need a display.
class IGlyphSource {
 public:
  virtual ~IGlyphSource() = default;
  virtual TGlyphCell Render(std::string_view face, std::string_view character) = 0;
};

}  // namespace qw
