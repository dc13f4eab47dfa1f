/*
 * Reads BMP files built in memory and compares the pixels and palette with the picture each was
 * built from, or the refusal with its message. The bytes go through a memory stream into a TBitmap
 * and come back as a raw picture; the error tests run the same path and turn the exception into
 * text. Damaged files are made by taking a valid one and overwriting or cutting its bytes. The
 * last test saves a picture and reads it again.
 */
#include <gtest/gtest.h>

#include "media/TavlenBmp.h"
#include "media/TavlenSheet.h"
#include "platform/Streams.h"
#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBmpOptions;
using test::TBytes;
using test::TRawPicture;

TRawPicture Read(const TBytes& bytes) {
  TMemoryStream stream(bytes);
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  return test::FromBitmap(bitmap);
}

// Only EInvalidGraphic is turned into text; another exception type leaves the function and fails
// the test.
std::string ErrorOf(const TBytes& bytes) {
  try {
    Read(bytes);
  } catch (const EInvalidGraphic& e) {
    return e.Message();
  }
  return "no error";
}

struct TLayoutCase {
  const char* Name;
  TBmpOptions Options;
  int32_t Colours;
};

class BmpLayoutTable : public ::testing::TestWithParam<TLayoutCase> {};

TEST_P(BmpLayoutTable, ReadsPixelsAndPalette) {
  const TLayoutCase& c = GetParam();
  // An odd width, so that rows are padded, and runs as well as literal groups for RLE8.
  const TRawPicture picture = test::PatternPicture(13, 6, 1, c.Colours);
  const TRawPicture read = Read(test::MakeBmp(picture, c.Options));
  EXPECT_EQ(read.Width, 13);
  EXPECT_EQ(read.Height, 6);
  EXPECT_EQ(read.Pixels, picture.Pixels);
  EXPECT_EQ(read.Palette, picture.Palette);
}

// The options are given by position: top-down, RLE8, core header. Rle8TopDown, for one, is {true,
// true}.
INSTANTIATE_TEST_SUITE_P(
    Cases, BmpLayoutTable,
    ::testing::Values(TLayoutCase{"BottomUp", {}, 256}, TLayoutCase{"TopDown", {true}, 256},
                      TLayoutCase{"Rle8", {false, true}, 256}, TLayoutCase{"Rle8TopDown", {true, true}, 256},
                      TLayoutCase{"FewColours", {}, 17}, TLayoutCase{"CoreHeader", {false, false, true}, 256},
                      TLayoutCase{"CoreHeaderFewColours", {false, false, true}, 9}),
    [](const ::testing::TestParamInfo<TLayoutCase>& info) { return std::string(info.param.Name); });

TEST(ReadBmp, APaletteOfMoreThan256ColoursKeepsItsFirst256) {
  TRawPicture picture = test::PatternPicture(13, 6, 1, 256);
  const std::vector<TPaletteEntry> first256 = picture.Palette;
  // 256 + 44 makes a palette of 300 entries, more than an 8-bit index can reach.
  for (int i = 0; i < 44; ++i) {
    picture.Palette.push_back({static_cast<uint8_t>(i), 7, 9, 0});
  }
  TBytes bytes = test::MakeBmp(picture);
  TRawPicture read = Read(bytes);
  EXPECT_EQ(read.Pixels, picture.Pixels);
  EXPECT_EQ(read.Palette, first256);
  // Without a pixel offset the pixels follow the whole declared palette.
  bytes[10] = bytes[11] = bytes[12] = bytes[13] = 0;
  read = Read(bytes);
  EXPECT_EQ(read.Pixels, picture.Pixels);
  EXPECT_EQ(read.Palette, first256);
  // A count far beyond the bytes is still an unreadable file.
  bytes[46] = bytes[47] = bytes[48] = 0xFF;
  // The colour count at bytes 46 to 49 is now 0xFFFFFF, or 16777215 entries.
  EXPECT_NE(ErrorOf(bytes), "no error");
}

TEST(ReadBmp, Rle8DeltaSkipsPixelsAndEndsEarly) {
  // 4x3, bottom-up: row 0 (bottom) = 5 5 0 0, delta (+1, +1) to (3, 1), one 7, end of bitmap.
  TRawPicture picture = test::PatternPicture(4, 3, 1, 8);
  TBytes bmp = test::MakeBmp(picture, {false, true});
  const size_t pixels = 14 + 40 + 8 * 4;
  bmp.resize(pixels);
  // After the run of two 5s the position is (2, 0), and the delta moves it to (3, 1). Skipped
  // pixels read as 0, and the result lists the top row first, so the 7 comes in the second row and
  // the 5s in the last.
  bmp.insert(bmp.end(), {2, 5, 0, 2, 1, 1, 1, 7, 0, 1});
  const TRawPicture read = Read(bmp);
  EXPECT_EQ(read.Pixels, (TBytes{0, 0, 0, 0, 0, 0, 0, 7, 5, 5, 0, 0}));
}

TEST(ReadBmp, OtherDepthsKeepTheirSizeAndAreRefusedAsSheets) {
  TRawPicture picture;
  picture.Width = 3;
  picture.Height = 2;
  picture.Channels = 3;
  picture.Pixels.assign(18, 9);
  TMemoryStream stream(test::MakeBmp(picture, {.BitCount = 24}));
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  EXPECT_EQ(bitmap.PixelFormat(), pf24bit);
  EXPECT_EQ(bitmap.Width(), 3);
  TTavlenSheet sheet;
  try {
    sheet.LoadFromBitmap(bitmap, Point(0, 0));
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Inavlid image format");
  }
}

TEST(ReadBmp, UnreadableFilesAreInvalidBitmaps) {
  const TBytes good = test::MakeBmp(test::PatternPicture(5, 5, 1));
  EXPECT_EQ(ErrorOf({}), "Invalid Bitmap Image.");
  EXPECT_EQ(ErrorOf({'B', 'M', 1, 2, 3}), "Invalid Bitmap Image.");
  TBytes wrong = good;
  wrong[0] = 'X';
  EXPECT_EQ(ErrorOf(wrong), "Invalid Bitmap Image.");
  // Cuts the file after 0, 7, 14 and so on bytes, so the end falls within the headers, the palette
  // and the pixels in turn.
  for (size_t size = 0; size < good.size(); size += 7) {
    EXPECT_EQ(ErrorOf(TBytes(good.begin(), good.begin() + size)), "Invalid Bitmap Image.") << size;
  }
  TBytes compressed = good;
  compressed[30] = 4;  // JPEG compression
  EXPECT_EQ(ErrorOf(compressed), "Invalid Bitmap Image.");
  TBytes tooManyColours = good;
  tooManyColours[48] = 1;  // 65536 + 256 colours
  EXPECT_EQ(ErrorOf(tooManyColours), "Invalid Bitmap Image.");
}

TEST(ReadBmp, OversizedPicturesFailBeforeAllocating) {
  TBytes bmp = test::MakeBmp(test::PatternPicture(1, 1, 1), {false, true});
  // 100000 x -100000 (top-down), and the most negative height.
  for (uint32_t height : {0xFFFE7960u, 0x80000000u}) {
    TBytes big = bmp;
    big[18] = 0xA0, big[19] = 0x86, big[20] = 0x01, big[21] = 0;
    for (int i = 0; i < 4; ++i) {
      // Writes the height at bytes 22 to 25, low byte first, as a BMP header stores it. 0x80000000
      // has no positive counterpart in 32 bits, so it cannot simply be negated.
      big[22 + i] = static_cast<uint8_t>(height >> (8 * i));
    }
    EXPECT_EQ(ErrorOf(big), "Invalid Bitmap Image.");
  }
}

TEST(WriteBmp, RoundTripsToTheSameBytes) {
  TMemoryStream first(test::MakeBmp(test::PatternPicture(7, 3, 1, 40)));
  TBitmap bitmap;
  bitmap.LoadFromStream(first);
  TMemoryStream saved;
  bitmap.SaveToStream(saved);
  // Saving leaves the position behind the last byte written, so the stream is rewound before it is
  // read.
  saved.SetPosition(0);
  TBitmap again;
  again.LoadFromStream(saved);
  EXPECT_EQ(test::FromBitmap(again).Pixels, test::FromBitmap(bitmap).Pixels);
  TMemoryStream savedAgain;
  again.SaveToStream(savedAgain);
  EXPECT_EQ(savedAgain.Bytes(), saved.Bytes());
}

}  // namespace
}  // namespace qw
