/*
 * Draws one Shift-JIS character as a 12-dot monochrome cell, trying a font installed under the
 * face name, then the bitmap fonts, then an outline fallback. The constructor opens the faces once
 * and reports what is missing. Render and OriginOf then go through Lookup, which resolves the face
 * name, describes the bytes and returns a cached or freshly drawn cell. The faces share one
 * FreeType library and must be closed before it is released.
 */
#include "platform/GlyphFreeType.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BDF_H
#include <zlib.h>

#include "platform/Exceptions.h"
#include "platform/PosixFiles.h"

namespace qw {

namespace {

constexpr int32_t KPixelSize = TGlyphCell::Size;
constexpr int32_t KHalfWidth = TGlyphCell::Size / 2;

// The three faces the text renderer names; any other name draws as the first.
enum TFaceKind { fkMsGothic, fkQwGothic, fkQwMincho, fkCount };
// Indexed by TFaceKind, so the order must follow the enum: FaceKindOf casts the position of a
// match straight to a kind. OpenFaces also passes these names to the finder as font families.
constexpr std::array<const char*, fkCount> KFaceNames = {"MS Gothic", "QWGFONT", "QWFONT"};

constexpr const char* KFallbackFamily = "IPAGothic";

// A bitmap font larger than this, inflated, is not one of the game's fonts.
constexpr size_t KMaxFontBytes = 64 * 1024 * 1024;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values, which bytes from 0x80 up would become where char
    // is signed.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

TFaceKind FaceKindOf(std::string_view face) {
  for (int32_t kind = 0; kind < fkCount; ++kind) {
    if (SameIgnoringCase(face, KFaceNames[static_cast<size_t>(kind)])) {
      return static_cast<TFaceKind>(kind);
    }
  }
  return fkMsGothic;
}

// How a face is indexed: the code page's own codes (the JIS bitmap fonts) or Unicode code points.
enum class TFaceCodes { fcJis, fcUnicode };

// One character as the fonts see it.
struct TCharacter {
  // Stays false for control bytes, a lone lead byte and malformed strings; such a character is
  // neither drawn nor cached.
  bool Valid = false;
  // Set from the byte count even when Valid is false, so an undrawable character still has a cell
  // of the right size.
  int32_t Width = 0;
  uint16_t Code = 0;  // the byte, or lead << 8 | trail
  uint16_t Jis = 0;   // JIS X 0208 code of a double-byte character, 0 when it has none
  uint32_t Unicode = 0;
};

// One FreeType face fixed at 12 pixels, with its character map and baseline chosen at opening. It
// owns the FreeType handle, hence no copying. A closed face has a null handle and an empty file,
// and its Draw returns false, so callers can try the next font without asking first.
class TFace {
 public:
  TFace() = default;
  TFace(const TFace&) = delete;
  TFace& operator=(const TFace&) = delete;
  ~TFace() { Close(); }

  // The handle goes before FData, because a face made from memory keeps reading that buffer until
  // it is done. Calling this on a closed face changes nothing.
  void Close() {
    if (FFace) {
      FT_Done_Face(FFace);
      FFace = nullptr;
    }
    FFile = {};
    FData.clear();
    FData.shrink_to_fit();
  }

  // Opens the file as a 12-pixel face; false (and the face stays closed) when it is not one.
  bool Open(FT_Library library, const TGlyphFontFile& file, TFaceCodes codes, std::string_view registry) {
    // Expects a closed face. A failure at a later step, such as a wrong registry or no 12-pixel
    // size, also ends in Close, so no half-configured face remains.
    if (!file.Found() || !OpenFile(library, file)) {
      Close();
      return false;
    }
    if (!SelectCodes(codes, registry) || !SelectPixelSize()) {
      Close();
      return false;
    }
    // Recorded last, so File() names a path only for a face that passed every step.
    FFile = file;
    return true;
  }

  bool IsOpen() const { return FFace != nullptr; }
  const TGlyphFontFile& File() const { return FFile; }

  // Draws the glyph of code into cell; false when the face has no glyph for it.
  bool Draw(uint32_t code, TGlyphCell& cell) const {
    // Code 0 means the character has no code in this font's numbering, as with a pair that
    // ShiftJisToJis cannot map.
    if (!FFace || code == 0) {
      return false;
    }
    // Glyph index 0 is the font's missing-glyph picture. Counting it as a failure lets the next
    // font try instead of drawing a box. The cell is untouched on any false return, so the caller
    // can hand the same cell on.
    const FT_UInt index = FT_Get_Char_Index(FFace, code);
    if (index == 0 ||
        FT_Load_Glyph(FFace, index, FT_LOAD_RENDER | FT_LOAD_MONOCHROME | FT_LOAD_TARGET_MONO) != 0) {
      return false;
    }
    const FT_GlyphSlot slot = FFace->glyph;
    // bitmap_top is the height of the top row above the baseline, so subtracting it gives the cell
    // row: with baseline 10 and bitmap_top 9 the picture starts at row 1.
    CopyBitmap(slot->bitmap, slot->bitmap_left, FBaseline - slot->bitmap_top, cell);
    return true;
  }

 private:
  // A gzipped font is inflated into memory once: FreeType reading it compressed inflates the file again
  // from its start for glyphs that lie before the last one read.
  bool OpenFile(FT_Library library, const TGlyphFontFile& file) {
    const std::string_view path(file.Path);
    const bool gzipped = path.size() > 3 && path.substr(path.size() - 3) == ".gz";
    if (!gzipped) {
      return FT_New_Face(library, file.Path.c_str(), file.Index, &FFace) == 0;
    }
    FData = Inflated(file.Path);
    // FreeType does not copy the buffer, so FData must stay unchanged for as long as the face is
    // open.
    return !FData.empty() && FT_New_Memory_Face(library, FData.data(), static_cast<FT_Long>(FData.size()),
                                                file.Index, &FFace) == 0;
  }

  // Returns the whole inflated file or nothing: a file that cannot be opened, a read error and an
  // oversized font all give an empty vector.
  static std::vector<FT_Byte> Inflated(const std::string& path) {
    std::vector<FT_Byte> data;
    gzFile gz = gzopen(path.c_str(), "rb");
    if (!gz) {
      return data;
    }
    std::array<FT_Byte, 65536> block{};
    int read = 0;
    // The size is tested before a block is added, so the data can pass the limit by at most one
    // block before the loop stops.
    while ((read = gzread(gz, block.data(), block.size())) > 0 && data.size() <= KMaxFontBytes) {
      data.insert(data.end(), block.begin(), block.begin() + read);
    }
    // gzread returns 0 at the end of the data and a negative number on an error, so only a loop
    // that ended on 0 within the limit counts.
    const bool complete = read == 0 && data.size() <= KMaxFontBytes;
    gzclose(gz);
    return complete ? data : std::vector<FT_Byte>();
  }

  bool SelectCodes(TFaceCodes codes, std::string_view registry) {
    if (codes == TFaceCodes::fcUnicode) {
      return FT_Select_Charmap(FFace, FT_ENCODING_UNICODE) == 0;
    }
    // A JIS bitmap font keeps its file's own codes in its only map.
    const char* fileRegistry = nullptr;
    const char* fileEncoding = nullptr;
    // The registry is compared as a prefix without regard to case, so "JISX0208" also accepts
    // "JISX0208.1990". A font without BDF charset properties fails here, which keeps a face with
    // other codes from being looked up by JIS code.
    if (FFace->num_charmaps < 1 || FT_Get_BDF_Charset_ID(FFace, &fileEncoding, &fileRegistry) != 0 ||
        !fileRegistry || std::string_view(fileRegistry).size() < registry.size() ||
        !SameIgnoringCase(std::string_view(fileRegistry).substr(0, registry.size()), registry)) {
      return false;
    }
    return FT_Set_Charmap(FFace, FFace->charmaps[0]) == 0;
  }

  bool SelectPixelSize() {
    if (FT_IS_SCALABLE(FFace)) {
      // A width of 0 tells FreeType to use the height for both.
      if (FT_Set_Pixel_Sizes(FFace, 0, KPixelSize) != 0) {
        return false;
      }
      // Ascent and descent share the cell's 12 rows, the baseline rounded up the cell so that an outline
      // glyph sits where the 12-dot fonts put theirs (baseline at row 10 of 12).
      const double ascent = FFace->ascender;
      // The descender is normally negative, so subtracting it adds the depth below the baseline.
      const double extent = static_cast<double>(FFace->ascender) - FFace->descender;
      // With ascender 880 and descender -120 the extent is 1000, and 12 * 0.88 = 10.56 rounds down
      // to row 10. A font that reports no extent gets 10 directly.
      FBaseline = extent > 0 ? static_cast<int32_t>(std::floor(KPixelSize * ascent / extent)) : 10;
      FBaseline = std::clamp(FBaseline, 1, KPixelSize);
      return true;
    }
    // A bitmap font cannot be scaled, so only a strike of exactly 12 pixels is accepted.
    for (FT_Int size = 0; size < FFace->num_fixed_sizes; ++size) {
      if (FFace->available_sizes[size].height == KPixelSize && FT_Select_Size(FFace, size) == 0) {
        // Size metrics are in 1/64 pixel; adding 32 before the shift rounds to the nearest pixel,
        // so 640 gives 10.
        FBaseline =
            std::clamp(static_cast<int32_t>((FFace->size->metrics.ascender + 32) >> 6), 1, KPixelSize);
        return true;
      }
    }
    return false;
  }

  // Bitmap rows at (left, top) of the cell; ink outside the cell's width or rows is cut.
  static void CopyBitmap(const FT_Bitmap& bitmap, int32_t left, int32_t top, TGlyphCell& cell) {
    const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
    // Monochrome rendering was requested, but 8-bit gray is accepted as well; other pixel formats
    // leave the cell blank.
    if (!mono && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
      return;
    }
    for (int32_t row = 0; row < static_cast<int32_t>(bitmap.rows); ++row) {
      const int32_t y = top + row;
      if (y < 0 || y >= TGlyphCell::Size) {
        continue;
      }
      // Rows lie pitch bytes apart, which may be more than the width needs because of padding.
      const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
      for (int32_t column = 0; column < static_cast<int32_t>(bitmap.width); ++column) {
        const int32_t x = left + column;
        // The bound is the cell's own width, not 12, which keeps ink out of the right half of a
        // half-width cell.
        if (x < 0 || x >= cell.Width) {
          continue;
        }
        // Monochrome rows pack eight pixels to a byte, leftmost in the highest bit: column 10 is
        // byte 1, shifted right by 5. Gray pixels count as ink from half coverage up.
        const bool ink = mono ? ((line[column >> 3] >> (7 - (column & 7))) & 1) != 0 : line[column] >= 128;
        if (ink) {
          cell.SetInk(x, y);
        }
      }
    }
  }

  FT_Face FFace = nullptr;
  TGlyphFontFile FFile;
  std::vector<FT_Byte> FData;  // the inflated file of a gzipped font, which the face reads
  // Rows from the top of the cell down to the baseline, set by SelectPixelSize.
  int32_t FBaseline = 10;
};

// The picture is kept with the font that gave it, so Render and OriginOf share one cache entry.
struct TRendered {
  TGlyphCell Cell;
  TGlyphOrigin Origin = TGlyphOrigin::goNone;
};

}  // namespace

struct TFreeTypeGlyphSource::TImpl {
  // The destructor does not run when a constructor throws, so the catch block must release the
  // library and any faces already open. The finder is a temporary: its fontconfig configuration is
  // gone once the faces are open.
  explicit TImpl(const TGlyphSourceOptions& options) : CacheGlyphs(options.CacheGlyphs) {
    if (FT_Init_FreeType(&Library) != 0) {
      throw Exception("Cannot start the font renderer.");
    }
    try {
      OpenFaces(TGlyphFontFinder(options.Search));
    } catch (...) {
      CloseFaces();
      throw;
    }
    ReportMissingFonts();
  }

  // Member destructors run after this body, when the library is already released; by then each
  // face is closed and has nothing left to do.
  ~TImpl() { CloseFaces(); }

  // The results of Open are ignored on purpose: a face that fails stays closed and is passed over
  // when drawing.
  void OpenFaces(const TGlyphFontFinder& finder) {
    for (int32_t kind = 0; kind < fkCount; ++kind) {
      const TGlyphFontFile file = finder.FindFamily(KFaceNames[static_cast<size_t>(kind)]);
      Installed[static_cast<size_t>(kind)].Open(Library, file, TFaceCodes::fcUnicode, "");
    }
    GothicFull.Open(Library, finder.FindBitmapFont(TBitmapFontKind::bkGothicFullWidth), TFaceCodes::fcJis,
                    "JISX0208");
    MinchoFull.Open(Library, finder.FindBitmapFont(TBitmapFontKind::bkMinchoFullWidth), TFaceCodes::fcJis,
                    "JISX0208");
    HalfKana.Open(Library, finder.FindBitmapFont(TBitmapFontKind::bkHalfWidthKana), TFaceCodes::fcJis,
                  "JISX0201");
    // Looked up by Unicode, which equals the byte value for ASCII, so DrawBitmap can pass the byte
    // itself.
    HalfLatin.Open(Library, finder.FindBitmapFont(TBitmapFontKind::bkHalfWidthLatin), TFaceCodes::fcUnicode,
                   "");
    Fallback.Open(Library, finder.FindFamily(KFallbackFamily), TFaceCodes::fcUnicode, "");
  }

  void CloseFaces() {
    // Faces belong to the library: they go first.
    for (TFace* face : AllFaces()) {
      face->Close();
    }
    if (Library) {
      FT_Done_FreeType(Library);
      Library = nullptr;
    }
  }

  // CloseFaces and HasFonts rely on this list. A face added to the struct must be added here too,
  // or it would still be open when the library is released.
  std::array<TFace*, 8> AllFaces() {
    return {&Installed[0], &Installed[1], &Installed[2], &GothicFull,
            &MinchoFull,   &HalfKana,     &HalfLatin,    &Fallback};
  }

  bool HasFonts() {
    for (const TFace* face : AllFaces()) {
      if (face->IsOpen()) {
        return true;
      }
    }
    return false;
  }

  // Fonts installed under the face names are not listed as missing, since the later fonts cover
  // for them, but HasFonts does count them when choosing the ending of the message.
  void ReportMissingFonts() {
    std::string missing;
    const auto note = [&missing](const TFace& face, const char* name) {
      if (!face.IsOpen()) {
        missing += missing.empty() ? name : std::string(", ") + name;
      }
    };
    note(GothicFull, "Shinonome gothic 12x12");
    note(MinchoFull, "Shinonome mincho 12x12");
    note(HalfKana, "Shinonome 6x12 JIS X 0201");
    note(HalfLatin, "Shinonome 6x12 ISO 8859-1");
    note(Fallback, KFallbackFamily);
    if (!Converter.IsOpen()) {
      missing += missing.empty() ? "the CP932 converter" : ", the CP932 converter";
    }
    if (!missing.empty()) {
      std::cerr << "Fonts for text not found: " << missing
                << (HasFonts() ? "; other fonts stand in." : "; text is drawn blank.") << std::endl;
    }
  }

  TCharacter Describe(std::string_view bytes) {
    TCharacter character;
    // A lead byte on its own is neither single nor pair, so it gets Width 6 but stays invalid.
    const bool single = bytes.size() == 1 && !IsLeadByte(static_cast<uint8_t>(bytes[0]));
    const bool pair = bytes.size() == 2 && IsLeadByte(static_cast<uint8_t>(bytes[0]));
    character.Width = bytes.size() == 1 ? KHalfWidth : bytes.size() == 2 ? KPixelSize : 0;
    // Control bytes have no picture.
    if (!(single || pair) || (single && static_cast<uint8_t>(bytes[0]) < 0x20)) {
      return character;
    }
    character.Valid = true;
    const uint8_t first = static_cast<uint8_t>(bytes[0]);
    if (pair) {
      const uint8_t second = static_cast<uint8_t>(bytes[1]);
      // The bytes 0x82 0xA0 give Code 0x82A0 and Jis 0x2422.
      character.Code = static_cast<uint16_t>(first << 8 | second);
      character.Jis = ShiftJisToJis(first, second);
    } else {
      character.Code = first;
    }
    character.Unicode = Converter.ToUnicode(bytes);
    return character;
  }

  TGlyphOrigin DrawBitmap(TFaceKind kind, const TCharacter& character, TGlyphCell& cell) const {
    if (character.Width == KPixelSize) {
      // A pair without a JIS code has Jis 0, which both faces refuse, so it goes on to the
      // fallback font.
      const bool drawn = (kind == fkQwMincho && MinchoFull.Draw(character.Jis, cell)) ||
                         GothicFull.Draw(character.Jis, cell);
      return drawn ? TGlyphOrigin::goBitmap : TGlyphOrigin::goNone;
    }
    const uint16_t byte = character.Code;
    // 0x5C is left out so that it takes the yen sign from the JIS X 0201 font. Other ASCII bytes
    // reach that font only when the Latin one cannot draw them.
    const bool ascii = byte >= 0x20 && byte <= 0x7E && byte != 0x5C;
    const bool drawn = (ascii && HalfLatin.Draw(byte, cell)) || HalfKana.Draw(byte, cell);
    return drawn ? TGlyphOrigin::goBitmap : TGlyphOrigin::goNone;
  }

  TRendered Draw(TFaceKind kind, const TCharacter& character) const {
    TRendered rendered;
    // Must be set before drawing, because CopyBitmap cuts ink at this width and a width of 0 would
    // drop all of it.
    rendered.Cell.Width = character.Width;
    if (!character.Valid) {
      return rendered;
    }
    if (Installed[kind].Draw(character.Unicode, rendered.Cell)) {
      rendered.Origin = TGlyphOrigin::goInstalled;
      return rendered;
    }
    rendered.Origin = DrawBitmap(kind, character, rendered.Cell);
    if (rendered.Origin == TGlyphOrigin::goNone && Fallback.Draw(character.Unicode, rendered.Cell)) {
      rendered.Origin = TGlyphOrigin::goFallback;
    }
    return rendered;
  }

  // The reference may point at Scratch, which the next uncached call overwrites, so callers copy
  // what they need at once.
  const TRendered& Lookup(std::string_view face, std::string_view bytes) {
    const TFaceKind kind = FaceKindOf(face);
    const TCharacter character = Describe(bytes);
    // Invalid characters all have Code 0 but differ in width, so caching them would mix up their
    // cells.
    if (!CacheGlyphs || !character.Valid) {
      Scratch = Draw(kind, character);
      return Scratch;
    }
    // The kind sits above the 16-bit code: kind 2 with code 0x82A0 gives 0x282A0. Single bytes
    // stay below 0x100 and pairs start at 0x8100, so the two cannot collide.
    const uint32_t key = static_cast<uint32_t>(kind) << 16 | character.Code;
    auto found = Cache.find(key);
    if (found == Cache.end()) {
      found = Cache.emplace(key, Draw(kind, character)).first;
    }
    return found->second;
  }

  FT_Library Library = nullptr;
  bool CacheGlyphs;
  std::array<TFace, fkCount> Installed;
  TFace GothicFull;
  TFace MinchoFull;
  TFace HalfKana;
  TFace HalfLatin;
  TFace Fallback;
  TCp932Converter Converter;
  // At most one entry per face and code: a few megabytes when a game uses every character.
  std::unordered_map<uint32_t, TRendered> Cache;
  // Holds the latest result that was not cached.
  TRendered Scratch;
};

TFreeTypeGlyphSource::TFreeTypeGlyphSource(const TGlyphSourceOptions& options)
    : FImpl(std::make_unique<TImpl>(options)) {}

TFreeTypeGlyphSource::~TFreeTypeGlyphSource() = default;

TGlyphCell TFreeTypeGlyphSource::Render(std::string_view face, std::string_view character) {
  return FImpl->Lookup(face, character).Cell;
}

TGlyphOrigin TFreeTypeGlyphSource::OriginOf(std::string_view face, std::string_view character) {
  return FImpl->Lookup(face, character).Origin;
}

TGlyphFaceFiles TFreeTypeGlyphSource::FilesOf(std::string_view face) const {
  const TFaceKind kind = FaceKindOf(face);
  const TImpl& impl = *FImpl;
  TGlyphFaceFiles files;
  files.Installed = impl.Installed[kind].File();
  // Reports whole fonts, not characters: with mincho open its file is named, although a character
  // it lacks is still drawn from gothic.
  files.FullWidth =
      kind == fkQwMincho && impl.MinchoFull.IsOpen() ? impl.MinchoFull.File() : impl.GothicFull.File();
  files.HalfWidthKana = impl.HalfKana.File();
  files.HalfWidthLatin = impl.HalfLatin.File();
  files.Fallback = impl.Fallback.File();
  return files;
}

bool TFreeTypeGlyphSource::HasFonts() const {
  return FImpl->HasFonts();
}

std::unique_ptr<IGlyphSource> CreateGlyphSource(const TGlyphSourceOptions& options) {
  return std::make_unique<TFreeTypeGlyphSource>(options);
}

}  // namespace qw
