// qw_make_logo FILE: draws the start-up logo (320x240, 256 colours) and writes it as an XYZ picture.
// A night-blue sky, a golden compass rose in a ring, and the product's name in block letters.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "media/TavlenXyz.h"
#include "platform/Streams.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
// Palette ranges.
constexpr int kSky = 1;       // 1..64: the sky, dark to lighter
constexpr int kGold = 65;     // 65..128: gold, dark to bright
constexpr int kShadow = 130;  // letter shadow

const char* const kGlyphs[][7] = {
    {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"},  // Q
    {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."},  // U
    {"#####", "#....", "#....", "####.", "#....", "#....", "#####"},  // E
    {".####", "#....", "#....", ".###.", "....#", "....#", "####."},  // S
    {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."},  // T
    {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"},  // W
    {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"},  // R
    {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."},  // I
    {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".###."},  // G
    {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"},  // H
};

int GlyphIndex(char c) {
  const char* letters = "QUESTWRIGH";
  for (int i = 0; letters[i] != 0; ++i) {
    if (letters[i] == c) {
      return i;
    }
  }
  return -1;
}

void Put(qw::TBitmap& bitmap, int x, int y, int index) {
  if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
    bitmap.ScanLine(y)[x] = static_cast<uint8_t>(index);
  }
}

void DrawWord(qw::TBitmap& bitmap, const char* word, int top, int scale) {
  const int length = static_cast<int>(std::char_traits<char>::length(word));
  const int advance = 6 * scale;
  const int left = (kWidth - (length * advance - scale)) / 2;
  for (int pass = 0; pass < 2; ++pass) {  // shadow first, then the letters
    for (int k = 0; k < length; ++k) {
      const int glyph = GlyphIndex(word[k]);
      if (glyph < 0) {
        continue;
      }
      for (int row = 0; row < 7; ++row) {
        for (int column = 0; column < 5; ++column) {
          if (kGlyphs[glyph][row][column] != '#') {
            continue;
          }
          for (int dy = 0; dy < scale; ++dy) {
            for (int dx = 0; dx < scale; ++dx) {
              const int x = left + k * advance + column * scale + dx;
              const int y = top + row * scale + dy;
              if (pass == 0) {
                Put(bitmap, x + 2, y + 2, kShadow);
              } else {
                const int shade = 63 - (row * scale + dy) * 40 / (7 * scale);
                Put(bitmap, x, y, kGold + shade);
              }
            }
          }
        }
      }
    }
  }
}

void DrawEmblem(qw::TBitmap& bitmap, int cx, int cy) {
  for (int y = cy - 60; y <= cy + 60; ++y) {
    for (int x = cx - 60; x <= cx + 60; ++x) {
      const double dx = x - cx;
      const double dy = y - cy;
      const double r = std::sqrt(dx * dx + dy * dy);
      const double angle = std::atan2(dy, dx);
      // The ring: lit from the top left.
      if (r >= 46 && r <= 54) {
        const double light = 0.5 + 0.5 * std::cos(angle + 2.35);
        Put(bitmap, x, y, kGold + 8 + static_cast<int>(light * 50));
        continue;
      }
      // The rose: four long and four short points, |dx| + |dy| shapes turned by the angle.
      const double ax = std::fabs(dx);
      const double ay = std::fabs(dy);
      const bool longPoint = (ax <= 7 * (1 - ay / 44) && ay <= 44) || (ay <= 7 * (1 - ax / 44) && ax <= 44);
      const double ux = std::fabs(dx + dy) / std::sqrt(2.0);
      const double uy = std::fabs(dx - dy) / std::sqrt(2.0);
      const bool shortPoint = (ux <= 5 * (1 - uy / 28) && uy <= 28) || (uy <= 5 * (1 - ux / 28) && ux <= 28);
      if (longPoint || shortPoint) {
        // One side of each point is in shade, so the rose looks faceted.
        const bool lit = (dx * dy >= 0) != (ax > ay);
        const int base = longPoint ? 30 : 16;
        Put(bitmap, x, y, kGold + base + (lit ? 30 : 0) - static_cast<int>(r / 4));
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: qw_make_logo FILE\n";
    return 2;
  }
  qw::TTavlenXyz bitmap;
  bitmap.SetFormat(qw::pf8bit, kWidth, kHeight);
  bitmap.Palette.assign(256, qw::TPaletteEntry{});
  for (int i = 0; i < 64; ++i) {
    bitmap.Palette[kSky + i] = {static_cast<uint8_t>(4 + i / 4), static_cast<uint8_t>(8 + i / 2),
                                static_cast<uint8_t>(30 + i)};
    bitmap.Palette[kGold + i] = {static_cast<uint8_t>(90 + i * 165 / 63),
                                 static_cast<uint8_t>(60 + i * 150 / 63),
                                 static_cast<uint8_t>(10 + i * 90 / 63)};
  }
  bitmap.Palette[kShadow] = {0, 0, 12};
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      // Darker at the top, lighter toward the horizon, with a faint glow behind the emblem.
      const double glow = std::max(0.0, 1.0 - std::hypot(x - 160.0, y - 96.0) / 140.0);
      const int shade = std::clamp(static_cast<int>(y * 40 / kHeight + glow * 24), 0, 63);
      Put(bitmap, x, y, kSky + shade);
    }
  }
  DrawEmblem(bitmap, 160, 96);
  DrawWord(bitmap, "QUESTWRIGHT", 176, 3);
  try {
    qw::TMemoryStream stream;
    bitmap.SaveToStream(stream);
    stream.SaveToFile(argv[1]);
  } catch (const std::exception& error) {
    std::cerr << "qw_make_logo: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
