// Points GameFolder at a folder for the guard's lifetime and puts the old value back afterwards.
#pragma once

#include <string>

#include "data/RuntimeData.h"

namespace qw::test {

class TGameFolderGuard {
 public:
  // folder is a real path; the trailing delimiter GameFolder carries is added when missing.
  explicit TGameFolderGuard(const std::string& folder) : FSaved(GameFolder) {
    GameFolder = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  }
  ~TGameFolderGuard() { GameFolder = FSaved; }
  TGameFolderGuard(const TGameFolderGuard&) = delete;
  TGameFolderGuard& operator=(const TGameFolderGuard&) = delete;

 private:
  std::string FSaved;
};

}  // namespace qw::test
