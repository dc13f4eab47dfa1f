// A 16-bit RGB565 picture: the display board and the off-screen boards of transitions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qw {

class TTavlenBoard {
 public:
  TTavlenBoard() = default;
  TTavlenBoard(const TTavlenBoard&) = delete;
  TTavlenBoard& operator=(const TTavlenBoard&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Bytes from row 0 to row 1; rows are stored top first. 0 when the height is below 2.
  int32_t Stride() const { return FHeight < 2 ? 0 : FWidth * 2; }

  // The same size only clears; otherwise the board is resized and cleared.
  void SetSize(int32_t width, int32_t height);
  // Every pixel black.
  void Clear();

  uint16_t* Bits() { return FPixels.data(); }
  const uint16_t* Bits() const { return FPixels.data(); }
  // Row y; callers stay inside the board.
  uint16_t* ScanLine(int32_t y) {
    return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
  }
  const uint16_t* ScanLine(int32_t y) const {
    return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
  }

  // Percent, 0 black .. 100 normal .. 200 white; applies to what is drawn afterwards.
  int32_t Brightness = 100;

 private:
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint16_t> FPixels;
};

}  // namespace qw
