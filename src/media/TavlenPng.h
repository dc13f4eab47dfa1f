// The PNG reader for the pictures the games use: 8-bit palette and 24-bit colour, not interlaced.
#pragma once

#include <cstdint>
#include <string>

#include "media/TavlenBmp.h"
#include "platform/Streams.h"

namespace qw {

inline constexpr const char* SInvalidPng = "Invalid PNG Image";
inline constexpr const char* SUnsupportedPng = "Unsupported PNG Image";
inline constexpr const char* SZlibError = "Zlib Error";

// Reads a PNG from the stream's position into bitmap: colour type 3 gives an 8-bit picture with a
// 256-entry palette (black past the PLTE's entries), colour type 2 a 24-bit one (blue, green, red).
// Raises EInvalidGraphic with SInvalidPng or SUnsupportedPng, Exception(SZlibError), or EReadError
// when the stream ends early. The bitmap is left partly loaded on failure.
void ReadPng(TBitmap& bitmap, TStream& stream);
void LoadPngFile(TBitmap& bitmap, const std::string& fileName);

// Writes an 8-bit or 24-bit picture as one IHDR, a PLTE for palette pictures, one IDAT and IEND.
void WritePng(const TBitmap& bitmap, TStream& stream);
// One chunk: big-endian length, type, data, CRC-32 of type and data.
void WritePngChunk(TStream& stream, const char (&type)[5], const uint8_t* data, uint32_t length);

// A bitmap that loads and saves PNG.
class TTavlenPng : public TBitmap {
 public:
  void LoadFromStream(TStream& stream) override { ReadPng(*this, stream); }
  void SaveToStream(TStream& stream) const override { WritePng(*this, stream); }
};

}  // namespace qw
