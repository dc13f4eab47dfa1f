// The glyph source of the player: 12-dot bitmap fonts through FreeType, monochrome.
//
// Each face draws a character from the first of these fonts that has it:
//   1. an installed font whose family is exactly the face name ("MS Gothic", "QWGFONT", "QWFONT"), by the
//      character's Unicode code point, at 12 pixels;
//   2. Shinonome: double-byte characters from the 12x12 font by JIS X 0208 code, gothic for "MS Gothic" and
//      "QWGFONT", mincho (then gothic) for "QWFONT"; single bytes from the 6x12 fonts: ASCII from the
//      ISO 8859-1 font, half-width katakana and 0x5C (the yen sign, as the games' code page shows it) from
//      the JIS X 0201 font;
//   3. IPAGothic, by Unicode code point, rendered monochrome at 12 pixels.
// Shift-JIS becomes Unicode through iconv's CP932. Rendered cells are cached.
//
// Missing fonts are not errors: creation writes one line on standard error naming what is missing, and a
// character no font has renders as an empty cell (with no font at all, all text is blank). Creation raises
// Exception only when FreeType or fontconfig cannot start.
#pragma once

#include <memory>
#include <string_view>

#include "platform/GlyphFontFiles.h"
#include "platform/Glyphs.h"

namespace qw {

enum class TGlyphOrigin { goNone, goInstalled, goBitmap, goFallback };

// The files one face draws from; an empty path where that font was not found.
struct TGlyphFaceFiles {
  TGlyphFontFile Installed;
  TGlyphFontFile FullWidth;
  TGlyphFontFile HalfWidthKana;
  TGlyphFontFile HalfWidthLatin;
  TGlyphFontFile Fallback;
};

struct TGlyphSourceOptions {
  TGlyphFontSearch Search;
  bool CacheGlyphs = true;
};

// Ownership: owns its FreeType library, faces, fontconfig configuration and converter. Thread: main thread
// only. Headless: the same as with a window.
class TFreeTypeGlyphSource final : public IGlyphSource {
 public:
  explicit TFreeTypeGlyphSource(const TGlyphSourceOptions& options = {});
  ~TFreeTypeGlyphSource() override;
  TFreeTypeGlyphSource(const TFreeTypeGlyphSource&) = delete;
  TFreeTypeGlyphSource& operator=(const TFreeTypeGlyphSource&) = delete;

  TGlyphCell Render(std::string_view face, std::string_view character) override;

  // Which of the fonts draws the character in that face: goNone when none has it.
  TGlyphOrigin OriginOf(std::string_view face, std::string_view character);
  // The fonts that face draws from, as found at creation.
  TGlyphFaceFiles FilesOf(std::string_view face) const;
  // Whether any font was found.
  bool HasFonts() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The player's glyph source (the one src/app/ wires).
std::unique_ptr<IGlyphSource> CreateGlyphSource(const TGlyphSourceOptions& options = {});

}  // namespace qw
