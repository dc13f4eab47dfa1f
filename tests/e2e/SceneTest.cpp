// The title after the load scene and the game-over scene, run frame by frame in one process.
#include <gtest/gtest.h>

#include "e2e/SceneHarness.h"
#include "scenes/VS_Title.h"

namespace qw::test {
namespace {

TEST(TitleScene, BackFromTheLoadSceneStartsOnContinueWithoutLogoOrFade) {
  TSceneHarness harness;
  ShowLogo = true;
  ShowTitle = true;
  TVekTitleScene title;
  VekgSystem->SceneId = scTitle;
  title.Fresh = 0;  // as Leave leaves it
  harness.Board().Brightness = 0;
  title.Update();
  // Only the closing FadeIn(20): no logo, no picture fade, the window open at once.
  EXPECT_EQ(harness.Frame(), 5);
  EXPECT_TRUE(title.CommandWindow.IsOpen());
  EXPECT_EQ(title.CommandWindow.Index, 1);
  EXPECT_EQ(title.CommandWindow.Y, 148);
  EXPECT_TRUE(ShowLogo);  // the logo is still owed to a fresh title
}

TEST(TitleScene, TheWindowIsAsWideAsTheLongestWordAndCentred) {
  TSceneHarness harness;
  ShowLogo = false;
  ShowTitle = false;
  TVekTitleScene title;
  VekgSystem->SceneId = scTitle;
  title.Update();
  // "New Game", "Continue", "Shut Down": 9 bytes at most.
  EXPECT_EQ(title.CommandWindow.Width, 6 * 9 + 16);
  EXPECT_EQ(title.CommandWindow.X, 160 - (6 * 9 + 16) / 2);
  EXPECT_EQ(title.CommandWindow.Y, 88);
  EXPECT_EQ(title.CommandWindow.VisibleRows, 3);
  ShowTitle = true;
}

TEST(GameOverScene, KeysDuringTheFadeInAreDiscardedAndALaterOneReturnsToTheTitle) {
  TSceneHarness harness("50 ENTER\n130 ENTER\n");
  TVekGameOverScene gameOver;
  VekgSystem->SceneId = scGameOver;
  harness.Board().Brightness = 0;
  bool reset = false;
  try {
    for (int i = 0; i < 400 && !reset; ++i) {
      Input->Update();
      gameOver.Update();
      if (i == 0) {
        EXPECT_EQ(harness.Frame(), 100);  // FadeIn(1)
      }
      gameOver.Draw();
      harness.Draw().Present();
      harness.Draw().WaitFrame();
    }
  } catch (const ETavlenDrawReset&) {
    reset = true;
  }
  EXPECT_TRUE(reset);
  // The key of frame 130, then the 100-frame fade-out.
  EXPECT_EQ(harness.Frame(), 130 + 100);
  EXPECT_EQ(gameOver.Prepared, 0);
}

}  // namespace
}  // namespace qw::test
