// The game's window skin and small interface pictures, and the text renderer.
//
// Three pictures chosen by the game: "System" (window background and frame, selection cursors, scroll
// arrows, icons, timer digits, the twenty text colours), "System2" (battle cursors, gauges, digits) and
// "Frame" (an overlay of the whole screen), plus the special glyphs "EXFONT" built into the executable.
// Windows draw their skin and text into 8-bit sheets carrying the System palette; the battle cursors,
// gauges, arrows, icons, digits, timer and screen frame go straight onto a board (the display board).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"
#include "platform/Glyphs.h"

namespace qw {

class TVekSystemGraphic {
 public:
  static constexpr int32_t SystemWidth = 160;
  static constexpr int32_t SystemHeight = 80;
  static constexpr int32_t ExFontWidth = 156;
  static constexpr int32_t ExFontHeight = 48;
  static constexpr int32_t System2Width = 80;
  static constexpr int32_t System2Height = 96;
  static constexpr int32_t GaugeRowY = 64;  // System2's rows copied into GaugeSheet
  static constexpr int32_t GaugeOpacity = 96;
  static constexpr int32_t FrameWidth = 320;
  static constexpr int32_t FrameHeight = 240;
  static constexpr int32_t GaugeLength = 25;  // pixels of a full gauge body
  static constexpr int32_t TextColorCount = 20;

  // Loads "EXFONT" from the executable's resources (raises EResNotFound or EInvalidGraphic without it).
  // The glyph source is the app's and outlives this object.
  explicit TVekSystemGraphic(IGlyphSource& glyphs);
  TVekSystemGraphic(const TVekSystemGraphic&) = delete;
  TVekSystemGraphic& operator=(const TVekSystemGraphic&) = delete;

  // Each name is looked up in its asset folder ("System", "System2", "Frame") with the picture
  // extensions; a name that finds no file leaves its sheet cleared. A file that exists but cannot be
  // read raises the picture readers' or the file system's error.
  void Load(const std::string& systemName, const std::string& system2Name, const std::string& frameName);
  // 0: the mincho face "QWFONT"; any other value: the gothic face "QWGFONT".
  void SetFont(int32_t fontIndex);
  // The face that text is rendered with ("MS Gothic" until SetFont).
  const std::string& FontName() const { return FFontName; }
  // The 24-bit colour (red in the low byte) of the palette entry of System pixel (0, 32): it clears
  // the menu screens.
  uint32_t GetBackgroundColor() const;

  // --- Onto a board (the display board); x, y is the top-left corner.
  void DrawUpArrow(TTavlenBoard& board, int32_t x, int32_t y);
  void DrawDownArrow(TTavlenBoard& board, int32_t x, int32_t y);
  // The flying vehicle's shadow at opacity strength div 4.
  void DrawShadow(TTavlenBoard& board, int32_t x, int32_t y, int32_t strength);
  // mm:ss of a count of 60ths of a second; the colon blinks once a second.
  void DrawTimer(TTavlenBoard& board, int32_t x, int32_t y, int32_t frames);
  // Icon of 4 rows x 4 columns.
  void DrawIcon(TTavlenBoard& board, int32_t x, int32_t y, int32_t row, int32_t column);
  // A gauge of kind 0, 1 or 2 whose body starts at x, fill pixels of 25; the caps lie outside the body.
  void DrawGauge(TTavlenBoard& board, int32_t x, int32_t y, int32_t fill, int32_t kind);
  // The same from GaugeSheet (System2's last gauge row), translucent; kind is not used.
  void DrawTranslucentGauge(TTavlenBoard& board, int32_t x, int32_t y, int32_t fill, int32_t kind);
  // Three frames played 0, 1, 2, 1, each for 20 ticks.
  void DrawTargetCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick);
  void DrawActorCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick);
  // The decimal digits of value in System2's digits; a minus sign takes 8 pixels and draws nothing.
  void DrawNumber(TTavlenBoard& board, int32_t x, int32_t y, int32_t value);
  void DrawScreenFrame(TTavlenBoard& board);

  // --- Into an 8-bit sheet carrying the System palette (a window's sheet); clipped to the sheet.
  // Indexes copied raw: stretched when TileBackground is 0, else tiled.
  void DrawWindowBackground(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width, int32_t height);
  // Corners and edges of 8x8 pieces; frame index 0 leaves what lies under it. Nothing below 8x8.
  void DrawWindowFrame(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width, int32_t height);
  void DrawWindow(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width, int32_t height);
  // The selection cursor of frame 0 or 1, tiled from its 8x8 pieces. Nothing below 8x8.
  void DrawCursor(TTavlenSheet& sheet, const TRect& rect, int32_t frame);
  // Shift-JIS text in text colour 0..19 (taken modulo 20) with the System shadow. Glyphs sit 2 pixels
  // below y, their shadow one pixel right and down. "$A".."$Z", "$a".."$z" draw special glyphs, "$$" a
  // dollar sign, the byte 1 is a 3-pixel space. A character that would pass the right edge is skipped.
  void DrawText(TTavlenSheet& sheet, int32_t x, int32_t y, std::string_view text, int32_t color);

  TTavlenSheet System;
  TTavlenSheet ExFont;
  // One character is rendered here, white on black; any pixel not 0 is ink.
  TTavlenBoard GlyphBoard;
  uint8_t TileBackground = 0;
  int32_t FontIndex = 0;
  TTavlenSheet System2;
  TTavlenSheet GaugeSheet;
  TTavlenSheet FrameSheet;

 private:
  // The source columns of the window background being drawn (kept to spare an allocation a call).
  std::vector<uint8_t> FBackgroundColumns;
  // What one step of the text scan draws.
  struct TTextCharacter {
    std::string_view Bytes;  // the character's bytes (what the width check looks at)
    size_t Advance = 1;      // bytes consumed
    int32_t ByteCount = 1;   // 1 or 2: the character's cell is 6 x ByteCount pixels
    char ExFontLetter = 0;   // a special glyph instead of a rendered character
  };
  static TTextCharacter ScanCharacter(std::string_view text, size_t position);
  void RenderGlyph(const TTextCharacter& character);
  void CopyGlyph(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t swatchX, int32_t swatchY,
                 uint8_t shadow) const;
  void DrawGaugeFrom(TTavlenBoard& board, TTavlenSheet& sheet, int32_t rowY, int32_t x, int32_t y,
                     int32_t fill);
  void DrawBattleCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick, int32_t rowY);
  void DrawSystemCell(TTavlenBoard& board, int32_t x, int32_t y, const TRect& cell);
  void LoadPicture(TTavlenSheet& sheet, const std::string& name, const char* folder, const TPoint& from);

  IGlyphSource& FGlyphs;
  std::string FFontName = "MS Gothic";
};

}  // namespace qw
