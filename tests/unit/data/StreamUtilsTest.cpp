/*
 * Pins the byte format of variable-length integers and of the strings built on them. An integer is
 * split into groups of 7 bits, highest group first, with the top bit set on each byte but the
 * last; a string is such an integer as its byte length, followed by the bytes. Streams that are
 * written and then read back must first be moved to position 0.
 */
#include <vector>

#include <gtest/gtest.h>

#include "data/StreamUtils.h"

namespace qw {
namespace {

using TBytes = std::vector<uint8_t>;

TBytes Written(uint32_t value, bool withLength) {
  TMemoryStream stream;
  WriteVarUInt(stream, value, withLength);
  return stream.Bytes();
}

struct TVarCase {
  uint32_t Value;
  TBytes Bytes;
};

class VarUIntBytes : public ::testing::TestWithParam<TVarCase> {};

TEST_P(VarUIntBytes, EncodesAndDecodesExactly) {
  const TVarCase& c = GetParam();
  EXPECT_EQ(Written(c.Value, false), c.Bytes);
  TBytes withLength = c.Bytes;
  // With a length asked for, the byte count of the encoded value comes first; a 32-bit value takes
  // at most five bytes, so one byte holds it.
  withLength.insert(withLength.begin(), static_cast<uint8_t>(c.Bytes.size()));
  EXPECT_EQ(Written(c.Value, true), withLength);
  TMemoryStream in(c.Bytes);
  EXPECT_EQ(ReadVarUInt(in), c.Value);
  EXPECT_EQ(in.Remaining(), 0);
}

// The values sit on both sides of the points where a group is added. For example, 300 = 2 * 128 +
// 44 gives 0x80 + 2 and 44, that is 0x82 0x2C.
INSTANTIATE_TEST_SUITE_P(Examples, VarUIntBytes,
                         ::testing::Values(TVarCase{0, {0x00}}, TVarCase{127, {0x7F}},
                                           TVarCase{128, {0x81, 0x00}}, TVarCase{300, {0x82, 0x2C}},
                                           TVarCase{16383, {0xFF, 0x7F}}, TVarCase{16384, {0x81, 0x80, 0x00}},
                                           TVarCase{268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
                                           TVarCase{268435456, {0x81, 0x80, 0x80, 0x80, 0x00}},
                                           TVarCase{0xFFFFFFFFu, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}}),
                         [](const ::testing::TestParamInfo<TVarCase>& info) {
                           return "Value" + std::to_string(info.param.Value);
                         });

TEST(ReadVarUInt, NegativeValuesSurviveAWriteAndRead) {
  TMemoryStream stream;
  // The cast wraps modulo 2^32, so a small negative number becomes a large unsigned one of five
  // bytes, and casting back restores it.
  WriteVarUInt(stream, static_cast<uint32_t>(-123456), false);
  stream.SetPosition(0);
  EXPECT_EQ(static_cast<int32_t>(ReadVarUInt(stream)), -123456);
}

TEST(ReadVarUInt, MoreThanFiveGroupsShiftTheHighBitsOut) {
  // The leading 1 is moved up five times by 7 bits, to bit 35, and falls out of the 32-bit result;
  // just the final 5 remains.
  TMemoryStream stream(TBytes{0x81, 0x80, 0x80, 0x80, 0x80, 0x05});
  EXPECT_EQ(ReadVarUInt(stream), 5u);
}

TEST(ReadVarUInt, RaisesAtTheFirstMissingByte) {
  // Both bytes have the top bit set, so the reader still expects a third.
  TMemoryStream stream(TBytes{0x81, 0x80});
  EXPECT_THROW(ReadVarUInt(stream), EReadError);
}

TEST(VarString, EmptyStringIsOneZeroByte) {
  TMemoryStream stream;
  WriteVarString(stream, "");
  EXPECT_EQ(stream.Bytes(), TBytes{0x00});
  stream.SetPosition(0);
  // The old text shows that reading a length of 0 clears the target.
  std::string text = "old";
  ReadVarString(stream, text);
  EXPECT_EQ(text, "");
}

TEST(VarString, RoundTripsBytesUnchanged) {
  const std::string text("\x83\x5C\x83\x74\x83\x67 abc", 10);
  TMemoryStream stream;
  WriteVarString(stream, text);
  stream.SetPosition(0);
  std::string read;
  ReadVarString(stream, read);
  EXPECT_EQ(read, text);
}

TEST(VarString, LengthBeyondTheDataRaisesWithoutAllocating) {
  // The length decodes to 0xFFFFFFF0, almost 4 GB, with a single byte behind it. It has to be
  // checked against the remaining data before the string is resized.
  TMemoryStream stream(TBytes{0x8F, 0xFF, 0xFF, 0xFF, 0x70, 'a'});
  std::string text;
  EXPECT_THROW(ReadVarString(stream, text), EReadError);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace qw
