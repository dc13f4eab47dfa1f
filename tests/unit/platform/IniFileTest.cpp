/*
 * Checks reading, converting and writing INI text. Reads find a section and key without regard to
 * case and return the caller's default when there is none or when a number does not convert.
 * Writes change only the lines they must, keep the rest of the text with its line ends and byte
 * order mark, and save to the file named in the constructor. Some tests work on text set directly,
 * others on files in a temporary folder, where a second object proves what reached the disk.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// Sets the text directly, so a test needs no file to read from.
TIniFile IniOf(const std::string& text) {
  TIniFile ini("");
  ini.SetText(text);
  return ini;
}

std::string FileText(const std::string& path) {
  // Binary mode keeps carriage returns as they are, so line ends can be compared exactly.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct TReadCase {
  const char* Label;
  std::string Text;
  std::string Section;
  std::string Ident;
  // The marker tells a missing key apart from a key with an empty value, which reads as "".
  std::string Expected;  // "<default>" when the key is not found
};

void PrintTo(const TReadCase& param, std::ostream* os) {
  *os << param.Label;
}

class IniReadStringTest : public testing::TestWithParam<TReadCase> {};

TEST_P(IniReadStringTest, ReadsAsWindowsDoes) {
  const auto& param = GetParam();
  EXPECT_EQ(IniOf(param.Text).ReadString(param.Section, param.Ident, "<default>"), param.Expected);
}

// Blanks around names and values are dropped, and one matching pair of quotes is removed, which is
// how a value keeps its outer blanks. A line splits at its first equals sign, so k=a=b gives a=b.
// The first match wins for sections too: j stands only in the second [a], so it is not found. The
// Shift-JIS value holds 0x5C bytes, which must not act as escapes. Keys above the first header
// belong to the section with the empty name.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadStringTest,
    testing::Values(TReadCase{"CrLf", "[QWGAME]\r\nGameTitle=Quest\r\n", "QWGAME", "GameTitle", "Quest"},
                    TReadCase{"Lf", "[QWGAME]\nGameTitle=Quest\n", "QWGAME", "GameTitle", "Quest"},
                    TReadCase{"NoFinalLineEnd", "[QWGAME]\nGameTitle=Quest", "QWGAME", "GameTitle", "Quest"},
                    TReadCase{"SectionCase", "[qwgame]\nGameTitle=Quest\n", "QWGAME", "GameTitle", "Quest"},
                    TReadCase{"KeyCase", "[QWGAME]\nGAMETITLE=Quest\n", "QWGAME", "gametitle", "Quest"},
                    TReadCase{"Blanks", "  [ QWGAME ]  \n\t GameTitle \t=  Quest Two \t\n", "QWGAME",
                              "GameTitle", "Quest Two"},
                    TReadCase{"DoubleQuotes", "[A]\nk=\" padded \"\n", "A", "k", " padded "},
                    TReadCase{"SingleQuotes", "[A]\nk='x'\n", "A", "k", "x"},
                    TReadCase{"UnpairedQuote", "[A]\nk=\"x\n", "A", "k", "\"x"},
                    TReadCase{"EqualsInValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
                    TReadCase{"EmptyValue", "[A]\nk=\n", "A", "k", ""},
                    TReadCase{"ShiftJisBytes", "[QWGAME]\nGameTitle=\x95\x5C\x83\x5C\n", "QWGAME",
                              "GameTitle", "\x95\x5C\x83\x5C"},
                    TReadCase{"OtherSection", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
                    TReadCase{"KeyOfAnotherSection", "[A]\nk=1\n[B]\n", "B", "k", "<default>"},
                    TReadCase{"FirstKeyWins", "[A]\nk=1\nK=2\n", "A", "k", "1"},
                    TReadCase{"FirstSectionWins", "[A]\nk=1\n[a]\nk=2\nj=3\n", "A", "j", "<default>"},
                    TReadCase{"Comment", "[A]\n;k=1\n", "A", ";k", "<default>"},
                    TReadCase{"LineWithoutEquals", "[A]\nk\n", "A", "k", "<default>"},
                    TReadCase{"ByteOrderMark", "\xEF\xBB\xBF[QWGAME]\r\nFullPackageFlag=1\r\n", "QWGAME",
                              "FullPackageFlag", "1"},
                    TReadCase{"BeforeAnySection", "k=top\n[A]\nk=a\n", "", "k", "top"},
                    TReadCase{"UnclosedSection", "[A\nk=1\n", "A", "k", "1"},
                    TReadCase{"MissingSection", "[A]\nk=1\n", "Z", "k", "<default>"},
                    TReadCase{"Empty", "", "A", "k", "<default>"}),
    [](const testing::TestParamInfo<TReadCase>& info) { return info.param.Label; });

struct TIntegerCase {
  const char* Label;
  std::string Value;
  int32_t Expected;  // with the default 7
};

void PrintTo(const TIntegerCase& param, std::ostream* os) {
  *os << param.Label;
}

class IniReadIntegerTest : public testing::TestWithParam<TIntegerCase> {};

TEST_P(IniReadIntegerTest, ConvertsOrFallsBack) {
  const auto& param = GetParam();
  // The value passes through the text parser first, so Empty tests a key that is present but has
  // nothing after the equals sign.
  EXPECT_EQ(IniOf("[A]\nk=" + param.Value + "\n").ReadInteger("A", "k", 7), param.Expected);
}

// Decimal values must fit 32 signed bits: 2147483648 is one too many and gives the default 7. Hex
// is taken as a 32-bit pattern, so 0xFFFFFFFF is -1, while 0x100000000 needs a 33rd bit and gives
// 7. Trailing characters reject the whole value instead of yielding the leading 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadIntegerTest,
    testing::Values(TIntegerCase{"Decimal", "42", 42}, TIntegerCase{"Negative", "-5", -5},
                    TIntegerCase{"Plus", "+5", 5}, TIntegerCase{"HexZeroX", "0x1F", 31},
                    TIntegerCase{"HexDollar", "$ff", 255}, TIntegerCase{"HexAllBits", "0xFFFFFFFF", -1},
                    TIntegerCase{"Smallest", "-2147483648", INT32_MIN},
                    TIntegerCase{"Largest", "2147483647", INT32_MAX},
                    TIntegerCase{"TooLarge", "2147483648", 7}, TIntegerCase{"HexTooLarge", "0x100000000", 7},
                    TIntegerCase{"Word", "true", 7}, TIntegerCase{"Trailing", "12abc", 7},
                    TIntegerCase{"Empty", "", 7}, TIntegerCase{"SignOnly", "-", 7},
                    TIntegerCase{"ZeroXOnly", "0x", 7}),
    [](const testing::TestParamInfo<TIntegerCase>& info) { return info.param.Label; });

TEST(TIniFile, ReadBoolIsAnIntegerOtherThanZeroOrAWord) {
  const TIniFile ini = IniOf("[A]\none=1\nzero=0\ntwo=2\nyes=True\nno=FALSE\nword=maybe\n");
  EXPECT_TRUE(ini.ReadBool("A", "one", false));
  EXPECT_TRUE(ini.ReadBool("A", "two", false));
  EXPECT_FALSE(ini.ReadBool("A", "zero", true));
  EXPECT_TRUE(ini.ReadBool("A", "yes", false));
  EXPECT_FALSE(ini.ReadBool("A", "no", true));
  // An unknown word gives the default, so it is tried with both defaults to show that the result
  // follows it.
  EXPECT_FALSE(ini.ReadBool("A", "word", false));
  EXPECT_TRUE(ini.ReadBool("A", "word", true));
  EXPECT_TRUE(ini.ReadBool("A", "missing", true));
}

TEST(TIniFile, WriteKeepsAByteOrderMark) {
  TIniFile ini = IniOf("\xEF\xBB\xBF[A]\r\nk=1\r\n");
  ini.WriteString("A", "k", "2");
  // The mark stays in front of the first header, and the changed line keeps its CRLF end.
  EXPECT_EQ(ini.Text(), "\xEF\xBB\xBF[A]\r\nk=2\r\n");
}

TEST(TIniFile, StrayCarriageReturnsAreBlanks) {
  // The header has no closing bracket, so the extra carriage returns would become part of the
  // section name if they were not trimmed.
  const TIniFile ini = IniOf("[A\r\r\nk=v\r\r\n");
  EXPECT_EQ(ini.ReadString("A", "k", ""), "v");
}

TEST(TIniFile, ExistenceOfSectionsAndValues) {
  const TIniFile ini = IniOf("[Alpha]\nk=\n");
  EXPECT_TRUE(ini.SectionExists("ALPHA"));
  EXPECT_FALSE(ini.SectionExists("Beta"));
  // A key with an empty value still exists, unlike one that is absent.
  EXPECT_TRUE(ini.ValueExists("alpha", "K"));
  EXPECT_FALSE(ini.ValueExists("alpha", "j"));
}

TEST(TIniFile, MissingFileReadsAsEmptyAndIsCreatedByAWrite) {
  test::TTempFolder root;
  const std::string path = root.Path() + "/new.ini";
  TIniFile ini(path);
  EXPECT_EQ(ini.ReadString("A", "k", "d"), "d");
  ini.WriteString("A", "k", "v");
  // A file without any earlier line ends gets plain newlines, and no blank line stands before its
  // first section.
  EXPECT_EQ(FileText(path), "[A]\nk=v\n");
  // A new object reads from disk, which shows that the write was saved at once.
  EXPECT_EQ(TIniFile(path).ReadString("a", "K", "d"), "v");
}

TEST(TIniFile, WriteKeepsTheOtherLinesAndTheLineEnds) {
  test::TTempFolder root;
  const std::string path = root.Path() + "/game.ini";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // INI object reads it.
  std::ofstream(path, std::ios::binary)
      << "; made by hand\r\n[QWGAME]\r\nGameTitle=Old\r\n\r\n[Other]\r\nx=1\r\n";
  TIniFile ini(path);
  // The value is replaced in place, and the header keeps its own spelling although the call uses
  // lower case.
  ini.WriteString("qwgame", "GameTitle", "New");
  // A new key goes after the last key of its section, ahead of the blank line that separates it
  // from [Other].
  ini.WriteString("QWGAME", "FullPackageFlag", "1");
  // A new section goes to the end after a blank line, with the CRLF ends the file already uses.
  ini.WriteInteger("Third", "n", -3);
  EXPECT_EQ(FileText(path),
            "; made by hand\r\n[QWGAME]\r\nGameTitle=New\r\nFullPackageFlag=1\r\n\r\n[Other]\r\nx=1\r\n"
            "\r\n[Third]\r\nn=-3\r\n");
  const TIniFile again(path);
  EXPECT_EQ(again.ReadString("QWGAME", "GameTitle", ""), "New");
  EXPECT_TRUE(again.ReadBool("QWGAME", "FullPackageFlag", false));
  EXPECT_EQ(again.ReadInteger("Third", "n", 0), -3);
  EXPECT_EQ(again.ReadInteger("Other", "x", 0), 1);
}

TEST(TIniFile, WriteBeforeAnySectionGoesAboveTheFirst) {
  TIniFile ini = IniOf("[A]\nk=1\n");
  // At the end of the text the line would fall into [A], so a key without a section has to go
  // above the first header.
  ini.WriteString("", "top", "t");
  EXPECT_EQ(ini.Text(), "top=t\n[A]\nk=1\n");
  EXPECT_EQ(ini.ReadString("", "top", ""), "t");
  EXPECT_EQ(ini.ReadString("A", "top", "none"), "none");
}

TEST(TIniFile, WriteRefusesWhatWouldChangeTheStructure) {
  TIniFile ini("");
  // Each call would read back as something else: a newline would start a second entry, an equals
  // sign in the key would move the split, a bracket would end the section name early or turn the
  // key into a header, and an empty key could not be found again.
  EXPECT_THROW(ini.WriteString("A", "k", "one\nk=two"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A", "k=j", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A]", "k", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A", "[k", "v"), EIniFileException);
  EXPECT_THROW(ini.WriteString("A", "", "v"), EIniFileException);
  // The arguments are checked before anything changes, so a refused write leaves no empty [A]
  // behind.
  EXPECT_EQ(ini.Text(), "");
}

TEST(TIniFile, WriteToAnUnwritablePlaceRaises) {
  test::TTempFolder root;
  // Constructing with an unreachable path is accepted, as a missing file reads as empty; the error
  // comes only when a write has to save.
  TIniFile ini(root.Path() + "/no/such/folder/x.ini");
  EXPECT_THROW(ini.WriteString("A", "k", "v"), EIniFileException);
}

}  // namespace
}  // namespace qw
