/*
 * Builds a PNG in memory from an RGB565 picture and writes it to a file. The rows are first
 * widened to RGB bytes, then compressed as one block, and last wrapped in chunks after the
 * signature. Encoding finishes before the file is opened, so a failed encode leaves an existing
 * file untouched.
 */
#include "platform/headless/PngWriter.h"

#include <array>
#include <fstream>
#include <stdexcept>

#include <zlib.h>

#include "platform/Exceptions.h"

namespace qw {

namespace {

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value >> 24));
  out.push_back(static_cast<uint8_t>(value >> 16));
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The length counts the data alone, while the CRC covers type and data but not the length;
// typeStart marks where it begins. The type array holds five chars because of the literal's
// closing zero, which is not written.
void PutChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
  PutBigEndian32(out, static_cast<uint32_t>(data.size()));
  const size_t typeStart = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc = crc32(0L, out.data() + typeStart, static_cast<uInt>(out.size() - typeStart));
  PutBigEndian32(out, static_cast<uint32_t>(crc));
}

// Filter byte 0 (none) before every row of RGB.
std::vector<uint8_t> RawRows(const TPixels565& pixels) {
  std::vector<uint8_t> raw;
  raw.reserve(static_cast<size_t>(pixels.Height) * (1 + static_cast<size_t>(pixels.Width) * 3));
  const auto* base = reinterpret_cast<const uint8_t*>(pixels.Bits);
  for (int32_t y = 0; y < pixels.Height; ++y) {
    // Stride is in bytes, so the row is found through a byte pointer before it is read as 16-bit
    // pixels.
    const auto* row = reinterpret_cast<const uint16_t*>(base + static_cast<ptrdiff_t>(y) * pixels.Stride);
    raw.push_back(0);
    for (int32_t x = 0; x < pixels.Width; ++x) {
      const uint16_t c = row[x];
      const uint8_t r = static_cast<uint8_t>((c >> 11) & 0x1F);
      const uint8_t g = static_cast<uint8_t>((c >> 5) & 0x3F);
      const uint8_t b = static_cast<uint8_t>(c & 0x1F);
      // Repeating the top bits makes the range reach both ends: red 31 gives 248 | 7 = 255, 16
      // gives 128 | 4 = 132, and 0 stays 0.
      raw.push_back(static_cast<uint8_t>((r << 3) | (r >> 2)));
      raw.push_back(static_cast<uint8_t>((g << 2) | (g >> 4)));
      raw.push_back(static_cast<uint8_t>((b << 3) | (b >> 2)));
    }
  }
  return raw;
}

}  // namespace

std::vector<uint8_t> EncodePng565(const TPixels565& pixels) {
  const std::vector<uint8_t> raw = RawRows(pixels);
  // packedSize goes in as the buffer's capacity, the worst case for this input, and comes back as
  // the bytes really used, hence the resize below.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_SPEED) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  packed.resize(packedSize);

  std::vector<uint8_t> header;
  PutBigEndian32(header, static_cast<uint32_t>(pixels.Width));
  PutBigEndian32(header, static_cast<uint32_t>(pixels.Height));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, adaptive filters, no interlace

  std::vector<uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

void WritePng565(const std::string& path, const TPixels565& pixels) {
  const std::vector<uint8_t> png = EncodePng565(pixels);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    throw EFOpenError("Cannot create file \"" + path + "\"");
  }
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!file) {
    throw EWriteError("Cannot write file \"" + path + "\"");
  }
}

}  // namespace qw
