// Composes a 320x240 board from pictures in each file format with every blit and colour control, and
// compares it with tests/unit/media/golden/composite.png, which was checked by eye. After an intended
// change of the drawing, regenerate the file from the source folder and look at it again:
//   QW_UPDATE_GOLDEN=1 build/test/test_media_pixels --gtest_filter='Composite.*'
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"
#include "platform/Streams.h"
#include "support/GoldenPicture.h"
#include "unit/media/PictureFixtures.h"

namespace qw {
namespace {

using test::TBytes;
using test::TRawPicture;

const std::string GoldenPath = std::string(QW_SOURCE_DIR) + "/tests/unit/media/golden/composite.png";

// A 48x40 badge: a ring of palette colours around a two-tone centre, index 0 outside (the key).
TRawPicture Badge(int32_t hueStep) {
  TRawPicture picture;
  picture.Width = 48;
  picture.Height = 40;
  for (int i = 0; i < 256; ++i) {
    const double a = (i * hueStep % 256) * 2 * 3.14159265358979 / 256;
    picture.Palette.push_back(TPaletteEntry{static_cast<uint8_t>(128 + 127 * std::cos(a)),
                                            static_cast<uint8_t>(128 + 127 * std::cos(a - 2.1)),
                                            static_cast<uint8_t>(128 + 127 * std::cos(a + 2.1)), 0});
  }
  picture.Palette[0] = TPaletteEntry{255, 0, 255, 0};
  for (int32_t y = 0; y < picture.Height; ++y) {
    for (int32_t x = 0; x < picture.Width; ++x) {
      const double dx = x - 23.5, dy = (y - 19.5) * 1.2;
      const double r = std::sqrt(dx * dx + dy * dy);
      uint8_t index = 0;
      if (r < 10) {
        index = (x / 4 + y / 4) % 2 == 0 ? 250 : 251;
      } else if (r < 23) {
        index = static_cast<uint8_t>(1 + static_cast<int>((std::atan2(dy, dx) + 3.15) * 30) % 240);
      }
      picture.Pixels.push_back(index);
    }
  }
  picture.Palette[250] = TPaletteEntry{255, 255, 255, 0};
  picture.Palette[251] = TPaletteEntry{20, 20, 20, 0};
  return picture;
}

void Load(TTavlenSheet& sheet, const TBytes& file) {
  TMemoryStream stream(file);
  sheet.AutoSize = true;
  sheet.LoadFromStreamAt(stream, Point(0, 0), true);
  sheet.ColorKey = true;
}

void Compose(TTavlenBoard& board) {
  TTavlenSheet bmp, png, xyz;
  Load(bmp, test::MakeBmp(Badge(1), {.Rle8 = true}));
  test::TPngOptions options;
  options.Filters = {0, 1, 2, 3, 4};
  options.IdatSize = 97;
  Load(png, test::MakePng(Badge(3), options));
  Load(xyz, test::MakeXyz(Badge(5)));

  board.SetSize(320, 240);
  board.FillRect(board.BoundsRect(), 0x402010);  // dark blue (red is the low byte)
  board.FillRect(Rect(0, 200, 320, 240), 0x204020);

  // Top row: 1:1 draws, clipped at the left and top edges, and a translucent one.
  board.Draw(-12, -8, bmp, bmp.BoundsRect());
  board.Draw(44, 4, png, png.BoundsRect());
  png.Opacity = 128;
  board.Draw(70, 20, png, png.BoundsRect());
  png.Opacity = 255;
  board.Draw(124, 4, xyz, Rect(8, 6, 40, 34));

  // Scaled: doubled, squashed, zoomed around a centre, and cut by the right edge.
  board.StretchDraw(Rect(170, 0, 266, 80), bmp, bmp.BoundsRect());
  board.StretchDraw(Rect(270, 4, 318, 24), png, png.BoundsRect());
  board.ZoomDraw(300, 60, xyz, xyz.BoundsRect(), 24, 20, 1.5);

  // Turned and waved.
  board.RotateDraw(40, 120, png, png.BoundsRect(), 24, 20, 32, 1.0);
  board.RotateDraw(110, 120, xyz, xyz.BoundsRect(), 24, 20, 192, 1.3);
  board.WaveDraw(180, 120, bmp, bmp.BoundsRect(), 24, 20, 6, 20, 40, 1.2);
  board.WaveDraw(260, 130, png, png.BoundsRect(), 24, 20, 3, 8, 0, 2.0);

  // Colour controls on the bottom row: tone, saturation, flash, hue, and the board's brightness.
  bmp.ObjectColor.SetTone(160, 80, 80, 100, true);
  board.Draw(0, 180, bmp, bmp.BoundsRect());
  bmp.ObjectColor.SetTone(100, 100, 100, 0, true);
  board.Draw(50, 180, bmp, bmp.BoundsRect());
  bmp.ObjectColor.SetTone(100, 100, 100, 200, false);
  bmp.ScreenColor.SetTone(60, 60, 140, 100, true);
  board.Draw(100, 180, bmp, bmp.BoundsRect());
  bmp.ObjectColor.Reset(false);
  bmp.ScreenColor.Reset(false);
  bmp.ObjectColor.SetFlash(31, 31, 0, 20, true);
  board.Draw(150, 180, bmp, bmp.BoundsRect());
  bmp.ObjectColor.Reset(false);
  bmp.ShiftHue(150);
  board.Draw(200, 180, bmp, bmp.BoundsRect());
  board.Brightness = 40;
  board.Draw(250, 180, png, png.BoundsRect());
  board.Brightness = 170;
  board.Draw(280, 196, xyz, xyz.BoundsRect());
  board.Brightness = 100;
}

TEST(Composite, BoardMatchesTheCheckedPicture) {
  TTavlenBoard board;
  Compose(board);
  EXPECT_TRUE(test::MatchesGoldenPicture(board, GoldenPath));
}

TEST(Composite, TruecolourPictureIsRefusedAsASheet) {
  TTavlenSheet sheet;
  TMemoryStream stream(test::MakePng(test::PatternPicture(4, 4, 3)));
  try {
    sheet.LoadFromStreamAt(stream, Point(0, 0), true);
    FAIL();
  } catch (const EInvalidGraphic& e) {
    EXPECT_EQ(e.Message(), "Inavlid image format");
  }
}

}  // namespace
}  // namespace qw
