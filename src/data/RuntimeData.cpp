#include "data/RuntimeData.h"

#include "data/HelperUtils.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Resolver.h"

namespace qw {

std::string GameFolder;

namespace {

constexpr char GameSeparator = '\\';

// The game path of folder\name.ext under the first extension that exists inside base, or "".
std::string FindIn(const std::string& base, const std::string& folder, const std::string& name,
                   const TExtensionList& exts) {
  for (const std::string& ext : exts) {
    const std::string gameName = folder + GameSeparator + name + "." + ext;
    if (!ResolveGameName(base, gameName).empty()) {
      return base + gameName;
    }
  }
  return std::string();
}

// path's rest inside base when path starts with base.
bool ResolveInside(const std::string& base, const std::string& path, std::string& resolved) {
  if (base.empty() || !path.starts_with(base)) {
    return false;
  }
  resolved = ResolveGameName(base, path.substr(base.size()));
  return !resolved.empty();
}

}  // namespace

TSettingsStore ProductRegistry() {
  return TSettingsStore(UserFolders().ConfigHome, ProductRegistryKey);
}

void GetRuntimePackagePath(std::string& path) {
  path = ProductRegistry().ReadString("", RuntimePackagePathValue, "");
  if (!path.empty()) {
    path = IncludeBackslash(path);
  }
}

std::string GetRuntimePackagePath() {
  std::string path;
  GetRuntimePackagePath(path);
  return path;
}

bool IsFullPackage() {
  const std::string iniFile = ResolveGameFile(GameFolder + GameIniFileName);
  return !iniFile.empty() && TIniFile(iniFile).ReadBool("QWGAME", "FullPackageFlag", false);
}

void FindAsset(const std::string& name, const std::string& folder, const TExtensionList& exts,
               std::string& path) {
  path.clear();
  if (name.empty()) {
    return;
  }
  try {
    if (IsPlainGameName(name)) {
      if (!GameFolder.empty()) {
        path = FindIn(GameFolder, folder, name, exts);
      }
      // Without a runtime package nothing is looked for relative to the working folder.
      if (path.empty()) {
        const std::string package = GetRuntimePackagePath();
        if (!package.empty()) {
          path = FindIn(package, folder, name, exts);
        }
      }
    }
  } catch (const std::exception&) {
    path.clear();
  }
  if (path.empty()) {
    path = name;
  }
}

std::string FindAsset(const std::string& name, const std::string& folder, const TExtensionList& exts) {
  std::string path;
  FindAsset(name, folder, exts, path);
  return path;
}

bool IsRiffFile(const std::string& fileName) {
  try {
    // The probe tells only whether four bytes say "RIFF", so a real path of the caller's is probed too;
    // a bare name is still never looked for in the working folder.
    std::string file = ResolveGameFile(fileName);
    if (file.empty() && fileName.starts_with('/')) {
      file = fileName;
    }
    std::string head;
    return !file.empty() && ReadFileHead(file, 4, head) && head == "RIFF";
  } catch (const std::exception&) {
    return false;
  }
}

std::string ResolveGameFile(const std::string& path) {
  if (path.empty()) {
    return std::string();
  }
  // A package inside the game folder is no trouble: the rest of its paths after the game folder holds
  // a "/", which no game name may hold, so they fail there and resolve in the package.
  std::string resolved;
  if (ResolveInside(GameFolder, path, resolved) || ResolveInside(GetRuntimePackagePath(), path, resolved)) {
    return resolved;
  }
  return GameFolder.empty() ? std::string() : ResolveGameName(GameFolder, path);
}

bool GameFileExists(const std::string& path) {
  return !ResolveGameFile(path).empty();
}

std::unique_ptr<TStream> OpenGameFile(const std::string& path, TGameFileKind kind) {
  const std::string file = ResolveGameFile(path);
  if (file.empty()) {
    throw EFOpenError("Cannot open file \"" + path + "\".");
  }
  return std::make_unique<TFileStream>(file, GameFileCeiling(kind));
}

}  // namespace qw
