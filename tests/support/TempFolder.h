// A temporary folder for one test, removed afterwards, and a guard that points the user's folders at it.
#pragma once

#include <filesystem>
#include <string>

#include <stdlib.h>

#include "platform/Folders.h"

namespace qw::test {

class TTempFolder {
 public:
  TTempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qwtest-XXXXXX").string();
    FPath = ::mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TTempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(FPath, ignored);
  }
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::string& Path() const { return FPath; }

 private:
  std::string FPath;
};

// Sets every user folder under root (root/tmp, root/Documents, root/Desktop, root/config) for the
// guard's lifetime. The folders themselves are not created, except tmp.
class TUserFoldersGuard {
 public:
  explicit TUserFoldersGuard(const std::string& root) : FSaved(UserFolders()) {
    std::filesystem::create_directories(root + "/tmp");
    SetUserFolders({root + "/tmp", root + "/Documents", root + "/Desktop", root + "/config"});
  }
  ~TUserFoldersGuard() { SetUserFolders(FSaved); }
  TUserFoldersGuard(const TUserFoldersGuard&) = delete;
  TUserFoldersGuard& operator=(const TUserFoldersGuard&) = delete;

 private:
  TUserFolders FSaved;
};

}  // namespace qw::test
