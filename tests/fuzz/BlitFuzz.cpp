// Runs every blit with coordinates, rectangles, scales and angles taken from the input, on a small
// board and sheet: whatever the numbers, nothing may read outside the sheet or write outside the board.
#include <cstdint>
#include <cstring>

#include "media/TavlenBoard.h"

namespace {

// Turns the input into typed values, read front to back, and hands them to the blits of a 40 by 30
// board and a 16 by 12 sheet. Once the bytes run out each read gives zero, so a short input still
// reaches every call. No pixel is compared: a bad access shows only as a crash or a memory
// checker's report.
class TInput {
 public:
  TInput(const uint8_t* data, size_t size) : FData(data), FSize(size) {}
  template <typename T>
  T Next() {
    T value{};
    // Capped at the bytes left, so FPosition never passes FSize; with 3 left, an int32_t copies 3
    // and keeps one zero byte.
    const size_t count = sizeof(T) < FSize - FPosition ? sizeof(T) : FSize - FPosition;
    if (count > 0) {
      std::memcpy(&value, FData + FPosition, count);
    }
    FPosition += count;
    return value;
  }
  // Mostly small numbers, sometimes anything.
  int32_t Coordinate() {
    const auto raw = Next<int32_t>();
    // Even values end within -63 to 63: 130 gives 65 % 64 = 1, and -6 gives -3.
    return (raw & 1) ? raw : (raw >> 1) % 64;
  }
  qw::TRect Rect() { return qw::Rect(Coordinate(), Coordinate(), Coordinate(), Coordinate()); }
  double Scale() {
    const auto raw = Next<uint32_t>();
    if (raw & 1) {
      double any;
      // The low bit is set here, so NaN, negative and huge scales can occur, but not zero or
      // infinity.
      const uint64_t bits = (uint64_t{Next<uint32_t>()} << 32) | raw;
      std::memcpy(&any, &bits, sizeof any);
      return any;
    }
    // Gives 0.00 to 3.99: 500 becomes 250 / 100 = 2.5.
    return (raw >> 1) % 400 / 100.0;
  }

 private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPosition = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TInput in(data, size);
  qw::TTavlenSheet sheet;
  sheet.SetSize(16, 12);
  for (int32_t y = 0; y < 12; ++y) {
    for (int32_t x = 0; x < 16; ++x) {
      sheet.ScanLine(y)[x] = static_cast<uint8_t>(x * y);
    }
  }
  sheet.ColorKey = (in.Next<uint8_t>() & 1) != 0;
  sheet.Opacity = in.Next<int16_t>();
  qw::TTavlenBoard board;
  board.SetSize(40, 30);
  board.Brightness = in.Next<int16_t>();
  board.FillRect(in.Rect(), in.Next<uint32_t>());
  board.Draw(in.Coordinate(), in.Coordinate(), sheet, in.Rect());
  board.StretchDraw(in.Rect(), sheet, in.Rect());
  board.ZoomDraw(in.Coordinate(), in.Coordinate(), sheet, in.Rect(), in.Coordinate(), in.Coordinate(),
                 in.Scale());
  board.RotateDraw(in.Coordinate(), in.Coordinate(), sheet, in.Rect(), in.Coordinate(), in.Coordinate(),
                   in.Next<uint8_t>(), in.Scale());
  board.WaveDraw(in.Coordinate(), in.Coordinate(), sheet, in.Rect(), in.Coordinate(), in.Coordinate(),
                 in.Coordinate(), in.Coordinate(), in.Next<uint8_t>(), in.Scale());
  // The board is its own source, so the two areas can overlap.
  board.CopyRect(in.Coordinate(), in.Coordinate(), board, in.Rect());
  qw::TTavlenSheet target;
  target.SetSize(10, 10);
  target.CopyRect(in.Coordinate(), in.Coordinate(), sheet, in.Rect());
  target.FillRect(in.Rect(), 3);
  return 0;
}
