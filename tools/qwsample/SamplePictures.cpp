// The sample's pictures, drawn by code as 8-bit palette pictures: index 0 is the transparent colour of
// every sheet. The tile set and the character sheet are the fixtures' pictures drawn to be looked at.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "SampleGame.h"
#include "fixtures/GraphicsFixture.h"
#include "media/TavlenBmp.h"

namespace qw::sample {

namespace {

struct TColor {
  int32_t Red, Green, Blue;
};

TColor Mix(TColor a, TColor b, int32_t step, int32_t steps) {
  const int32_t d = std::max(steps - 1, 1);
  return {a.Red + (b.Red - a.Red) * step / d, a.Green + (b.Green - a.Green) * step / d,
          a.Blue + (b.Blue - a.Blue) * step / d};
}

// An 8-bit picture with a palette that grows as colours are asked for.
class TPainter {
 public:
  TPainter(int32_t width, int32_t height, TColor transparent = {0, 0, 0}) {
    FBitmap.SetFormat(pf8bit, width, height);
    FBitmap.Palette.assign(256, TPaletteEntry{});
    Color(transparent);
  }

  const TBitmap& Bitmap() const { return FBitmap; }
  int32_t Width() const { return FBitmap.Width(); }
  int32_t Height() const { return FBitmap.Height(); }

  // The index of this colour, added to the palette when new (the last index once the palette is full).
  uint8_t Color(TColor color) {
    const TPaletteEntry entry{static_cast<uint8_t>(std::clamp(color.Red, 0, 255)),
                              static_cast<uint8_t>(std::clamp(color.Green, 0, 255)),
                              static_cast<uint8_t>(std::clamp(color.Blue, 0, 255)), 0};
    for (int32_t i = 1; i < FUsed; ++i) {
      if (FBitmap.Palette[static_cast<size_t>(i)] == entry) {
        return static_cast<uint8_t>(i);
      }
    }
    if (FUsed == 0) {
      FBitmap.Palette[0] = entry;
      FUsed = 1;
      return 0;
    }
    if (FUsed == 256) {
      return 255;
    }
    FBitmap.Palette[static_cast<size_t>(FUsed)] = entry;
    return static_cast<uint8_t>(FUsed++);
  }

  void Pixel(int32_t x, int32_t y, uint8_t index) {
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) {
      FBitmap.ScanLine(y)[x] = index;
    }
  }
  uint8_t At(int32_t x, int32_t y) const { return FBitmap.ScanLine(y)[x]; }
  void Rect(int32_t left, int32_t top, int32_t width, int32_t height, uint8_t index) {
    for (int32_t y = top; y < top + height; ++y) {
      for (int32_t x = left; x < left + width; ++x) {
        Pixel(x, y, index);
      }
    }
  }
  void Rect(int32_t left, int32_t top, int32_t width, int32_t height, TColor color) {
    Rect(left, top, width, height, Color(color));
  }
  // Rows from top to bottom going from one colour to the other in steps colours.
  void VerticalGradient(int32_t left, int32_t top, int32_t width, int32_t height, TColor from, TColor to,
                        int32_t steps) {
    for (int32_t row = 0; row < height; ++row) {
      Rect(left, top + row, width, 1, Mix(from, to, row * steps / std::max(height, 1), steps));
    }
  }
  // An ellipse with centre (cx, cy) and radii rx, ry.
  void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, uint8_t index) {
    for (int32_t y = -ry; y <= ry; ++y) {
      for (int32_t x = -rx; x <= rx; ++x) {
        if (int64_t{x} * x * ry * ry + int64_t{y} * y * rx * rx <= int64_t{rx} * rx * ry * ry) {
          Pixel(cx + x, cy + y, index);
        }
      }
    }
  }
  void Ellipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry, TColor color) {
    Ellipse(cx, cy, rx, ry, Color(color));
  }
  // A filled triangle with a flat bottom: apex (cx, top), base from cx - half to cx + half at bottom.
  void Peak(int32_t cx, int32_t top, int32_t half, int32_t bottom, uint8_t index) {
    for (int32_t y = top; y <= bottom; ++y) {
      const int32_t w = half * (y - top) / std::max(bottom - top, 1);
      Rect(cx - w, y, 2 * w + 1, 1, index);
    }
  }
  void Line(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, uint8_t index) {
    const int32_t steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int32_t i = 0; i <= steps; ++i) {
      const int32_t x = x0 + (x1 - x0) * i / std::max(steps, 1);
      const int32_t y = y0 + (y1 - y0) * i / std::max(steps, 1);
      Rect(x - thickness / 2, y - thickness / 2, thickness, thickness, index);
    }
  }

 private:
  TBitmap FBitmap;
  int32_t FUsed = 0;
};

// Capital letters of a 5x7 font, for the title and game-over pictures.
const char* LetterRows(char letter) {
  switch (letter) {
    case 'A':
      return "01110100011000111111100011000110001";
    case 'E':
      return "11111100001000011110100001000011111";
    case 'G':
      return "01111100001000010111100011000101111";
    case 'L':
      return "10000100001000010000100001000011111";
    case 'M':
      return "10001110111010110101100011000110001";
    case 'O':
      return "01110100011000110001100011000101110";
    case 'P':
      return "11110100011000111110100001000010000";
    case 'Q':
      return "01110100011000110001101011001001101";
    case 'R':
      return "11110100011000111110101001001010001";
    case 'S':
      return "01111100001000001110000010000111110";
    case 'T':
      return "11111001000010000100001000010000100";
    case 'U':
      return "10001100011000110001100011000101110";
    case 'V':
      return "10001100011000110001100010101000100";
    default:
      return "00000000000000000000000000000000000";
  }
}

// Text in the 5x7 font, each font pixel scale x scale, with a shadow one font pixel down and right.
void DrawBanner(TPainter& painter, const std::string& text, int32_t top, int32_t scale, TColor ink,
                TColor shadow) {
  const int32_t width = static_cast<int32_t>(text.size()) * 6 * scale - scale;
  const int32_t left = (painter.Width() - width) / 2;
  for (const auto& [offset, color] : {std::pair{scale / 2 + 1, shadow}, {0, ink}}) {
    const uint8_t index = painter.Color(color);
    for (size_t c = 0; c < text.size(); ++c) {
      const char* rows = LetterRows(text[c]);
      for (int32_t i = 0; i < 35; ++i) {
        if (rows[i] == '1') {
          painter.Rect(left + (static_cast<int32_t>(c) * 6 + i % 5) * scale + offset,
                       top + (i / 5) * scale + offset, scale, scale, index);
        }
      }
    }
  }
}

// Draws a width x height picture and writes it as assetFolder/name.
template <class TDraw>
void Write(const std::string& folder, const std::string& assetFolder, const std::string& name, int32_t width,
           int32_t height, TDraw draw) {
  TPainter painter(width, height);
  draw(painter);
  fixture::WriteGamePicture(folder, assetFolder, name, painter.Bitmap());
}

// The window skin: a blue background, a light frame, two cursor frames, arrows, icons, timer digits, the
// shadow and the 20 text colours.
void DrawSystem(TPainter& p) {
  p.VerticalGradient(0, 0, 32, 32, {40, 60, 150}, {10, 20, 70}, 8);
  // The frame: dark outline, light rim, corners rounded off (index 0 inside shows the background).
  const uint8_t outline = p.Color({20, 20, 40}), rim = p.Color({235, 235, 250}),
                inner = p.Color({150, 160, 200});
  auto border = [&](int32_t left, int32_t inset, uint8_t index) {
    p.Rect(left + inset + 1, inset, 30 - 2 * inset, 1, index);
    p.Rect(left + inset + 1, 31 - inset, 30 - 2 * inset, 1, index);
    p.Rect(left + inset, inset + 1, 1, 30 - 2 * inset, index);
    p.Rect(left + 31 - inset, inset + 1, 1, 30 - 2 * inset, index);
  };
  border(32, 0, outline);
  border(32, 1, rim);
  border(32, 2, inner);
  // Arrows inside the frame cell (the frame uses only its border pieces).
  const uint8_t arrow = p.Color({250, 240, 160});
  for (int32_t row = 0; row < 4; ++row) {
    p.Rect(48 - row - 1, 10 + row, 2 * row + 2, 1, arrow);  // up, pointing up
    p.Rect(48 - (3 - row) - 1, 18 + row, 2 * (3 - row) + 2, 1, arrow);
  }
  // Cursor frames: a rounded light box over a lighter fill; the second frame is brighter (it blinks).
  for (int32_t frame = 0; frame < 2; ++frame) {
    const int32_t left = 64 + 32 * frame;
    p.Rect(left + 2, 2, 28, 28, frame == 0 ? TColor{70, 100, 190} : TColor{100, 135, 220});
    border(left, 0, p.Color(frame == 0 ? TColor{200, 210, 255} : TColor{255, 255, 255}));
    border(left, 1, p.Color(frame == 0 ? TColor{120, 140, 220} : TColor{170, 190, 250}));
  }
  // Icons: 16 small gems of different hues.
  for (int32_t i = 0; i < 16; ++i) {
    const TColor hue = Mix({250, 90, 90}, {90, 160, 250}, i, 16);
    p.Ellipse(128 + 8 * (i % 4) + 3, 8 * (i / 4) + 3, 2, 2, hue);
  }
  p.Rect(0, 32, 16, 16, {12, 16, 44});   // menu background colour
  p.Rect(16, 32, 16, 16, {16, 16, 24});  // text shadow colour
  // Timer digits as seven segments.
  static const char* const kSegments[10] = {"1110111", "0010010", "1011101", "1011011", "0111010",
                                            "1101011", "1101111", "1010010", "1111111", "1111011"};
  const uint8_t digit = p.Color({255, 255, 255});
  for (int32_t d = 0; d < 10; ++d) {
    const int32_t x = 32 + 8 * d, y = 32;
    const char* s = kSegments[d];
    if (s[0] == '1')
      p.Rect(x + 2, y + 2, 4, 1, digit);
    if (s[1] == '1')
      p.Rect(x + 1, y + 3, 1, 4, digit);
    if (s[2] == '1')
      p.Rect(x + 6, y + 3, 1, 4, digit);
    if (s[3] == '1')
      p.Rect(x + 2, y + 7, 4, 1, digit);
    if (s[4] == '1')
      p.Rect(x + 1, y + 8, 1, 4, digit);
    if (s[5] == '1')
      p.Rect(x + 6, y + 8, 1, 4, digit);
    if (s[6] == '1')
      p.Rect(x + 2, y + 12, 4, 1, digit);
  }
  p.Rect(115, 37, 2, 2, digit);
  p.Rect(115, 42, 2, 2, digit);
  // Shadow cells: a soft dark patch.
  p.Ellipse(136, 40, 7, 5, {8, 8, 16});
  p.Ellipse(152, 40, 5, 3, {8, 8, 16});
  // Text colours: each 12x12 glyph block shades from light at the top to the colour at the bottom.
  static const TColor kText[20] = {{255, 255, 255}, {120, 200, 255}, {255, 170, 80},  {160, 160, 160},
                                   {255, 240, 100}, {255, 100, 100}, {150, 255, 150}, {200, 150, 255},
                                   {255, 150, 220}, {100, 255, 230}, {230, 200, 150}, {180, 220, 120},
                                   {120, 150, 255}, {255, 210, 160}, {200, 200, 255}, {255, 120, 40},
                                   {90, 220, 90},   {220, 90, 220},  {140, 110, 80},  {60, 60, 60}};
  for (int32_t k = 0; k < 20; ++k) {
    const int32_t x = 16 * (k % 10), y = 48 + 16 * (k / 10);
    p.Rect(x, y, 16, 16, {12, 16, 44});
    const TColor top = Mix(kText[k], {255, 255, 255}, 1, 3);
    for (int32_t row = 0; row < 12; ++row) {
      p.Rect(x + 2, y + 4 + row, 12, 1, Mix(top, kText[k], row / 3, 4));
    }
  }
}

void DrawHills(TPainter& p, int32_t horizon, TColor color, int32_t amplitude, int32_t period, int32_t phase) {
  const uint8_t index = p.Color(color);
  for (int32_t x = 0; x < p.Width(); ++x) {
    const double wave =
        std::sin((x + phase) * 6.2831853 / period) + 0.5 * std::sin((x + 2 * phase) * 12.566 / period);
    const int32_t top = horizon - static_cast<int32_t>(std::nearbyint(amplitude * (1.0 + wave / 1.5)));
    p.Rect(x, top, 1, p.Height() - top, index);
  }
}

void DrawTitle(TPainter& p) {
  p.VerticalGradient(0, 0, 320, 150, {30, 40, 110}, {250, 170, 120}, 24);
  for (int32_t i = 0; i < 40; ++i) {
    p.Pixel((i * 97) % 320, (i * 53) % 70, p.Color({255, 255, 230}));
  }
  p.Ellipse(230, 140, 26, 26, {255, 220, 140});
  DrawHills(p, 150, {90, 70, 120}, 30, 220, 0);
  DrawHills(p, 175, {50, 100, 70}, 18, 160, 40);
  DrawHills(p, 205, {30, 75, 45}, 10, 120, 90);
  DrawBanner(p, "SAMPLE", 40, 6, {255, 245, 200}, {60, 30, 40});
  DrawBanner(p, "QUEST", 92, 5, {255, 210, 110}, {60, 30, 40});
}

void DrawGameOver(TPainter& p) {
  p.VerticalGradient(0, 0, 320, 240, {10, 0, 0}, {90, 10, 20}, 16);
  DrawBanner(p, "GAME", 70, 7, {230, 220, 220}, {20, 0, 0});
  DrawBanner(p, "OVER", 135, 7, {230, 220, 220}, {20, 0, 0});
}

// 48x48 faces, four per row: the four heroes and the elder.
void DrawFace(TPainter& p) {
  static const TColor kHair[5] = {
      {120, 70, 30}, {200, 60, 90}, {240, 200, 90}, {60, 50, 50}, {220, 220, 220}};
  static const TColor kBack[5] = {
      {90, 120, 200}, {150, 90, 190}, {80, 170, 110}, {200, 150, 70}, {120, 120, 140}};
  for (int32_t face = 0; face < 5; ++face) {
    const int32_t x = 48 * (face % 4), y = 48 * (face / 4);
    p.VerticalGradient(x, y, 48, 48, kBack[face], Mix(kBack[face], {255, 255, 255}, 1, 3), 6);
    p.Ellipse(x + 24, y + 30, 14, 14, kHair[face]);      // hair behind
    p.Ellipse(x + 24, y + 27, 12, 14, {245, 205, 165});  // face
    p.Ellipse(x + 24, y + 15, 13, 6, kHair[face]);       // fringe
    p.Ellipse(x + 19, y + 27, 2, 2, {40, 30, 30});
    p.Ellipse(x + 29, y + 27, 2, 2, {40, 30, 30});
    p.Rect(x + 20, y + 35, 8, 1, {170, 80, 80});
    p.Rect(x, y + 44, 48, 4, Mix(kBack[face], {0, 0, 0}, 1, 3));
    if (face == 4) {
      p.Ellipse(x + 24, y + 38, 8, 5, kHair[face]);  // the elder's beard
    }
  }
}

void DrawSlime(TPainter& p, TColor body) {
  p.Ellipse(32, 36, 26, 18, Mix(body, {0, 0, 0}, 1, 3));
  p.Ellipse(32, 34, 24, 17, body);
  p.Peak(32, 8, 12, 24, p.Color(body));
  p.Ellipse(24, 24, 5, 7, Mix(body, {255, 255, 255}, 2, 3));  // shine
  p.Ellipse(25, 35, 4, 5, {255, 255, 255});
  p.Ellipse(39, 35, 4, 5, {255, 255, 255});
  p.Ellipse(26, 36, 2, 3, {20, 20, 40});
  p.Ellipse(40, 36, 2, 3, {20, 20, 40});
  p.Rect(28, 44, 8, 2, Mix(body, {0, 0, 0}, 2, 3));
}

void DrawBat(TPainter& p) {
  const uint8_t wing = p.Color({80, 50, 110}), body = p.Color({50, 30, 70});
  for (int32_t side : {-1, 1}) {
    for (int32_t i = 0; i < 30; ++i) {
      const int32_t x = 40 + side * (6 + i);
      const int32_t top = 14 + i / 3, bottom = 30 - (i % 10) / 2;
      p.Rect(x, top, 1, std::max(bottom - top, 1), wing);
    }
  }
  p.Ellipse(40, 24, 8, 11, body);
  p.Peak(35, 8, 3, 16, body);
  p.Peak(45, 8, 3, 16, body);
  p.Rect(36, 21, 2, 2, p.Color({255, 220, 60}));
  p.Rect(43, 21, 2, 2, p.Color({255, 220, 60}));
}

void DrawBackdrop(TPainter& p) {
  p.VerticalGradient(0, 0, 320, 100, {100, 160, 240}, {200, 230, 250}, 16);
  p.Ellipse(70, 30, 30, 9, {250, 250, 255});
  p.Ellipse(95, 26, 22, 8, {250, 250, 255});
  p.Ellipse(240, 45, 26, 7, {250, 250, 255});
  DrawHills(p, 100, {110, 170, 110}, 14, 200, 10);
  p.VerticalGradient(0, 105, 320, 55, {90, 170, 70}, {50, 120, 40}, 8);
}

// Five 96-pixel cells of a sword slash that grows, then fades into sparks.
void DrawSlash(TPainter& p) {
  const uint8_t white = p.Color({255, 255, 255}), blue = p.Color({150, 200, 255}),
                spark = p.Color({255, 240, 150});
  for (int32_t cell = 0; cell < 5; ++cell) {
    const int32_t x = 96 * cell;
    const int32_t reach = std::min(cell + 1, 3) * 13;  // inside the cell
    if (cell < 4) {
      p.Line(x + 48 - reach, 48 - reach, x + 48 + reach, 48 + reach, 7 - cell, blue);
      p.Line(x + 48 - reach, 48 - reach, x + 48 + reach, 48 + reach, 3 - cell / 2, white);
    }
    for (int32_t s = 0; s < cell * 3; ++s) {
      p.Rect(x + 20 + (s * 37) % 56, 20 + (s * 23) % 56, 2, 2, spark);
    }
  }
}

void DrawPanorama(TPainter& p) {
  p.VerticalGradient(0, 0, 320, 240, {60, 110, 200}, {170, 210, 250}, 20);
  struct TCloud {
    int32_t X, Y, W;
  };
  for (const auto& [x, y, w] :
       {TCloud{40, 40, 34}, {150, 80, 28}, {260, 30, 40}, {90, 160, 36}, {230, 190, 30}}) {
    p.Ellipse(x, y, w, w / 3, {245, 248, 255});
    p.Ellipse(x + w / 2, y - 4, w / 2, w / 4, {255, 255, 255});
  }
}

}  // namespace

const std::vector<TSampleAsset>& SamplePictures() {
  static const std::vector<TSampleAsset> pictures = {
      {"ChipSet", "World"},      {"CharSet", "People"}, {"System", "System"}, {"Title", "Title"},
      {"GameOver", "GameOver"},  {"FaceSet", "Faces"},  {"Monster", "Slime"}, {"Monster", "Bat"},
      {"Backdrop", "Grassland"}, {"Battle", "Slash"},   {"Panorama", "Sky"}};
  return pictures;
}

void WriteSamplePictures(const std::string& folder) {
  TBitmap tiles;
  fixture::MakeSampleChipSetPicture(tiles);
  fixture::WriteGamePicture(folder, "ChipSet", "World", tiles);
  TBitmap people;
  fixture::MakeSampleCharSetPicture(people);
  fixture::WriteGamePicture(folder, "CharSet", "People", people);
  Write(folder, "System", "System", 160, 80, DrawSystem);
  Write(folder, "Title", "Title", 320, 240, DrawTitle);
  Write(folder, "GameOver", "GameOver", 320, 240, DrawGameOver);
  Write(folder, "FaceSet", "Faces", 192, 192, DrawFace);
  Write(folder, "Monster", "Slime", 64, 56, [](TPainter& p) { DrawSlime(p, {90, 200, 110}); });
  Write(folder, "Monster", "Bat", 80, 48, DrawBat);
  Write(folder, "Backdrop", "Grassland", 320, 160, DrawBackdrop);
  Write(folder, "Battle", "Slash", 480, 96, DrawSlash);
  Write(folder, "Panorama", "Sky", 320, 240, DrawPanorama);
}

}  // namespace qw::sample
