/*
 * Works out the user's folders from environment variables with fallbacks, and holds one set of
 * them for the whole process. UserFolders fills that set on first use unless SetUserFolders has
 * done so already, and PrivateTempFolder builds on its TempRoot.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/Exceptions.h"

namespace qw {

namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  // An unset variable and an empty one look the same to callers, so both take the fallback.
  return value ? std::string(value) : std::string();
}

std::string HomeChild(const std::string& home, const char* child) {
  // Without a home the result stays empty, not "/Documents" at the root of the file system.
  return home.empty() ? std::string() : home + "/" + child;
}

std::optional<TUserFolders>& CurrentFolders() {
  static std::optional<TUserFolders> folders;
  return folders;
}

}  // namespace

TUserFolders UserFoldersFromEnvironment() {
  const std::string home = Environment("HOME");
  TUserFolders folders;
  folders.TempRoot = Environment("TMPDIR");
  if (folders.TempRoot.empty()) {
    folders.TempRoot = "/tmp";
  }
  folders.Documents = Environment("XDG_DOCUMENTS_DIR");
  if (folders.Documents.empty()) {
    folders.Documents = HomeChild(home, "Documents");
  }
  folders.Desktop = Environment("XDG_DESKTOP_DIR");
  if (folders.Desktop.empty()) {
    folders.Desktop = HomeChild(home, "Desktop");
  }
  folders.ConfigHome = Environment("XDG_CONFIG_HOME");
  if (folders.ConfigHome.empty()) {
    folders.ConfigHome = HomeChild(home, ".config");
  }
  return folders;
}

const TUserFolders& UserFolders() {
  auto& folders = CurrentFolders();
  if (!folders) {
    folders = UserFoldersFromEnvironment();
  }
  return *folders;
}

void SetUserFolders(const TUserFolders& folders) {
  // Assigns in place, so a reference obtained earlier from UserFolders shows the new values.
  CurrentFolders() = folders;
}

std::string PrivateTempFolder() {
  std::string root = UserFolders().TempRoot;
  // "/tmp//" becomes "/tmp", while a lone "/" is kept.
  while (root.size() > 1 && root.back() == '/') {
    root.pop_back();
  }
  const std::string folder = root + "/qwgame-" + std::to_string(::getuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    throw Exception("Cannot create the temporary folder \"" + folder + "\".");
  }
  // A folder that already existed passes only if it belongs to this user and grants nothing to
  // group or others: mode 0700 passes, 0750 is refused.
  struct stat info {};
  // lstat: a link planted in a shared folder must not redirect our files.
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid() ||
      (info.st_mode & 0077) != 0) {
    throw Exception("The temporary folder \"" + folder + "\" is not private to this user.");
  }
  return folder;
}

bool FolderIsWritable(const std::string& path) {
  struct stat info {};
  // Creating a file in a folder takes search permission as well as write permission, hence both
  // flags.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         ::access(path.c_str(), W_OK | X_OK) == 0;
}

}  // namespace qw
