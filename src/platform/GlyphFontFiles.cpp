/*
 * Finds font files in two ways: outline or other fonts by family name through fontconfig, and
 * bitmap fonts by reading the "fonts.dir" index of each known folder. The constructor builds a
 * configuration of its own and the list of folders, with the extra folders first. FindFamily then
 * asks that configuration, while FindBitmapFont walks the list and matches the font descriptions
 * in each index. Both return an empty result when nothing fits.
 */
#include "platform/GlyphFontFiles.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string_view>

#include <fontconfig/fontconfig.h>
#include <sys/stat.h>

#include "platform/Exceptions.h"
#include "platform/PosixFiles.h"

namespace qw {

namespace {

// Debian's configuration rejects every bitmap font; the game's fonts are bitmap fonts.
constexpr const char* KAcceptBitmapFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont><acceptfont><pattern>
    <patelt name="scalable"><bool>false</bool></patelt>
  </pattern></acceptfont></selectfont>
</fontconfig>)";

// A font index larger than this is not an index.
constexpr off_t KMaxFontIndexBytes = 4 * 1024 * 1024;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The 14 fields of an X logical font description "-foundry-family-weight-slant-...-registry-encoding".
std::vector<std::string_view> XlfdFields(std::string_view xlfd) {
  // The views point into the caller's text and must not outlive it. Empty fields are kept, because
  // the fields are known by their position.
  std::vector<std::string_view> fields;
  if (xlfd.empty() || xlfd.front() != '-') {
    return fields;
  }
  size_t start = 1;
  // Stops at 15 so that a description with too many fields fails the caller's test for exactly 14
  // without being split to its end.
  while (fields.size() < 15) {
    const size_t dash = xlfd.find('-', start);
    fields.push_back(
        xlfd.substr(start, dash == std::string_view::npos ? std::string_view::npos : dash - start));
    if (dash == std::string_view::npos) {
      break;
    }
    start = dash + 1;
  }
  return fields;
}

bool XlfdIsKind(std::string_view xlfd, TBitmapFontKind kind) {
  // Positions in the description. In
  // "-shinonome-gothic-medium-r-normal--12-110-75-75-c-120-jisx0208.1990-0" the empty sixth field
  // is number 5, which puts the pixel size 12 at 6, the spacing "c" at 10 and the registry at 12.
  enum {
    xfFoundry,
    xfFamily,
    xfWeight,
    xfSlant,
    xfPixelSize = 6,
    xfSpacing = 10,
    xfRegistry = 12,
    xfEncoding
  };
  const std::vector<std::string_view> fields = XlfdFields(xlfd);
  if (fields.size() != 14 || !SameIgnoringCase(fields[xfFoundry], "shinonome") ||
      !SameIgnoringCase(fields[xfWeight], "medium") || !SameIgnoringCase(fields[xfSlant], "r") ||
      fields[xfPixelSize] != "12" ||
      !(SameIgnoringCase(fields[xfSpacing], "c") || SameIgnoringCase(fields[xfSpacing], "m"))) {
    return false;
  }
  const std::string_view family = fields[xfFamily];
  const std::string_view registry = fields[xfRegistry];
  const std::string_view encoding = fields[xfEncoding];
  switch (kind) {
    case TBitmapFontKind::bkGothicFullWidth:
    case TBitmapFontKind::bkMinchoFullWidth:
      return SameIgnoringCase(family, kind == TBitmapFontKind::bkGothicFullWidth ? "gothic" : "mincho") &&
             (SameIgnoringCase(registry, "jisx0208.1990") || SameIgnoringCase(registry, "jisx0208.1983"));
    case TBitmapFontKind::bkHalfWidthKana:
      return SameIgnoringCase(family, "gothic") && SameIgnoringCase(registry, "jisx0201.1976");
    case TBitmapFontKind::bkHalfWidthLatin:
      // The encoding is part of the character set's name here: "iso8859-1" splits into "iso8859"
      // and "1", and "iso8859-15" must not match.
      return SameIgnoringCase(family, "gothic") && SameIgnoringCase(registry, "iso8859") && encoding == "1";
  }
  return false;
}

std::string ReadFontIndex(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_size > KMaxFontIndexBytes) {
    return {};
  }
  std::ifstream file(path, std::ios::binary);
  std::string text;
  text.resize(static_cast<size_t>(info.st_size));
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the text to what was really read; a file that could not be opened gives an empty text,
  // which FindBitmapFont skips like a missing index.
  text.resize(static_cast<size_t>(std::max<std::streamsize>(file.gcount(), 0)));
  return text;
}

std::string Stripped(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const size_t last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

std::string FindInFontIndex(const std::string& folder, const std::string& indexText, TBitmapFontKind kind) {
  std::istringstream lines(indexText);
  std::string line;
  // The count is read past and not used; the loop runs to the end of the text whatever it says.
  std::getline(lines, line);  // the count of entries
  while (std::getline(lines, line)) {
    // The file name ends at the first blank and the description is the rest. A line without a
    // blank has no description, and one that starts with a blank gives an empty name; both are
    // skipped.
    const size_t gap = line.find_first_of(" \t");
    if (gap == std::string::npos) {
      continue;
    }
    std::string fileName = line.substr(0, gap);
    if (fileName.size() >= 2 && fileName.front() == '"' && fileName.back() == '"') {
      fileName = fileName.substr(1, fileName.size() - 2);
    }
    // Index entries name files of their own folder only.
    if (fileName.empty() || fileName.find('/') != std::string::npos || fileName == "." || fileName == "..") {
      continue;
    }
    if (XlfdIsKind(Stripped(std::string_view(line).substr(gap)), kind)) {
      const std::string path = folder + "/" + fileName;
      // An entry whose file is absent does not end the search, as a later entry may also match.
      if (IsRegularFile(path)) {
        return path;
      }
    }
  }
  return {};
}

// Owns the fontconfig handle. The null test matters when creation failed: the finder's constructor
// then throws, and this destructor still runs.
struct TGlyphFontFinder::TConfig {
  FcConfig* Config = nullptr;
  ~TConfig() {
    if (Config) {
      FcConfigDestroy(Config);
    }
  }
};

TGlyphFontFinder::TGlyphFontFinder(const TGlyphFontSearch& search) : FConfig(std::make_unique<TConfig>()) {
  FConfig->Config = FcConfigCreate();
  if (!FConfig->Config) {
    throw Exception("Cannot create a font configuration.");
  }
  FcConfig* config = FConfig->Config;
  if (search.SystemFonts) {
    if (FcChar8* systemFile = FcConfigGetFilename(config, nullptr)) {
      FcConfigParseAndLoad(config, systemFile, FcFalse);
      FcStrFree(systemFile);
    }
    // The rule must be loaded before the fonts are built, since accepting and rejecting happens
    // while the folders are scanned.
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(KAcceptBitmapFonts), FcFalse);
    FcConfigBuildFonts(config);
  }
  for (const std::string& folder : search.ExtraFolders) {
    // Adds the folder for FindFamily; the list below it serves FindBitmapFont.
    FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(folder.c_str()));
    FFolders.push_back(folder);
  }
  if (FcStrList* folders = FcConfigGetFontDirs(config)) {
    while (FcChar8* folder = FcStrListNext(folders)) {
      const std::string path(reinterpret_cast<const char*>(folder));
      // Folders already listed keep their earlier place, so extra folders stay ahead of the
      // configured ones and no index is read again for a repeat.
      if (std::find(FFolders.begin(), FFolders.end(), path) == FFolders.end()) {
        FFolders.push_back(path);
      }
    }
    FcStrListDone(folders);
  }
}

// Defined here because destroying the owned TConfig needs its complete type.
TGlyphFontFinder::~TGlyphFontFinder() = default;

TGlyphFontFile TGlyphFontFinder::FindFamily(const std::string& family) const {
  FcConfig* config = FConfig->Config;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) {
    return {};
  }
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddDouble(pattern, FC_PIXEL_SIZE, 12.0);
  FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
  // Matching expects both substitutions first: the configuration's own rules, then defaults for
  // whatever is still unset.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) {
    return {};
  }
  // fontconfig always offers some font; only one of exactly that family will do.
  TGlyphFontFile found;
  FcChar8* matchFamily = nullptr;
  // A font can carry several family names, for instance in different languages, so each is
  // compared until one fits.
  for (int n = 0; FcPatternGetString(match, FC_FAMILY, n, &matchFamily) == FcResultMatch; ++n) {
    if (SameIgnoringCase(reinterpret_cast<const char*>(matchFamily), family)) {
      FcChar8* file = nullptr;
      int index = 0;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        // The string belongs to the match, so it is copied before the match is destroyed.
        found.Path = reinterpret_cast<const char*>(file);
        found.Index = index;
      }
      break;
    }
  }
  FcPatternDestroy(match);
  return found;
}

TGlyphFontFile TGlyphFontFinder::FindBitmapFont(TBitmapFontKind kind) const {
  // The first folder with a fitting entry wins, so the order set up by the constructor decides
  // between duplicates.
  for (const std::string& folder : FFolders) {
    const std::string index = ReadFontIndex(folder + "/fonts.dir");
    if (index.empty()) {
      continue;
    }
    std::string path = FindInFontIndex(folder, index, kind);
    if (!path.empty()) {
      return {std::move(path), 0};
    }
  }
  return {};
}

}  // namespace qw
