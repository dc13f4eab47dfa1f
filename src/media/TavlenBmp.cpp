#include "media/TavlenBmp.h"

#include <algorithm>
#include <cstring>

namespace qw {

namespace {

constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;
constexpr uint32_t FileHeaderSize = 14;
constexpr uint32_t BiRgb = 0;
constexpr uint32_t BiRle8 = 1;

[[noreturn]] void RaiseInvalidBitmap() {
  throw EInvalidGraphic(SInvalidBitmap);
}

// Little-endian reads from the file's bytes; any read past the end is an unreadable file.
class TByteReader {
 public:
  explicit TByteReader(const std::vector<uint8_t>& bytes) : FBytes(bytes) {}

  size_t Size() const { return FBytes.size(); }
  size_t Position() const { return FPosition; }
  void Seek(size_t position) {
    if (position > FBytes.size()) {
      RaiseInvalidBitmap();
    }
    FPosition = position;
  }
  bool AtEnd() const { return FPosition >= FBytes.size(); }
  size_t Remaining() const { return FBytes.size() - FPosition; }

  uint8_t U8() {
    Require(1);
    return FBytes[FPosition++];
  }
  uint16_t U16() {
    Require(2);
    const uint16_t value = FBytes[FPosition] | (FBytes[FPosition + 1] << 8);
    FPosition += 2;
    return value;
  }
  uint32_t U32() {
    const uint32_t low = U16();
    return low | (static_cast<uint32_t>(U16()) << 16);
  }
  const uint8_t* Take(size_t count) {
    Require(count);
    const uint8_t* data = FBytes.data() + FPosition;
    FPosition += count;
    return data;
  }

 private:
  void Require(size_t count) const {
    if (count > FBytes.size() - FPosition) {
      RaiseInvalidBitmap();
    }
  }

  const std::vector<uint8_t>& FBytes;
  size_t FPosition = 0;
};

struct TBmpInfo {
  int64_t Width = 0;
  int64_t Height = 0;  // negative: rows stored top first
  uint16_t BitCount = 0;
  uint32_t Compression = BiRgb;
  uint32_t ColorsUsed = 0;
  bool Core = false;
};

TBmpInfo ReadInfoHeader(TByteReader& in) {
  TBmpInfo info;
  const uint32_t headerSize = in.U32();
  const size_t headerStart = in.Position() - 4;
  if (headerSize == CoreHeaderSize) {
    info.Core = true;
    info.Width = in.U16();
    info.Height = in.U16();
    in.U16();  // planes
    info.BitCount = in.U16();
  } else if (headerSize >= InfoHeaderSize) {
    info.Width = static_cast<int32_t>(in.U32());
    info.Height = static_cast<int32_t>(in.U32());
    in.U16();  // planes
    info.BitCount = in.U16();
    info.Compression = in.U32();
    in.U32();  // image size
    in.U32();  // pixels per metre, x and y
    in.U32();
    info.ColorsUsed = in.U32();
    in.U32();  // important colours
    if (headerSize > in.Size() - headerStart) {
      RaiseInvalidBitmap();
    }
    in.Seek(headerStart + headerSize);
  } else {
    RaiseInvalidBitmap();
  }
  return info;
}

TPixelFormat FormatOfDepth(uint16_t bitCount) {
  switch (bitCount) {
    case 1:
      return pf1bit;
    case 4:
      return pf4bit;
    case 8:
      return pf8bit;
    case 16:
      return pf16bit;
    case 24:
      return pf24bit;
    case 32:
      return pf32bit;
    default:
      RaiseInvalidBitmap();
  }
}

// The old core header has no colour count: its palette fills the gap up to the pixels.
uint32_t PaletteCount(const TByteReader& in, const TBmpInfo& info, uint32_t pixelOffset) {
  if (info.Core) {
    return pixelOffset > in.Position() ? std::min<uint32_t>(256, (pixelOffset - in.Position()) / 3) : 256;
  }
  return info.ColorsUsed == 0 ? 256 : info.ColorsUsed;
}

// A palette declared longer than 256 colours keeps its first 256 entries; 8-bit pixels cannot name the
// others. Without a pixel offset the pixels follow the whole declared palette. A declared palette
// that runs past the end of the file is no palette at all.
void ReadPalette(TBitmap& bitmap, TByteReader& in, const TBmpInfo& info, uint32_t pixelOffset) {
  const uint32_t count = PaletteCount(in, info, pixelOffset);
  const size_t entrySize = info.Core ? 3 : 4;
  bitmap.Palette.resize(std::min<uint32_t>(count, 256));
  for (TPaletteEntry& entry : bitmap.Palette) {
    const uint8_t* bgr = in.Take(entrySize);
    entry = TPaletteEntry{bgr[2], bgr[1], bgr[0], 0};
  }
  if (count > 256) {
    const size_t rest = static_cast<size_t>(count - 256) * entrySize;
    if (rest > in.Remaining()) {
      RaiseInvalidBitmap();
    }
    if (pixelOffset < FileHeaderSize) {
      in.Take(rest);
    }
  }
}

// Row y of the file (bottom-up unless topDown) in the bitmap, whose rows are top first.
uint8_t* FileRow(TBitmap& bitmap, int32_t fileRow, bool topDown) {
  return bitmap.ScanLine(topDown ? fileRow : bitmap.Height() - 1 - fileRow);
}

void ReadUncompressed(TBitmap& bitmap, TByteReader& in, bool topDown) {
  const size_t stride = (static_cast<size_t>(bitmap.Width()) + 3) / 4 * 4;
  if (bitmap.Height() > 0 && stride > in.Remaining() / static_cast<size_t>(bitmap.Height())) {
    RaiseInvalidBitmap();
  }
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    std::memcpy(FileRow(bitmap, y, topDown), in.Take(stride), static_cast<size_t>(bitmap.Width()));
  }
}

// Runs and literal groups past the end of a row are cut; the data may end without its end mark.
void ReadRle8(TBitmap& bitmap, TByteReader& in, bool topDown) {
  const int32_t width = bitmap.Width();
  const int32_t height = bitmap.Height();
  int32_t x = 0;
  int32_t y = 0;
  auto put = [&](uint8_t index) {
    if (x < width && y < height) {
      FileRow(bitmap, y, topDown)[x] = index;
    }
    ++x;
  };
  while (y < height && in.Remaining() >= 2) {
    const uint8_t count = in.U8();
    const uint8_t value = in.U8();
    if (count > 0) {
      for (int i = 0; i < count; ++i) {
        put(value);
      }
    } else if (value == 0) {  // end of line
      x = 0;
      ++y;
    } else if (value == 1) {  // end of bitmap
      break;
    } else if (value == 2) {  // delta
      const uint8_t dx = in.U8();
      const uint8_t dy = in.U8();
      x += dx;
      y += dy;
    } else {  // literal group, padded to a whole 16-bit word
      const uint8_t* literal = in.Take(value);
      for (int i = 0; i < value; ++i) {
        put(literal[i]);
      }
      if (value % 2 != 0) {
        in.Take(1);
      }
    }
    x = std::min(x, width);
  }
}

}  // namespace

bool PictureSizeAllowed(int64_t width, int64_t height) {
  // Each side is capped too, so that a picture 0 pixels high cannot have rows of any length.
  return width >= 0 && height >= 0 && width <= MaxPicturePixels && height <= MaxPicturePixels &&
         (width == 0 || height <= MaxPicturePixels / width);
}

void TBitmap::SetFormat(TPixelFormat format, int32_t width, int32_t height) {
  if (!PictureSizeAllowed(width, height)) {
    RaiseInvalidBitmap();
  }
  FPixelFormat = format;
  FWidth = width;
  FHeight = height;
  FPixels.assign(static_cast<size_t>(RowBytes()) * static_cast<size_t>(height), 0);
}

int32_t TBitmap::RowBytes() const {
  switch (FPixelFormat) {
    case pf8bit:
      return FWidth;
    case pf24bit:
      return FWidth * 3;
    default:
      return 0;
  }
}

void TBitmap::LoadFromStream(TStream& stream) {
  ReadBmp(*this, stream);
}

void TBitmap::SaveToStream(TStream& stream) const {
  WriteBmp(*this, stream);
}

void TBitmap::LoadFromFile(const std::string& path) {
  TFileStream stream(path);
  LoadFromStream(stream);
}

void TBitmap::SaveToFile(const std::string& path) const {
  TMemoryStream stream;
  SaveToStream(stream);
  stream.SaveToFile(path);
}

void ReadBmp(TBitmap& bitmap, TStream& stream) {
  std::vector<uint8_t> bytes(static_cast<size_t>(stream.Remaining()));
  stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
  TByteReader in(bytes);
  if (in.U8() != 'B' || in.U8() != 'M') {
    RaiseInvalidBitmap();
  }
  in.U32();  // file size
  in.U32();  // reserved
  const uint32_t pixelOffset = in.U32();
  const TBmpInfo info = ReadInfoHeader(in);
  const bool topDown = info.Height < 0;
  const int64_t height = topDown ? -info.Height : info.Height;
  if (info.Width <= 0 || height == 0 || !PictureSizeAllowed(info.Width, height)) {
    RaiseInvalidBitmap();
  }
  const TPixelFormat format = FormatOfDepth(info.BitCount);
  bitmap.Palette.clear();
  if (format != pf8bit) {
    // Known so far as to be refused by whoever needs palette pictures.
    bitmap.SetFormat(format, static_cast<int32_t>(info.Width), static_cast<int32_t>(height));
    return;
  }
  if (info.Compression != BiRgb && info.Compression != BiRle8) {
    RaiseInvalidBitmap();
  }
  ReadPalette(bitmap, in, info, pixelOffset);
  // Writers put the pixels at the offset the file header gives; a missing offset means right after
  // the palette.
  if (pixelOffset >= FileHeaderSize) {
    in.Seek(pixelOffset);
  }
  bitmap.SetFormat(pf8bit, static_cast<int32_t>(info.Width), static_cast<int32_t>(height));
  if (info.Compression == BiRle8) {
    ReadRle8(bitmap, in, topDown);
  } else {
    ReadUncompressed(bitmap, in, topDown);
  }
}

void WriteBmp(const TBitmap& bitmap, TStream& stream) {
  if (bitmap.PixelFormat() != pf8bit) {
    throw EInvalidGraphic("Inavlid image format");
  }
  const uint32_t stride = (static_cast<uint32_t>(bitmap.Width()) + 3) / 4 * 4;
  const uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + 256 * 4;
  const uint32_t imageSize = stride * static_cast<uint32_t>(bitmap.Height());
  std::vector<uint8_t> out;
  auto u16 = [&](uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
  };
  auto u32 = [&](uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  };
  out.push_back('B');
  out.push_back('M');
  u32(pixelOffset + imageSize);
  u32(0);
  u32(pixelOffset);
  u32(InfoHeaderSize);
  u32(static_cast<uint32_t>(bitmap.Width()));
  u32(static_cast<uint32_t>(bitmap.Height()));
  u16(1);
  u16(8);
  u32(BiRgb);
  u32(imageSize);
  u32(0);
  u32(0);
  u32(256);
  u32(0);
  for (size_t i = 0; i < 256; ++i) {
    const TPaletteEntry entry = i < bitmap.Palette.size() ? bitmap.Palette[i] : TPaletteEntry{};
    out.insert(out.end(), {entry.Blue, entry.Green, entry.Red, 0});
  }
  for (int32_t y = bitmap.Height() - 1; y >= 0; --y) {
    const uint8_t* row = bitmap.ScanLine(y);
    out.insert(out.end(), row, row + bitmap.Width());
    out.resize(out.size() + (stride - static_cast<uint32_t>(bitmap.Width())), 0);
  }
  stream.WriteBuffer(out.data(), static_cast<int64_t>(out.size()));
}

}  // namespace qw
