/*
 * Converts between 8-bit bitmaps and XYZ data, an 8-byte header followed by one zlib stream of 768
 * palette bytes and the pixel rows. Reading checks the header before sizing the bitmap, inflates
 * everything into a single buffer and splits that into palette and rows. Writing joins the two in
 * the same order and compresses them in one call.
 */
#include "media/TavlenXyz.h"

#include <cstring>
#include <vector>

#include <zlib.h>

#include "media/TavlenPng.h"

namespace qw {

namespace {

constexpr uint8_t XyzSignature[4] = {'X', 'Y', 'Z', '1'};
constexpr size_t PaletteBytes = 256 * 3;

// Inflates the whole input in one call into out, which is as large as the picture needs.
void InflateAll(std::vector<uint8_t>& input, std::vector<uint8_t>& out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    throw Exception(SZlibError);
  }
  z.next_in = input.data();
  z.avail_in = static_cast<uInt>(input.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // With Z_FINISH, input that is cut off and data that does not fit into out both give the
  // negative Z_BUF_ERROR. A complete stream holding less data ends normally, and the zeros already
  // in out stay.
  const int result = inflate(&z, Z_FINISH);
  inflateEnd(&z);
  if (result < 0) {
    throw Exception(SZlibError);
  }
}

void PutLittleEndian16(std::vector<uint8_t>& out, uint32_t value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

}  // namespace

void ReadXyz(TBitmap& bitmap, TStream& stream) {
  uint8_t header[8];
  stream.ReadBuffer(header, 4);
  if (std::memcmp(header, XyzSignature, 4) != 0) {
    throw EInvalidGraphic(SInvalidXyz);
  }
  stream.ReadBuffer(header + 4, 4);
  // Low byte first: 0x40 0x01 gives 64 + 256 = 320. Two bytes keep each size within 0..65535.
  const int32_t width = header[4] | (header[5] << 8);
  const int32_t height = header[6] | (header[7] << 8);
  if (!PictureSizeAllowed(width, height)) {
    throw EInvalidGraphic(SInvalidXyz);
  }
  bitmap.SetFormat(pf8bit, width, height);
  // The compressed data runs to the end of the stream; it is in memory already, so its size is bounded.
  const int64_t packedSize = stream.Remaining();
  // InflateAll passes the size on as zlib's uInt, so a larger one would be cut by the cast.
  if (packedSize > int64_t{UINT32_MAX}) {
    throw EInvalidGraphic(SInvalidXyz);
  }
  std::vector<uint8_t> packed(static_cast<size_t>(packedSize));
  stream.ReadBuffer(packed.data(), packedSize);
  const size_t pixelBytes = static_cast<size_t>(width) * static_cast<size_t>(height);
  std::vector<uint8_t> data(PaletteBytes + pixelBytes, 0);
  InflateAll(packed, data);
  bitmap.Palette.resize(256);
  for (size_t i = 0; i < 256; ++i) {
    bitmap.Palette[i] = TPaletteEntry{data[3 * i], data[3 * i + 1], data[3 * i + 2], 0};
  }
  for (int32_t y = 0; y < height && width > 0; ++y) {
    // Row y starts at 768 + y * width: with a width of 320, row 2 begins at byte 1408.
    std::memcpy(bitmap.ScanLine(y), data.data() + PaletteBytes + static_cast<size_t>(y) * width,
                static_cast<size_t>(width));
  }
}

void LoadXyzFile(TBitmap& bitmap, const std::string& fileName) {
  TFileStream stream(fileName);
  ReadXyz(bitmap, stream);
}

void WriteXyz(const TBitmap& bitmap, TStream& stream) {
  if (bitmap.PixelFormat() != pf8bit || bitmap.Width() > 0xFFFF || bitmap.Height() > 0xFFFF) {
    throw EInvalidGraphic(SInvalidXyz);
  }
  std::vector<uint8_t> data;
  data.reserve(PaletteBytes + static_cast<size_t>(bitmap.Width()) * bitmap.Height());
  for (size_t i = 0; i < 256; ++i) {
    // A shorter palette is padded to 256 entries, because ReadXyz expects the pixels at byte 768.
    const TPaletteEntry entry = i < bitmap.Palette.size() ? bitmap.Palette[i] : TPaletteEntry{};
    data.insert(data.end(), {entry.Red, entry.Green, entry.Blue});
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    data.insert(data.end(), bitmap.ScanLine(y), bitmap.ScanLine(y) + bitmap.Width());
  }
  z_stream z{};
  if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK) {
    throw Exception(SZlibError);
  }
  // deflateBound covers the worst case, so a single Z_FINISH call has room to complete the stream.
  std::vector<uint8_t> packed(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = data.data();
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = packed.data();
  z.avail_out = static_cast<uInt>(packed.size());
  const int result = deflate(&z, Z_FINISH);
  const size_t packedSize = packed.size() - z.avail_out;
  deflateEnd(&z);
  if (result != Z_STREAM_END) {
    throw Exception(SZlibError);
  }
  std::vector<uint8_t> header(XyzSignature, XyzSignature + 4);
  PutLittleEndian16(header, static_cast<uint32_t>(bitmap.Width()));
  PutLittleEndian16(header, static_cast<uint32_t>(bitmap.Height()));
  // The header waits until compression has succeeded, so a zlib failure writes nothing to the
  // stream.
  stream.WriteBuffer(header.data(), 8);
  stream.WriteBuffer(packed.data(), static_cast<int64_t>(packedSize));
}

}  // namespace qw
