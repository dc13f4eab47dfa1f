// Composes a 320x240 board from the fixture pictures with the system graphic and the battle animation
// graphic: two windows (stretched and tiled backgrounds) with frame, cursor and text in several colours
// with shadow, double-byte characters and special glyphs; gauges, timer digits, numbers, battle
// cursors, arrows and icons; one battle animation frame mirrored and flashed. It is compared with
// tests/fixtures/golden/SystemGraphicBoard.png, which was checked by eye. The glyphs come from a glyph
// source made here, so that no font package changes the picture. After an intended change, regenerate
// it from the source folder and look at it again:
//   QW_UPDATE_GOLDEN=1 build/test/test_media_sysgraphic --gtest_filter='SystemGraphicGolden.*'
#include <string>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "fixtures/SystemGraphicFixture.h"
#include "media/GR_Animation.h"
#include "media/GR_System.h"
#include "media/TavlenPng.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

const std::string GoldenPath = std::string(QW_SOURCE_DIR) + "/tests/fixtures/golden/SystemGraphicBoard.png";

// Glyphs that show their place and size: a box of the character's cell with the bits of its last
// byte inside it.
class TBoxGlyphSource : public IGlyphSource {
 public:
  TGlyphCell Render(std::string_view, std::string_view character) override {
    TGlyphCell cell;
    cell.Width = character.size() == 2 ? 12 : 6;
    const int32_t right = cell.Width - 2;
    for (int32_t x = 0; x <= right; ++x) {
      cell.SetInk(x, 1);
      cell.SetInk(x, 10);
    }
    for (int32_t y = 1; y <= 10; ++y) {
      cell.SetInk(0, y);
      cell.SetInk(right, y);
    }
    const auto bits = static_cast<uint8_t>(character.back());
    for (int32_t bit = 0; bit < 8; ++bit) {
      if ((bits >> bit & 1) != 0) {
        cell.SetInk(2 + bit % 2, 2 + bit);
      }
    }
    return cell;
  }
};

void ComposeWindows(TVekSystemGraphic& graphic, TTavlenSheet& window) {
  window.SetSize(320, 120);
  window.Palette = graphic.System.Palette;
  window.UpdateColorTable();
  graphic.TileBackground = 0;
  graphic.DrawWindow(window, 4, 4, 150, 112);
  graphic.TileBackground = 1;
  graphic.DrawWindow(window, 164, 4, 150, 112);
  graphic.DrawCursor(window, Rect(12, 12, 12 + 134, 12 + 16), 0);
  graphic.DrawCursor(window, Rect(172, 12, 172 + 60, 12 + 24), 1);
  graphic.DrawText(window, 14, 12, "Hero $A$B$z $$5 $7", 0);
  graphic.DrawText(window, 14, 28, "\x82\xA0\x83\x5C\x95\x5C\x81\x41 abc", 1);
  graphic.DrawText(window, 14, 44, "\x01\x01Colour 13", 13);
  graphic.DrawText(window, 14, 60, "Colour 19 \x88\xA4", 19);
  graphic.DrawText(window, -4, 92, "Left edge", 5);
  graphic.DrawText(window, 174, 44, "Tiled", 7);
  graphic.DrawText(window, 174, 60, "\x81\x42$a$b$c", 10);
  graphic.DrawText(window, 174, 76, "Skipped past the right margin", 3);
}

void ComposeBoard(TTavlenBoard& board) {
  board.SetSize(320, 240);
  board.FillRect(Rect(0, 120, 320, 240), 0x403020);
  TBoxGlyphSource glyphs;
  TVekSystemGraphic graphic(glyphs);
  TBitmap picture;
  fixture::MakeSystemPicture(picture);
  graphic.System.LoadFromBitmap(picture, Point(0, 0));
  fixture::MakeSystem2Picture(picture);
  graphic.System2.LoadFromBitmap(picture, Point(0, 0));
  graphic.GaugeSheet.LoadFromBitmap(picture, Point(0, 64));

  TTavlenSheet window;
  ComposeWindows(graphic, window);
  board.Draw(0, 0, window, window.BoundsRect());

  for (int32_t kind = 0; kind < 3; ++kind) {
    graphic.DrawGauge(board, 24, 126 + 18 * kind, 8 * kind + 9, kind);
  }
  graphic.DrawTranslucentGauge(board, 24, 180, 25, 0);
  graphic.DrawTimer(board, 80, 126, 3599);
  graphic.DrawTimer(board, 80, 146, 3600);
  graphic.DrawNumber(board, 80, 166, -1234);
  for (int32_t f = 0; f < 3; ++f) {
    graphic.DrawTargetCursor(board, 130 + 18 * f, 126, 20 * f);
    graphic.DrawActorCursor(board, 130 + 18 * f, 146, 20 * f);
  }
  graphic.DrawUpArrow(board, 130, 168);
  graphic.DrawDownArrow(board, 150, 168);
  for (int32_t icon = 0; icon < 16; ++icon) {
    graphic.DrawIcon(board, 8 + 10 * icon, 222, icon / 4, icon % 4);
  }
  graphic.DrawShadow(board, 130, 184, 512);

  test::TTempFolder folder;
  test::TUserFoldersGuard users(folder.Path());
  const std::string savedGameFolder = GameFolder;
  GameFolder = folder.Path() + "/";
  TBitmap cells;
  fixture::MakeBattleCellsPicture(cells, 96, 5, 1);
  fixture::WritePicture(cells, GameFolder + "Battle/Cells.bmp");
  TVekAnimationGraphic animation;
  TVekAnimationItem item(1);
  item.GraphicName = "Cells";
  TVekAnimationCellItem& first = item.Patterns.ItemByIndex(0)->Cells.Add();
  first.Pattern = 2;
  first.X = 30;
  first.Zoom = 60;
  TVekAnimationCellItem& second = item.Patterns.ItemByIndex(0)->Cells.Add();
  second.Pattern = 4;
  second.X = -20;
  second.Y = 20;
  second.Zoom = 40;
  second.Red = 150;
  second.Transparency = 30;
  TVekAnimationTimingItem& timing = item.Timings.Add();
  timing.Frame = 1;
  timing.FlashScope = 2;
  timing.FlashRed = 31;
  timing.FlashGreen = 31;
  timing.FlashBlue = 0;
  timing.FlashPower = 12;
  animation.SetAnimation(&item, 1, false);
  GameFolder = savedGameFolder;
  animation.DrawFrameFlashed(board, 250, 180, 0, 0, 0, 31, 8.0, false);
}

TEST(SystemGraphicGolden, BoardMatchesTheCheckedPicture) {
  TTavlenBoard board;
  ComposeBoard(board);
  EXPECT_TRUE(test::MatchesGoldenPicture(board, GoldenPath));
}

}  // namespace
}  // namespace qw
