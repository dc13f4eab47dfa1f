#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/PosixFiles.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

TEST(PosixFiles, FileKinds) {
  test::TTempFolder folder;
  const std::string file = folder.Path() + "/file";
  std::ofstream(file) << "x";
  EXPECT_TRUE(IsRegularFile(file));
  EXPECT_FALSE(IsFolder(file));
  EXPECT_TRUE(IsFolder(folder.Path()));
  EXPECT_FALSE(IsRegularFile(folder.Path()));
  EXPECT_FALSE(IsRegularFile(folder.Path() + "/missing"));
  EXPECT_FALSE(IsFolder(folder.Path() + "/missing"));
}

TEST(PosixFiles, HandlesCloseTheirFiles) {
  test::TTempFolder folder;
  const std::string file = folder.Path() + "/file";
  {
    TFileHandle handle(std::fopen(file.c_str(), "wb"));
    ASSERT_TRUE(handle);
    std::fputs("abc", handle.get());
  }
  // Closing flushed the bytes.
  std::ifstream in(file);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "abc");
  TDirHandle dir(::opendir(folder.Path().c_str()));
  EXPECT_TRUE(dir);
}

// Two-byte hiragana A (0x82 0xA0), a half-width katakana (0xB1), ASCII.
TEST(TCp932Converter, DecodesWholeTextsAndSingleCharacters) {
  TCp932Converter converter;
  ASSERT_TRUE(converter.IsOpen());
  EXPECT_EQ(converter.Decode("\x82\xA0\xB1z"), std::u32string(U"\u3042\uFF71z"));
  EXPECT_EQ(converter.ToUnicode("\x82\xA0"), 0x3042u);
  EXPECT_EQ(converter.ToUnicode("A"), 0x41u);
  EXPECT_EQ(converter.ToUnicode("AB"), 0u);
  EXPECT_EQ(converter.ToUnicode(""), 0u);
  // A lead byte without its trail byte is no character, and the converter recovers after it.
  EXPECT_EQ(converter.Decode("a\x82"), std::nullopt);
  EXPECT_EQ(converter.ToUnicode("\x82"), 0u);
  EXPECT_EQ(converter.ToUnicode("\x82\xA0"), 0x3042u);
}

TEST(TCp932Converter, LossyDecodingMarksEachBadSequence) {
  TCp932Converter converter;
  EXPECT_EQ(converter.DecodeLossy("a\x82"), std::u32string(U"a?"));
  EXPECT_EQ(Cp932ToUtf8("\x82\xA0!"), "\xE3\x81\x82!");
  EXPECT_EQ(Cp932ToUtf8("x\x82"), "x?");
  // Longer than the conversion buffer: nothing is lost at its edges.
  std::string many;
  std::string expected;
  for (int i = 0; i < 300; ++i) {
    many += "\x82\xA0";
    expected += "\xE3\x81\x82";
  }
  EXPECT_EQ(Cp932ToUtf8(many), expected);
}

}  // namespace
}  // namespace qw
