// The kit's own picture format: "XYZ1", a 16-bit width and height, then one zlib stream holding a
// 256-colour palette and the palette indexes of the rows.
#pragma once

#include <string>

#include "media/TavlenBmp.h"
#include "platform/Streams.h"

namespace qw {

inline constexpr const char* SInvalidXyz = "Invalid XYZ Image";

// Reads an XYZ picture from the stream's position (to the stream's end) into an 8-bit bitmap with a
// 256-entry palette. Raises EInvalidGraphic(SInvalidXyz) for a wrong signature or an oversized picture,
// Exception("Zlib Error") for a damaged stream, EReadError when the header is cut short. Data that ends
// early leaves the rest of the picture 0.
void ReadXyz(TBitmap& bitmap, TStream& stream);
void LoadXyzFile(TBitmap& bitmap, const std::string& fileName);
// Writes an 8-bit picture in the same layout (default compression, one deflate call).
void WriteXyz(const TBitmap& bitmap, TStream& stream);

// A bitmap that loads and saves XYZ.
class TTavlenXyz : public TBitmap {
 public:
  void LoadFromStream(TStream& stream) override { ReadXyz(*this, stream); }
  void SaveToStream(TStream& stream) const override { WriteXyz(*this, stream); }
};

}  // namespace qw
