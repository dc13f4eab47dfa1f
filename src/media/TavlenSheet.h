// 8-bit pictures with a palette and a table of ready-made RGB565 colours. Tone, saturation, flash and
// brightness never touch the pixels: they rebuild the 256 table entries that every blit looks up.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "media/TavlenBmp.h"
#include "platform/Streams.h"

namespace qw {

class TTavlenSheet;

// Tone and flash of a sheet: the drawn object's own (ObjectColor) or the screen's (ScreenColor).
class TTavlenColorControl {
 public:
  explicit TTavlenColorControl(TTavlenSheet* sheet);
  TTavlenColorControl(const TTavlenColorControl&) = delete;
  TTavlenColorControl& operator=(const TTavlenColorControl&) = delete;

  // Neutral: tones and saturation 100, no flash.
  void Reset(bool rebuild);
  // Each setter does nothing at all when every value is already stored; otherwise it stores them all
  // and, when rebuild, rebuilds the sheet's colour table. Callers changing several things rebuild once.
  void SetTone(int32_t red, int32_t green, int32_t blue, int32_t saturation, bool rebuild);
  void SetFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, bool rebuild);
  void SetToneAndFlash(int32_t red, int32_t green, int32_t blue, int32_t saturation, int32_t flashRed,
                       int32_t flashGreen, int32_t flashBlue, int32_t flashStrength, bool rebuild);

  TTavlenSheet* Sheet;  // the owner
  // Percent, 100 neutral.
  int32_t ToneRed = 100;
  int32_t ToneGreen = 100;
  int32_t ToneBlue = 100;
  int32_t Saturation = 100;
  // Five-bit colour 0..31, strength 0 (off) .. 32 (the flash colour only).
  int32_t FlashRed = 0;
  int32_t FlashGreen = 0;
  int32_t FlashBlue = 0;
  int32_t FlashStrength = 0;
};

// Position and size of a 1:1 copy after clipping; nothing to copy when Width or Height is not positive.
struct TBlitSpan {
  int32_t SrcX = 0;
  int32_t SrcY = 0;
  int32_t DstX = 0;
  int32_t DstY = 0;
  int32_t Width = 0;
  int32_t Height = 0;
  bool Empty() const { return Width <= 0 || Height <= 0; }
};

// Clips srcRect to a srcWidth x srcHeight picture, then the copy at (x, y) to a dstWidth x dstHeight
// one, axis by axis: a span starting below 0 shrinks and moves the paired position forward, a span
// passing its limit is cut there.
TBlitSpan ClipOneToOne(int32_t x, int32_t y, const TRect& srcRect, int32_t srcWidth, int32_t srcHeight,
                       int32_t dstWidth, int32_t dstHeight);

class TTavlenSheet {
 public:
  TTavlenSheet();
  TTavlenSheet(const TTavlenSheet&) = delete;
  TTavlenSheet& operator=(const TTavlenSheet&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Width x Height palette indexes, top row first, stride Width; nullptr when the size is 0.
  uint8_t* Pixels() { return FPixels.empty() ? nullptr : FPixels.data(); }
  const uint8_t* Pixels() const { return FPixels.empty() ? nullptr : FPixels.data(); }
  // Row y; callers stay inside.
  uint8_t* ScanLine(int32_t y) {
    return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
  }
  const uint8_t* ScanLine(int32_t y) const {
    return FPixels.data() + static_cast<size_t>(y) * static_cast<size_t>(FWidth);
  }
  TRect BoundsRect() const { return Rect(0, 0, FWidth, FHeight); }

  // The same size keeps the pixels; any other size gives zeroed pixels. Negative sizes count as 0.
  void SetSize(int32_t width, int32_t height);
  // Zeroes the pixels, the palette and the colour table.
  void Clear();
  void FreePixels();
  // One palette entry, reserved byte untouched; the caller rebuilds the table.
  void SetPaletteEntry(int32_t index, uint8_t red, uint8_t green, uint8_t blue);
  // Rebuilds ColorTable from Palette, both colour controls and Brightness.
  void UpdateColorTable();
  // Turns the hue of palette entries 1..255 by degrees, then rebuilds the table (also for 0 degrees).
  void ShiftHue(int32_t degrees);

  // Copies an 8-bit picture from srcPoint: with AutoSize the sheet takes its size first; the rows and
  // columns both have are copied, the rest of the sheet is kept; the picture's palette entries replace
  // the sheet's. A point outside the picture copies no pixels. Other depths raise
  // EInvalidGraphic("Inavlid image format").
  void LoadFromBitmap(const TBitmap& bitmap, const TPoint& srcPoint);
  // Clears the sheet, then loads a BMP, PNG or XYZ file at a real path (nothing for an empty name).
  // Failures are swallowed unless raiseErrors; a swallowed one leaves the cleared or partly loaded sheet.
  void LoadFromFileAt(const std::string& fileName, const TPoint& srcPoint, bool raiseErrors);
  void LoadFromFile(const std::string& fileName, bool raiseErrors);
  // The same from a stream holding a picture file.
  void LoadFromStreamAt(TStream& stream, const TPoint& srcPoint, bool raiseErrors);
  // A BMP picture built into the executable ("EXFONT").
  void LoadFromResource(const std::string& resName, bool raiseErrors);
  // An XYZ picture built into the executable ("LOGO1").
  void LoadFromXyzResource(const std::string& resName, bool raiseErrors);
  // Fills bitmap from a picture file, chosen by its first bytes: the free LoadGraphicFile below.
  static void LoadGraphicFile(TBitmap& bitmap, const std::string& fileName);

  // Mirrors every row in place; the middle column of an odd width stays.
  void FlipHorizontal();
  // Same size and same indexes row by row; true for a height of 0 or less. Both lie inside the sheet.
  bool SamePixels(const TRect& rectA, const TRect& rectB) const;
  // Every pixel 0 / no pixel 0; true for an empty rectangle. rect lies inside the sheet.
  bool RectAllTransparent(const TRect& rect) const;
  bool RectAllOpaque(const TRect& rect) const;
  // Sets every pixel of rect, clipped to the sheet, to index.
  void FillRect(const TRect& rect, uint8_t index);
  // Copies srcRect of source to (x, y) index for index, clipped; with the source's ColorKey its 0s are
  // skipped.
  void CopyRect(int32_t x, int32_t y, const TTavlenSheet& source, const TRect& srcRect);

  std::array<TPaletteEntry, 256> Palette{};
  // RGB565 colour of each index after every effect: red bits 15-11, green 10-5, blue 4-0.
  std::array<uint16_t, 256> ColorTable{};
  // Index 0 is transparent in every blit from this sheet.
  bool ColorKey = false;
  // 0..255; 255 opaque, below it blits blend.
  int32_t Opacity = 255;
  // Loading a picture resizes the sheet to it.
  bool AutoSize = false;
  TTavlenColorControl ObjectColor{this};
  TTavlenColorControl ScreenColor{this};
  // Percent, 0 black .. 100 unchanged .. 200 white; blits copy the board's value here.
  int32_t Brightness = 100;

 private:
  template <typename TLoad>
  void LoadGuarded(bool raiseErrors, TLoad load);

  std::vector<uint8_t> FPixels;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
};

// Fills bitmap from a picture file, by its first four bytes: PNG, XYZ, else BMP. A file shorter than 4
// bytes raises EReadError; a picture that ends up empty raises EInvalidGraphic(SInvalidBitmap).
void LoadGraphicFile(TBitmap& bitmap, const std::string& fileName);
// The same from a stream holding a picture file, from its position.
void LoadGraphicStream(TBitmap& bitmap, TStream& stream);

}  // namespace qw
