/*
 * Checks how backslash-separated Shift-JIS names are split, compared and matched against real
 * files below a root folder. The first tests take the pure text functions alone; the fixture then
 * builds folder trees in a temporary folder and expects either the path as it is spelled on disk
 * or an empty string. Several cases keep names that differ only by case side by side, so they need
 * a case-sensitive file system.
 */
#include <filesystem>
#include <fstream>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/Resolver.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// "表" and "ソ" end in the trail byte 0x5C; "情", "フ", "ト" do not.
const std::string SjisOmote = "\x95\x5C";
const std::string SjisSoft = "\x83\x5C\x83\x74\x83\x67";
// The same three katakana as SjisSoft, at three UTF-8 bytes each.
const std::string Utf8Soft = "\xE3\x82\xBD\xE3\x83\x95\xE3\x83\x88";

// Parent folders are made first because opening an ofstream does not create them.
void MakeFile(const std::string& path, const std::string& contents = "x") {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << contents;
}

struct TSplitCase {
  const char* Label;
  std::string Name;
  std::vector<std::string> Components;  // empty: refused
};

// GoogleTest finds this by argument-dependent lookup and prints the label instead of the raw
// Shift-JIS bytes.
void PrintTo(const TSplitCase& param, std::ostream* os) {
  *os << param.Label;
}

class SplitGameNameTest : public testing::TestWithParam<TSplitCase> {};

TEST_P(SplitGameNameTest, SplitsAtRealSeparatorsOnly) {
  const auto& param = GetParam();
  const auto components = SplitGameName(param.Name);
  if (param.Components.empty()) {
    EXPECT_FALSE(components.has_value());
  } else {
    ASSERT_TRUE(components.has_value());
    EXPECT_EQ(*components, param.Components);
  }
}

// In TrailByte5C the lead byte 0x83 claims the following 0x5C, so only the backslash after CharSet
// separates. A slash refuses the name even after a lead byte, since 0x2F is no valid trail byte.
// NulByte passes its length, 3, because the constructor would otherwise stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Names, SplitGameNameTest,
    testing::Values(
        TSplitCase{"Plain", "Hero.png", {"Hero.png"}},
        TSplitCase{"FolderAndName", "CharSet\\Hero.png", {"CharSet", "Hero.png"}},
        TSplitCase{"TrailByte5C", "CharSet\\" + SjisSoft + ".png", {"CharSet", SjisSoft + ".png"}},
        TSplitCase{"TrailByteAtEnd", "Face\\" + SjisOmote, {"Face", SjisOmote}},
        TSplitCase{"LeadByteAtEnd", "a\\\x83", {"a", "\x83"}}, TSplitCase{"Empty", "", {}},
        TSplitCase{"Parent", "..\\x", {}}, TSplitCase{"ParentInside", "a\\..\\x", {}},
        TSplitCase{"Dot", ".\\x", {}}, TSplitCase{"Slash", "../x", {}}, TSplitCase{"SlashInside", "a/b", {}},
        TSplitCase{"Absolute", "/etc/passwd", {}}, TSplitCase{"RootedBackslash", "\\x", {}},
        TSplitCase{"DriveLetter", "C:\\x", {}}, TSplitCase{"DriveRelative", "C:x", {}},
        TSplitCase{"DoubleSeparator", "a\\\\b", {}}, TSplitCase{"TrailingSeparator", "a\\", {}},
        TSplitCase{"NulByte", std::string("a\0b", 3), {}}, TSplitCase{"SlashAsTrailByte", "\x83/x", {}}),
    [](const testing::TestParamInfo<TSplitCase>& info) { return info.param.Label; });

TEST(IsPlainGameName, AcceptsOneComponentOnly) {
  EXPECT_TRUE(IsPlainGameName("Hero"));
  EXPECT_TRUE(IsPlainGameName(SjisSoft));
  EXPECT_FALSE(IsPlainGameName("sub\\Hero"));
  EXPECT_FALSE(IsPlainGameName(".."));
  EXPECT_FALSE(IsPlainGameName(""));
}

TEST(SameGameText, FoldsSingleByteLettersButNeverTrailBytes) {
  EXPECT_TRUE(SameGameText("QWGAME", "qwGame"));
  EXPECT_FALSE(SameGameText("QWGAME", "QWGAMES"));
  // 0x83 0x41 and 0x83 0x61 are two different katakana; ASCII folding of the trail byte would join them.
  EXPECT_FALSE(SameGameText("\x83\x41", "\x83\x61"));
  // The literals are split because a hex escape takes every hex digit that follows: written
  // together, \x41 and A would become one escape.
  EXPECT_TRUE(
      SameGameText("\x83\x41"
                   "A",
                   "\x83\x41"
                   "a"));
}

class ResolveGameNameTest : public testing::Test {
 protected:
  std::string Path(const std::string& relative) const { return FRoot.Path() + "/" + relative; }
  std::string Resolve(const std::string& name) const { return ResolveGameName(FRoot.Path(), name); }

  test::TTempFolder FRoot;
};

TEST_F(ResolveGameNameTest, MatchesEveryComponentWithoutCase) {
  MakeFile(Path("chipset/WORLD.PNG"));
  EXPECT_EQ(Resolve("ChipSet\\World.png"), Path("chipset/WORLD.PNG"));
  // A root that already ends in a slash must not produce a doubled one in the result.
  EXPECT_EQ(ResolveGameName(FRoot.Path() + "/", "CHIPSET\\world.png"), Path("chipset/WORLD.PNG"));
}

TEST_F(ResolveGameNameTest, TiesGoToTheFirstNameInByteOrder) {
  MakeFile(Path("CharSet/hero.png"), "lower");
  MakeFile(Path("CharSet/Hero.png"), "upper");
  MakeFile(Path("CharSet/HERO.png"), "all");
  // Upper case sorts first ('E' is 0x45, 'e' is 0x65), so HERO.png wins even over the exact
  // spelling that was asked for.
  EXPECT_EQ(Resolve("CharSet\\hero.png"), Path("CharSet/HERO.png"));
}

TEST_F(ResolveGameNameTest, FindsRegularFilesOnly) {
  // The folder A.mid sorts before the file a.mid and would win the tie if folders were not passed
  // over.
  std::filesystem::create_directories(Path("Music/A.mid"));
  MakeFile(Path("Music/a.mid"));
  EXPECT_EQ(Resolve("Music\\a.MID"), Path("Music/a.mid"));
  EXPECT_EQ(Resolve("Music"), "");
}

TEST_F(ResolveGameNameTest, TriesEveryMatchingFolder) {
  // Sound is the exact match and sorts first but is empty, so the search has to go on to sound.
  std::filesystem::create_directories(Path("Sound"));
  MakeFile(Path("sound/Bell.wav"));
  EXPECT_EQ(Resolve("Sound\\bell.wav"), Path("sound/Bell.wav"));
}

TEST_F(ResolveGameNameTest, FindsShiftJisNamesWithTrailByte5C) {
  MakeFile(Path("FaceSet/" + SjisSoft + ".png"));
  EXPECT_EQ(Resolve("FaceSet\\" + SjisSoft + ".png"), Path("FaceSet/" + SjisSoft + ".png"));
}

TEST_F(ResolveGameNameTest, FindsTheUtf8FormOfAShiftJisName) {
  MakeFile(Path("FaceSet/" + Utf8Soft + ".PNG"));
  EXPECT_EQ(Resolve("faceset\\" + SjisSoft + ".png"), Path("FaceSet/" + Utf8Soft + ".PNG"));
}

TEST_F(ResolveGameNameTest, FoldsFullWidthLetters) {
  // "Ａｂ" asked for as "ａＢ", stored in UTF-8 and in Shift-JIS.
  MakeFile(Path("Picture/\xEF\xBC\xA1\xEF\xBD\x82.png"));
  MakeFile(Path("Title/\x82\x60\x82\x82.png"));
  // Full-width letters fold as whole characters: the trail bytes 0x60 and 0x81 of the two A forms
  // lie 0x21 apart, not the 0x20 of ASCII case.
  EXPECT_EQ(Resolve("Picture\\\x82\x81\x82\x61.png"), Path("Picture/\xEF\xBC\xA1\xEF\xBD\x82.png"));
  EXPECT_EQ(Resolve("Title\\\x82\x81\x82\x61.png"), Path("Title/\x82\x60\x82\x82.png"));
}

TEST_F(ResolveGameNameTest, KeepsTrailBytesApartFromLetters) {
  MakeFile(Path("Picture/\x83\x61.png"));
  // Lowering 0x41 to 0x61 bytewise would find the other katakana's file.
  EXPECT_EQ(Resolve("Picture\\\x83\x41.png"), "");
}

TEST_F(ResolveGameNameTest, RefusesNamesThatLeaveTheFolder) {
  test::TTempFolder outside;
  MakeFile(outside.Path() + "/secret.png");
  // This file lies one level above the game folder, so a name that climbed out would find
  // something real and the test would fail.
  MakeFile(Path("x.png"));
  std::filesystem::create_directories(Path("game/CharSet"));
  const std::string game = Path("game");
  EXPECT_EQ(ResolveGameName(game, "CharSet\\..\\..\\x.png"), "");
  EXPECT_EQ(ResolveGameName(game, "../x.png"), "");
  EXPECT_EQ(ResolveGameName(game, outside.Path() + "/secret.png"), "");
  EXPECT_EQ(ResolveGameName(game, "C:\\x.png"), "");
  EXPECT_EQ(ResolveGameName("", "x.png"), "");
}

TEST(ReadFileHead, ReadsAtMostTheBytesAsked) {
  test::TTempFolder root;
  MakeFile(root.Path() + "/a.wav", "RIFFdata");
  std::string head;
  ASSERT_TRUE(ReadFileHead(root.Path() + "/a.wav", 4, head));
  EXPECT_EQ(head, "RIFF");
  // A file shorter than the limit still counts as success and gives all it has; a missing file or
  // a folder gives false.
  ASSERT_TRUE(ReadFileHead(root.Path() + "/a.wav", 100, head));
  EXPECT_EQ(head, "RIFFdata");
  EXPECT_FALSE(ReadFileHead(root.Path() + "/missing", 4, head));
  EXPECT_FALSE(ReadFileHead(root.Path(), 4, head));
}

}  // namespace
}  // namespace qw
