/*
 * Resolves the user's folders to paths ending in a delimiter, so a file name can be appended
 * directly. The documents lookup falls back to the desktop one, and both pass through the same
 * existence check.
 */
#include "data/HelperUtils.h"

#include "platform/Exceptions.h"
#include "platform/Folders.h"
#include "platform/Streams.h"

namespace qw {

void IncludeBackslash(const std::string& path, std::string& result) {
  result = IncludeBackslash(path);
}

std::string IncludeBackslash(const std::string& path) {
  if (!path.empty() && (path.back() == '/' || path.back() == '\\')) {
    return path;
  }
  return path + "/";
}

void GetTempFolder(std::string& result) {
  result = IncludeBackslash(PrivateTempFolder());
}

void GetSpecialFolder(int csidl, std::string& result) {
  const TUserFolders& folders = UserFolders();
  const std::string* folder = csidl == CSIDL_PERSONAL  ? &folders.Documents
                              : csidl == CSIDL_DESKTOP ? &folders.Desktop
                                                       : nullptr;
  // An id other than the two handled leaves the pointer null, so that test must come before the
  // dereferences.
  if (folder == nullptr || folder->empty() || !DirectoryExists(*folder)) {
    throw EOleError("The special folder " + std::to_string(csidl) + " is not available.");
  }
  result = IncludeBackslash(*folder);
}

void GetDocumentsFolder(std::string& result) {
  try {
    GetSpecialFolder(CSIDL_PERSONAL, result);
  } catch (const std::exception&) {
    // The failed lookup left result untouched, since it is assigned last; an exception from this
    // second lookup reaches the caller.
    GetDesktopFolder(result);
  }
}

void GetDesktopFolder(std::string& result) {
  GetSpecialFolder(CSIDL_DESKTOP, result);
}

}  // namespace qw
