// A 16-bit RGB565 picture: the display board and the off-screen boards of transitions, with the blits
// that draw sheets onto it, and the 256-step sine and cosine tables.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "media/TavlenBmp.h"
#include "media/TavlenSheet.h"

namespace qw {

// Sine and cosine of angle x pi / 128: one full turn is 256 steps.
double AngleSin(uint8_t angle);
double AngleCos(uint8_t angle);

// Every sheet blit draws each source index through the sheet's colour table, skips index 0 under
// ColorKey, blends below Opacity 255 and first gives the sheet the board's Brightness. No blit reads
// outside its sheet or writes outside the board.
class TTavlenBoard {
 public:
  TTavlenBoard() = default;
  TTavlenBoard(const TTavlenBoard&) = delete;
  TTavlenBoard& operator=(const TTavlenBoard&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Bytes from row 0 to row 1; rows are stored top first. 0 when the height is below 2.
  int32_t Stride() const { return FHeight < 2 ? 0 : FWidth * 2; }
  TRect BoundsRect() const { return Rect(0, 0, FWidth, FHeight); }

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

  // Fills rect, clipped to the board, with a 24-bit colour (red in the low byte) after Brightness.
  void FillRect(const TRect& rect, uint32_t color);
  // 16-bit copy of srcRect of another board (or this one) to (x, y), clipped; no key, no blending.
  void CopyRect(int32_t x, int32_t y, const TTavlenBoard& source, const TRect& srcRect);

  // srcRect of the sheet 1:1 at (x, y).
  void Draw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect);
  // srcRect scaled into destRect, nearest neighbour; sampling follows the unclipped rectangles.
  void StretchDraw(const TRect& destRect, TTavlenSheet& sheet, const TRect& srcRect);
  // srcRect scaled by scale around the centre (x, y); halfWidth and halfHeight are srcRect's half sizes.
  void ZoomDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect, int32_t halfWidth,
                int32_t halfHeight, double scale);
  // srcRect turned clockwise by angle (256 steps a turn) and scaled, with (pivotX, pivotY) of srcRect
  // landing on (x, y).
  void RotateDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect, int32_t pivotX,
                  int32_t pivotY, uint8_t angle, double scale);
  // srcRect scaled around (x, y), each row shifted sideways along a sine whose wavelength is period
  // source rows; phase shifts the wave. Nothing for a period of 0 or less.
  void WaveDraw(int32_t x, int32_t y, TTavlenSheet& sheet, const TRect& srcRect, int32_t halfWidth,
                int32_t halfHeight, int32_t amplitude, int32_t period, uint8_t phase, double scale);

  // Percent, 0 black .. 100 normal .. 200 white; applies to what is drawn afterwards.
  int32_t Brightness = 100;

  // For the blits: (opacity + 1) x each colour of table with its channels in 16-bit lanes, made once for
  // the last few tables and opacities that blended (opacity 1..254). Valid until the next call.
  const uint64_t* WeightedColors(const std::array<uint16_t, 256>& table, int32_t opacity);

 private:
  struct TWeightedColors {
    int32_t Opacity = -1;  // none yet
    std::array<uint16_t, 256> Table{};
    std::array<uint64_t, 256> Weighted{};
  };

  void HandOverBrightness(TTavlenSheet& sheet) const;

  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint16_t> FPixels;
  // Per-call sampling tables, kept to spare an allocation per scaled blit.
  std::vector<int32_t> FColumns;
  std::vector<int32_t> FRows;
  std::array<TWeightedColors, 4> FWeighted;
  size_t FWeightedNext = 0;
};

}  // namespace qw
