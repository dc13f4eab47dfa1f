// Picture files built by the tests: PNG with chosen row filters and IDAT sizes, BMP in each of its
// layouts, XYZ, and libpng's own reading and writing as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/TavlenBmp.h"

namespace qw::test {

using TBytes = std::vector<uint8_t>;

// A picture in memory: 1 byte per pixel (palette) or 3 (red, green, blue), rows top first.
struct TRawPicture {
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t Channels = 1;
  std::vector<TPaletteEntry> Palette;
  TBytes Pixels;
};

// A palette picture whose pixels make every filter do real work (gradients, edges, repeats).
TRawPicture PatternPicture(int32_t width, int32_t height, int32_t channels, int32_t colours = 256);

struct TPngOptions {
  // Filter type of row y is Filters[y % size]; values above 4 are written unfiltered.
  std::vector<uint8_t> Filters{0};
  // The compressed data is cut into IDAT chunks of this many bytes (0: one chunk).
  size_t IdatSize = 0;
  uint8_t BitDepth = 8;
  uint8_t ColorType = 0;  // 0: from the picture's channels
  uint8_t Interlace = 0;
  uint32_t HeaderLength = 13;
  bool DamageCrcs = false;
  // Chunks written between PLTE and the first IDAT (type + data), e.g. a tEXt.
  std::vector<std::pair<std::string, TBytes>> ExtraChunks;
};
TBytes MakePng(const TRawPicture& picture, const TPngOptions& options = {});
// One chunk with its length and CRC.
TBytes PngChunk(const std::string& type, const TBytes& data);
extern const uint8_t PngSignatureBytes[8];

// libpng's writer with every filter allowed and a small buffer (several IDATs).
TBytes LibpngEncode(const TRawPicture& picture);
// libpng's reading of a PNG: palette pictures stay indexes with their PLTE entries.
TRawPicture LibpngDecode(const TBytes& png);

struct TBmpOptions {
  bool TopDown = false;
  bool Rle8 = false;
  bool CoreHeader = false;
  uint16_t BitCount = 8;
};
TBytes MakeBmp(const TRawPicture& picture, const TBmpOptions& options = {});

TBytes MakeXyz(const TRawPicture& picture);

// The bitmap's pixels and palette as a raw picture, to compare.
TRawPicture FromBitmap(const TBitmap& bitmap);

void WriteFile(const std::string& path, const TBytes& bytes);

}  // namespace qw::test
