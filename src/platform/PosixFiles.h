// The POSIX helpers that several platform units share: the file-kind checks, owning handles of open
// files and folders, and the code page 932 conversions (through iconv).
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <dirent.h>

namespace qw {

// Whether a regular file (or a folder) is at a real path, following links.
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);

struct TFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using TFileHandle = std::unique_ptr<std::FILE, TFileCloser>;

struct TDirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};
using TDirHandle = std::unique_ptr<DIR, TDirCloser>;

// Code page 932 (Shift-JIS) to Unicode. The converter is opened on first use and kept for the object's
// life; when the system has none, every conversion fails.
class TCp932Converter {
 public:
  TCp932Converter() = default;
  ~TCp932Converter();
  TCp932Converter(const TCp932Converter&) = delete;
  TCp932Converter& operator=(const TCp932Converter&) = delete;

  // Whether the system has the converter (opening it on first use).
  bool IsOpen() { return Open(); }
  // The characters of the whole text, or nothing when it is not valid code page 932.
  std::optional<std::u32string> Decode(std::string_view text);
  // The characters of the text, each invalid or cut-off sequence shown as one '?' after which the
  // conversion goes on at the next byte.
  std::optional<std::u32string> DecodeLossy(std::string_view text);
  // The code point of one character of one or two bytes, or 0 when the bytes are not one character.
  uint32_t ToUnicode(std::string_view character);

 private:
  bool Open();

  void* FHandle = nullptr;
};

// Code page 932 text as UTF-8 for display: invalid sequences become '?'; the bytes unchanged when the
// system has no converter.
std::string Cp932ToUtf8(const std::string& bytes);

}  // namespace qw
