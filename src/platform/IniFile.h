// Windows-style ini files: "[section]" lines, "key=value" lines, ";" comments.
//
// Sections and keys are compared without regard to ASCII case; the first section of a name and the first
// key of a name in it count. Lines end in CR LF or LF. Values are the file's bytes (Shift-JIS in game
// files) with the blanks around them removed and one pair of enclosing quotes dropped, as the Windows
// profile functions read them. Lines before the first section belong to the section "".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace qw {

// A write to an ini file failed.
class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

class TIniFile {
 public:
  // Reads the file at a real path when it exists; a missing or unreadable file reads as empty. An
  // empty file name makes an ini object that lives in memory only.
  explicit TIniFile(std::string fileName);

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // Decimal, or hexadecimal after "0x" or "$"; anything else (or out of the 32-bit range) gives the
  // default.
  int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const;
  // An integer other than 0 is true, and so is the word "true" (any case; "false" is false, as files
  // written by hand say); any other value gives the default.
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;

  // Sets the value and writes the file at once, keeping its other lines. Raises EIniFileException when
  // the file cannot be written, or when a line break or an unfit character would change the file's
  // structure ("=" or a leading "[" or ";" in a key, "]" in a section name).
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int32_t value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);

  // The contents as parsed from, or as written to, the file.
  void SetText(const std::string& text);
  std::string Text() const;

 private:
  // Index of the line of the key, or -1; and of the section's last line in sectionEnd.
  int64_t FindKey(const std::string& section, const std::string& ident, int64_t* sectionEnd) const;
  void UpdateFile() const;

  std::string FFileName;
  std::vector<std::string> FLines;  // without their line ends
  std::string FLineEnd = "\n";
  bool FByteOrderMark = false;
};

}  // namespace qw
