/*
 * Checks the byte arithmetic that splits Shift-JIS text into characters and maps each pair to its
 * JIS X 0208 code. Lead bytes decide how many bytes a character takes, and only then is a pair
 * converted. Pairs without a code give 0.
 */
#include <gtest/gtest.h>

#include "platform/Glyphs.h"

namespace qw {
namespace {

TEST(IsLeadByte, CoversTheTwoShiftJisRanges) {
  for (int byte = 0; byte < 256; ++byte) {
    const bool expected = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    EXPECT_EQ(IsLeadByte(static_cast<uint8_t>(byte)), expected) << byte;
  }
}

TEST(CharacterByteCount, PairsALeadByteWithTheNextByteOnly) {
  // The literal is split because B is a hex digit and would otherwise join the \x5C escape. The
  // characters start at offsets 0, 1, 3, 5 and 6.
  const std::string_view text(
      "A\x82\xA0\x83\x5C"
      "B\x82",
      7);
  EXPECT_EQ(CharacterByteCount(text, 0), 1u);
  EXPECT_EQ(CharacterByteCount(text, 1), 2u);
  EXPECT_EQ(CharacterByteCount(text, 3), 2u);  // a trail byte of 0x5C stays inside its character
  EXPECT_EQ(CharacterByteCount(text, 5), 1u);
  EXPECT_EQ(CharacterByteCount(text, 6), 1u);  // a lone lead byte at the end never reaches past it
  EXPECT_EQ(CharacterByteCount(text, 7), 0u);
}

struct TJisCase {
  const char* Name;
  uint8_t Lead;
  uint8_t Trail;
  uint16_t Jis;
};

void PrintTo(const TJisCase& value, std::ostream* out) {
  *out << value.Name;
}

class ShiftJisToJisTest : public testing::TestWithParam<TJisCase> {};

TEST_P(ShiftJisToJisTest, GivesTheJisX0208Code) {
  EXPECT_EQ(ShiftJisToJis(GetParam().Lead, GetParam().Trail), GetParam().Jis);
}

// Trails 0x40 to 0x7E fill 63 cells, 0x21 to 0x5F, so 0x80 continues at 0x60 because 0x7F is
// skipped. Each lead covers two rows: the 31 leads 0x81 to 0x9F take 62 rows, so 0xE0 starts at
// 0x21 + 62 = 0x5F.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ShiftJisToJisTest,
    testing::Values(TJisCase{"IdeographicSpace", 0x81, 0x40, 0x2121},
                    TJisCase{"LastOfRowOne", 0x81, 0x9E, 0x217E},
                    TJisCase{"FirstOfRowTwo", 0x81, 0x9F, 0x2221},
                    TJisCase{"SkipsTrail7F", 0x81, 0x80, 0x2160}, TJisCase{"HiraganaA", 0x82, 0xA0, 0x2422},
                    TJisCase{"KatakanaSoTrail5C", 0x83, 0x5C, 0x253D},
                    TJisCase{"FirstKanji", 0x88, 0x9F, 0x3021},
                    TJisCase{"UpperLeadRange", 0xE0, 0x40, 0x5F21}, TJisCase{"LastRow", 0xEF, 0xFC, 0x7E7E},
                    TJisCase{"TrailTooLow", 0x82, 0x3F, 0}, TJisCase{"Trail7F", 0x82, 0x7F, 0},
                    TJisCase{"TrailFD", 0x82, 0xFD, 0}, TJisCase{"UserDefinedLead", 0xF0, 0x40, 0},
                    TJisCase{"IbmExtensionLead", 0xFA, 0x5C, 0}, TJisCase{"NotALead", 0x41, 0x41, 0}),
    [](const testing::TestParamInfo<TJisCase>& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw
