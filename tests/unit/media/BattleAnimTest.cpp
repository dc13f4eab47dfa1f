// The battle animation graphic: the flash and shake of every frame, the drawing of cells with their
// offset, mirroring, zoom, tone, flash and transparency, the mirrored picture, and the timed sounds.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/RuntimeData.h"
#include "fixtures/SystemGraphicFixture.h"
#include "media/GR_Animation.h"
#include "media/Sonvara.h"
#include "platform/headless/AudioSilentSink.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

using fixture::BattleCellIndex;
using fixture::FixtureColor565;

// Adds a timing with the fixed flash colour 31, 10, 0. The frame is a number counted from 1, while
// the graphic's own methods count frames from 0. Scope 1 flashes the target and 2 the screen; the
// tests pass 0 with power 0 where they want no flash.
TVekAnimationTimingItem& AddTiming(TVekAnimationItem& animation, int32_t frame, uint8_t scope, int32_t power,
                                   int32_t shake = 0) {
  TVekAnimationTimingItem& timing = animation.Timings.Add();
  timing.Frame = frame;
  timing.FlashScope = scope;
  timing.FlashRed = 31;
  timing.FlashGreen = 10;
  timing.FlashBlue = 0;
  timing.FlashPower = power;
  timing.Shake = shake;
  return timing;
}

// Adds a cell to a frame counted from 0, unlike AddTiming. The frame must exist in Patterns,
// because the item found there is used straight away.
TVekAnimationCellItem& AddCell(TVekAnimationItem& animation, int32_t frame, int32_t pattern, int32_t x = 0,
                               int32_t y = 0) {
  TVekAnimationCellItem& cell = animation.Patterns.ItemByIndex(frame)->Cells.Add();
  cell.Pattern = pattern;
  cell.X = x;
  cell.Y = y;
  return cell;
}

// Builds a game folder in a temporary place with two pictures of the same name, 96-pixel cells in
// Battle and 128-pixel cells in Battle2, so a test can tell which folder was read. GameFolder is
// shared beyond the test: its old value is saved before the constructor body changes it, and the
// destructor puts it back. FRoot must stay declared before FUsers, since members are built in the
// order of declaration and FUsers takes its path.
class BattleAnimTest : public testing::Test {
 protected:
  BattleAnimTest() : FUsers(FRoot.Path()), FSavedGameFolder(GameFolder) {
    GameFolder = FRoot.Path() + "/game/";
    // Five columns and two rows of 96 pixels make a picture of 480 by 192.
    fixture::MakeBattleCellsPicture(Cells, 96, 5, 2);
    fixture::WritePicture(Cells, GameFolder + "Battle/Cells.bmp");
    TBitmap large;
    fixture::MakeBattleCellsPicture(large, 128, 5, 1);
    fixture::WritePicture(large, GameFolder + "Battle2/Cells.bmp");
    Animation.GraphicName = "Cells";
    Board.SetSize(320, 240);
  }
  ~BattleAnimTest() override { GameFolder = FSavedGameFolder; }

  // Collects the levels of count frames from first on, so a whole fade can be compared in one
  // expectation.
  std::vector<int32_t> TargetLevels(int32_t first, int32_t count) const {
    std::vector<int32_t> levels;
    for (int32_t frame = first; frame < first + count; ++frame) {
      levels.push_back(Graphic.GetTargetFlash(frame).Level);
    }
    return levels;
  }
  uint16_t OnBoard(int32_t x, int32_t y) const { return Board.ScanLine(y)[x]; }

  test::TTempFolder FRoot;
  test::TUserFoldersGuard FUsers;
  std::string FSavedGameFolder;
  TBitmap Cells;
  TVekAnimationItem Animation{1};
  TVekAnimationGraphic Graphic;
  TTavlenBoard Board;
};

struct TFadeCase {
  int32_t Power;
  std::vector<int32_t> Levels;  // frames 1 .. 8 (0-based) of a timing on frame number 3
};

// The shared fixture is a plain gtest fixture for the TEST_F cases, so the parameter is added
// through WithParamInterface; TestWithParam would bring in a second testing::Test base.
class BattleAnimFadeTest : public BattleAnimTest, public testing::WithParamInterface<TFadeCase> {};

TEST_P(BattleAnimFadeTest, ATimingFlashesSixFramesFromSevenSixthsOfItsPowerDown) {
  AddTiming(Animation, 3, 1, GetParam().Power, 1);
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(TargetLevels(1, 8), GetParam().Levels);
  // Levels begins with frame 1, so entry 1 belongs to frame 2, where a timing on frame number 3
  // starts.
  EXPECT_EQ(Graphic.GetTargetFlash(2), (TAnimationFlash{31, 10, 0, GetParam().Levels[1]}));
  EXPECT_EQ(Graphic.GetScreenFlash(2), TAnimationFlash{});
  // The shake lasts for the same six frames as the flash but keeps its value and does not fade.
  for (int32_t frame = 0; frame < 30; ++frame) {
    EXPECT_EQ(Graphic.GetShake(frame), frame >= 2 && frame <= 7 ? 1 : 0) << frame;
  }
}

// Step k of the six, counted from 0, has the level Power * (7 - k) / 6, cut to a whole number and
// held to 31. For 31 that is 36, held to 31, then 31, 25, 20, 15 and 10. For 12 it is 14, 12, 10,
// 8, 6 and 4.
INSTANTIATE_TEST_SUITE_P(Powers, BattleAnimFadeTest,
                         testing::Values(TFadeCase{31, {0, 31, 31, 25, 20, 15, 10, 0}},
                                         TFadeCase{12, {0, 14, 12, 10, 8, 6, 4, 0}}),
                         [](const testing::TestParamInfo<TFadeCase>& info) {
                           return "Power" + std::to_string(info.param.Power);
                         });

TEST_F(BattleAnimTest, ScreenScopeFlashesTheScreenAndTheArraysHaveTenExtraFrames) {
  // Frame number 20 is index 19, the last frame of the animation. Its six effect frames run on to
  // index 24, which is where the extra entries are needed. Power 6 gives 6 * 7 / 6 = 7 at index 19
  // and 6 * 2 / 6 = 2 at index 24.
  AddTiming(Animation, 20, 2, 6, 2);
  TAnimationFlash flash;
  Graphic.SetAnimation(&Animation, 0, false);
  ASSERT_EQ(Graphic.Shake.size(), 30u);
  ASSERT_EQ(Graphic.TargetFlash.size(), 30u);
  Graphic.GetScreenFlash(24, flash);
  EXPECT_EQ(flash, (TAnimationFlash{31, 10, 0, 2}));
  Graphic.GetScreenFlash(19, flash);
  EXPECT_EQ(flash.Level, 7);
  EXPECT_EQ(Graphic.GetScreenFlash(25).Level, 0);
  EXPECT_EQ(Graphic.GetShake(24), 2);
  EXPECT_EQ(Graphic.GetTargetFlash(19), TAnimationFlash{});
  EXPECT_EQ(Graphic.GetShake(30), 0);  // outside the arrays: nothing
  EXPECT_EQ(Graphic.GetShake(-1), 0);
}

TEST_F(BattleAnimTest, ALaterTimingOverwritesTheFramesItShares) {
  AddTiming(Animation, 1, 1, 31, 1);
  // This timing starts at index 3, where the first one would still have 20, 15 and 10. Its weaker
  // 7, 6 and 5 replace them; the levels are neither added nor compared. The shake is replaced as
  // well, so its 0 wins over the 1 at index 3.
  AddTiming(Animation, 4, 1, 6, 0);
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(TargetLevels(0, 10), (std::vector<int32_t>{31, 31, 25, 7, 6, 5, 4, 3, 2, 0}));
  EXPECT_EQ(Graphic.GetShake(2), 1);
  EXPECT_EQ(Graphic.GetShake(3), 0);
}

TEST_F(BattleAnimTest, NothingIsLeftOfALongerAnimation) {
  TVekAnimationItem longer(2);
  longer.GraphicName = "Cells";
  longer.Patterns.Reset(40);
  // Shakes indexes 34 to 39, past the 30 entries that the default animation uses. Going back to
  // that animation has to shorten the arrays and also clear what stays.
  AddTiming(longer, 35, 2, 31, 2);
  Graphic.SetAnimation(&longer, 0, false);
  ASSERT_EQ(Graphic.GetShake(35), 2);
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(Graphic.Shake, std::vector<int16_t>(30, 0));
  EXPECT_EQ(Graphic.ScreenFlash, std::vector<TAnimationFlash>(30));
}

TEST_F(BattleAnimTest, NoEffectsLeavesEveryLevelAndShakeZero) {
  AddTiming(Animation, 2, 1, 31, 1);
  AddTiming(Animation, 3, 2, 31, 2);
  // The third argument switches the effects off: the arrays still get their 30 entries, but
  // neither the target nor the screen timing is entered.
  Graphic.SetAnimation(&Animation, 0, true);
  EXPECT_EQ(Graphic.Shake, std::vector<int16_t>(30, 0));
  EXPECT_EQ(Graphic.TargetFlash, std::vector<TAnimationFlash>(30));
  EXPECT_EQ(Graphic.ScreenFlash, std::vector<TAnimationFlash>(30));
}

TEST_F(BattleAnimTest, SettingNoAnimationLeavesTheEffectsAsTheyAre) {
  AddTiming(Animation, 2, 1, 31, 1);
  Graphic.SetAnimation(&Animation, 0, false);
  // Real copies, so that a later change inside the graphic would show in the comparison.
  const std::vector<int16_t> shake = Graphic.Shake;
  const std::vector<TAnimationFlash> target = Graphic.TargetFlash;
  ASSERT_EQ(Graphic.GetShake(1), 1);
  Graphic.SetAnimation(nullptr, 0, false);
  EXPECT_EQ(Graphic.Animation, nullptr);
  EXPECT_EQ(Graphic.Shake, shake);
  EXPECT_EQ(Graphic.TargetFlash, target);
  // With no animation set there is nothing to build from, so even a call for no effects leaves the
  // arrays untouched.
  Graphic.BuildEffects(true);
  EXPECT_EQ(Graphic.Shake, shake);
}

TEST_F(BattleAnimTest, TimingLengthIsTheLastTimingsFrameAtMostTwenty) {
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(Graphic.TimingLength(), 0);
  // The timings are added after SetAnimation and the length follows at once, so it is worked out
  // from the animation on each call and not stored when the animation is set. Frame 30 is held to
  // 20.
  AddTiming(Animation, 5, 0, 0);
  EXPECT_EQ(Graphic.TimingLength(), 5);
  AddTiming(Animation, 30, 0, 0);
  EXPECT_EQ(Graphic.TimingLength(), 20);
  Graphic.SetAnimation(nullptr, 0, false);
  EXPECT_EQ(Graphic.TimingLength(), 0);
}

TEST_F(BattleAnimTest, EachCellOfTheMirrorCopyIsTheMirrorImageOfItsCell) {
  Graphic.SetAnimation(&Animation, 0, false);
  ASSERT_EQ(Graphic.Sheet.Width(), 480);
  ASSERT_EQ(Graphic.MirrorSheet.Width(), 480);
  for (int32_t y : {0, 2, 50, 100, 191}) {
    for (int32_t x = 0; x < 480; ++x) {
      // Mirrors x within its own 96-pixel cell and not across the sheet: x = 100 is column 4 of
      // cell 1 and lands on 96 + 95 - 4 = 187. The patterns therefore keep their places, and one
      // pattern number serves both sheets.
      const int32_t mirrored = 96 * (x / 96) + 95 - x % 96;
      ASSERT_EQ(Graphic.MirrorSheet.ScanLine(y)[mirrored], Graphic.Sheet.ScanLine(y)[x]) << x << "," << y;
    }
  }
  EXPECT_TRUE(Graphic.Sheet.ColorKey);
  EXPECT_TRUE(Graphic.MirrorSheet.ColorKey);
}

TEST_F(BattleAnimTest, ACellIsCentredOnItsOffsetFromItsPattern) {
  AddCell(Animation, 0, 6, 20, -10);
  Graphic.SetAnimation(&Animation, 0, false);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  // Centred on (180, 110): 132..227 across, 62..157 down; pattern 6 is column 1 of row 1.
  EXPECT_EQ(OnBoard(132, 100), FixtureColor565(BattleCellIndex(6, true)));
  // The marked colour fills the left quarter of a cell, 24 pixels, so a point 30 pixels in shows
  // the cell's other colour.
  EXPECT_EQ(OnBoard(132 + 30, 100), FixtureColor565(BattleCellIndex(6, false)));
  EXPECT_EQ(OnBoard(227, 157), FixtureColor565(BattleCellIndex(6, false)));
  // One pixel outside on either side, the board still has its initial 0.
  EXPECT_EQ(OnBoard(131, 100), 0);
  EXPECT_EQ(OnBoard(228, 100), 0);
  EXPECT_EQ(OnBoard(150, 62), 0);  // the cell's transparent top rows
  EXPECT_EQ(OnBoard(170, 64), FixtureColor565(BattleCellIndex(6, false)));
}

TEST_F(BattleAnimTest, MirroredCellsAreDrawnLeftOfTheOriginFromTheMirroredPicture) {
  AddCell(Animation, 0, 1, 20);
  // Mirror 1 turns the sign of the x offset, 160 - 20 instead of 160 + 20, and takes the cell from
  // the mirrored sheet.
  Graphic.SetAnimation(&Animation, 1, false);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  // Centred on 140: 92..187, its marked left quarter now on the right.
  EXPECT_EQ(OnBoard(92 + 10, 120), FixtureColor565(BattleCellIndex(1, false)));
  EXPECT_EQ(OnBoard(187, 120), FixtureColor565(BattleCellIndex(1, true)));
  // The marked quarter is 24 pixels wide and now starts at 96 - 24 = 72.
  EXPECT_EQ(OnBoard(92 + 72, 120), FixtureColor565(BattleCellIndex(1, true)));
  EXPECT_EQ(OnBoard(92 + 71, 120), FixtureColor565(BattleCellIndex(1, false)));
  EXPECT_EQ(OnBoard(91, 120), 0);
  EXPECT_EQ(OnBoard(188, 120), 0);
}

TEST_F(BattleAnimTest, ZoomScalesAroundTheCentre) {
  // At 200 the 96 pixels become 192, so the cell reaches from 160 - 96 = 64 to 255 and its marked
  // quarter grows to 48 pixels.
  AddCell(Animation, 0, 0).Zoom = 200;
  Graphic.SetAnimation(&Animation, 0, false);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  EXPECT_EQ(OnBoard(64, 120), FixtureColor565(BattleCellIndex(0, true)));
  EXPECT_EQ(OnBoard(63, 120), 0);
  EXPECT_EQ(OnBoard(255, 120), FixtureColor565(BattleCellIndex(0, false)));
  EXPECT_EQ(OnBoard(256, 120), 0);
  EXPECT_EQ(OnBoard(64 + 47, 120), FixtureColor565(BattleCellIndex(0, true)));
  EXPECT_EQ(OnBoard(64 + 48, 120), FixtureColor565(BattleCellIndex(0, false)));
}

TEST_F(BattleAnimTest, TransparencyFiftyGivesOpacity127) {
  AddCell(Animation, 0, 0).Transparency = 50;
  Graphic.SetAnimation(&Animation, 0, false);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  EXPECT_EQ(Graphic.Sheet.Opacity, 127);
  const uint16_t c = FixtureColor565(BattleCellIndex(0, false));
  // Opacity 127 acts as the weight 128 / 256 over the black board. Each channel is cut down by
  // itself, so 31 becomes 3968 >> 8 = 15; halving the packed colour as one number would mix the
  // channels.
  auto half = [](int32_t v) { return 128 * v >> 8; };
  EXPECT_EQ(OnBoard(160, 120), (half(c >> 11) << 11) | (half((c >> 5) & 63) << 5) | half(c & 31));
}

TEST_F(BattleAnimTest, ToneAndFlashesColourTheCells) {
  TVekAnimationCellItem& cell = AddCell(Animation, 0, 0);
  cell.Red = 150;
  cell.Green = 60;
  cell.Blue = 100;
  cell.Saturation = 80;
  // Power 12 on frame number 1 gives index 0 the level 12 * 7 / 6 = 14 and index 3 the level 8,
  // with nothing left from index 6 on.
  AddTiming(Animation, 1, 2, 12);
  Graphic.SetAnimation(&Animation, 0, false);
  // The values 5, 6, 7 and 12.5 are a flash passed in by the caller. It joins the cell's own tone
  // in ObjectColor, while the flash of the timing goes to ScreenColor, so neither replaces the
  // other.
  Graphic.DrawFrameFlashed(Board, 160, 120, 0, 5, 6, 7, 12.5, false);

  // A second sheet with the same picture and the colours set by hand supplies the expected pixel,
  // so the test need not repeat the colour arithmetic.
  TTavlenSheet expected;
  expected.LoadFromBitmap(Cells, Point(0, 0));
  expected.ObjectColor.SetToneAndFlash(150, 60, 100, 80, 5, 6, 7, 12, false);
  expected.ScreenColor.SetFlash(31, 10, 0, 14, true);
  const int32_t index = BattleCellIndex(0, false);
  EXPECT_EQ(OnBoard(160, 120), expected.ColorTable[index]);
  EXPECT_EQ(Graphic.Sheet.ObjectColor.FlashStrength, 12);  // Round(12.5) = 12
  EXPECT_EQ(Graphic.Sheet.ScreenColor.FlashStrength, 14);

  // Without the frame's flash the screen colour is neutral again; the tone stays the cell's.
  Graphic.DrawCell(Board, 160, 120, 0, 0, false, false);
  EXPECT_EQ(Graphic.Sheet.ScreenColor.FlashStrength, 0);
  EXPECT_EQ(Graphic.Sheet.ObjectColor.ToneRed, 150);
  // Frame 3 still fades the flash of frame 0; frame 7 has none.
  AddCell(Animation, 3, 0);
  // The strength is read from the sheet, where drawing leaves it, so frames 3 and 7 are each given
  // a cell to draw.
  Graphic.DrawFrame(Board, 160, 120, 3, false);
  EXPECT_EQ(Graphic.Sheet.ScreenColor.FlashStrength, 8);
  AddCell(Animation, 7, 0);
  Graphic.DrawFrame(Board, 160, 120, 7, false);
  EXPECT_EQ(Graphic.Sheet.ScreenColor.FlashStrength, 0);
}

TEST_F(BattleAnimTest, DrawFrameDrawsTheVisibleCellsInListOrder) {
  AddCell(Animation, 0, 0);
  AddCell(Animation, 0, 1);
  // Three cells share one spot. A later cell covers an earlier one, and as this third one is
  // hidden, cell 1 is left on top.
  AddCell(Animation, 0, 2).Visible = 0;
  Graphic.SetAnimation(&Animation, 0, false);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  EXPECT_EQ(OnBoard(160, 120), FixtureColor565(BattleCellIndex(1, false)));
  Graphic.DrawFrame(Board, 160, 120, 25, false);  // past the frames: nothing, no fault
  // Frame 0 has three cells, so index 9 does not exist and the call has to return without drawing.
  Graphic.DrawCell(Board, 160, 120, 0, 9, true, false);
}

TEST_F(BattleAnimTest, LargeCellsComeFromBattle2In128PixelCells) {
  // Large selects the Battle2 folder and its cell size. Five columns of 128 make the width 640,
  // and the cell drawn at 160 spans 160 - 64 = 96 to 223.
  Animation.Large = 1;
  AddCell(Animation, 0, 3);
  Graphic.SetAnimation(&Animation, 0, false);
  ASSERT_EQ(Graphic.Sheet.Width(), 640);
  Graphic.DrawFrame(Board, 160, 120, 0, true);
  EXPECT_EQ(OnBoard(96, 120), FixtureColor565(BattleCellIndex(3, true)));
  EXPECT_EQ(OnBoard(95, 120), 0);
  EXPECT_EQ(OnBoard(223, 120), FixtureColor565(BattleCellIndex(3, false)));
}

TEST_F(BattleAnimTest, ThePictureIsLoadedOnlyWhenItsNameChanges) {
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(Graphic.FileName, "Cells");
  // Marks one pixel of the loaded sheet. The mark survives the next SetAnimation, which finds the
  // same name and keeps the picture, even though the mirror setting changes. Clear empties the
  // name, so the call after it loads the picture afresh and the mark is gone.
  Graphic.Sheet.ScanLine(50)[50] = 222;
  Graphic.SetAnimation(&Animation, 1, false);
  EXPECT_EQ(Graphic.Sheet.ScanLine(50)[50], 222);
  EXPECT_EQ(Graphic.Mirror, 1);
  Graphic.Clear();
  EXPECT_EQ(Graphic.FileName, "");
  EXPECT_EQ(Graphic.Mirror, 0);
  EXPECT_TRUE(Graphic.Sheet.RectAllTransparent(Graphic.Sheet.BoundsRect()));
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_EQ(Graphic.Sheet.ScanLine(50)[50], BattleCellIndex(0, false));
}

TEST_F(BattleAnimTest, AMissingPictureDrawsNothingAndABrokenOneRaisesKeepingItsName) {
  Animation.GraphicName = "Missing";
  // A missing file is not an error: the call returns normally and leaves a transparent sheet, so
  // drawing a cell from it changes nothing.
  Graphic.SetAnimation(&Animation, 0, false);
  EXPECT_TRUE(Graphic.Sheet.RectAllTransparent(Graphic.Sheet.BoundsRect()));
  AddCell(Animation, 0, 0);
  Graphic.DrawFrame(Board, 160, 120, 0, false);
  EXPECT_EQ(OnBoard(160, 120), 0);

  // The file can be found but not decoded, which separates this case from the missing one. The
  // escape \x89 ends before the P, because P is no hex digit.
  std::ofstream(GameFolder + "Battle/Broken.png", std::ios::binary) << "\x89PNG broken";
  Animation.GraphicName = "Broken";
  EXPECT_THROW(Graphic.SetAnimation(&Animation, 0, false), Exception);
  // The name is taken over before the picture is read, so it stays although the load threw.
  EXPECT_EQ(Graphic.FileName, "Broken");
}

// The audio log of a headless run's audio library, as the game's operations reach it.
class TAudioLog {
 public:
  // Hands over a headless sink that writes its log to path, then creates the library and starts
  // its wave part. The library is global, which is how the graphic's sounds reach this log without
  // being given the object.
  explicit TAudioLog(const std::string& path) : FPath(path) {
    SetupSonvara({.Device = std::make_unique<THeadlessAudioSink>(THeadlessAudioOptions{.LogPath = path})});
    SonvaraCreate();
    SonvaraInitWave();
  }
  ~TAudioLog() { Close(); }
  // Ends the run and gives the operations logged after start-up.
  std::vector<std::string> Close() {
    // Close runs again from the destructor after a test has called it. The flag keeps the library
    // from being freed twice, while the log can still be read again.
    if (!FClosed) {
      FClosed = true;
      FreeSonvara();
      LoadSonvara("");
    }
    std::vector<std::string> lines;
    // The file is read after the library has been freed, when the run can add no more lines.
    std::ifstream in(FPath);
    for (std::string line; std::getline(in, line);) {
      // With start 0, rfind can match at the beginning of the line and nowhere else. Lines from
      // start-up and shutdown do not begin with this name and drop out.
      if (line.rfind("SonvaraPlaySoundEx", 0) == 0) {
        lines.push_back(line);
      }
    }
    return lines;
  }

 private:
  std::string FPath;
  bool FClosed = false;
};

// How the audio log quotes a file name.
std::string Quoted(std::string text) {
  // Puts a backslash before each backslash and quote, so that a\b becomes "a\\b" and a path with
  // backslashes still matches its line in the log.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
    }
    out += c;
  }
  return out + '"';
}

TEST_F(BattleAnimTest, PlaysTheSoundsOfTheTimingsOnTheNextFrameNumber) {
  std::filesystem::create_directories(GameFolder + "Sound");
  std::ofstream(GameFolder + "Sound/Hit.wav", std::ios::binary) << "RIFF";
  // The sound values differ from the defaults and from one another, so a swapped argument would
  // show in the logged line.
  TVekAnimationTimingItem& hit = AddTiming(Animation, 2, 0, 0);
  hit.Sound.Name = "Hit";
  hit.Sound.Volume = 80;
  hit.Sound.Tempo = 120;
  hit.Sound.Balance = 30;
  AddTiming(Animation, 2, 0, 0);  // "(OFF)"
  AddTiming(Animation, 3, 0, 0).Sound.Name = "Missing";
  AddTiming(Animation, 3, 0, 0).Sound.Name.clear();  // only "(OFF)" is silent
  Graphic.SetAnimation(&Animation, 0, false);

  TAudioLog log(FRoot.Path() + "/audio.log");
  ::testing::internal::CaptureStderr();  // the files are no real sounds
  // The argument counts from 0 and the timings from 1. Frame 0 looks for frame number 1 and plays
  // nothing, frame 1 plays the timings on number 2, and frame 2 those on number 3.
  Graphic.PlayFrameSounds(0);
  Graphic.PlayFrameSounds(1);
  Graphic.PlayFrameSounds(2);
  const std::vector<std::string> lines = log.Close();
  ::testing::internal::GetCapturedStderr();
  const std::string hitPath = FindAsset("Hit", "Sound", SoundExts);
  // Makes sure the lookup found the file. With a bare name the comparison below could pass without
  // a path ever being resolved.
  EXPECT_NE(hitPath, "Hit");
  // Four timings give three lines, because the one left at the default name is skipped. The
  // missing and the empty name are still passed on, with the default volume 100, tempo 100 and
  // balance 50. The order is that of the timing list.
  EXPECT_EQ(lines, (std::vector<std::string>{"SonvaraPlaySoundEx " + Quoted(hitPath) + " 80 120 30",
                                             "SonvaraPlaySoundEx \"Missing\" 100 100 50",
                                             "SonvaraPlaySoundEx \"\" 100 100 50"}));
}

}  // namespace
}  // namespace qw
