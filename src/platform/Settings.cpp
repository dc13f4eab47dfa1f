/*
 * Keeps settings in one ini file per key and finds the file by turning the key into a path below
 * the configuration folder. An empty FFileName marks a key without a file: reads then give their
 * default and writes raise. Reads and writes both pass through SectionOf, so a value is changed in
 * the place where it would be read. No parsed contents are held between calls.
 */
#include "platform/Settings.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/IniFile.h"
#include "platform/Resolver.h"
#include "platform/Streams.h"

namespace qw {

namespace {

// What a new key's file says, so that a user who opens it sees how to fill it in.
std::string NewKeyFileText(const std::string& key) {
  return "; Settings of the game player (registry key " + key +
         ").\n"
         "; RuntimePackagePath names the folder of the shared runtime package, for example:\n"
         "; RuntimePackagePath=/path/to/runtime-package\n";
}

std::string LastComponent(const std::string& key) {
  const auto components = SplitGameName(key);
  return components ? components->back() : std::string();
}

}  // namespace

TSettingsStore::TSettingsStore(const std::string& configHome, const std::string& key)
    : FKey(key), FFileName(FileNameOf(configHome, key)) {
  CreateWhenMissing();
}

std::string TSettingsStore::FileNameOf(const std::string& configHome, const std::string& key) {
  // The key is split by the rules for game file names, so a component such as ".." is refused and
  // the path stays below configHome.
  auto components = SplitGameName(key);
  if (configHome.empty() || !components) {
    return std::string();
  }
  // Dropped in any letter case, but only when something follows it: the key "Software" alone gives
  // "Software.ini".
  if (components->size() > 1 && SameGameText(components->front(), "Software")) {
    components->erase(components->begin());
  }
  std::string path = configHome;
  for (const std::string& component : *components) {
    // A configHome that already ends in "/" gets no second one.
    if (path.back() != '/') {
      path += '/';
    }
    path += component;
  }
  return path + ".ini";
}

void TSettingsStore::CreateWhenMissing() const {
  if (FFileName.empty() || FileExists(FFileName)) {
    return;
  }
  std::error_code ignored;
  // The error needs no check of its own: without the folder, the save below fails.
  std::filesystem::create_directories(std::filesystem::path(FFileName).parent_path(), ignored);
  const std::string text = NewKeyFileText(FKey);
  try {
    TMemoryStream(std::vector<uint8_t>(text.begin(), text.end())).SaveToFile(FFileName);
  } catch (const Exception&) {
    // A read-only configuration folder leaves the key empty; the player runs on without it.
  }
}

std::string TSettingsStore::SectionOf(const TIniFile& ini, const std::string& section,
                                      const std::string& ident) const {
  // A named section is taken as it is, even when it lacks the ident. For section "", a value
  // before the first section line wins over one in a section named after the key.
  if (!section.empty() || ini.ValueExists(section, ident)) {
    return section;
  }
  // For the key "Software\A\B", section "B" is tried first and then "Software\A\B". LastComponent
  // gives "" for a key that does not split, and that name is skipped.
  for (const std::string& name : {LastComponent(FKey), FKey}) {
    if (!name.empty() && ini.ValueExists(name, ident)) {
      return name;
    }
  }
  return section;
}

std::string TSettingsStore::ReadString(const std::string& section, const std::string& ident,
                                       const std::string& defaultValue) const {
  if (FFileName.empty()) {
    return defaultValue;
  }
  const TIniFile ini(FFileName);
  return ini.ReadString(SectionOf(ini, section, ident), ident, defaultValue);
}

int32_t TSettingsStore::ReadInteger(const std::string& section, const std::string& ident,
                                    int32_t defaultValue) const {
  if (FFileName.empty()) {
    return defaultValue;
  }
  const TIniFile ini(FFileName);
  return ini.ReadInteger(SectionOf(ini, section, ident), ident, defaultValue);
}

bool TSettingsStore::ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const {
  // Any number other than 0 reads as true, so -1 does too.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

void TSettingsStore::WriteString(const std::string& section, const std::string& ident,
                                 const std::string& value) {
  if (FFileName.empty()) {
    throw EIniFileException("Unable to write to the settings of " + FKey);
  }
  // The file may have been removed since the constructor made it.
  CreateWhenMissing();
  TIniFile ini(FFileName);
  // An ident found nowhere yet is written to the section that was asked for.
  ini.WriteString(SectionOf(ini, section, ident), ident, value);
}

}  // namespace qw
