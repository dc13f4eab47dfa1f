// The settings store that stands in for the current user's registry: one ini file per key under the
// user's configuration folder. The key "Software\Halvorn\QWRIGHT" lives in
// <config>/Halvorn/QWRIGHT.ini.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

class TIniFile;

class TSettingsStore {
 public:
  // Opens the key, creating its folders and its file when missing. With no configuration folder, or
  // when the file cannot be made, every value reads as its default.
  TSettingsStore(const std::string& configHome, const std::string& key);

  // The file of a key: "Software\" dropped, the other components as folders, ".ini" added; "" when the
  // configuration folder is empty or the key has an unsafe component.
  static std::string FileNameOf(const std::string& configHome, const std::string& key);

  const std::string& FileName() const { return FFileName; }

  // Section "" holds the key's own values: the lines before the first section line, or else a section
  // named after the key (its last component or all of it), as people write such files by hand. Other
  // sections are subkeys. Every call reads the file as it is now.
  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  int32_t ReadInteger(const std::string& section, const std::string& ident, int32_t defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;

  // Writes at once; raises EIniFileException when the key has no file or it cannot be written.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value);

 private:
  // The section of the file that holds section's ident, or "" when none holds it.
  std::string SectionOf(const TIniFile& ini, const std::string& section, const std::string& ident) const;
  void CreateWhenMissing() const;

  std::string FKey;
  std::string FFileName;
};

}  // namespace qw
