// Asset lookup, the game folder, the runtime package, and the one way to open the game's files.
//
// A game names its pictures, music, sounds and movies by bare names in its data. FindAsset turns such a
// name into a game path: the game folder (or the runtime package folder, a folder of assets shared by
// all games that the user's settings name), then the asset folder, "\", the name, "." and the first
// extension of the list under which the file exists. When nothing exists the bare name comes back.
//
// Game paths are not real paths: after the real folder they use "\" and the game's own bytes and case.
// Open them, and names composed as GameFolder + "QWGAME.vkd", only through OpenGameFile (or
// ResolveGameFile where a library wants a real path). Those find files case-insensitively, also under
// the UTF-8 form of a Shift-JIS name, and never outside the game folder and the runtime package folder:
// a bare name is looked for in the game folder only, and "..", "/", absolute and drive-letter forms are
// never found. Files the program writes itself (saves) are opened by their real path instead.
// Everything here reads the user's settings and so runs on the main thread; tests point the user's
// folders at a temporary folder first (test::TUserFoldersGuard), or the real settings are read and
// created.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/StreamUtils.h"
#include "platform/Settings.h"
#include "platform/Streams.h"

namespace qw {

// The folder of the game, a real path with a trailing delimiter. Written once by the program body
// before anything else runs (tests write it too); empty means no game folder, so nothing is found.
extern std::string GameFolder;

// Extension lists, in the order of the search.
using TExtensionList = std::vector<std::string>;
inline const TExtensionList ImageExts{"bmp", "png", "xyz"};
inline const TExtensionList MusicExts{"mid", "wav"};
inline const TExtensionList SoundExts{"wav"};
inline const TExtensionList MovieExts{"avi", "mpg"};

inline constexpr const char* ProductRegistryKey = "Software\\Halvorn\\QWRIGHT";
inline constexpr const char* RuntimePackagePathValue = "RuntimePackagePath";
inline constexpr const char* GameIniFileName = "QWGAME.ini";

// The product's key of the current user's settings, opened (and created when missing) under the
// configuration folder in force (UserFolders().ConfigHome). Main thread.
TSettingsStore ProductRegistry();

// The value RuntimePackagePath of the product's key itself, read anew on every call, with a trailing
// delimiter added when it is not empty; "" when absent (then there is no runtime package).
void GetRuntimePackagePath(std::string& path);
std::string GetRuntimePackagePath();

// FullPackageFlag in section QWGAME of the game folder's "QWGAME.ini"; false when either is missing.
bool IsFullPackage();

// The game path of the first of folder\name.ext (ext in list order) that exists in the game folder,
// else in the runtime package folder; else the bare name. An empty name gives "" at once. A name that
// is not a single safe component (a "\" or "/" separator, "..", absolute or drive-letter forms) is
// looked for nowhere and comes back bare. Never raises.
void FindAsset(const std::string& name, const std::string& folder, const TExtensionList& exts,
               std::string& path);
std::string FindAsset(const std::string& name, const std::string& folder, const TExtensionList& exts);

// Whether the file can be read and starts with the four bytes "RIFF": a game file, or else a real
// absolute path. Never raises.
bool IsRiffFile(const std::string& fileName);

// The real path of the regular file that a game path names, or "" when there is none. A path that
// starts with the game folder or the runtime package folder is resolved inside it; any other path is
// taken as a name inside the game folder.
std::string ResolveGameFile(const std::string& path);
bool GameFileExists(const std::string& path);

// Opens a game file for reading (whole in memory, as TFileStream). Raises EFOpenError
// "Cannot open file "<path>"." when ResolveGameFile finds nothing, and EFileTooLarge before reading a
// file larger than the ceiling of its kind (the callers read pictures).
std::unique_ptr<TStream> OpenGameFile(const std::string& path, TGameFileKind kind = gfPicture);

}  // namespace qw
