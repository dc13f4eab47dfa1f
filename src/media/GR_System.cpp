/*
 * Cuts pieces out of three loaded pictures and copies them either straight onto a board or into a
 * window's 8-bit sheet, and writes text into such sheets one character at a time. The constructor
 * sizes the sheets, Load fills them, and the drawing methods then address their cells by fixed
 * coordinates. System is shared by many of these methods: they switch its colour key on before a
 * keyed copy, and the shadow puts its opacity back afterwards. Text passes through GlyphBoard,
 * which holds a single character, so each one is scanned, rendered and copied before the next.
 */
#include "media/GR_System.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <limits>

#include "data/RuntimeData.h"

namespace qw {

namespace {

constexpr int32_t PieceSize = 8;
constexpr int32_t FrameCellX = 32;
constexpr int32_t CursorCellX = 64;
constexpr int32_t CursorCellWidth = 32;
constexpr int32_t IconCellX = 128;
constexpr int32_t BackgroundSize = 32;
constexpr TPoint MenuColorPixel{0, 32};
constexpr TPoint ShadowPixel{16, 32};
constexpr int32_t TimerRowY = 32;
// The colon cell follows the digit 9: DrawTimer's formula puts '0' at 32 and '9' at 104, and each
// is 8 wide.
constexpr int32_t TimerColonX = 112;
constexpr int32_t DigitWidth = 8;
constexpr int32_t DigitHeight = 16;
constexpr int32_t NumberRowY = 80;
constexpr int32_t BattleCellSize = 16;
constexpr int32_t TargetCursorRowY = 0;
constexpr int32_t ActorCursorRowY = 16;
constexpr int32_t ExFontPerRow = 13;
constexpr int32_t GlyphSize = TGlyphCell::Size;
constexpr uint16_t GlyphInk = 0xFFFF;
constexpr uint8_t HalfSpaceByte = 1;
constexpr int32_t HalfSpaceWidth = 3;
constexpr int32_t CellUnit = 6;  // pixels per byte of a character

// Positions from callers are screen coordinates; sums are kept in range rather than wrapped.
int32_t Offset(int32_t a, int64_t b) {
  // The sum is made in 64 bits before clamping, so a position near the 32-bit limit stays at that
  // limit instead of jumping to the opposite side of the screen.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{a} + b, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

TRect Cell(int32_t left, int32_t top, int32_t width, int32_t height) {
  return Rect(left, top, left + width, top + height);
}

void PutPixel(TTavlenSheet& sheet, int64_t x, int64_t y, uint8_t index) {
  // Glyphs may hang over any side of the sheet, so each pixel is tested on its own. The
  // coordinates stay 64-bit until they are known to lie inside.
  if (x >= 0 && y >= 0 && x < sheet.Width() && y < sheet.Height()) {
    sheet.ScanLine(static_cast<int32_t>(y))[x] = index;
  }
}

// The last edge piece of a side of this length: pieces 1 .. count lie between the corners.
int64_t EdgePieceCount(int64_t length) {
  // The length is rounded up to whole pieces before the two corners are taken off. A side of 20
  // gives 27 / 8 - 2 = 1: the piece covers 8 to 15 and the far corner 12 to 19, so they overlap
  // and leave no gap. Sides of 8 to 16 give zero or less, hence no edge pieces.
  return (length + 7) / PieceSize - 2;
}

// Odd pieces come from the second half of a side, even ones from the first.
int32_t AlternatePiece(int64_t i) {
  return i % 2 != 0 ? 2 * PieceSize : PieceSize;
}

// The full-width comma and full stop pairs that may touch the right margin.
bool IsClosingPunctuation(std::string_view bytes) {
  // The first byte needs the cast because 0x81 is negative where char is signed; the second is
  // compared with values below 0x80 and needs none.
  return bytes.size() == 2 && static_cast<uint8_t>(bytes[0]) == 0x81 && bytes[1] >= 0x41 && bytes[1] <= 0x44;
}

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Frame and cursor cells share one layout of 8x8 pieces: corners, edges alternating between two
// pieces, and (for the cursor) an interior tiled from the four middle pieces.
class TPieceDrawer {
 public:
  TPieceDrawer(TTavlenSheet& target, const TTavlenSheet& source, int32_t cellX, const TRect& area)
      : FTarget(target), FSource(source), FCellX(cellX), FArea(area) {}

  // Call this before Edges and Corners: the last row and column of tiles may reach under the far
  // border, which must be painted over them.
  void Interior() {
    const TRange rows = Visible(FArea.Top, EdgePieceCount(Height()), FTarget.Height());
    const TRange columns = Visible(FArea.Left, EdgePieceCount(Width()), FTarget.Width());
    for (int64_t i = rows.First; i <= rows.Last; ++i) {
      for (int64_t j = columns.First; j <= columns.Last; ++j) {
        Piece(8 * j, 8 * i, AlternatePiece(j), AlternatePiece(i));
      }
    }
  }

  void Edges() {
    const TRange columns = Visible(FArea.Left, EdgePieceCount(Width()), FTarget.Width());
    for (int64_t i = columns.First; i <= columns.Last; ++i) {
      Piece(8 * i, 0, AlternatePiece(i), 0);
      // The bottom row is measured from the far side, so it stays flush when the height is not a
      // multiple of 8. The right column below works the same way.
      Piece(8 * i, Height() - 8, AlternatePiece(i), 24);
    }
    const TRange rows = Visible(FArea.Top, EdgePieceCount(Height()), FTarget.Height());
    for (int64_t i = rows.First; i <= rows.Last; ++i) {
      Piece(0, 8 * i, 0, AlternatePiece(i));
      Piece(Width() - 8, 8 * i, 24, AlternatePiece(i));
    }
  }

  // Corners go last because the final edge piece can run beneath them when a side is not a
  // multiple of 8.
  void Corners() {
    Piece(0, 0, 0, 0);
    Piece(Width() - 8, 0, 24, 0);
    Piece(0, Height() - 8, 0, 24);
    Piece(Width() - 8, Height() - 8, 24, 24);
  }

 private:
  struct TRange {
    // Both ends are inclusive; First greater than Last means that nothing is visible.
    int64_t First;
    int64_t Last;
  };
  // Of the pieces 1 .. count at origin + 8i, those that may touch 0 .. limit (a few more at most), so
  // that a window far larger than its sheet costs no more than one that fits.
  static TRange Visible(int64_t origin, int64_t count, int64_t limit) {
    // With origin -100 and limit 240 this gives pieces 11 to 43. Piece 11 ends just left of the
    // sheet and piece 43 starts just past it, so rounding costs a spare copy but loses no visible
    // piece. Piece 0 is left out because it belongs to the corner.
    return {std::max<int64_t>(1, (-origin - PieceSize) / PieceSize),
            std::min<int64_t>(count, (limit - origin) / PieceSize + 1)};
  }
  int64_t Width() const { return FArea.Width(); }
  int64_t Height() const { return FArea.Height(); }
  // dx and dy count from the area's top-left corner, pieceX and pieceY from that of the source
  // cell. Cells start at row 0 of the picture, so only the column needs FCellX.
  void Piece(int64_t dx, int64_t dy, int32_t pieceX, int32_t pieceY) {
    FTarget.CopyRect(Offset(FArea.Left, dx), Offset(FArea.Top, dy), FSource,
                     Cell(FCellX + pieceX, pieceY, PieceSize, PieceSize));
  }

  // Both sheets are held by reference, so a drawer must not outlive them; the callers here build
  // one for a single draw.
  TTavlenSheet& FTarget;
  const TTavlenSheet& FSource;
  int32_t FCellX;
  TRect FArea;
};

}  // namespace

TVekSystemGraphic::TVekSystemGraphic(IGlyphSource& glyphs) : FGlyphs(glyphs) {
  System.SetSize(SystemWidth, SystemHeight);
  ExFont.SetSize(ExFontWidth, ExFontHeight);
  ExFont.LoadFromResource("EXFONT", true);
  GlyphBoard.SetSize(GlyphSize, GlyphSize);
  System2.SetSize(System2Width, System2Height);
  System2.ColorKey = true;
  // The gauge strip has a sheet of its own so that its opacity does not affect the gauges, cursors
  // and digits drawn from System2.
  GaugeSheet.SetSize(System2Width, BattleCellSize);
  GaugeSheet.ColorKey = true;
  GaugeSheet.Opacity = GaugeOpacity;
  FrameSheet.SetSize(FrameWidth, FrameHeight);
  FrameSheet.ColorKey = true;
}

void TVekSystemGraphic::LoadPicture(TTavlenSheet& sheet, const std::string& name, const char* folder,
                                    const TPoint& from) {
  const std::string path = FindAsset(name, folder, ImageExts);
  // FindAsset gives the bare name back when no file exists.
  if (name.empty() || path == name) {
    // Without clearing, the picture of an earlier Load would stay on show under the new name.
    sheet.Clear();
    return;
  }
  const std::unique_ptr<TStream> stream = OpenGameFile(path);
  sheet.LoadFromStreamAt(*stream, from, true);
}

void TVekSystemGraphic::Load(const std::string& systemName, const std::string& system2Name,
                             const std::string& frameName) {
  // The sheets are replaced one after another, so an error raised by a later picture leaves the
  // earlier ones already changed.
  LoadPicture(System, systemName, "System", Point(0, 0));
  LoadPicture(System2, system2Name, "System2", Point(0, 0));
  // The System2 file is read a second time from row 64 on, which becomes row 0 of the strip.
  LoadPicture(GaugeSheet, system2Name, "System2", Point(0, GaugeRowY));
  LoadPicture(FrameSheet, frameName, "Frame", Point(0, 0));
}

void TVekSystemGraphic::SetFont(int32_t fontIndex) {
  // The face takes effect with the next rendered character. Writing the public FontIndex directly
  // would not change FFontName, which is what rendering uses.
  FontIndex = fontIndex;
  FFontName = fontIndex == 0 ? "QWFONT" : "QWGFONT";
}

uint32_t TVekSystemGraphic::GetBackgroundColor() const {
  // The pixel holds a palette index, not a colour, so it is looked up first. Red 0x10, green 0x20
  // and blue 0x30 give 0x302010.
  const TPaletteEntry& entry = System.Palette[System.ScanLine(MenuColorPixel.Y)[MenuColorPixel.X]];
  return uint32_t{entry.Red} | (uint32_t{entry.Green} << 8) | (uint32_t{entry.Blue} << 16);
}

// --- Onto a board

void TVekSystemGraphic::DrawSystemCell(TTavlenBoard& board, int32_t x, int32_t y, const TRect& cell) {
  System.ColorKey = true;
  board.Draw(x, y, System, cell);
}

void TVekSystemGraphic::DrawUpArrow(TTavlenBoard& board, int32_t x, int32_t y) {
  DrawSystemCell(board, x, y, Cell(40, 8, 16, 8));
}

void TVekSystemGraphic::DrawDownArrow(TTavlenBoard& board, int32_t x, int32_t y) {
  DrawSystemCell(board, x, y, Cell(40, 16, 16, 8));
}

void TVekSystemGraphic::DrawShadow(TTavlenBoard& board, int32_t x, int32_t y, int32_t strength) {
  System.ColorKey = true;
  // A strength of 255 gives opacity 63. The two cells that follow are laid over each other at the
  // same place.
  System.Opacity = strength / 4;
  board.Draw(x, y, System, Cell(128, 32, 16, 16));
  board.Draw(x, y, System, Cell(144, 32, 16, 16));
  // The sheet also serves arrows, icons and timer digits, which would otherwise keep the shadow's
  // opacity.
  System.Opacity = 255;
}

void TVekSystemGraphic::DrawTimer(TTavlenBoard& board, int32_t x, int32_t y, int32_t frames) {
  char text[32];
  // 5430 frames give 5430 / 3600 = 1 minute and 5430 / 60 % 60 = 30 seconds, so "01:30".
  const int length = std::snprintf(text, sizeof text, "%.2d:%.2d", frames / 3600, frames / 60 % 60);
  // Position 2, the colon, is left out here because it is drawn separately and only part of the
  // time.
  for (const int position : {0, 1, 3, 4}) {
    if (position < length) {
      const int32_t cellX = static_cast<uint8_t>(text[position]) * DigitWidth - 352;
      DrawSystemCell(board, Offset(x, int64_t{DigitWidth} * position), y,
                     Cell(cellX, TimerRowY, DigitWidth, DigitHeight));
    }
  }
  // The colon shows during the second half of each second: 5430 % 60 is 30, so it is visible,
  // while at 5429 it is not.
  if (frames % 60 >= 30) {
    DrawSystemCell(board, Offset(x, 16), y, Cell(TimerColonX, TimerRowY, DigitWidth, DigitHeight));
  }
}

void TVekSystemGraphic::DrawIcon(TTavlenBoard& board, int32_t x, int32_t y, int32_t row, int32_t column) {
  // Row 2, column 1 is the cell at (136, 16). Neither number is checked, so callers must stay
  // within 0 to 3.
  DrawSystemCell(board, x, y, Cell(IconCellX + PieceSize * column, PieceSize * row, PieceSize, PieceSize));
}

void TVekSystemGraphic::DrawGaugeFrom(TTavlenBoard& board, TTavlenSheet& sheet, int32_t rowY, int32_t x,
                                      int32_t y, int32_t fill) {
  auto piece = [rowY](int32_t left) { return Cell(left, rowY, BattleCellSize, BattleCellSize); };
  const int32_t bottom = Offset(y, BattleCellSize);
  // The row holds five 16-pixel cells: left cap, body, right cap, then the fill for a partial
  // gauge and the fill for a full one. The caps are copied as they are, while body and fill are
  // stretched sideways.
  board.Draw(Offset(x, -BattleCellSize), y, sheet, piece(0));
  board.StretchDraw(Rect(x, y, Offset(x, GaugeLength), bottom), sheet, piece(16));
  board.Draw(Offset(x, GaugeLength), y, sheet, piece(32));
  if (fill > 0) {
    // A fill of 10 stretches the cell at 48 over 10 pixels; from 25 on the cell at 64 is used. The
    // fill is not limited here, so a value above 25 runs over the right cap.
    board.StretchDraw(Rect(x, y, Offset(x, fill), bottom), sheet, piece(fill < GaugeLength ? 48 : 64));
  }
}

void TVekSystemGraphic::DrawGauge(TTavlenBoard& board, int32_t x, int32_t y, int32_t fill, int32_t kind) {
  // Kinds 0, 1 and 2 select the rows at 32, 48 and 64; the product is 64-bit until the cast.
  DrawGaugeFrom(board, System2, static_cast<int32_t>(BattleCellSize * (int64_t{kind} + 2)), x, y, fill);
}

void TVekSystemGraphic::DrawTranslucentGauge(TTavlenBoard& board, int32_t x, int32_t y, int32_t fill,
                                             int32_t /*kind*/) {
  DrawGaugeFrom(board, GaugeSheet, 0, x, y, fill);
}

void TVekSystemGraphic::DrawBattleCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick,
                                         int32_t rowY) {
  static constexpr std::array<int32_t, 4> Frames{0, 1, 2, 1};
  // Adding 4 keeps the index within 0 to 3 for negative ticks too: -25 / 20 is -1, which becomes
  // phase 3. Tick 65 is also phase 3 and shows frame 1, and tick 80 starts over.
  const int32_t phase = (tick / 20 % 4 + 4) % 4;
  board.Draw(x, y, System2, Cell(BattleCellSize * Frames[phase], rowY, BattleCellSize, BattleCellSize));
}

void TVekSystemGraphic::DrawTargetCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick) {
  DrawBattleCursor(board, x, y, tick, TargetCursorRowY);
}

void TVekSystemGraphic::DrawActorCursor(TTavlenBoard& board, int32_t x, int32_t y, int32_t tick) {
  DrawBattleCursor(board, x, y, tick, ActorCursorRowY);
}

void TVekSystemGraphic::DrawNumber(TTavlenBoard& board, int32_t x, int32_t y, int32_t value) {
  const std::string text = std::to_string(value);
  for (size_t position = 0; position < text.size(); ++position) {
    // Numbers are left-aligned: 207 takes the cells at 16, 0 and 56 and places them at x, x + 8
    // and x + 16.
    const int32_t cellX = (static_cast<uint8_t>(text[position]) - '0') * DigitWidth;
    board.Draw(Offset(x, static_cast<int64_t>(DigitWidth * position)), y, System2,
               Cell(cellX, NumberRowY, DigitWidth, DigitHeight));
  }
}

void TVekSystemGraphic::DrawScreenFrame(TTavlenBoard& board) {
  board.Draw(0, 0, FrameSheet, FrameSheet.BoundsRect());
}

// --- Into a window's sheet

void TVekSystemGraphic::DrawWindowBackground(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width,
                                             int32_t height) {
  // This also keeps zero out of the divisions by width and height below.
  if (width <= 0 || height <= 0) {
    return;
  }
  // Only the part inside the sheet is visited; the source pixel still follows the whole rectangle.
  const int64_t firstColumn = std::max<int64_t>(0, -int64_t{x});
  // With x = -10, a width of 50 and a sheet 100 wide, columns 10 to 49 are visited. The last
  // column and row are exclusive.
  const int64_t lastColumn = std::min<int64_t>(width, int64_t{sheet.Width()} - x);
  const int64_t firstRow = std::max<int64_t>(0, -int64_t{y});
  const int64_t lastRow = std::min<int64_t>(height, int64_t{sheet.Height()} - y);
  if (firstColumn >= lastColumn || firstRow >= lastRow) {
    return;
  }
  const bool tiled = TileBackground != 0;
  // The source column of every visible column, stepped once per call instead of divided per pixel:
  // j mod 32 tiled, j x 32 div width stretched.
  FBackgroundColumns.resize(static_cast<size_t>(lastColumn - firstColumn));
  // Stretching to a width of 160 adds 32 to the remainder per column, so the source column
  // advances every fifth one. A start at column 7 gives 224 / 160: quotient 1, remainder 64, just
  // as if the hidden columns had been stepped through.
  int64_t quotient = tiled ? firstColumn % BackgroundSize : firstColumn * BackgroundSize / width;
  int64_t remainder = tiled ? 0 : firstColumn * BackgroundSize % width;
  for (uint8_t& column : FBackgroundColumns) {
    // Stored before stepping, so the value stays below 32 even though quotient may reach 32 after
    // the last column.
    column = static_cast<uint8_t>(quotient);
    if (tiled) {
      quotient = quotient + 1 == BackgroundSize ? 0 : quotient + 1;
    } else {
      remainder += BackgroundSize;
      // A loop is needed for widths below 32, where one step skips source columns: at width 10 the
      // columns run 0, 3, 6, 9.
      while (remainder >= width) {
        remainder -= width;
        ++quotient;
      }
    }
  }
  const uint8_t* columns = FBackgroundColumns.data();
  const size_t count = FBackgroundColumns.size();
  for (int64_t i = firstRow; i < lastRow; ++i) {
    const int64_t sourceY = tiled ? i % BackgroundSize : i * BackgroundSize / height;
    const uint8_t* from = System.ScanLine(static_cast<int32_t>(sourceY));
    uint8_t* to = sheet.ScanLine(static_cast<int32_t>(y + i)) + x + firstColumn;
    for (size_t j = 0; j < count; ++j) {
      // Index 0 is copied like any other, so the background replaces whatever the sheet held
      // there.
      to[j] = from[columns[j]];
    }
  }
}

void TVekSystemGraphic::DrawWindowFrame(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width,
                                        int32_t height) {
  // A piece is 8 pixels, so on a smaller side the far corner would start before the near one and
  // stick out of the rectangle.
  if (width < PieceSize || height < PieceSize) {
    return;
  }
  System.ColorKey = true;
  TPieceDrawer pieces(sheet, System, FrameCellX, Rect(x, y, Offset(x, width), Offset(y, height)));
  pieces.Edges();
  pieces.Corners();
}

void TVekSystemGraphic::DrawWindow(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t width, int32_t height) {
  // The background must come first: it overwrites its whole rectangle and would wipe out the
  // frame.
  DrawWindowBackground(sheet, x, y, width, height);
  DrawWindowFrame(sheet, x, y, width, height);
}

void TVekSystemGraphic::DrawCursor(TTavlenSheet& sheet, const TRect& rect, int32_t frame) {
  if (rect.Width() < PieceSize || rect.Height() < PieceSize) {
    return;
  }
  System.ColorKey = true;
  // Any frame other than 0 selects the second cell, at 96.
  const int32_t cellX = static_cast<int32_t>(CursorCellX + int64_t{CursorCellWidth} * (frame != 0 ? 1 : 0));
  TPieceDrawer pieces(sheet, System, cellX, rect);
  pieces.Interior();
  pieces.Edges();
  pieces.Corners();
}

// --- Text

TVekSystemGraphic::TTextCharacter TVekSystemGraphic::ScanCharacter(std::string_view text, size_t position) {
  if (text[position] == '$' && position + 1 < text.size()) {
    const char next = text[position + 1];
    if (IsAsciiLetter(next)) {
      // The letter pair is consumed whole and takes a two-byte cell, 12 pixels wide.
      return {text.substr(position, 2), 2, 2, next};
    }
    if (next == '$') {
      // Two bytes are consumed but only one '$' is kept, so the pen moves 6 pixels. A '$' at the
      // end of the text or before any other character falls through and is drawn as itself.
      return {text.substr(position, 1), 2, 1, 0};
    }
  }
  const size_t count = CharacterByteCount(text, position);
  return {text.substr(position, count), count, static_cast<int32_t>(count), 0};
}

void TVekSystemGraphic::RenderGlyph(const TTextCharacter& character) {
  // Only ink pixels are written for a rendered character, so the previous one would show through
  // without this.
  GlyphBoard.Clear();
  if (character.ExFontLetter != 0) {
    const char letter = character.ExFontLetter;
    const bool upper = letter <= 'Z';
    const int32_t place = letter - (upper ? 'A' : 'a');
    // Capitals fill rows 0 and 1, small letters rows 2 and 3, 13 to a row: 'Q' is place 16, hence
    // row 1, column 3.
    const int32_t row = (upper ? 0 : 2) + place / ExFontPerRow;
    const int32_t column = place % ExFontPerRow;
    ExFont.ColorKey = false;
    GlyphBoard.Draw(0, 0, ExFont, Cell(GlyphSize * column, GlyphSize * row, GlyphSize, GlyphSize));
    return;
  }
  const TGlyphCell glyph = FGlyphs.Render(FFontName, character.Bytes);
  for (int32_t i = 0; i < GlyphSize; ++i) {
    uint16_t* row = GlyphBoard.ScanLine(i);
    for (int32_t j = 0; j < GlyphSize; ++j) {
      if (glyph.IsInk(j, i)) {
        row[j] = GlyphInk;
      }
    }
  }
}

void TVekSystemGraphic::CopyGlyph(TTavlenSheet& sheet, int32_t x, int32_t y, int32_t swatchX, int32_t swatchY,
                                  uint8_t shadow) const {
  for (int32_t i = 0; i < GlyphSize; ++i) {
    const uint16_t* ink = GlyphBoard.ScanLine(i);
    // Each ink pixel takes the swatch pixel at its own position in the cell, so a swatch with a
    // pattern or gradient shows in the letters.
    const uint8_t* colour = System.ScanLine(swatchY + i) + swatchX;
    for (int32_t j = 0; j < GlyphSize; ++j) {
      if (ink[j] == 0) {
        continue;
      }
      if (shadow != 0) {
        // The shadow of one pixel falls where the ink of the next row and column goes. Since rows
        // and columns are visited in ascending order, that ink is written later and covers it;
        // scanning backwards would put shadows over letters.
        PutPixel(sheet, int64_t{x} + j + 1, int64_t{y} + i + 3, shadow);
      }
      PutPixel(sheet, int64_t{x} + j, int64_t{y} + i + 2, colour[j]);
    }
  }
}

void TVekSystemGraphic::DrawText(TTavlenSheet& sheet, int32_t x, int32_t y, std::string_view text,
                                 int32_t color) {
  // The second modulo brings negative colours into range: -1 becomes 19.
  const int32_t k = (color % TextColorCount + TextColorCount) % TextColorCount;
  // Swatches are 16 pixels apart, ten to a row from row 48 on; the 2 and 4 are offsets inside one.
  // Colour 13 starts at (50, 68).
  const int32_t swatchX = 16 * (k % 10) + 2;
  const int32_t swatchY = 48 + 16 * (k / 10) + 4;
  const uint8_t shadow = System.ScanLine(ShadowPixel.Y)[ShadowPixel.X];
  int64_t penX = x;
  size_t position = 0;
  while (position < text.size()) {
    if (static_cast<uint8_t>(text[position]) == HalfSpaceByte) {
      penX += HalfSpaceWidth;
      ++position;
      continue;
    }
    const TTextCharacter character = ScanCharacter(text, position);
    // Every character is rendered into the glyph board; the margin only decides whether it is copied.
    RenderGlyph(character);
    // The margin keeps room for the shadow column; closing punctuation may reach into it.
    const int64_t limit = int64_t{sheet.Width()} - CellUnit * character.ByteCount - CellUnit;
    // In a sheet 100 wide a two-byte character has limit 82: it fits at 81, while at 82 only
    // closing punctuation does.
    const bool fits = penX < limit || (penX == limit && IsClosingPunctuation(character.Bytes));
    if (fits) {
      CopyGlyph(sheet, static_cast<int32_t>(penX), y, swatchX, swatchY, shadow);
    }
    position += character.Advance;
    // The pen moves on for a skipped character too. That leaves it at least at the sheet's width
    // minus 6, beyond the limit of any later character, so nothing is drawn after the first one
    // skipped.
    penX += CellUnit * character.ByteCount;
  }
}

}  // namespace qw
