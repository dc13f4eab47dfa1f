// A game folder with the sample picture, the screen and picture globals for one test, and board checks.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "fixtures/EffectsFixture.h"
#include "media/TavlenBoard.h"
#include "support/GameFolderGuard.h"
#include "support/GoldenPicture.h"
#include "support/TempFolder.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"

namespace qw::test {

// Compares a board with tests/unit/world/golden/<name>.png, a picture checked by eye. After an intended
// change of the drawing, write them again and look at them:
//   QW_UPDATE_GOLDEN=1 build/dev/test_world_effects --gtest_filter='*Golden*'
inline ::testing::AssertionResult MatchesEffectsGolden(const TTavlenBoard& board, const std::string& name) {
  return MatchesGoldenPicture(board,
                              std::string(QW_SOURCE_DIR) + "/tests/unit/world/golden/" + name + ".png");
}

// Points a global at an object for the guard's lifetime.
template <class T>
class TGlobalGuard {
 public:
  TGlobalGuard(T*& global, T* value) : FGlobal(global), FSaved(global) { FGlobal = value; }
  ~TGlobalGuard() { FGlobal = FSaved; }
  TGlobalGuard(const TGlobalGuard&) = delete;
  TGlobalGuard& operator=(const TGlobalGuard&) = delete;

 private:
  T*& FGlobal;
  T* FSaved;
};

// A game folder holding "Picture\Sample" (48x32) and "Picture\Odd" (8x5), a screen state and the list
// of pictures published as the globals.
class TEffectsGame : public ::testing::Test {
 protected:
  TEffectsGame()
      : FUsers(FRoot.Path()),
        FGame(FRoot.Path() + "/game/"),
        FScreenGuard(VekgScreen, &Screen),
        FPictureGuard(VekgPicture, &Pictures) {
    fixture::WriteSamplePicture(GameFolder, "Sample");
    fixture::WriteSamplePicture(GameFolder, "Odd", 8, 5);
    Board.SetSize(320, 240);
  }

  // The colour the board shows at (x, y).
  uint16_t At(int32_t x, int32_t y) const { return Board.ScanLine(y)[x]; }
  // Pixels of the rectangle that are not black.
  int32_t LitPixels(int32_t left, int32_t top, int32_t right, int32_t bottom) const {
    int32_t lit = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = left; x < right; ++x) {
        lit += At(x, y) != 0;
      }
    }
    return lit;
  }

  TTempFolder FRoot;
  TUserFoldersGuard FUsers;
  TGameFolderGuard FGame;
  TVekgScreen Screen;
  TVekgPicture Pictures;
  TGlobalGuard<TVekgScreen> FScreenGuard;
  TGlobalGuard<TVekgPicture> FPictureGuard;
  TTavlenBoard Board;
};

}  // namespace qw::test
