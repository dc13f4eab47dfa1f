/*
 * Checks small value and path helpers and the lookup of user folders. The folder tests redirect
 * the lookup to a fresh temporary root through TUserFoldersGuard before asking for a path, so the
 * real user's folders do not matter.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "data/HelperUtils.h"
#include "platform/Exceptions.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

struct TClampCase {
  int32_t Value, Lo, Hi, Expected;
};

class ClampTable : public ::testing::TestWithParam<TClampCase> {};

TEST_P(ClampTable, ComparesTheValueItself) {
  const TClampCase& c = GetParam();
  EXPECT_EQ(Clamp(c.Value, c.Lo, c.Hi), c.Expected);
}

// Reversed bounds show that the lower bound is tested first: with Lo 10 and Hi 0, a value of 5
// gives 10, while 20 passes the lower test and gives 0.
INSTANTIATE_TEST_SUITE_P(Cases, ClampTable,
                         ::testing::Values(TClampCase{5, 0, 10, 5}, TClampCase{-1, 0, 10, 0},
                                           TClampCase{11, 0, 10, 10}, TClampCase{5, 10, 0, 10},
                                           TClampCase{20, 10, 0, 0},
                                           TClampCase{INT32_MIN, INT32_MIN, 0, INT32_MIN}),
                         [](const ::testing::TestParamInfo<TClampCase>& info) {
                           return "Case" + std::to_string(info.index);
                         });

TEST(IsAlpha, OnlyAsciiLetters) {
  for (int c = 0; c < 256; ++c) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    EXPECT_EQ(IsAlpha(static_cast<uint8_t>(c)), letter) << c;
  }
}

TEST(IncludeBackslash, AddsOneDelimiterOnlyWhenMissing) {
  EXPECT_EQ(IncludeBackslash("/games/one"), "/games/one/");
  EXPECT_EQ(IncludeBackslash("/games/one/"), "/games/one/");
  // A backslash already counts as a delimiter, although the one added is a slash.
  EXPECT_EQ(IncludeBackslash("Music\\"), "Music\\");
  EXPECT_EQ(IncludeBackslash(""), "/");
}

TEST(Folders, TemporaryFolderIsPrivateAndEndsInADelimiter) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  std::string folder;
  GetTempFolder(folder);
  ASSERT_EQ(folder.back(), '/');
  EXPECT_EQ(folder.rfind(root.Path(), 0), 0u);
  struct stat info {};
  ASSERT_EQ(::stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions, which must be owner-only.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(Folders, DocumentsFallBackToTheDesktop) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  std::filesystem::create_directory(root.Path() + "/Desktop");
  std::string folder;
  GetDocumentsFolder(folder);
  EXPECT_EQ(folder, root.Path() + "/Desktop/");
  std::filesystem::create_directory(root.Path() + "/Documents");
  // The second lookup finds the new folder, so the earlier fallback is not remembered.
  GetDocumentsFolder(folder);
  EXPECT_EQ(folder, root.Path() + "/Documents/");
}

TEST(Folders, MissingDesktopRaises) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  std::string folder;
  EXPECT_THROW(GetDesktopFolder(folder), EOleError);
  // With no Desktop under this root either, the Documents lookup has nothing to fall back on.
  EXPECT_THROW(GetSpecialFolder(CSIDL_PERSONAL, folder), EOleError);
}

}  // namespace
}  // namespace qw
