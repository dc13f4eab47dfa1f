// The user's folders: temporary, documents, desktop and configuration.
//
// They are taken from the environment once, unless the program (or a test) sets them first, so tests
// never touch the real folders.
#pragma once

#include <string>

namespace qw {

struct TUserFolders {
  std::string TempRoot;    // parent of the private temporary folder ($TMPDIR or /tmp)
  std::string Documents;   // $XDG_DOCUMENTS_DIR, else ~/Documents; empty when unknown
  std::string Desktop;     // $XDG_DESKTOP_DIR, else ~/Desktop; empty when unknown
  std::string ConfigHome;  // $XDG_CONFIG_HOME, else ~/.config; empty when unknown
};

// Reads the folders from the environment.
TUserFolders UserFoldersFromEnvironment();

// The folders in force: those set last, else those of the environment. Main thread only.
const TUserFolders& UserFolders();
void SetUserFolders(const TUserFolders& folders);

// The private per-user temporary folder (mode 0700) under TempRoot, created when missing, without a
// trailing separator. Raises Exception when it cannot be made, or when what stands there is not a folder
// of this user's that only this user can enter.
std::string PrivateTempFolder();

// Whether the folder exists and this user may create files in it.
bool FolderIsWritable(const std::string& path);

}  // namespace qw
