// Game file names on a case-sensitive file system.
//
// A game names its files as Windows does: Shift-JIS bytes, "\" between components, any letter case. The
// resolver walks such a name through a real folder one component at a time, matching each against the
// folder's entries without regard to case, and accepts an entry stored under the Shift-JIS bytes
// themselves or under their UTF-8 form (as archives unpacked on Linux usually leave them). Names that
// could leave the folder they are resolved in are refused outright.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qw {

// Lead byte of a Shift-JIS double-byte character (code page 932). The byte after it is its trail byte,
// which may be 0x5C and is then no separator.
constexpr bool IsShiftJisLeadByte(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Splits a game name at its real "\" separators. Nothing is returned for an empty or unsafe name: an
// empty component (absolute "\x", "a\\b", a trailing "\"), "." or "..", a "/", a ":" (drive letters,
// streams) or a NUL byte anywhere.
std::optional<std::vector<std::string>> SplitGameName(const std::string& name);

// Whether name is a single safe component, as an asset name must be.
bool IsPlainGameName(const std::string& name);

// Equality of two Shift-JIS strings with ASCII letters compared without case; double-byte characters
// are compared whole, so their trail bytes are never folded.
bool SameGameText(const std::string& a, const std::string& b);

// The real path of the regular file that gameName names inside the real folder, or "" when there is
// none or the name is unsafe. Each component matches the entries of its folder case-insensitively
// (ASCII, full-width Latin, Greek and Cyrillic letters); an entry may be named by the Shift-JIS bytes or
// by their UTF-8 form. When several entries match, the first in byte order that leads to a file wins.
// Symbolic links are followed. Thread-safe; reads the folders anew on every call.
std::string ResolveGameName(const std::string& folder, const std::string& gameName);

// Reads up to count bytes from the start of the regular file at a real path; false when it cannot be
// opened. Reads only what it returns, so probing a large file is cheap.
bool ReadFileHead(const std::string& path, int64_t count, std::string& bytes);

}  // namespace qw
