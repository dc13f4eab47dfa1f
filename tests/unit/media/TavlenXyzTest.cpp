/*
 * Checks reading and writing of XYZ pictures: a 4-byte signature, two 16-bit sizes, and one zlib
 * stream with a 768-byte palette followed by the pixels. Fixture files are loaded whole, damaged
 * or cut, and the tests pin the kind of exception that a failure gives. Inflated skips the 8
 * header bytes and unpacks the rest, so that raw sizes can be checked.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include "media/TavlenPng.h"
#include "media/TavlenXyz.h"
#include "platform/Streams.h"
#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBytes;

TBytes Inflated(const TBytes& xyz) {
  TBytes out(1 << 16);
  uLongf size = out.size();
  // size is the buffer's capacity going in and the unpacked length coming out. A fatal ASSERT
  // cannot be used in a function that returns a value.
  EXPECT_EQ(uncompress(out.data(), &size, xyz.data() + 8, xyz.size() - 8), Z_OK);
  out.resize(size);
  return out;
}

TEST(ReadXyz, TwoByTwoPictureFollowsItsPalette) {
  test::TRawPicture picture = test::PatternPicture(2, 2, 1, 256);
  picture.Pixels = {3, 1, 4, 255};
  const TBytes xyz = test::MakeXyz(picture);
  ASSERT_EQ(Inflated(xyz).size(), 772u);
  TMemoryStream stream(xyz);
  TTavlenXyz bitmap;
  bitmap.LoadFromStream(stream);
  ASSERT_EQ(bitmap.PixelFormat(), pf8bit);
  EXPECT_EQ(test::FromBitmap(bitmap).Pixels, picture.Pixels);
  EXPECT_EQ(bitmap.Palette, picture.Palette);
}

TEST(ReadXyz, WrongSignatureIsInvalid) {
  TBytes xyz = test::MakeXyz(test::PatternPicture(2, 2, 1));
  xyz[3] = '0';
  TMemoryStream stream(xyz);
  TBitmap bitmap;
  try {
    ReadXyz(bitmap, stream);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Invalid XYZ Image");
  }
}

TEST(ReadXyz, DamagedStreamIsAZlibError) {
  TBytes xyz = test::MakeXyz(test::PatternPicture(4, 4, 1));
  xyz[8] = 0xFF;  // the zlib header
  TMemoryStream stream(xyz);
  TBitmap bitmap;
  try {
    ReadXyz(bitmap, stream);
    FAIL();
  } catch (const EInvalidGraphic&) {
    FAIL() << "a zlib failure is the base exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Zlib Error");
  }
}

TEST(ReadXyz, CutStreamAndMissingDataAreZlibErrors) {
  const TBytes good = test::MakeXyz(test::PatternPicture(16, 16, 1));
  // The cuts leave no compressed data, its first 4 bytes, and all but its last 6, which include
  // the 4-byte checksum.
  for (size_t size : {size_t{8}, size_t{12}, good.size() - 6}) {
    TMemoryStream stream(TBytes(good.begin(), good.begin() + size));
    TBitmap bitmap;
    EXPECT_THROW(ReadXyz(bitmap, stream), Exception) << size;
  }
}

TEST(ReadXyz, DataThatEndsEarlyLeavesZeros) {
  test::TRawPicture picture = test::PatternPicture(4, 4, 1);
  test::TRawPicture shorter = picture;
  shorter.Pixels.resize(6);  // a complete stream with 6 of the 16 pixels
  TBytes xyz = test::MakeXyz(shorter);
  xyz[4] = 4;
  xyz[6] = 4;
  TMemoryStream stream(xyz);
  TBitmap bitmap;
  // The zlib stream ends properly here, unlike a cut one, so the 10 missing pixels become 0
  // without an error.
  ReadXyz(bitmap, stream);
  TBytes expected(picture.Pixels.begin(), picture.Pixels.begin() + 6);
  expected.resize(16, 0);
  EXPECT_EQ(test::FromBitmap(bitmap).Pixels, expected);
}

TEST(ReadXyz, OversizedPictureFailsBeforeAllocating) {
  // 65535 by 65535 is 4294836225 pixels, beyond a signed 32-bit count. The expected type is not
  // the one for zlib failures, so the size has to be refused before inflating.
  TBytes xyz{'X', 'Y', 'Z', '1', 0xFF, 0xFF, 0xFF, 0xFF, 0x78, 0x9C};
  TMemoryStream stream(xyz);
  TBitmap bitmap;
  EXPECT_THROW(ReadXyz(bitmap, stream), EInvalidGraphic);
}

TEST(ReadXyz, PictureWithoutColumnsIsEmpty) {
  test::TRawPicture picture = test::PatternPicture(0, 5, 1);
  TMemoryStream stream(test::MakeXyz(picture));
  TBitmap bitmap;
  ReadXyz(bitmap, stream);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Height(), 5);
}

TEST(ReadXyz, ShortHeaderIsAReadError) {
  TMemoryStream stream(TBytes{'X', 'Y', 'Z', '1', 2});
  TBitmap bitmap;
  EXPECT_THROW(ReadXyz(bitmap, stream), EReadError);
}

TEST(WriteXyz, RoundTripsToTheSameBytes) {
  TMemoryStream first(test::MakeXyz(test::PatternPicture(13, 9, 1)));
  TTavlenXyz bitmap;
  bitmap.LoadFromStream(first);
  TMemoryStream saved;
  bitmap.SaveToStream(saved);
  saved.SetPosition(0);
  TTavlenXyz again;
  again.LoadFromStream(saved);
  EXPECT_EQ(test::FromBitmap(again).Pixels, test::FromBitmap(bitmap).Pixels);
  TMemoryStream savedAgain;
  again.SaveToStream(savedAgain);
  // The comparison is with the first save, not with the fixture's file, whose compression may
  // differ.
  EXPECT_EQ(savedAgain.Bytes(), saved.Bytes());
  EXPECT_EQ(Inflated(saved.Bytes()).size(), 768u + 13 * 9);
}

}  // namespace
}  // namespace qw
