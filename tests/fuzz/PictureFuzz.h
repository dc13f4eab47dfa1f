// The body shared by the picture readers' fuzz targets: the bytes go to one reader directly, then
// through the picture loader into a sheet. Any outcome but the readers' own exceptions or a clean load
// is a failure.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/TavlenBmp.h"
#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"
#include "platform/Streams.h"

namespace qw::fuzz {

template <class TReader>
int FuzzPictureReader(const uint8_t* data, size_t size, TReader read) {
  const std::vector<uint8_t> bytes(data, data + size);
  {
    TMemoryStream stream(bytes);
    TBitmap bitmap;
    try {
      read(bitmap, stream);
    } catch (const EInvalidGraphic&) {
    } catch (const EReadError&) {
    } catch (const Exception& error) {
      // The compressed readers' inflate failure is a plain exception with its own message.
      if (error.Message() != SZlibError) {
        std::abort();
      }
    }
  }
  TMemoryStream stream(bytes);
  TTavlenSheet sheet;
  sheet.AutoSize = true;
  sheet.LoadFromStreamAt(stream, Point(0, 0), false);
  return 0;
}

}  // namespace qw::fuzz
