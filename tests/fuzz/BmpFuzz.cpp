// Feeds arbitrary bytes to the BMP reader, and through the picture loader into a sheet. Any outcome
// but the readers' own exceptions or a clean load is a failure.
#include <cstdint>

#include "media/TavlenSheet.h"
#include "platform/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  {
    qw::TMemoryStream stream(bytes);
    qw::TBitmap bitmap;
    try {
      qw::ReadBmp(bitmap, stream);
    } catch (const qw::Exception&) {
    }
  }
  qw::TMemoryStream stream(bytes);
  qw::TTavlenSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromStreamAt(stream, qw::Point(0, 0), false);
  return 0;
}
