// Feeds arbitrary bytes to the XYZ reader and to the picture loader (see PictureFuzz.h).
#include "fuzz/PictureFuzz.h"
#include "media/TavlenXyz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return qw::fuzz::FuzzPictureReader(
      data, size, [](qw::TBitmap& bitmap, qw::TStream& stream) { qw::ReadXyz(bitmap, stream); });
}
