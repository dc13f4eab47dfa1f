/*
 * Checks PNG reading and writing against libpng and against pictures built in memory. Read turns
 * bytes into a plain TRawPicture through a new stream and bitmap, and ErrorOf wraps it to turn the
 * outcome into text. The decoding cases and the error cases are tables, each fed to one
 * parameterised test. Many broken files are cut and spliced at offsets that rely on the picture
 * from Small, so its size and palette must change together with them.
 */
#include <string>

#include <gtest/gtest.h>
#include <zlib.h>

#include "media/TavlenPng.h"
#include "platform/Streams.h"
#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBytes;
using test::TPngOptions;
using test::TRawPicture;

TRawPicture Read(const TBytes& bytes) {
  TMemoryStream stream(bytes);
  TBitmap bitmap;
  ReadPng(bitmap, stream);
  return test::FromBitmap(bitmap);
}

// Handlers are tried in order, so the two specific types stand before the base Exception.
// EInvalidGraphic keeps its message because the invalid and unsupported cases differ in that text
// alone.
std::string ErrorOf(const TBytes& bytes) {
  try {
    Read(bytes);
  } catch (const EInvalidGraphic& e) {
    return "EInvalidGraphic: " + e.Message();
  } catch (const EReadError&) {
    return "EReadError";
  } catch (const Exception& e) {
    return "Exception: " + e.Message();
  }
  return "no error";
}

// The palette our reader gives: the PLTE's entries, then black up to 256.
std::vector<TPaletteEntry> Padded(std::vector<TPaletteEntry> palette) {
  palette.resize(256);
  return palette;
}

// The reference palette is padded here and ours is not, so for one channel the first argument must
// already hold 256 entries. A picture from our reader does; a short palette from libpng belongs in
// the second place.
void ExpectSamePicture(const TRawPicture& ours, const TRawPicture& reference) {
  EXPECT_EQ(ours.Width, reference.Width);
  EXPECT_EQ(ours.Height, reference.Height);
  EXPECT_EQ(ours.Channels, reference.Channels);
  EXPECT_EQ(ours.Pixels, reference.Pixels);
  if (reference.Channels == 1) {
    EXPECT_EQ(ours.Palette, Padded(reference.Palette));
  }
}

struct TDecodeCase {
  const char* Name;
  int32_t Channels;
  std::vector<uint8_t> Filters;
  size_t IdatSize;
};

class PngDecodeTable : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(PngDecodeTable, MatchesLibpngPixelForPixel) {
  const TDecodeCase& c = GetParam();
  // With 200 colours the palette is shorter than 256, so the one-channel cases test the padding as
  // well.
  const TRawPicture picture = test::PatternPicture(23, 17, c.Channels, 200);
  TPngOptions options;
  options.Filters = c.Filters;
  options.IdatSize = c.IdatSize;
  const TBytes png = test::MakePng(picture, options);
  const TRawPicture ours = Read(png);
  ExpectSamePicture(ours, test::LibpngDecode(png));
  // Both readers could agree on a wrongly built file, so the source pixels are compared too.
  EXPECT_EQ(ours.Pixels, picture.Pixels);
}

// gtest takes the test names from the last lambda, so each Name must be unique in the table and
// free of spaces. An IDAT size of 1 makes the reader resume inflating at each byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, PngDecodeTable,
    ::testing::Values(TDecodeCase{"PaletteNone", 1, {0}, 0}, TDecodeCase{"PaletteSub", 1, {1}, 0},
                      TDecodeCase{"PaletteUp", 1, {2}, 0}, TDecodeCase{"PaletteAverage", 1, {3}, 0},
                      TDecodeCase{"PalettePaeth", 1, {4}, 0},
                      TDecodeCase{"PaletteAllFiltersOneByteIdats", 1, {0, 1, 2, 3, 4}, 1},
                      TDecodeCase{"PaletteAllFiltersIdatsSplitMidRow", 1, {4, 3, 2, 1, 0}, 7},
                      TDecodeCase{"RgbSub", 3, {1}, 0}, TDecodeCase{"RgbAverage", 3, {3}, 0},
                      TDecodeCase{"RgbPaeth", 3, {4}, 0},
                      TDecodeCase{"RgbAllFiltersSplit", 3, {0, 1, 2, 3, 4}, 13}),
    [](const ::testing::TestParamInfo<TDecodeCase>& info) { return std::string(info.param.Name); });

TEST(ReadPng, ReadsWhatLibpngWrites) {
  for (int channels : {1, 3}) {
    const TRawPicture picture = test::PatternPicture(40, 30, channels);
    const TBytes png = test::LibpngEncode(picture);
    ExpectSamePicture(Read(png), test::LibpngDecode(png));
    EXPECT_EQ(Read(png).Pixels, picture.Pixels);
  }
}

TEST(ReadPng, ShortPaletteIsBlackPastItsEntries) {
  const TRawPicture picture = test::PatternPicture(8, 4, 1, 16);
  const TRawPicture ours = Read(test::MakePng(picture));
  ASSERT_EQ(ours.Palette.size(), 256u);
  EXPECT_EQ(ours.Palette[15], picture.Palette[15]);
  for (size_t i = 16; i < 256; ++i) {
    EXPECT_EQ(ours.Palette[i], TPaletteEntry{}) << i;
  }
}

TEST(ReadPng, LoadsDespiteDamagedCrcsAndSkipsUnknownChunks) {
  const TRawPicture picture = test::PatternPicture(9, 9, 1);
  TPngOptions options;
  // A bad checksum must not stop the load. The extra chunks have to be stepped over by their
  // lengths, 40 and 4 bytes, to reach the next chunk.
  options.DamageCrcs = true;
  options.ExtraChunks = {{"tEXt", TBytes(40, 'a')}, {"gAMA", TBytes(4, 1)}};
  EXPECT_EQ(Read(test::MakePng(picture, options)).Pixels, picture.Pixels);
}

TEST(ReadPng, IgnoresDataPastTheLastRow) {
  const TRawPicture picture = test::PatternPicture(5, 3, 1);
  TBytes png = test::MakePng(picture);
  const TBytes extra = test::PngChunk("IDAT", TBytes(100, 0xEE));
  // The last 12 bytes are IEND: length, type and checksum of 4 bytes each, with no data. The junk
  // lands before them, after a finished picture, so the reader has to stop inflating at the last
  // row and still accept the file.
  png.insert(png.end() - 12, extra.begin(), extra.end());
  EXPECT_EQ(Read(png).Pixels, picture.Pixels);
}

TEST(ReadPng, StoresTruecolourAsBlueGreenRed) {
  TRawPicture picture;
  picture.Width = 1;
  picture.Height = 1;
  picture.Channels = 3;
  picture.Pixels = {10, 20, 30};
  TMemoryStream stream(test::MakePng(picture));
  TBitmap bitmap;
  ReadPng(bitmap, stream);
  ASSERT_EQ(bitmap.PixelFormat(), pf24bit);
  // The picture holds red 10, green 20, blue 30, and the row must start with blue. FromBitmap
  // gives red first, so the row is read directly.
  EXPECT_EQ(bitmap.ScanLine(0)[0], 30);
  EXPECT_EQ(bitmap.ScanLine(0)[2], 10);
}

TEST(WritePng, RoundTripsPaletteAndTruecolour) {
  for (int channels : {1, 3}) {
    const TRawPicture picture = test::PatternPicture(12, 7, channels);
    TMemoryStream first(test::MakePng(picture));
    TTavlenPng bitmap;
    bitmap.LoadFromStream(first);
    TMemoryStream saved;
    bitmap.SaveToStream(saved);
    // The roles are swapped: libpng's view of the saved file is under test. The loaded bitmap
    // already has 256 entries, so the saved palette must hold 256 as well.
    ExpectSamePicture(test::LibpngDecode(saved.Bytes()), test::FromBitmap(bitmap));
    saved.SetPosition(0);
    TTavlenPng again;
    again.LoadFromStream(saved);
    TMemoryStream savedAgain;
    again.SaveToStream(savedAgain);
    EXPECT_EQ(savedAgain.Bytes(), saved.Bytes());
  }
}

// Errors: each case breaks one thing of a good 6x4 palette file.
struct TErrorCase {
  const char* Name;
  TBytes (*Make)();
  const char* Expected;
};

// The 32 colours give a PLTE of 96 data bytes, and the width gives raw rows of 7 bytes, one filter
// byte and 6 pixels. The cases below spell out both numbers.
TRawPicture Small() {
  return test::PatternPicture(6, 4, 1, 32);
}
TBytes WithOptions(void (*change)(TPngOptions&)) {
  TPngOptions options;
  change(options);
  return test::MakePng(Small(), options);
}
// Header, palette and IDAT chunks of the good file, then what follows.
TBytes Rebuilt(const TBytes& tail, bool withIdat = true) {
  const TBytes good = test::MakePng(Small());
  const size_t iend = good.size() - 12;
  // 8 is the signature, 25 the IHDR chunk (12 of framing, 13 of data) and 12 + 96 the PLTE chunk,
  // so the cut without IDAT falls at byte 141. The other cut drops just the IEND.
  TBytes out(good.begin(), withIdat ? good.begin() + iend : good.begin() + 8 + 25 + 12 + 96);
  out.insert(out.end(), tail.begin(), tail.end());
  return out;
}

const TErrorCase ErrorCases[] = {
    {"WrongSignature",
     [] {
       TBytes b = test::MakePng(Small());
       b[1] = 'Q';
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"DepthFour", [] { return WithOptions([](TPngOptions& o) { o.BitDepth = 4; }); },
     "EInvalidGraphic: Unsupported PNG Image"},
    {"Interlaced", [] { return WithOptions([](TPngOptions& o) { o.Interlace = 1; }); },
     "EInvalidGraphic: Unsupported PNG Image"},
    {"RgbaColourType", [] { return WithOptions([](TPngOptions& o) { o.ColorType = 6; }); },
     "EInvalidGraphic: Unsupported PNG Image"},
    {"GreyColourType", [] { return WithOptions([](TPngOptions& o) { o.ColorType = 0x80; }); },
     "EInvalidGraphic: Unsupported PNG Image"},
    {"HeaderTooLong", [] { return WithOptions([](TPngOptions& o) { o.HeaderLength = 14; }); },
     "EInvalidGraphic: Invalid PNG Image"},
    {"HeaderTooShort", [] { return WithOptions([](TPngOptions& o) { o.HeaderLength = 12; }); },
     "EInvalidGraphic: Invalid PNG Image"},
    {"PaletteTooLong",
     [] { return WithOptions([](TPngOptions& o) {
            // 771 bytes are 257 whole entries, so the length is a multiple of three and fails for
            // passing 256.
            o.ExtraChunks = {{"PLTE", TBytes(771)}};
          }); },
     "EInvalidGraphic: Invalid PNG Image"},
    {"EndWithData", [] { return Rebuilt(test::PngChunk("IEND", {1})); },
     "EInvalidGraphic: Invalid PNG Image"},
    {"NoEnd", [] { return Rebuilt({}); }, "EReadError"},
    {"ChunkLongerThanFile",
     [] {
       return Rebuilt({0, 0x10, 0, 0, 't', 'E', 'X', 't'});
     },
     "EReadError"},
    {"ImageDataBeforeHeader",
     [] {
       TBytes b(test::PngSignatureBytes, test::PngSignatureBytes + 8);
       const TBytes idat = test::PngChunk("IDAT", {0x78, 0x9C});
       b.insert(b.end(), idat.begin(), idat.end());
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"RowCutByAnotherChunk",
     [] {
       TBytes b = WithOptions([](TPngOptions& o) { o.IdatSize = 5; });
       // After the first 5-byte IDAT (mid-row) comes a tEXt instead of the next IDAT.
       const size_t afterFirstIdat = 8 + 25 + 12 + 96 + 12 + 5;
       const TBytes text = test::PngChunk("tEXt", {'x'});
       b.insert(b.begin() + afterFirstIdat, text.begin(), text.end());
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"DamagedCompressedData",
     [] {
       // A first byte of 0xFF names no valid zlib method. No IEND follows, so inflating must fail
       // before the reader runs out of chunks, which would give EReadError.
       const TBytes raw(30, 0xFF);
       return Rebuilt(test::PngChunk("IDAT", raw), false);
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"StreamEndsBeforeThePicture",
     [] {
       const TBytes good = test::MakePng(Small());
       // A complete zlib stream of two rows where four are needed, then more data in the same chunk.
       TBytes two(2 * 7, 0);
       uLongf size = 64;
       TBytes packed(size);
       compress(packed.data(), &size, two.data(), two.size());
       packed.resize(size);
       packed.insert(packed.end(), 10, 0x00);
       TBytes out(good.begin(), good.begin() + 8 + 25 + 12 + 96);
       const TBytes idat = test::PngChunk("IDAT", packed);
       out.insert(out.end(), idat.begin(), idat.end());
       const TBytes end = test::PngChunk("IEND", {});
       out.insert(out.end(), end.begin(), end.end());
       return out;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"Oversized",
     [] {
       TBytes b(test::PngSignatureBytes, test::PngSignatureBytes + 8);
       // Both sides are 0x000186A0, which is 100000, so the pixel count of 10000000000 does not
       // fit in 32 bits. The file stops after this chunk, so the header itself must be refused, or
       // reading on would give EReadError.
       TBytes header{0, 1, 0x86, 0xA0, 0, 1, 0x86, 0xA0, 8, 3, 0, 0, 0};
       const TBytes ihdr = test::PngChunk("IHDR", header);
       b.insert(b.end(), ihdr.begin(), ihdr.end());
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"WideWithoutRows",
     [] {
       TBytes b(test::PngSignatureBytes, test::PngSignatureBytes + 8);
       // A width of 0x75000000 at three bytes a pixel makes a row of 5888802816 bytes, past 32
       // bits, while zero rows make the total zero. A check on the total alone would pass.
       const TBytes ihdr = test::PngChunk("IHDR", {0x75, 0, 0, 0, 0, 0, 0, 0, 8, 2, 0, 0, 0});
       b.insert(b.end(), ihdr.begin(), ihdr.end());
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"WiderThanSigned",
     [] {
       TBytes b(test::PngSignatureBytes, test::PngSignatureBytes + 8);
       // 0x80000000 is one more than a signed 32-bit number holds, so the width would turn
       // negative if stored unchecked.
       const TBytes ihdr = test::PngChunk("IHDR", {0x80, 0, 0, 0, 0, 0, 0, 1, 8, 3, 0, 0, 0});
       b.insert(b.end(), ihdr.begin(), ihdr.end());
       return b;
     },
     "EInvalidGraphic: Invalid PNG Image"},
    {"Empty", [] { return TBytes{}; }, "EReadError"},
};

class PngErrorTable : public ::testing::TestWithParam<TErrorCase> {};

TEST_P(PngErrorTable, FailsWithItsMessage) {
  EXPECT_EQ(ErrorOf(GetParam().Make()), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, PngErrorTable, ::testing::ValuesIn(ErrorCases),
                         [](const ::testing::TestParamInfo<TErrorCase>& info) {
                           return std::string(info.param.Name);
                         });

TEST(ReadPng, SurvivesEveryTruncation) {
  TPngOptions options;
  options.Filters = {0, 1, 2, 3, 4};
  options.IdatSize = 9;
  const TBytes good = test::MakePng(test::PatternPicture(7, 5, 1), options);
  // Each proper prefix must fail, from no bytes at all to a file short of its last checksum byte.
  // The kind of error does not matter here.
  for (size_t size = 0; size < good.size(); ++size) {
    const std::string error = ErrorOf(TBytes(good.begin(), good.begin() + size));
    EXPECT_NE(error, "no error") << size;
  }
}

}  // namespace
}  // namespace qw
