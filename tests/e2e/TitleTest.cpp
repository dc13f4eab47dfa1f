// The logo and the title of the real qwgame on the sample game: captures compared with pictures checked
// by eye, the title's commands by scripted keys, and the frame loop's counts.
#include <gtest/gtest.h>

#include "data/DataBaseObj.h"
#include "e2e/GameRun.h"
#include "fixtures/SystemGraphicFixture.h"
#include "support/GameFolderGuard.h"
#include "world/SaveData.h"
#include "world/WorldGlobals.h"

namespace qw::test {
namespace {

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/" + name;
}

// Frames before the title's first pass of the frame loop: 20 after the reset, then the logo (10 black,
// a 10-frame fade-in, 80 shown, a 10-frame fade-out) and the title picture's 34-frame fade-in.
constexpr int64_t kTitleFrames = 20 + 10 + 10 + 80 + 10 + 34;

bool AllBlack(const TBitmap& picture) {
  for (int32_t y = 0; y < picture.Height(); ++y) {
    for (int32_t x = 0; x < picture.Width(); ++x) {
      if (!(PixelAt(picture, x, y) == TCapturePixel{})) {
        return false;
      }
    }
  }
  return true;
}

// Whether the rows from top to bottom (exclusive) of two pictures are alike.
bool SameRows(const TBitmap& a, const TBitmap& b, int32_t top, int32_t bottom) {
  for (int32_t y = top; y < bottom; ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), static_cast<size_t>(a.RowBytes())) != 0) {
      return false;
    }
  }
  return true;
}

TEST(Title, ShowsTheLogoThenTheTitle) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result = runner.RunHeadless(game, 320, {10, 60, 300}, {});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  TBitmap black;
  LoadPngFile(black, runner.CapturePath(10));
  EXPECT_TRUE(AllBlack(black));
  EXPECT_TRUE(SamePicture(runner.CapturePath(60), Golden("Logo.png")));
  EXPECT_TRUE(SamePicture(runner.CapturePath(300), Golden("Title.png")));
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 6);
  // One pass a frame once the title is up, and one more whose frame wait sees the end of the run.
  EXPECT_EQ(DumpValue(result.Dump, "frame"), 320 - kTitleFrames + 1);
}

TEST(Title, TestPlayWithHideTitleShowsOnlyTheWindow) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result = runner.RunHeadless(game, 80, {60}, {"TestPlay", "HideTitle"});
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(SamePicture(runner.CapturePath(60), Golden("TitleHidden.png")));
  EXPECT_EQ(result.AudioLog.find("SonvaraPlayMusic"), std::string::npos) << result.AudioLog;
}

TEST(Title, OnlyTheExactWordTestPlaySkipsTheLogo) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult lower = runner.RunHeadless(game, 70, {60}, {"testplay", "Window"});
  ASSERT_EQ(lower.ExitCode, 0) << lower.Err;
  EXPECT_TRUE(SamePicture(runner.CapturePath(60), Golden("Logo.png")));
  const TGameRunResult exact = runner.RunHeadless(game, 70, {60}, {"TestPlay", "Window"});
  ASSERT_EQ(exact.ExitCode, 0) << exact.Err;
  TBitmap shown;
  LoadPngFile(shown, runner.CapturePath(60));
  TBitmap logo;
  LoadPngFile(logo, Golden("Logo.png"));
  EXPECT_FALSE(SameRows(shown, logo, 0, 240));
  // "Window" as the second word hides nothing: the title music plays.
  EXPECT_NE(exact.AudioLog.find("SonvaraPlayMusic"), std::string::npos);
}

TEST(Title, HeldDecisionShortensTheLogo) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  // Decision held from the start: 20 frames of logo, so the title's fade-in ends 60 frames earlier.
  const TGameRunResult held = runner.RunHeadless(game, 300, {kTitleFrames - 60 + 40}, {}, "0 +ENTER\n");
  ASSERT_EQ(held.ExitCode, 0) << held.Err;
  TBitmap shortened;
  LoadPngFile(shortened, runner.CapturePath(kTitleFrames - 60 + 40));
  TBitmap title;
  LoadPngFile(title, Golden("Title.png"));
  // The picture above the command window is the title's.
  EXPECT_TRUE(SameRows(shortened, title, 0, 140));
}

// Writes slot 1 of the game as a new game saved at once.
void SaveSlotOne(const std::string& game) {
  TGameFolderGuard folder(game);
  fixture::TTestGlyphSource glyphs;
  TVekDataBase database;
  VekDataBase = &database;
  database.Load();
  {
    TVekgSaveData save(glyphs);
    VekgSaveData = &save;
    save.ResetAll();
    save.SetClock([] { return 46000.5; });
    save.SaveSlot(1);
    VekgSaveData = nullptr;
  }
  VekDataBase = nullptr;
}

const char* const kContinueKeys = "200 +DOWN\n202 -DOWN\n210 ENTER\n";

// The second row of the command window, where the continue word is.
bool SameContinueRow(const std::string& path, const std::string& goldenPath) {
  TBitmap a;
  TBitmap b;
  LoadPngFile(a, path);
  LoadPngFile(b, goldenPath);
  return SameRows(a, b, 172, 186);
}

TEST(Title, ContinueWithoutSavesIsGreyAndRefused) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result = runner.RunHeadless(game, 260, {190}, {}, kContinueKeys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(SameContinueRow(runner.CapturePath(190), Golden("Title.png")));
  EXPECT_NE(result.AudioLog.find("Buzzer.wav"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 6);
}

TEST(Title, ASaveWithAWrongSignatureIsNoSave) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  WriteWholeFile(game + "/Save01.vks", "NotASaveFile and some bytes");
  const TGameRunResult result = runner.RunHeadless(game, 260, {190}, {}, kContinueKeys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(SameContinueRow(runner.CapturePath(190), Golden("Title.png")));
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 6);
}

TEST(Title, ContinueWithASaveOpensTheLoadScene) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  SaveSlotOne(game);
  const TGameRunResult result = runner.RunHeadless(game, 260, {190}, {}, kContinueKeys);
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_TRUE(SamePicture(runner.CapturePath(190), Golden("TitleWithSave.png")));
  EXPECT_FALSE(SameContinueRow(runner.CapturePath(190), Golden("Title.png")));
  EXPECT_EQ(result.AudioLog.find("Buzzer.wav\" 100"), std::string::npos) << result.AudioLog;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 5);
}

TEST(Title, ShutDownEndsTheRunWithExitCodeZero) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result = runner.RunHeadless(game, 2000, {}, {}, "200 +UP\n202 -UP\n220 ENTER\n");
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_NE(result.AudioLog.find("SonvaraFadeOutMusic 400\n"), std::string::npos) << result.AudioLog;
  // The run ended long before its frame limit: the passes up to the key, and no more than the fade.
  EXPECT_LT(DumpValue(result.Dump, "frame"), 220 - kTitleFrames + 3);
}

TEST(FrameLoop, F12GoesBackToTheTitleAndHoldingItKeepsTheScreenBlack) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  // New game at 200 (the field from frame 303), F12 held from 400 to 450.
  const TGameRunResult result =
      runner.RunHeadless(game, 700, {440, 460, 469, 480}, {}, "200 ENTER\n400 +F12\n450 -F12\n");
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 6);
  TBitmap picture;
  for (const int64_t frame : {440, 460, 469}) {
    LoadPngFile(picture, runner.CapturePath(frame));
    EXPECT_TRUE(AllBlack(picture)) << frame;
  }
  // 20 frames after the release the title starts again, with its logo shown only once a run: its
  // picture fades in from frame 470.
  LoadPngFile(picture, runner.CapturePath(480));
  EXPECT_FALSE(AllBlack(picture));
}

TEST(FrameLoop, ASceneChangeStartsTheNextSceneInTheSameFrame) {
  TGameRunner runner;
  const std::string game = runner.WriteSampleGame();
  const TGameRunResult result = runner.RunHeadless(game, 500, {}, {}, "200 ENTER\n");
  ASSERT_EQ(result.ExitCode, 0) << result.Err;
  EXPECT_EQ(DumpValue(result.Dump, "scene"), 0);
  // New game waits inside its pass: a 5-frame fade-out, 48 and 16 frames, the field's 34-frame fade-in.
  const int64_t newGameFrames = 5 + 48 + 16 + 34;
  // A new game starts the frame counter again. The pass that changed the scene waits no frame of its
  // own, so one more pass fits: of the passes of the whole run, those up to and including the one that
  // read the key at frame 200 are not counted.
  const int64_t passes = 500 - kTitleFrames - newGameFrames + 1 + 1;
  EXPECT_EQ(DumpValue(result.Dump, "frame"), passes - (200 - kTitleFrames + 1));
  EXPECT_NE(result.AudioLog.find("SonvaraFadeOutMusic 800\n"), std::string::npos);
}

}  // namespace
}  // namespace qw::test
