/*
 * Turns a PNG stream into a bitmap and back. On reading, a decoder walks the chunks in file order
 * and feeds the image data to one zlib stream that fills a single row buffer; each full row is
 * unfiltered against the row above it and copied to the bitmap, so the header has to come before
 * the image data. Chunk types it does not know are skipped and checksums are read but not
 * compared. On writing, rows go out unfiltered, packed in memory as one block, and each chunk gets
 * its checksum.
 */
#include "media/TavlenPng.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <zlib.h>

namespace qw {

namespace {

constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t HeaderLength = 13;
constexpr uint32_t MaxPaletteLength = 256 * 3;
constexpr uint8_t ColorTypeRgb = 2;
constexpr uint8_t ColorTypePalette = 3;

[[noreturn]] void RaiseInvalid() {
  throw EInvalidGraphic(SInvalidPng);
}
[[noreturn]] void RaiseUnsupported() {
  throw EInvalidGraphic(SUnsupportedPng);
}

uint32_t BigEndian32(const uint8_t* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

uint32_t ReadBigEndian32(TStream& stream) {
  uint8_t bytes[4];
  stream.ReadBuffer(bytes, 4);
  return BigEndian32(bytes);
}

// Compares the four raw bytes; type has no terminating null, so it must not be treated as a
// string.
bool IsType(const uint8_t (&type)[4], const char* name) {
  return std::memcmp(type, name, 4) == 0;
}

// Owns one inflate stream for the whole picture.
class TInflater {
 public:
  TInflater() {
    if (inflateInit(&FZ) != Z_OK) {
      throw Exception(SZlibError);
    }
  }
  ~TInflater() { inflateEnd(&FZ); }
  // A copy would make two destructors end the same zlib state.
  TInflater(const TInflater&) = delete;
  TInflater& operator=(const TInflater&) = delete;

  // zlib keeps the pointer and does not copy, so data has to stay in place until InputLeft is 0 or
  // the picture is complete.
  void SetInput(uint8_t* data, uint32_t length) {
    FZ.next_in = data;
    FZ.avail_in = length;
  }
  uint32_t InputLeft() const { return FZ.avail_in; }
  // Inflates into [out, out + capacity); returns how many bytes came out. A damaged stream raises.
  size_t Inflate(uint8_t* out, size_t capacity) {
    FZ.next_out = out;
    FZ.avail_out = static_cast<uInt>(capacity);
    // Running out of input or reaching the end of the stream is not an error here: the call then
    // returns fewer bytes than asked, perhaps 0, and ReadImageData decides what that means.
    const int result = inflate(&FZ, Z_NO_FLUSH);
    if (result == Z_NEED_DICT || result == Z_DATA_ERROR || result == Z_MEM_ERROR ||
        result == Z_STREAM_ERROR) {
      RaiseInvalid();
    }
    return capacity - FZ.avail_out;
  }

 private:
  // Zeroed before inflateInit, so zlib finds no allocator set and uses its own, and starts with no
  // input.
  z_stream FZ{};
};

// Picks the neighbour nearest to left + up - upLeft; ties go to left, then up. For left 10, up 20
// and upLeft 12 the estimate is 18, the distances are 8, 2 and 6, and up is taken.
uint8_t Paeth(uint8_t left, uint8_t up, uint8_t upLeft) {
  const int p = int{left} + up - upLeft;
  const int pa = std::abs(p - left);
  const int pb = std::abs(p - up);
  const int pc = std::abs(p - upLeft);
  if (pa <= pb && pa <= pc) {
    return left;
  }
  return pb <= pc ? up : upLeft;
}

// row and previous start with the filter byte; distance is the bytes per pixel.
void Unfilter(uint8_t* row, const uint8_t* previous, size_t length, size_t distance) {
  // Works in place from left to right, so cur[i - distance] is already restored when it is needed.
  // Sums wrap at 256, as the filters expect: 200 + 100 gives 44.
  uint8_t* cur = row + 1;
  const uint8_t* up = previous + 1;
  switch (row[0]) {
    case 1:
      // The first pixel has no left neighbour, which counts as 0, so its bytes stay as they are.
      for (size_t i = distance; i < length; ++i) {
        cur[i] = static_cast<uint8_t>(cur[i] + cur[i - distance]);
      }
      break;
    case 2:
      for (size_t i = 0; i < length; ++i) {
        cur[i] = static_cast<uint8_t>(cur[i] + up[i]);
      }
      break;
    case 3:
      for (size_t i = 0; i < length; ++i) {
        // Kept as int so that the sum is not cut to a byte before halving: left 200 and up 100
        // average to 150.
        const int left = i >= distance ? cur[i - distance] : 0;
        cur[i] = static_cast<uint8_t>(cur[i] + (left + up[i]) / 2);
      }
      break;
    case 4:
      for (size_t i = 0; i < length; ++i) {
        const uint8_t left = i >= distance ? cur[i - distance] : 0;
        const uint8_t upLeft = i >= distance ? up[i - distance] : 0;
        cur[i] = static_cast<uint8_t>(cur[i] + Paeth(left, up[i], upLeft));
      }
      break;
    default:  // 0, and unknown filters, leave the row as it is
      break;
  }
}

// Holds the state that must outlive a chunk: the inflate stream, the partly filled row and the
// count of finished rows. An object serves one picture.
class TPngDecoder {
 public:
  TPngDecoder(TBitmap& bitmap, TStream& stream) : FBitmap(bitmap), FStream(stream) {}

  void Run() {
    for (;;) {
      // The stream stands just after the signature here, and after a checksum on each later pass.
      const uint32_t length = ReadBigEndian32(FStream);
      uint8_t type[4];
      FStream.ReadBuffer(type, 4);
      if (!IsType(type, "IDAT") && RowPending()) {
        RaiseInvalid();  // a row's data must go on in the next chunk
      }
      if (IsType(type, "IHDR")) {
        ReadHeader(length);
      } else if (IsType(type, "PLTE")) {
        ReadPalette(length);
      } else if (IsType(type, "IDAT")) {
        ReadImageData(length);
      } else if (IsType(type, "IEND")) {
        if (length != 0) {
          RaiseInvalid();
        }
        FStream.ReadBuffer(type, 4);  // CRC, unchecked
        return;
      } else {
        Skip(length);
      }
      FStream.ReadBuffer(type, 4);  // CRC, unchecked
    }
  }

 private:
  // A row whose inflation began in an IDAT that ran out before the row was full.
  bool RowPending() const { return FRowStarted && FRowsDone < FBitmap.Height(); }

  // Asks for the bytes before moving, since length comes from the file and is not checked by the
  // caller.
  void Skip(uint32_t length) {
    FStream.RequireBytes(length);
    FStream.Seek(length, soCurrent);
  }

  void ReadHeader(uint32_t length) {
    if (length != HeaderLength || FHeaderRead) {
      RaiseInvalid();
    }
    uint8_t header[HeaderLength];
    FStream.ReadBuffer(header, HeaderLength);
    // Width and height stay unsigned until PictureSizeAllowed has accepted them; only then are
    // they cast to int32_t and used for the buffers.
    const uint32_t width = BigEndian32(header);
    const uint32_t height = BigEndian32(header + 4);
    const uint8_t depth = header[8];
    const uint8_t colorType = header[9];
    const uint8_t interlace = header[12];
    if ((colorType != ColorTypeRgb && colorType != ColorTypePalette) || depth != 8 || interlace != 0) {
      RaiseUnsupported();
    }
    if (!PictureSizeAllowed(width, height)) {
      RaiseInvalid();
    }
    FBytesPerPixel = colorType == ColorTypeRgb ? 3 : 1;
    FSwapRedBlue = colorType == ColorTypeRgb;
    FBitmap.SetFormat(colorType == ColorTypeRgb ? pf24bit : pf8bit, static_cast<int32_t>(width),
                      static_cast<int32_t>(height));
    // An 8-bit picture needs an entry for each of the 256 pixel values, even if no PLTE chunk
    // follows.
    if (colorType == ColorTypePalette && FBitmap.Palette.size() != 256) {
      FBitmap.Palette.assign(256, TPaletteEntry{});
    }
    FRowLength = static_cast<size_t>(width) * FBytesPerPixel;
    // One byte more than the pixels, for the filter byte. FPrevious starts as zeros, which is what
    // the filters take for the row above the first one.
    FRow.assign(FRowLength + 1, 0);
    FPrevious.assign(FRowLength + 1, 0);
    FHeaderRead = true;
  }

  void ReadPalette(uint32_t length) {
    // This check also keeps the read within the fixed buffer below.
    if (length > MaxPaletteLength) {
      RaiseInvalid();
    }
    uint8_t rgb[MaxPaletteLength];
    FStream.ReadBuffer(rgb, length);
    FBitmap.Palette.assign(256, TPaletteEntry{});
    // Bytes that do not make up a whole entry are read but dropped: a length of 10 fills three
    // entries.
    for (uint32_t i = 0; i < length / 3; ++i) {
      FBitmap.Palette[i] = TPaletteEntry{rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
    }
  }

  void ReadImageData(uint32_t length) {
    if (!FHeaderRead) {
      RaiseInvalid();
    }
    if (FRowsDone >= FBitmap.Height()) {
      Skip(length);  // data past the last row
      return;
    }
    if (length == 0) {
      return;
    }
    // The length comes from the file, so the stream is asked for that many bytes before the buffer
    // grows to it.
    FStream.RequireBytes(length);
    FChunk.resize(length);
    FStream.ReadBuffer(FChunk.data(), length);
    FInflater.SetInput(FChunk.data(), length);
    // Every pass either fills bytes of the row or leaves: the loop ends with the data or the picture.
    FRowStarted = true;
    while (FRowsDone < FBitmap.Height()) {
      // Continues where the last chunk stopped. There is always room for at least one byte,
      // because FinishRow sets FFilled back to 0 as soon as the row is full.
      const size_t produced = FInflater.Inflate(FRow.data() + FFilled, FRow.size() - FFilled);
      FFilled += produced;
      if (FFilled == FRow.size()) {
        FinishRow();
        if (FInflater.InputLeft() == 0) {
          FRowStarted = false;  // the chunk ended at a row boundary
          return;
        }
      } else if (produced == 0) {
        if (FInflater.InputLeft() > 0) {
          RaiseInvalid();  // the compressed stream ended before the picture
        }
        // The input is used up in the middle of a row; FFilled and FRowStarted stay set, so the
        // next IDAT carries on with it.
        return;
      }
    }
  }

  void FinishRow() {
    Unfilter(FRow.data(), FPrevious.data(), FRowLength, FBytesPerPixel);
    uint8_t* target = FBitmap.ScanLine(FRowsDone);
    const uint8_t* source = FRow.data() + 1;
    if (FSwapRedBlue) {
      // The file stores red, green, blue and the bitmap blue, green, red.
      for (size_t i = 0; i < FRowLength; i += 3) {
        target[i] = source[i + 2];
        target[i + 1] = source[i + 1];
        target[i + 2] = source[i];
      }
    } else if (FRowLength > 0) {
      std::memcpy(target, source, FRowLength);
    }
    // The restored row becomes the row above for the next one without a copy. The old contents of
    // FRow do not matter, as a row is only used once it has been filled completely.
    std::swap(FRow, FPrevious);
    FFilled = 0;
    ++FRowsDone;
  }

  TBitmap& FBitmap;
  TStream& FStream;
  TInflater FInflater;
  bool FHeaderRead = false;
  bool FSwapRedBlue = false;
  size_t FBytesPerPixel = 1;
  size_t FRowLength = 0;
  std::vector<uint8_t> FRow;
  std::vector<uint8_t> FPrevious;
  // Bytes of FRow inflated so far, the filter byte included.
  size_t FFilled = 0;
  bool FRowStarted = false;
  int32_t FRowsDone = 0;
  std::vector<uint8_t> FChunk;
};

void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
  out.insert(out.end(), {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                         static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)});
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  // compressBound gives the worst case, so compress has room enough; it then sets size to the real
  // length and the buffer is cut to it.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  std::vector<uint8_t> packed(size);
  if (compress(packed.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
    throw Exception(SZlibError);
  }
  packed.resize(size);
  return packed;
}

}  // namespace

void ReadPng(TBitmap& bitmap, TStream& stream) {
  uint8_t signature[8];
  stream.ReadBuffer(signature, 8);
  if (std::memcmp(signature, PngSignature, 8) != 0) {
    RaiseInvalid();
  }
  TPngDecoder decoder(bitmap, stream);
  decoder.Run();
}

void LoadPngFile(TBitmap& bitmap, const std::string& fileName) {
  TFileStream stream(fileName);
  ReadPng(bitmap, stream);
}

void WritePngChunk(TStream& stream, const char (&type)[5], const uint8_t* data, uint32_t length) {
  std::vector<uint8_t> head;
  PutBigEndian32(head, length);
  // Leaves out the terminating null of the five-character array.
  head.insert(head.end(), type, type + 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type), 4);
  stream.WriteBuffer(head.data(), 8);
  // An empty chunk may pass a null pointer, for which crc32 would return its start value and lose
  // the checksum of the type.
  if (length > 0) {
    crc = crc32(crc, data, length);
    stream.WriteBuffer(data, length);
  }
  std::vector<uint8_t> tail;
  PutBigEndian32(tail, static_cast<uint32_t>(crc));
  stream.WriteBuffer(tail.data(), 4);
}

void WritePng(const TBitmap& bitmap, TStream& stream) {
  const bool palette = bitmap.PixelFormat() == pf8bit;
  if (!palette && bitmap.PixelFormat() != pf24bit) {
    throw EInvalidGraphic(SUnsupportedPng);
  }
  stream.WriteBuffer(PngSignature, 8);
  std::vector<uint8_t> header;
  PutBigEndian32(header, static_cast<uint32_t>(bitmap.Width()));
  PutBigEndian32(header, static_cast<uint32_t>(bitmap.Height()));
  // Depth 8 and the colour type, then zeros for compression, filter method and no interlace.
  header.insert(header.end(), {8, palette ? ColorTypePalette : ColorTypeRgb, 0, 0, 0});
  WritePngChunk(stream, "IHDR", header.data(), HeaderLength);
  if (palette) {
    std::vector<uint8_t> rgb;
    for (size_t i = 0; i < 256; ++i) {
      // Always writes 256 entries: a shorter palette is filled up with black, a longer one is cut.
      const TPaletteEntry entry = i < bitmap.Palette.size() ? bitmap.Palette[i] : TPaletteEntry{};
      rgb.insert(rgb.end(), {entry.Red, entry.Green, entry.Blue});
    }
    WritePngChunk(stream, "PLTE", rgb.data(), static_cast<uint32_t>(rgb.size()));
  }
  std::vector<uint8_t> raw;
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    // Filter type 0 for the row, so a 24-bit row of 3 pixels takes 1 + 9 = 10 bytes.
    raw.push_back(0);
    const uint8_t* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (palette) {
        raw.push_back(row[x]);
      } else {
        raw.insert(raw.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      }
    }
  }
  const std::vector<uint8_t> packed = Deflate(raw);
  WritePngChunk(stream, "IDAT", packed.data(), static_cast<uint32_t>(packed.size()));
  WritePngChunk(stream, "IEND", nullptr, 0);
}

}  // namespace qw
