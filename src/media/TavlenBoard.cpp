#include "media/TavlenBoard.h"

#include <algorithm>

namespace qw {

void TTavlenBoard::SetSize(int32_t width, int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width != FWidth || height != FHeight) {
    FWidth = width;
    FHeight = height;
    FPixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  }
  Clear();
}

void TTavlenBoard::Clear() {
  std::fill(FPixels.begin(), FPixels.end(), uint16_t{0});
}

}  // namespace qw
