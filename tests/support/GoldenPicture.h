// Compares a drawn board with a checked-in picture that was checked by eye. With QW_UPDATE_GOLDEN set,
// the board is written over the picture first, for an intended change of the drawing.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "media/TavlenBmp.h"
#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "platform/Streams.h"

namespace qw::test {

// The board as a 24-bit picture, each channel widened to 8 bits.
inline void BoardToBitmap(const TTavlenBoard& board, TBitmap& bitmap) {
  bitmap.SetFormat(pf24bit, board.Width(), board.Height());
  for (int32_t y = 0; y < board.Height(); ++y) {
    for (int32_t x = 0; x < board.Width(); ++x) {
      const uint16_t p = board.ScanLine(y)[x];
      const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
      uint8_t* out = bitmap.ScanLine(y) + 3 * x;
      out[0] = static_cast<uint8_t>(b << 3 | b >> 2);
      out[1] = static_cast<uint8_t>(g << 2 | g >> 4);
      out[2] = static_cast<uint8_t>(r << 3 | r >> 2);
    }
  }
}

// Whether the board shows the picture at path to the bit: same size, 24-bit, every row alike.
inline ::testing::AssertionResult MatchesGoldenPicture(const TTavlenBoard& board, const std::string& path) {
  TBitmap picture;
  BoardToBitmap(board, picture);
  if (std::getenv("QW_UPDATE_GOLDEN") != nullptr) {
    TMemoryStream written;
    WritePng(picture, written);
    written.SaveToFile(path);
  }
  TBitmap golden;
  LoadPngFile(golden, path);
  if (golden.Width() != picture.Width() || golden.Height() != picture.Height() ||
      golden.PixelFormat() != pf24bit) {
    return ::testing::AssertionFailure() << path << " has another size or format";
  }
  int32_t differing = 0;
  for (int32_t y = 0; y < golden.Height(); ++y) {
    differing +=
        std::memcmp(golden.ScanLine(y), picture.ScanLine(y), static_cast<size_t>(golden.RowBytes())) != 0;
  }
  if (differing != 0) {
    return ::testing::AssertionFailure() << differing << " rows differ from " << path;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace qw::test
