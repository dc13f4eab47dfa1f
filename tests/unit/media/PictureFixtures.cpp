/*
 * Builds picture files byte by byte from a TRawPicture, so that tests can choose layouts and
 * header values an ordinary encoder would not write, and reads pictures back into the same form
 * for comparison. MakePng filters each row, compresses all rows as one zlib stream and cuts it
 * into chunks; MakeBmp and MakeXyz lay out their headers, palettes and pixels with the
 * little-endian helpers. LibpngEncode and LibpngDecode do the PNG work through libpng instead, as
 * an independent reference. Failures in zlib or libpng come out as std::runtime_error.
 */
#include "unit/media/PictureFixtures.h"

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <png.h>
#include <zlib.h>

#include "platform/Streams.h"

namespace qw::test {

namespace {

// PNG stores its numbers with the high byte first: 0x01020304 becomes 01 02 03 04.
void PutBe32(TBytes& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                         static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)});
}
// Only the low 16 bits are written; higher bits of v are dropped.
void PutLe16(TBytes& out, uint32_t v) {
  out.insert(out.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
}
void PutLe32(TBytes& out, uint32_t v) {
  PutLe16(out, v & 0xFFFF);
  PutLe16(out, v >> 16);
}

// compressBound gives the worst-case size to allocate. compress then overwrites size with the
// length really used, and the buffer is cut to that.
TBytes Compress(const TBytes& data) {
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  TBytes out(size);
  if (compress(out.data(), &size, data.data(), static_cast<uLong>(data.size())) != Z_OK) {
    throw std::runtime_error("compress");
  }
  out.resize(size);
  return out;
}

// Picks whichever of left (a), above (b) and above-left (c) is nearest to a + b - c; ties go to a,
// then b, an order the decoder must share. For a = 10, b = 20, c = 15 the estimate is 15, so c is
// chosen.
uint8_t PaethPredictor(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : pb <= pc ? b : c);
}

// The row filtered with type, prefixed by the filter byte; previous is the unfiltered row above.
TBytes FilterRow(const uint8_t* row, const uint8_t* previous, size_t length, size_t bpp, uint8_t type) {
  // The braces make a vector holding the one byte type, not a vector of that length.
  TBytes out{type};
  for (size_t i = 0; i < length; ++i) {
    // The left neighbour is the same channel of the previous pixel, hence bpp bytes back; before
    // the first pixel it counts as 0.
    const int a = i >= bpp ? row[i - bpp] : 0;
    const int b = previous[i];
    const int c = i >= bpp ? previous[i - bpp] : 0;
    int predictor = 0;
    switch (type) {
      case 1:
        predictor = a;
        break;
      case 2:
        predictor = b;
        break;
      case 3:
        // The sum is taken as int, so it can reach 510 without wrapping before it is halved.
        predictor = (a + b) / 2;
        break;
      case 4:
        predictor = PaethPredictor(a, b, c);
        break;
      default:
        break;
    }
    // The difference wraps modulo 256, and the decoder's addition wraps back: 5 - 10 is stored as
    // 251, and 251 + 10 gives 5 again.
    out.push_back(static_cast<uint8_t>(row[i] - predictor));
  }
  return out;
}

// Writes one row as BMP RLE8 codes: a count and a value for a run, or 0, a length and the pixels
// themselves for a literal group. The end-of-line code is left to the caller.
void AppendRle8Row(TBytes& out, const uint8_t* row, int32_t width) {
  int32_t x = 0;
  while (x < width) {
    int32_t run = 1;
    while (x + run < width && run < 255 && row[x + run] == row[x]) {
      ++run;
    }
    // A literal group needs at least 3 pixels, because 0 followed by 0, 1 or 2 is an escape code.
    // With fewer than 3 pixels left, even a single one goes out as a run of 1.
    if (run >= 2 || width - x < 3) {
      out.insert(out.end(), {static_cast<uint8_t>(run), row[x]});
      x += run;
      continue;
    }
    // A literal group up to the next pair of equal bytes, at least 3 long.
    int32_t length = 1;
    // Pixel x is known to differ from its neighbour, so the search starts at 1. For 1 2 3 4 4 it
    // stops at length 3, which writes 0 3 1 2 3 0 and leaves the pair to become 2 4.
    while (x + length < width && length < 255 &&
           !(x + length + 1 < width && row[x + length] == row[x + length + 1])) {
      ++length;
    }
    // In 1 2 2 the pair begins after one pixel, too early for a literal group, so the 1 is written
    // as a run of its own.
    if (length < 3) {
      out.insert(out.end(), {1, row[x]});
      ++x;
      continue;
    }
    out.insert(out.end(), {0, static_cast<uint8_t>(length)});
    out.insert(out.end(), row + x, row + x + length);
    // Literal groups are padded to an even number of bytes; the padding is not counted in the
    // length.
    if (length % 2 != 0) {
      out.push_back(0);
    }
    x += length;
  }
}

// The read callback's place in the input. It only points at the bytes, which must outlive the
// decoding.
struct TPngReadState {
  const TBytes* Bytes;
  size_t Position;
};

}  // namespace

// The extern declaration in the header gives this const array external linkage; without it the
// name would be local to this source.
const uint8_t PngSignatureBytes[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

TRawPicture PatternPicture(int32_t width, int32_t height, int32_t channels, int32_t colours) {
  TRawPicture picture;
  picture.Width = width;
  picture.Height = height;
  picture.Channels = channels;
  // The components wrap at 256: entry 40 is red 280 - 256 = 24, green 215, blue 525 - 512 = 13.
  // Three-channel pictures get a palette as well unless colours is 0.
  for (int32_t i = 0; i < colours; ++i) {
    picture.Palette.push_back(TPaletteEntry{static_cast<uint8_t>(i * 7), static_cast<uint8_t>(255 - i),
                                            static_cast<uint8_t>(i * 13 + 5), 0});
  }
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width * channels; ++x) {
      // Blocks 5 bytes wide and 3 rows high along the diagonal are flat 200, the rest is a slope
      // with some ripple: x = 7, y = 4 lies in block 1 both ways and gives 200, while x = 7, y = 0
      // gives 21. With one channel the value is reduced to a palette index, so colours must not be
      // 0 there.
      const int value = (x / 5 == y / 3) ? 200 : (x * 3 + y * 11 + (x * y) % 7);
      picture.Pixels.push_back(static_cast<uint8_t>(channels == 1 ? value % colours : value));
    }
  }
  return picture;
}

// The length counts the data alone, while the CRC covers type and data. The type must have 4
// characters, since exactly 4 are fed to the CRC.
TBytes PngChunk(const std::string& type, const TBytes& data) {
  TBytes out;
  PutBe32(out, static_cast<uint32_t>(data.size()));
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(type.data()), 4);
  // An empty vector may hand out a null pointer, and zlib's crc32 answers null with its starting
  // value, which would lose the CRC of the type in a chunk such as IEND.
  if (!data.empty()) {
    crc = crc32(crc, data.data(), static_cast<uInt>(data.size()));
  }
  PutBe32(out, static_cast<uint32_t>(crc));
  return out;
}

TBytes MakePng(const TRawPicture& picture, const TPngOptions& options) {
  TBytes out(PngSignatureBytes, PngSignatureBytes + 8);
  auto append = [&](const std::string& type, const TBytes& data) {
    TBytes chunk = PngChunk(type, data);
    if (options.DamageCrcs) {
      // Changes the last CRC byte of every chunk, the extra ones included, and leaves length, type
      // and data intact.
      chunk.back() ^= 0x5A;
    }
    out.insert(out.end(), chunk.begin(), chunk.end());
  };
  // Derived types are 2 for red, green, blue and 3 for palette. A type set in the options changes
  // the header only, as do BitDepth and Interlace; the rows are still written one byte per sample,
  // top to bottom.
  const uint8_t colorType = options.ColorType != 0 ? options.ColorType : picture.Channels == 3 ? 2 : 3;
  TBytes header;
  PutBe32(header, static_cast<uint32_t>(picture.Width));
  PutBe32(header, static_cast<uint32_t>(picture.Height));
  header.insert(header.end(), {options.BitDepth, colorType, 0, 0, options.Interlace});
  // 13 bytes is the regular length. Another value cuts the header or pads it with zeros, and the
  // chunk's length and CRC agree with the changed size.
  header.resize(options.HeaderLength, 0);
  append("IHDR", header);
  if (!picture.Palette.empty()) {
    TBytes rgb;
    for (const TPaletteEntry& e : picture.Palette) {
      rgb.insert(rgb.end(), {e.Red, e.Green, e.Blue});
    }
    append("PLTE", rgb);
  }
  for (const auto& [type, data] : options.ExtraChunks) {
    append(type, data);
  }
  const size_t rowLength = static_cast<size_t>(picture.Width) * picture.Channels;
  TBytes raw;
  // The row above the first one counts as all zeros.
  TBytes previous(rowLength, 0);
  for (int32_t y = 0; y < picture.Height; ++y) {
    const uint8_t* row = picture.Pixels.data() + y * rowLength;
    // The filters repeat down the picture, so the list must hold at least one.
    const uint8_t filter = options.Filters[y % options.Filters.size()];
    const TBytes filtered = FilterRow(row, previous.data(), rowLength, picture.Channels, filter);
    raw.insert(raw.end(), filtered.begin(), filtered.end());
    // Prediction works from unfiltered bytes, so the source row is kept here and not its filtered
    // form.
    previous.assign(row, row + rowLength);
  }
  const TBytes packed = Compress(raw);
  // The cuts take no notice of rows: 250 packed bytes with an IdatSize of 100 give chunks of 100,
  // 100 and 50.
  const size_t step = options.IdatSize == 0 ? packed.size() : options.IdatSize;
  for (size_t start = 0; start < packed.size(); start += step) {
    append("IDAT", TBytes(packed.begin() + start, packed.begin() + std::min(packed.size(), start + step)));
  }
  append("IEND", {});
  return out;
}

TBytes LibpngEncode(const TRawPicture& picture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TBytes out;
  // libpng reports an error by jumping back to this point, where its structures are freed before
  // the exception leaves.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng write");
  }
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<TBytes*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  const bool palette = picture.Channels == 1;
  png_set_IHDR(png, info, picture.Width, picture.Height, 8,
               palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours;
  for (const TPaletteEntry& e : picture.Palette) {
    colours.push_back(png_color{e.Red, e.Green, e.Blue});
  }
  if (palette) {
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
  }
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_set_compression_buffer_size(png, 64);
  png_write_info(png, info);
  const size_t rowLength = static_cast<size_t>(picture.Width) * picture.Channels;
  for (int32_t y = 0; y < picture.Height; ++y) {
    png_write_row(png, const_cast<png_bytep>(picture.Pixels.data() + y * rowLength));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

TRawPicture LibpngDecode(const TBytes& bytes) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  TPngReadState state{&bytes, 0};
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng read");
  }
  png_set_read_fn(png, &state, [](png_structp p, png_bytep data, png_size_t length) {
    auto* s = static_cast<TPngReadState*>(png_get_io_ptr(p));
    // Position never passes the size, so the subtraction cannot wrap. png_error does not return;
    // it jumps to the setjmp above, and a short input ends as an exception.
    if (length > s->Bytes->size() - s->Position) {
      png_error(p, "short");
    }
    std::memcpy(data, s->Bytes->data() + s->Position, length);
    s->Position += length;
  });
  png_read_info(png, info);
  TRawPicture picture;
  picture.Width = static_cast<int32_t>(png_get_image_width(png, info));
  picture.Height = static_cast<int32_t>(png_get_image_height(png, info));
  // No conversion is requested from libpng, so this channel count fits 8-bit palette and RGB
  // pictures.
  picture.Channels = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE ? 1 : 3;
  png_colorp colours = nullptr;
  int count = 0;
  // The entries belong to libpng's info structure and are copied before that is destroyed.
  if (png_get_PLTE(png, info, &colours, &count) != 0) {
    for (int i = 0; i < count; ++i) {
      picture.Palette.push_back(TPaletteEntry{colours[i].red, colours[i].green, colours[i].blue, 0});
    }
  }
  const size_t rowLength = png_get_rowbytes(png, info);
  picture.Pixels.resize(rowLength * picture.Height);
  for (int32_t y = 0; y < picture.Height; ++y) {
    png_read_row(png, picture.Pixels.data() + y * rowLength, nullptr);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return picture;
}

TBytes MakeBmp(const TRawPicture& picture, const TBmpOptions& options) {
  const uint32_t width = static_cast<uint32_t>(picture.Width);
  const uint32_t height = static_cast<uint32_t>(picture.Height);
  // Rows are padded to whole 4-byte units: 5 pixels of 8 bits give (40 + 31) / 32 * 4 = 8 bytes.
  const uint32_t stride = (width * options.BitCount + 31) / 32 * 4;
  TBytes pixels;
  for (uint32_t n = 0; n < height; ++n) {
    // BMP rows normally run from the bottom up, so the last picture row is written first unless
    // TopDown is set.
    const uint32_t y = options.TopDown ? n : height - 1 - n;
    const uint8_t* row = picture.Pixels.data() + static_cast<size_t>(y) * width * picture.Channels;
    if (options.Rle8) {
      AppendRle8Row(pixels, row, picture.Width);
      // 0 0 ends a line; the 0 1 added after the last row ends the bitmap.
      pixels.insert(pixels.end(), {0, 0});
    } else {
      const size_t start = pixels.size();
      pixels.insert(pixels.end(), row, row + static_cast<size_t>(width) * picture.Channels);
      pixels.resize(start + stride, 0);
    }
  }
  if (options.Rle8) {
    pixels.insert(pixels.end(), {0, 1});
  }
  TBytes palette;
  for (const TPaletteEntry& e : picture.Palette) {
    palette.insert(palette.end(), {e.Blue, e.Green, e.Red});
    // The 12-byte core header goes with 3-byte palette entries, the 40-byte header with 4-byte
    // ones.
    if (!options.CoreHeader) {
      palette.push_back(0);
    }
  }
  const uint32_t headerSize = options.CoreHeader ? 12 : 40;
  // The pixels follow the 14-byte file header, the info header and the palette: with 256 colours
  // that is 14 + 40 + 1024 = 1078, or 14 + 12 + 768 = 794 with the core header.
  const uint32_t offset = 14 + headerSize + static_cast<uint32_t>(palette.size());
  TBytes out{'B', 'M'};
  PutLe32(out, offset + static_cast<uint32_t>(pixels.size()));
  PutLe32(out, 0);
  PutLe32(out, offset);
  PutLe32(out, headerSize);
  if (options.CoreHeader) {
    PutLe16(out, width);
    PutLe16(out, height);
    PutLe16(out, 1);
    PutLe16(out, options.BitCount);
  } else {
    PutLe32(out, width);
    // A negative height marks rows stored top first; a height of 3 is written as 0xFFFFFFFD.
    PutLe32(out, options.TopDown ? static_cast<uint32_t>(-static_cast<int32_t>(height)) : height);
    PutLe16(out, 1);
    PutLe16(out, options.BitCount);
    PutLe32(out, options.Rle8 ? 1 : 0);
    PutLe32(out, static_cast<uint32_t>(pixels.size()));
    PutLe32(out, 2835);
    PutLe32(out, 2835);
    PutLe32(out, static_cast<uint32_t>(picture.Palette.size()));
    PutLe32(out, 0);
  }
  out.insert(out.end(), palette.begin(), palette.end());
  out.insert(out.end(), pixels.begin(), pixels.end());
  return out;
}

TBytes MakeXyz(const TRawPicture& picture) {
  TBytes data;
  // The format has room for exactly 256 colours, so missing entries are filled with default ones
  // and the pixels always begin at byte 768 of the unpacked data.
  for (int i = 0; i < 256; ++i) {
    const TPaletteEntry e =
        i < static_cast<int>(picture.Palette.size()) ? picture.Palette[i] : TPaletteEntry{};
    data.insert(data.end(), {e.Red, e.Green, e.Blue});
  }
  data.insert(data.end(), picture.Pixels.begin(), picture.Pixels.end());
  TBytes out{'X', 'Y', 'Z', '1'};
  PutLe16(out, static_cast<uint32_t>(picture.Width));
  PutLe16(out, static_cast<uint32_t>(picture.Height));
  // Palette and pixels share one zlib stream; the signature and the 16-bit sizes before it stay
  // uncompressed.
  const TBytes packed = Compress(data);
  out.insert(out.end(), packed.begin(), packed.end());
  return out;
}

TRawPicture FromBitmap(const TBitmap& bitmap) {
  TRawPicture picture;
  picture.Width = bitmap.Width();
  picture.Height = bitmap.Height();
  picture.Channels = bitmap.PixelFormat() == pf24bit ? 3 : 1;
  picture.Palette = bitmap.Palette;
  // Going through ScanLine row by row gives top-first rows without depending on how the bitmap
  // lays them out in memory.
  for (int32_t y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* row = bitmap.ScanLine(y);
    for (int32_t x = 0; x < bitmap.Width(); ++x) {
      if (picture.Channels == 3) {  // the bitmap keeps blue, green, red
        picture.Pixels.insert(picture.Pixels.end(), {row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      } else {
        picture.Pixels.push_back(row[x]);
      }
    }
  }
  return picture;
}

void WriteFile(const std::string& path, const TBytes& bytes) {
  TMemoryStream(bytes).SaveToFile(path);
}

}  // namespace qw::test
