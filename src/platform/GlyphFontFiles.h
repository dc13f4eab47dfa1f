// Finding the font files the glyph source draws from: fontconfig for fonts by family name, and the X11
// font indexes ("fonts.dir") of fontconfig's folders for the 12-dot bitmap fonts, which fontconfig itself
// does not list (they have no Unicode map, and Debian's configuration rejects bitmap fonts).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qw {

// Where fonts are looked for.
struct TGlyphFontSearch {
  bool SystemFonts = true;                // the fonts of the system's fontconfig configuration
  std::vector<std::string> ExtraFolders;  // more font folders, searched before the system's
};

struct TGlyphFontFile {
  std::string Path;
  int32_t Index = 0;  // face index inside a collection file
  bool Found() const { return !Path.empty(); }
};

// The kinds of 12-dot bitmap font the text needs.
enum class TBitmapFontKind {
  bkGothicFullWidth,  // 12x12, JIS X 0208
  bkMinchoFullWidth,  // 12x12, JIS X 0208
  bkHalfWidthKana,    // 6x12, JIS X 0201: half-width katakana and the yen sign
  bkHalfWidthLatin,   // 6x12, ISO 8859-1: ASCII
};

// A fontconfig configuration that accepts bitmap fonts. Main thread; owns its configuration.
class TGlyphFontFinder {
 public:
  // Raises Exception when fontconfig cannot make a configuration at all; missing fonts are not errors.
  explicit TGlyphFontFinder(const TGlyphFontSearch& search);
  ~TGlyphFontFinder();
  TGlyphFontFinder(const TGlyphFontFinder&) = delete;
  TGlyphFontFinder& operator=(const TGlyphFontFinder&) = delete;

  // The regular face of an installed font whose family is exactly this name (case aside), at 12 pixels.
  TGlyphFontFile FindFamily(const std::string& family) const;
  // The first Shinonome font of that kind (medium, upright, 12 pixels) in the font folders' indexes.
  TGlyphFontFile FindBitmapFont(TBitmapFontKind kind) const;
  // The extra folders, then fontconfig's folders with their subfolders; no duplicates.
  const std::vector<std::string>& FontFolders() const { return FFolders; }

 private:
  struct TConfig;
  std::unique_ptr<TConfig> FConfig;
  std::vector<std::string> FFolders;
};

// The file named in a font index ("fonts.dir": a count line, then "file XLFD" lines) for the first XLFD
// that is a Shinonome font of that kind; empty when none. The file itself must exist in folder.
std::string FindInFontIndex(const std::string& folder, const std::string& indexText, TBitmapFontKind kind);

}  // namespace qw
