// The picture kept in memory between a file and a sheet (the platform bitmap), its BMP reader, and the
// rectangle and point that every drawing call takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/Streams.h"

namespace qw {

// Right and Bottom are exclusive.
struct TRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  // Computed in 64 bits: a rectangle from data may span more than the 32-bit range.
  int64_t Width() const { return int64_t{Right} - Left; }
  int64_t Height() const { return int64_t{Bottom} - Top; }
  bool operator==(const TRect&) const = default;
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

constexpr TRect Rect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return TRect{left, top, right, bottom};
}
constexpr TPoint Point(int32_t x, int32_t y) {
  return TPoint{x, y};
}

// A picture file that cannot be read, or a picture of a kind that cannot be used.
class EInvalidGraphic : public Exception {
 public:
  using Exception::Exception;
};

inline constexpr const char* SInvalidBitmap = "Invalid Bitmap Image.";

// Red, green, blue and a reserved byte, as the palettes of sheets store them.
struct TPaletteEntry {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Reserved = 0;
  bool operator==(const TPaletteEntry&) const = default;
};

// Bits per pixel of a picture. Pixels are kept only for 8 (palette indexes) and 24 (blue, green, red);
// pictures of the other depths keep their size only, so that the loader can refuse them.
enum TPixelFormat : uint8_t { pf1bit = 1, pf4bit = 4, pf8bit = 8, pf16bit = 16, pf24bit = 24, pf32bit = 32 };

// Largest picture any reader accepts: sizes from a file are checked against it before allocating.
inline constexpr int64_t MaxPicturePixels = int64_t{1} << 24;

// True when a width x height picture may be allocated: both sides and their product from 0 to
// MaxPicturePixels.
bool PictureSizeAllowed(int64_t width, int64_t height);

class TBitmap {
 public:
  TBitmap() = default;
  virtual ~TBitmap() = default;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  TPixelFormat PixelFormat() const { return FPixelFormat; }
  bool Empty() const { return FWidth == 0 || FHeight == 0; }

  // Replaces the picture with a zero-filled one. The caller has checked PictureSizeAllowed; a size
  // outside it raises EInvalidGraphic with SInvalidBitmap rather than allocating.
  void SetFormat(TPixelFormat format, int32_t width, int32_t height);

  // Bytes of one row: Width x bytes per pixel, no padding; 0 for the depths whose pixels are not kept.
  int32_t RowBytes() const;
  // Row y, top first; only for pf8bit and pf24bit, callers stay inside.
  uint8_t* ScanLine(int32_t y) { return FPixels.data() + static_cast<size_t>(y) * RowBytes(); }
  const uint8_t* ScanLine(int32_t y) const { return FPixels.data() + static_cast<size_t>(y) * RowBytes(); }

  // The colours a palette picture has (at most 256); the reserved bytes are 0.
  std::vector<TPaletteEntry> Palette;

  // Reads a BMP file (the platform's own loader); subclasses read their own formats.
  virtual void LoadFromStream(TStream& stream);
  // Writes an uncompressed bottom-up 8-bit BMP; subclasses write their own formats.
  virtual void SaveToStream(TStream& stream) const;
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

 private:
  TPixelFormat FPixelFormat = pf8bit;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  std::vector<uint8_t> FPixels;
};

// Reads a BMP file from the stream's position. 8-bit pictures (uncompressed bottom-up or top-down,
// RLE8, any palette size up to 256, the old core header as well as the later ones) are decoded; other
// depths get their format and size only. Anything unreadable raises EInvalidGraphic(SInvalidBitmap).
void ReadBmp(TBitmap& bitmap, TStream& stream);
// Writes an 8-bit picture as an uncompressed bottom-up BMP with its whole palette.
void WriteBmp(const TBitmap& bitmap, TStream& stream);

}  // namespace qw
