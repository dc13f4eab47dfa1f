// A game folder with a tile set picture for the tile set graphic's tests, and checks that compare drawn
// board pixels with the picture's indexes.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "data/VD_ChipSet.h"
#include "fixtures/GraphicsFixture.h"
#include "media/GR_ChipSet.h"
#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"

namespace qw::test {

// Compares a board with tests/unit/media/golden/<name>.png, a picture checked by eye. After an intended
// change of the drawing, write the pictures again from the source folder and look at them:
//   QW_UPDATE_GOLDEN=1 build/test/test_media_chipset --gtest_filter='*Golden*'
inline ::testing::AssertionResult MatchesGolden(const TTavlenBoard& board, const std::string& name) {
  return MatchesGoldenPicture(board,
                              std::string(QW_SOURCE_DIR) + "/tests/unit/media/golden/" + name + ".png");
}

class TChipSetGame : public ::testing::Test {
 protected:
  TChipSetGame() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder) {
    GameFolder = FRoot.Path() + "/game/";
    fixture::MakeChipSetPicture(Picture);
  }
  ~TChipSetGame() override { GameFolder = FSavedGameFolder; }

  // Writes Picture as "ChipSet\<name>" and loads it into Graphic.
  void LoadPicture(const std::string& name = "Tiles") {
    fixture::WriteGamePicture(GameFolder, "ChipSet", name, Picture);
    Graphic.LoadGraphic(name);
  }
  uint8_t SheetPixel(int32_t x, int32_t y) const { return Graphic.Sheet->ScanLine(y)[x]; }
  // The index the board shows at (x, y); -1 for a colour no index gives (black counts as index 0).
  int32_t BoardIndex(int32_t x, int32_t y) const { return fixture::DecodeIndex(Board.ScanLine(y)[x]); }

  // The board's size x size square at (x, y) shows the 16x16 picture cell at (srcX, srcY) scaled.
  ::testing::AssertionResult ShowsCell(int32_t x, int32_t y, int32_t srcX, int32_t srcY,
                                       int32_t size = 16) const {
    return ShowsRect(x, y, size, size, srcX, srcY, 16, 16);
  }
  // The board's w x h rectangle at (x, y) shows the picture's srcW x srcH rectangle at (srcX, srcY) scaled.
  ::testing::AssertionResult ShowsRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t srcX, int32_t srcY,
                                       int32_t srcW, int32_t srcH) const {
    for (int32_t j = 0; j < h; ++j) {
      for (int32_t i = 0; i < w; ++i) {
        const int32_t sx = srcX + i * srcW / w;
        const int32_t sy = srcY + j * srcH / h;
        if (BoardIndex(x + i, y + j) != SheetPixel(sx, sy)) {
          return ::testing::AssertionFailure()
                 << "board (" << x + i << ", " << y + j << ") shows index " << BoardIndex(x + i, y + j)
                 << ", picture (" << sx << ", " << sy << ") holds " << int{SheetPixel(sx, sy)};
        }
      }
    }
    return ::testing::AssertionSuccess();
  }
  // The 16x16 tile at (x, y) shows the four 8x8 quarters at the given picture places.
  ::testing::AssertionResult ShowsQuarters(int32_t x, int32_t y, const int32_t (&places)[4][2]) const {
    for (int32_t q = 0; q < 4; ++q) {
      auto result = ShowsRect(x + 8 * (q % 2), y + 8 * (q / 2), 8, 8, places[q][0], places[q][1], 8, 8);
      if (!result) {
        return result << " (quarter " << q << ")";
      }
    }
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult BoardIsBlack() const {
    for (int32_t y = 0; y < Board.Height(); ++y) {
      for (int32_t x = 0; x < Board.Width(); ++x) {
        if (Board.ScanLine(y)[x] != 0) {
          return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") drawn";
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  TTempFolder FRoot;
  TUserFoldersGuard FUsers;
  std::string FSavedGameFolder;
  TBitmap Picture;
  TVekChipSetGraphic Graphic;
  TTavlenBoard Board;
};

}  // namespace qw::test
