/*
 * Counts the ink in a cell, splits Shift-JIS text into characters and computes JIS X 0208 codes by
 * arithmetic, without a table.
 */
#include "platform/Glyphs.h"

#include <algorithm>

namespace qw {

bool TGlyphCell::HasInk() const {
  return std::any_of(Pixels.begin(), Pixels.end(), [](uint8_t pixel) { return pixel != 0; });
}

int32_t TGlyphCell::InkCount() const {
  return static_cast<int32_t>(
      std::count_if(Pixels.begin(), Pixels.end(), [](uint8_t pixel) { return pixel != 0; }));
}

size_t CharacterByteCount(std::string_view text, size_t position) {
  if (position >= text.size()) {
    return 0;
  }
  const bool hasNext = text.size() - position > 1;
  return IsLeadByte(static_cast<uint8_t>(text[position])) && hasNext ? 2 : 1;
}

uint16_t ShiftJisToJis(uint8_t lead, uint8_t trail) {
  const bool validTrail = (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
  if (!validTrail || !IsLeadByte(lead) || lead >= 0xF0) {
    return 0;
  }
  // Each lead byte covers two rows of 94 cells: trail bytes below 0x9F the odd row, the rest the even one.
  const int32_t pairIndex = (lead >= 0xE0 ? lead - 0x40 : lead) - 0x81;
  int32_t row = pairIndex * 2;
  int32_t cell;
  if (trail >= 0x9F) {
    row += 1;
    cell = trail - 0x9F;
  } else {
    // Trail byte 0x7F is unused, so later ones close the gap: 0x7E gives cell 62, 0x80 gives 63.
    cell = trail - 0x40 - (trail >= 0x80 ? 1 : 0);
  }
  // Row and cell count from 0: 0x82 0xA0 gives row 3, cell 1, hence 0x2422.
  return static_cast<uint16_t>(((row + 0x21) << 8) | (cell + 0x21));
}

}  // namespace qw
