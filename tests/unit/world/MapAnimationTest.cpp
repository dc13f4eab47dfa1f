// The battle animation played on the map: its frames, the flashes it gives the screen, its end, and
// its relink after a save has been loaded.
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_Animation.h"
#include "data/VD_Map.h"
#include "platform/Exceptions.h"
#include "support/DataBaseGuard.h"
#include "unit/data/RecordTesting.h"
#include "unit/world/EffectsTestSupport.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"

namespace qw {
namespace {

using test::TGlobalGuard;

// Gives the tests one animation record, number 5, with three patterns and one timing, plus a party
// and a map holding event 4 as possible targets. At two updates a pattern the animation lasts 3 *
// 2 = 6 updates, and the loop counts below rest on that.
class MapAnimationTest : public test::TEffectsGame {
 protected:
  // Members are built in the order of their declarations, not of this list. FDataBase comes first,
  // so the database is in place before the body fills VekAnimation, and the guards come after the
  // objects whose addresses they take, so they are destroyed before those objects.
  MapAnimationTest()
      : FMapFile(1),
        FMapFileGuard(VekMap, &FMapFile),
        FPartyGuard(VekgParty, &Party),
        FMapGuard(VekgMap, &Map) {
    FMapFile.Events->GetOrCreate(4);
    TVekAnimationItem& animation = VekAnimation->GetOrCreate(5);
    // Cleared first so that the record holds exactly three patterns whatever it held before.
    animation.Patterns.Clear();
    for (int i = 0; i < 3; ++i) {
      animation.Patterns.Add();
    }
    // A screen flash on the second frame.
    TVekAnimationTimingItem& timing = animation.Timings.Add();
    // Timings count frames from 1, while the graphic counts them from 0, so Frame = 2 is what
    // GetScreenFlash(1) returns further down.
    timing.Frame = 2;
    timing.FlashScope = 2;
    timing.FlashRed = 31;
    timing.FlashGreen = 8;
    timing.FlashBlue = 0;
    timing.FlashPower = 31;
    // Must come after event 4 was added to FMapFile.
    Map.Events->GetOrCreate(4);
  }

  test::TDataBaseGuard FDataBase;
  TVekMap FMapFile;  // the map file: the run-time events need their map events
  TGlobalGuard<TVekMap> FMapFileGuard;
  TVekgParty Party;
  TVekgMap Map;
  TGlobalGuard<TVekgParty> FPartyGuard;
  TGlobalGuard<TVekgMap> FMapGuard;
};

TEST_F(MapAnimationTest, EachFrameShowsForTwoScreenFramesThenItStops) {
  Screen.ShowAnimation(5, 0, 10001, false);
  EXPECT_EQ(Screen.AnimationPlaying, 1);
  // Target 10001 stands for the party, while 4 in the other tests is looked up among the map's
  // events.
  EXPECT_EQ(Screen.AnimationTarget, &Party);
  // Updates 1 to 5 keep the animation playing, and the sixth, after the loop, ends it.
  for (int32_t counter = 1; counter <= 5; ++counter) {
    Screen.Update();
    EXPECT_EQ(Screen.AnimationCounter, counter);
    EXPECT_EQ(Screen.AnimationPlaying, 1) << counter;
  }
  Screen.Update();
  EXPECT_EQ(Screen.AnimationPlaying, 0);
}

TEST_F(MapAnimationTest, FramesSetTheScreenFlashForOneFrameAndEndARepeatingFlash) {
  // A flash is already running when the animation starts, so the zero mode and strength after the
  // first update show that the animation took the flash over.
  Screen.StartFlash(0, 0, 31, 20, 10, 1);
  Screen.ShowAnimation(5, 0, 4, true);
  EXPECT_EQ(Screen.AnimationTarget, Map.Events->FindById(4));
  Screen.Update();  // frame 0: no flash of its own
  EXPECT_EQ(Screen.FlashMode, 0);
  EXPECT_EQ(Screen.FlashStrength, 0);
  Screen.Update();  // frame 1 carries the flash
  // The expected strength is read from the graphic, so the test checks that the screen passes the
  // level on and does not fix its scale.
  const TAnimationFlash flash = Screen.AnimationGraphic.GetScreenFlash(1);
  EXPECT_GT(flash.Level, 0);
  EXPECT_EQ(Screen.FlashRed, 31);
  EXPECT_EQ(Screen.FlashGreen, 8);
  EXPECT_EQ(Screen.FlashStrength, flash.Level);
  // Two updates are done and the animation needs six, so these six run past its end and also cover
  // updates with nothing playing.
  for (int i = 0; i < 6; ++i) {
    Screen.Update();
  }
  EXPECT_EQ(Screen.AnimationPlaying, 0);
  Screen.Update();
  EXPECT_EQ(Screen.FlashStrength, 0);
}

TEST_F(MapAnimationTest, MissingAnimationsAndEventsRaise) {
  // Number 6 has no record here, 9 names no event and 0 is no target at all. The last check makes
  // sure that a refused call leaves no half-started animation behind.
  EXPECT_THROW(Screen.ShowAnimation(6, 0, 10001, false), Exception);
  EXPECT_THROW(Screen.ShowAnimation(5, 0, 9, false), Exception);
  EXPECT_THROW(Screen.ShowAnimation(5, 0, 0, false), Exception);
  EXPECT_EQ(Screen.AnimationPlaying, 0);
}

TEST_F(MapAnimationTest, ALoadRelinksTheAnimationAndItGoesOn) {
  Screen.ShowAnimation(5, 0, 4, false);
  Screen.Update();
  Screen.Update();
  TVekgScreen loaded;
  test::Load(loaded, test::Saved(Screen));
  // AnimationTarget is a pointer, so after a load it has to be found again from the saved target
  // id before the first update.
  loaded.RelinkAnimation();
  EXPECT_EQ(loaded.AnimationPlaying, 1);
  EXPECT_EQ(loaded.AnimationTarget, Map.Events->FindById(4));
  // Two updates came before the save, so four more reach the sixth and end both animations.
  // Comparing the saved bytes after each step shows the step at which the two screens part.
  for (int i = 0; i < 4; ++i) {
    Screen.Update();
    loaded.Update();
    EXPECT_EQ(test::Saved(loaded), test::Saved(Screen)) << i;
  }
  EXPECT_EQ(loaded.AnimationPlaying, 0);
}

TEST_F(MapAnimationTest, AnAnimationWhoseTargetOrRecordIsGoneStopsAtTheLoad) {
  struct TCase {
    int32_t AnimationId;
    int32_t TargetId;
  };
  // The first two cases have a record but no target. The other three have a target that exists but
  // no record, with 0 and -3 covering ids below the valid range.
  for (const TCase c : {TCase{5, 9}, TCase{5, 0}, TCase{77, 10001}, TCase{0, 10001}, TCase{-3, 4}}) {
    TVekgScreen saved;
    // The fields are set directly because ShowAnimation would raise for these ids.
    saved.AnimationPlaying = 1;
    saved.AnimationId = c.AnimationId;
    saved.AnimationTargetId = c.TargetId;
    TVekgScreen loaded;
    test::Load(loaded, test::Saved(saved));
    EXPECT_NO_THROW(loaded.RelinkAnimation());
    EXPECT_EQ(loaded.AnimationPlaying, 0) << c.AnimationId << " " << c.TargetId;
    // Nothing is asserted here: updating and drawing must simply get by without an animation.
    loaded.Update();
    loaded.DrawAnimation(Board);
  }
}

// One field frame of the effects: updates, then the weather, the animation and the pictures drawn.
void RunFrame(TVekgScreen& screen, TVekgPicture& pictures, TTavlenBoard& board) {
  // Points VekgScreen at the screen being run for the length of this call, so that code going
  // through the global does not reach the screen of the other run.
  TGlobalGuard<TVekgScreen> current(VekgScreen, &screen);
  screen.Update();
  pictures.Update();
  // Repaints the whole board, so no pixel of the previous frame can leak into the comparison.
  board.FillRect(board.BoundsRect(), 0x204060);
  screen.DrawWeather(board);
  screen.DrawAnimation(board);
  pictures.Draw(board);
}

TEST_F(MapAnimationTest, SaveDuringAMoveATintAndAnAnimationThenLoadRunsOnAsWithoutTheSave) {
  Screen.StartTint(30, 140, 90, 60, 24);
  Screen.SetWeather(wtSnow, 1);
  // Three of the animation's six updates run before the save, so its second half and its end fall
  // within the 30 compared frames.
  Screen.ShowAnimation(5, 0, 4, false);
  Pictures.GetPicture(2)->Show("Sample", 60, 60, 0, 100, 0, 0, 1, 100, 100, 100, 100, 1, 6);
  Pictures.GetPicture(2)->Move(250, 180, 180, 20, 40, 150, 80, 80, 100, 1, 2, 30);
  Pictures.GetPicture(9)->Show("Sample", 160, 120, 1, 100, 30, 0, 0, 100, 100, 100, 100, 2, 3);
  for (int i = 0; i < 3; ++i) {
    RunFrame(Screen, Pictures, Board);
  }
  const test::TBytes screenBytes = test::Saved(Screen);
  const test::TBytes pictureBytes = test::Saved(Pictures);
  // Weather particles are not saved: the loaded run starts from the same ones and the same draws.
  const auto particles = Screen.Particles;
  Randomize(5);
  TTavlenBoard other;
  other.SetSize(320, 240);
  std::vector<std::vector<uint16_t>> boards;
  for (int i = 0; i < 30; ++i) {
    RunFrame(Screen, Pictures, other);
    // The pixels are copied because the same board is drawn over in the next round.
    boards.emplace_back(other.Bits(), other.Bits() + 320 * 240);
  }
  TVekgScreen screen;
  TVekgPicture pictures;
  test::Load(screen, screenBytes);
  test::Load(pictures, pictureBytes);
  screen.RelinkAnimation();
  screen.Particles = particles;
  Randomize(5);
  for (int i = 0; i < 30; ++i) {
    RunFrame(screen, pictures, Board);
    // Stops at the first differing frame, as the later ones would mostly repeat that difference.
    // Board must be 320 by 240 like the other board for the pixel ranges to match.
    ASSERT_EQ(std::vector<uint16_t>(Board.Bits(), Board.Bits() + 320 * 240), boards[static_cast<size_t>(i)])
        << "frame " << i;
  }
  EXPECT_EQ(test::Saved(screen), test::Saved(Screen));
  EXPECT_EQ(test::Saved(pictures), test::Saved(Pictures));
}

}  // namespace
}  // namespace qw
