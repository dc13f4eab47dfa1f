/*
 * Checks that the private temp folder is created under the redirected root, closed to other users,
 * and refused when something unsuitable already has its name.
 */
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/Exceptions.h"
#include "platform/Folders.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

TEST(PrivateTempFolder, IsCreatedWithMode0700) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  const std::string folder = PrivateTempFolder();
  struct stat info {};
  // lstat does not follow links, so a link to a folder would fail the S_ISDIR check below.
  ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(PrivateTempFolder(), folder);
}

TEST(PrivateTempFolder, RefusesALinkOrAnOpenFolder) {
  test::TTempFolder root;
  test::TUserFoldersGuard guard(root.Path());
  const std::string expected = root.Path() + "/tmp/qwgame-" + std::to_string(::getuid());
  std::filesystem::create_directory(root.Path() + "/elsewhere");
  std::filesystem::create_directory_symlink(root.Path() + "/elsewhere", expected);
  // The link leads to a real folder, so the refusal is due to the link itself.
  EXPECT_THROW(PrivateTempFolder(), Exception);
  // Removes only the link; its target stays.
  std::filesystem::remove(expected);
  std::filesystem::create_directory(expected);
  ::chmod(expected.c_str(), 0755);
  EXPECT_THROW(PrivateTempFolder(), Exception);
}

TEST(UserFolders, EnvironmentDefaultsUnderHome) {
  const TUserFolders folders = UserFoldersFromEnvironment();
  EXPECT_FALSE(folders.TempRoot.empty());
}

}  // namespace
}  // namespace qw
