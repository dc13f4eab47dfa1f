// A small PNG encoder for board captures: 8-bit RGB, one IDAT, zlib's deflate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Display.h"

namespace qw {

// The picture as PNG bytes, each RGB565 pixel widened to 8 bits a channel (the top bits repeated below).
std::vector<uint8_t> EncodePng565(const TPixels565& pixels);

// Writes EncodePng565 to `path`; EFOpenError when the file cannot be created.
void WritePng565(const std::string& path, const TPixels565& pixels);

}  // namespace qw
