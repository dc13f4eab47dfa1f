// Small helpers shared by the whole program: folders, bounds and character classes.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

// Shell folder ids the program asks for.
inline constexpr int CSIDL_DESKTOP = 0;
inline constexpr int CSIDL_PERSONAL = 5;

// path itself when it ends in a path delimiter, else path plus one ("/" here; "\" is accepted too).
void IncludeBackslash(const std::string& path, std::string& result);
std::string IncludeBackslash(const std::string& path);

// The private temporary folder of this user, with a trailing delimiter.
void GetTempFolder(std::string& result);
// The user's folder of a shell id (CSIDL_PERSONAL or CSIDL_DESKTOP), with a trailing delimiter; raises
// EOleError (an Exception) when it is not known or does not exist.
void GetSpecialFolder(int csidl, std::string& result);
// The documents folder, or the desktop when the documents folder cannot be had.
void GetDocumentsFolder(std::string& result);
void GetDesktopFolder(std::string& result);

// lo when value < lo, otherwise hi when value > hi, otherwise value (so lo wins when lo > hi).
constexpr int32_t Clamp(int32_t value, int32_t lo, int32_t hi) {
  return value < lo ? lo : value > hi ? hi : value;
}

// True for the ASCII letters only.
constexpr bool IsAlpha(uint8_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace qw
