/*
 * Checks the timing, display modes, input and shutdown of a TTavlenDraw driven by a fake display
 * and a hand-advanced clock, so results are exact to the millisecond without a real window. A test
 * sets up the component, changes the fake's state or queues keys, calls methods such as WaitFrame,
 * Present or Run, then reads back both the component and what the fake recorded. Display.Modes has
 * to be filled before Setup, because Setup is where the mode is requested. Tests of the frame loop
 * put their body in OnMain, and leave it by Close or by an exception that Run turns into its
 * return value.
 */
#include <cmath>
#include <new>

#include <gtest/gtest.h>

#include "media/DirectDraw.h"
#include "media/TavlenDraw.h"
#include "platform/VirtualKeys.h"
#include "unit/media/FakeDisplay.h"

namespace qw {
namespace {

using test::TFakeDisplay;

// The component as the game sets it up: 60 frames a second, up to 20 frames of lag, zoomed.
class TTavlenDrawTest : public ::testing::Test {
 protected:
  // Called by the tests themselves and not by a gtest SetUp override, so that a test can first
  // look at the defaults or restrict Display.Modes. The writers come before Setup and do not reach
  // the display until it runs.
  void SetUpGameDraw(TScreenMode mode = smWindow) {
    Draw.SetFrameRate(60);
    Draw.SetMaxLag(20);
    Draw.SetScreenZoom(true);
    Draw.SetScreenMode(mode);
    Draw.Title = "My Game";
    Draw.Setup();
  }

  // The declaration order matters: Display is built on Clock, and Draw on both. Members are
  // destroyed in reverse, so Draw goes first while the two objects it refers to still exist.
  THeadlessClock Clock;
  TFakeDisplay Display{Clock};
  TTavlenDraw Draw{Display, Clock};
};

TEST_F(TTavlenDrawTest, CreationDefaults) {
  EXPECT_EQ(Draw.FrameRate(), 20);
  EXPECT_EQ(Draw.MaxLag(), 4);
  EXPECT_EQ(Draw.ScreenMode(), smFullScreen);
  EXPECT_TRUE(Draw.LowResolution());
  EXPECT_FALSE(Draw.ScreenZoom());
  EXPECT_TRUE(Draw.UseMovie());
  EXPECT_EQ(Draw.Board().Width(), 320);
  EXPECT_EQ(Draw.Board().Height(), 240);
}

// Frame times are computed from a fixed base and not by adding a rounded frame length, so the
// 16.67 ms fractions do not build up into drift over the second.
TEST_F(TTavlenDrawTest, DueTimesOfOneSecondAndRebaseAfterTheLastFrame) {
  SetUpGameDraw();
  Draw.ResetTiming();
  const int64_t base = Draw.BaseTime();
  for (int k = 1; k <= 60; ++k) {
    Draw.WaitFrame();
    // The frame ends at the first millisecond strictly past its due time base + k' x 1000/60.
    const int dueFrame = k - 1;
    // Rounding down and adding 1 gives the first whole millisecond strictly after the due time.
    // The second wait is due at 16.67 and ends at 17; the fourth is due at exactly 50 and ends at
    // 51.
    const int64_t expected =
        dueFrame == 0 ? base + 1 : base + static_cast<int64_t>(std::floor(dueFrame * 1000.0 / 60)) + 1;
    ASSERT_EQ(Draw.ElapsedMs(), expected) << "frame " << k;
    if (k < 60) {
      ASSERT_EQ(Draw.FrameCount(), k);
      ASSERT_EQ(Draw.BaseTime(), base);
    }
  }
  // The 60th wait ends at base + 984, yet the base moves by a full 1000 ms and the count restarts
  // at 0. The next frame is therefore due at base + 1000 and ends at base + 1001, with no gap or
  // jump between seconds.
  EXPECT_EQ(Draw.BaseTime(), base + 1000);
  EXPECT_EQ(Draw.FrameCount(), 0);
  Draw.WaitFrame();
  EXPECT_EQ(Draw.ElapsedMs(), base + 1001);
  EXPECT_EQ(Display.Frames, 61);
}

// No frame has been waited for, so the lag is the elapsed time divided by 100 ms. The values 0.5,
// 1.5 and 2.5 become 0, 2 and 2, where rounding halves up would give 1, 2 and 3; 2.6 shows that
// ordinary rounding still applies.
TEST_F(TTavlenDrawTest, LagRoundsHalvesToEven) {
  SetUpGameDraw();
  Draw.SetFrameRate(10);  // 100 ms a frame
  Draw.ResetTiming();
  const int64_t base = Draw.BaseTime();
  Clock.AdvanceTo(base + 50);
  EXPECT_EQ(Draw.GetLag(), 0);
  Clock.AdvanceTo(base + 150);
  EXPECT_EQ(Draw.GetLag(), 2);
  Clock.AdvanceTo(base + 250);
  EXPECT_EQ(Draw.GetLag(), 2);
  Clock.AdvanceTo(base + 260);
  EXPECT_EQ(Draw.GetLag(), 3);
}

// Two waits end at base + 17 while the count is already 2, which stands for 33.3 ms, so the
// schedule is about one frame ahead of the clock.
TEST_F(TTavlenDrawTest, LagIsNegativeWhileAhead) {
  SetUpGameDraw();
  Draw.ResetTiming();
  Draw.WaitFrame();
  Draw.WaitFrame();
  EXPECT_LE(Draw.GetLag(), 0);
}

TEST_F(TTavlenDrawTest, ScheduleIsRebasedWhenLagPassesMaxLag) {
  SetUpGameDraw();
  Draw.ResetTiming();
  const int64_t base = Draw.BaseTime();
  // 21 frames behind (the 1 ms sleep included).
  Clock.AdvanceTo(base + 349);
  Draw.WaitFrame();
  // 350 ms is 21 frames of 16.67 ms, one more than the limit of 20. The lost time is dropped by
  // moving the base to the present, and the frame just waited for counts as the first of the new
  // schedule.
  EXPECT_EQ(Draw.BaseTime(), base + 350);
  EXPECT_EQ(Draw.FrameCount(), 1);
}

TEST_F(TTavlenDrawTest, TwentyFramesBehindKeepsTheSchedule) {
  SetUpGameDraw();
  Draw.ResetTiming();
  const int64_t base = Draw.BaseTime();
  // With the 1 ms sleep this is 333 ms, or 19.98 frames, which rounds to 20. A lag equal to the
  // limit is still allowed; the base moves once the limit is exceeded.
  Clock.AdvanceTo(base + 332);
  Draw.WaitFrame();
  EXPECT_EQ(Draw.BaseTime(), base);
}

// A frame loop in the game's form: draw and present only while less than MaxLag div 2 frames behind.
TEST_F(TTavlenDrawTest, LaggingLoopSkipsPresentsUntilCaughtUp) {
  SetUpGameDraw();
  Draw.ResetTiming();
  std::vector<bool> presented;
  for (int frame = 0; frame < 8; ++frame) {
    if (frame == 2) {
      Clock.AdvanceTo(Clock.NowMs() + 200);  // a slow load: 12 frames
    }
    const int before = Display.PresentCount;
    // The threshold here is 20 / 2 = 10. After the slow load the clock is near base + 217 with two
    // frames counted, a lag of 11, so the present is skipped. The next pass has a lag of 10, still
    // not below the threshold, and the one after that 9, which presents again. Each skipped pass
    // still calls WaitFrame, since counting frames quickly is what catches up.
    if (Draw.GetLag() < Draw.MaxLag() / 2) {
      Draw.Present();
    }
    presented.push_back(Display.PresentCount > before);
    Draw.WaitFrame();
  }
  EXPECT_EQ(presented, (std::vector<bool>{true, true, false, false, true, true, true, true}));
}

// The 40 ms spent inside the message pump are not treated as lag to be caught up, although they
// are far below the 20 frame limit. The schedule starts afresh at the current time with a count of
// 0.
TEST_F(TTavlenDrawTest, LongPumpRebasesTheSchedule) {
  SetUpGameDraw();
  Draw.ResetTiming();
  Display.OnPump = [&] {
    Display.OnPump = nullptr;
    Clock.AdvanceTo(Clock.NowMs() + 40);  // a window drag: more than two frames
  };
  Draw.WaitFrame();
  EXPECT_EQ(Draw.BaseTime(), Draw.ElapsedMs());
  EXPECT_EQ(Draw.FrameCount(), 0);
}

TEST_F(TTavlenDrawTest, InactiveWindowFreezesUntilAnEventThenRebases) {
  SetUpGameDraw();
  Draw.ResetTiming();
  Display.IsActive = false;
  // The fake's blocking wait stands for the time in the background: it lets 5 seconds pass and
  // then makes the window active. Without that last step the component would still see an inactive
  // window after waking.
  Display.OnBlockingWait = [&] {
    Clock.AdvanceTo(Clock.NowMs() + 5000);
    Display.IsActive = true;
  };
  Draw.WaitFrame();
  EXPECT_EQ(Display.BlockingWaits, 1);
  EXPECT_GE(Draw.BaseTime(), 5000);
  EXPECT_EQ(Display.Frames, 1);
}

// The two writers treat bad values differently: a lag limit below 1 is raised to 1, while a frame
// rate of zero or less is ignored and the earlier rate stays.
TEST_F(TTavlenDrawTest, WritersKeepTheirLimits) {
  Draw.SetMaxLag(0);
  EXPECT_EQ(Draw.MaxLag(), 1);
  Draw.SetMaxLag(1);
  EXPECT_EQ(Draw.MaxLag(), 1);
  Draw.SetMaxLag(7);
  EXPECT_EQ(Draw.MaxLag(), 7);
  Draw.SetFrameRate(30);
  Draw.SetFrameRate(0);
  EXPECT_EQ(Draw.FrameRate(), 30);
  Draw.SetFrameRate(-5);
  EXPECT_EQ(Draw.FrameRate(), 30);
}

TEST_F(TTavlenDrawTest, WritersBeforeSetupTouchNoDisplay) {
  Draw.SetScreenMode(smWindow);
  Draw.SetScreenZoom(true);
  EXPECT_EQ(Display.ModeWidth, 0);
  // The destination rectangle follows mode and zoom at once, even though the display has not been
  // asked for a mode yet.
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 640, 480}));
  Draw.Setup();
  EXPECT_EQ(Display.ModeWidth, 640);
  EXPECT_EQ(Display.ModeHeight, 480);
  EXPECT_FALSE(Display.ScreenSaver);
}

TEST_F(TTavlenDrawTest, WindowSizeFollowsZoom) {
  SetUpGameDraw(smWindow);
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 640, 480}));
  Draw.SetScreenZoom(false);
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 320, 240}));
  EXPECT_EQ(Display.ModeWidth, 320);
  EXPECT_FALSE(Display.FullScreen);
}

TEST_F(TTavlenDrawTest, FullScreenTriesTheSmallModeFirst) {
  SetUpGameDraw(smFullScreen);
  EXPECT_TRUE(Display.FullScreen);
  EXPECT_EQ(Display.ModeWidth, 320);
  EXPECT_TRUE(Draw.LowResolution());
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 320, 240}));
  // Zoom changes nothing visible at low resolution.
  Draw.SetScreenZoom(false);
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 320, 240}));
}

TEST_F(TTavlenDrawTest, SmallModeAtTheDefaultRateIsTakenAfterSixtyFails) {
  // The third number of a mode is its refresh rate, with 0 for the default rate. 640x480 at 60 is
  // on offer, but the small mode at the default rate is tried before it and succeeds, so the
  // larger one is never requested.
  Display.Modes = {{320, 240, 0}, {640, 480, 60}};
  SetUpGameDraw(smFullScreen);
  EXPECT_EQ(Display.ModeRequests,
            (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{320, 240, 60}, {320, 240, 0}}));
  EXPECT_TRUE(Draw.LowResolution());
}

TEST_F(TTavlenDrawTest, DisplayWithoutTheSmallModeFallsBackForGood) {
  Display.Modes = {{640, 480, 0}};
  SetUpGameDraw(smFullScreen);
  EXPECT_FALSE(Draw.LowResolution());
  EXPECT_EQ(Display.ModeWidth, 640);
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{0, 0, 640, 480}));
  Draw.SetScreenZoom(false);
  // Without zoom the 320x240 board is centred on the 640x480 screen: (640 - 320) / 2 = 160 on the
  // left and (480 - 240) / 2 = 120 at the top, which puts the right and bottom edges at 480 and
  // 360.
  EXPECT_EQ(Draw.DestRect(), (TDisplayRect{160, 120, 480, 360}));

  Display.ModeRequests.clear();
  // The first toggle goes to a window and the second back to full screen. The recorded requests
  // hold no 320x240 entry, so the earlier failure of the small mode is remembered and it is not
  // tried again.
  Draw.ToggleScreenMode();
  Draw.ToggleScreenMode();
  EXPECT_EQ(Display.ModeRequests,
            (std::vector<std::tuple<int32_t, int32_t, int32_t>>{{640, 480, 60}, {640, 480, 0}}));
}

TEST_F(TTavlenDrawTest, NoFullScreenModeAtAllIsADisplayError) {
  Display.Modes = {};
  Draw.SetScreenMode(smFullScreen);
  try {
    Draw.Setup();
    // FAIL returns from the test body, so a Setup that does not throw ends here. An exception of
    // another type would pass the catch below and fail the test as well.
    FAIL() << "no error";
  } catch (const EDirectDrawError& error) {
    EXPECT_STREQ(error.what(), "DirectDraw Error\r(DDERR_UNSUPPORTEDMODE)");
  }
}

TEST_F(TTavlenDrawTest, BackEndFailureBecomesADisplayErrorWithCallAndText) {
  SetUpGameDraw();
  Display.PresentFailure = true;
  try {
    Draw.Present();
    FAIL() << "no error";
  } catch (const EDirectDrawError& error) {
    EXPECT_STREQ(error.what(), "DirectDraw Error\r(SDL_RenderCopy: the renderer is gone)");
  }
}

TEST_F(TTavlenDrawTest, PresentShowsTheBoardInDestRect) {
  SetUpGameDraw(smWindow);
  Draw.Present();
  EXPECT_EQ(Display.PresentCount, 1);
  EXPECT_EQ(Display.LastDest, (TDisplayRect{0, 0, 640, 480}));
  // At a colour depth of 8 the call returns without an error but shows nothing, which is why the
  // count stays at 1.
  Display.Depth = 8;
  Draw.Present();
  EXPECT_EQ(Display.PresentCount, 1);
}

TEST_F(TTavlenDrawTest, PaintShowsTheNoticeOnALowColourDesktop) {
  SetUpGameDraw(smWindow);
  Display.Depth = 8;
  Display.Events->Paint();
  EXPECT_EQ(Display.Notice, "Press F4 key to change to full screen.");
}

// One case pairs a screen position with its game position, and both directions are checked against
// it. Name becomes part of the test name, so it must be unique and made of letters and digits.
struct TCursorCase {
  const char* Name;
  TScreenMode Mode;
  bool Zoom;
  TDisplayPoint Screen, Game;
};

class TGameCursor : public TTavlenDrawTest, public ::testing::WithParamInterface<TCursorCase> {};

TEST_P(TGameCursor, MapsScreenPixelsToGamePixelsAndBack) {
  const TCursorCase& c = GetParam();
  // Leaving out the small mode forces full screen to 640x480, where zoom makes a difference to the
  // mapping.
  Display.Modes = {{640, 480, 60}};
  Draw.SetScreenZoom(c.Zoom);
  Draw.SetScreenMode(c.Mode);
  Draw.Setup();
  Display.Cursor = c.Screen;
  EXPECT_EQ(Draw.GetGameCursorPos(), c.Game);
  // Clears the position left by the first half, so the final check can pass only if
  // SetGameCursorPos really writes it.
  Display.Cursor = {};
  Draw.SetGameCursorPos(c.Game);
  EXPECT_EQ(Display.Cursor, c.Screen);
}

// In zoomed full screen the position is halved, 300 to 150 and 200 to 100. Centred, the border of
// 160 and 120 is subtracted, giving 140 and 80. In a window the two positions are equal.
INSTANTIATE_TEST_SUITE_P(
    Modes, TGameCursor,
    ::testing::Values(TCursorCase{"Window", smWindow, true, {300, 200}, {300, 200}},
                      TCursorCase{"FullZoom", smFullScreen, true, {300, 200}, {150, 100}},
                      TCursorCase{"FullCentred", smFullScreen, false, {300, 200}, {140, 80}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TTavlenDrawTest, ModeChangeKeepsTheCursorOnTheSameGamePixel) {
  Display.Modes = {{640, 480, 60}};
  SetUpGameDraw(smWindow);
  Draw.SetScreenZoom(false);
  Display.Cursor = {100, 50};
  Draw.SetScreenMode(smFullScreen);
  // In the unzoomed window the cursor is on game pixel (100, 50). Centred full screen adds the
  // border, 160 + 100 and 120 + 50, so the cursor has to be moved to stay on that pixel.
  EXPECT_EQ(Display.Cursor, (TDisplayPoint{260, 170}));
}

// Keys reach the component while the frame loop runs.
struct TKeyCase {
  const char* Name;
  int32_t Key;
  TShiftState Shift;
  bool Toggles, Zooms, Resets;
};

class TDrawKeys : public TTavlenDrawTest, public ::testing::WithParamInterface<TKeyCase> {};

TEST_P(TDrawKeys, ActOnlyInTheFrameLoop) {
  const TKeyCase& c = GetParam();
  SetUpGameDraw(smWindow);
  bool reset = false;
  TScreenMode mode = smWindow;
  Draw.OnMain = [&] {
    Display.Keys.push_back({c.Key, c.Shift});
    // The reset is caught here because Run would otherwise swallow it and enter OnMain again,
    // which would queue the same key a second time.
    try {
      Draw.PumpMessages();
    } catch (const ETavlenDrawReset&) {
      reset = true;
    }
    // Read before Close, because shutting down switches to a window and would hide a toggle to
    // full screen.
    mode = Draw.ScreenMode();
    Draw.Close();
  };
  EXPECT_EQ(Draw.Run(), 0);
  EXPECT_EQ(mode == smFullScreen, c.Toggles);
  // SetUpGameDraw turns zoom on, so a key that toggles it leaves it off.
  EXPECT_EQ(Draw.ScreenZoom(), !c.Zooms);
  EXPECT_EQ(reset, c.Resets);
}

// The third flag of the shift state is Alt. Plain F4 and Alt+Enter toggle the mode, while Alt+F4
// and plain Enter must not. Letter key codes are consecutive, so vkA + 25 is Z, a key without a
// function here.
INSTANTIATE_TEST_SUITE_P(
    Keys, TDrawKeys,
    ::testing::Values(TKeyCase{"F4", vkF4, {}, true, false, false},
                      TKeyCase{"AltF4", vkF4, {false, false, true}, false, false, false},
                      TKeyCase{"AltEnter", vkReturn, {false, false, true}, true, false, false},
                      TKeyCase{"Enter", vkReturn, {}, false, false, false},
                      TKeyCase{"F5", vkF5, {}, false, true, false},
                      TKeyCase{"F12", vkF12, {}, false, false, true},
                      TKeyCase{"Z", vkA + 25, {}, false, false, false}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TTavlenDrawTest, KeysOutsideTheFrameLoopAreIgnored) {
  SetUpGameDraw(smWindow);
  Display.Keys.push_back({vkF4, {}});
  Display.Keys.push_back({vkF12, {}});
  EXPECT_NO_THROW(Draw.PumpMessages());
  EXPECT_EQ(Draw.ScreenMode(), smWindow);
}

TEST_F(TTavlenDrawTest, ResetIsSwallowedAndTheLoopEnteredAgain) {
  SetUpGameDraw();
  int entries = 0;
  Draw.OnMain = [&] {
    ++entries;
    if (entries == 1) {
      Draw.WaitFrame();
      // This call has to leave OnMain by an exception. If it returned, Close would follow in the
      // first pass and entries would stay at 1.
      Draw.RequestReset();
    }
    Draw.Close();
  };
  EXPECT_EQ(Draw.Run(), 0);
  EXPECT_EQ(entries, 2);
  EXPECT_TRUE(Display.Boxes.empty());
  EXPECT_FALSE(Draw.InMain());
}

// The inner loop has no exit of its own, so the test can finish only if WaitFrame handles the
// queued key and throws out of it.
TEST_F(TTavlenDrawTest, F12InAWaitReturnsToTheTitle) {
  SetUpGameDraw();
  int entries = 0;
  Draw.OnMain = [&] {
    if (++entries == 1) {
      Display.Keys.push_back({vkF12, {}});
      for (;;) {
        Draw.WaitFrame();  // a nested loop: the reset unwinds it
      }
    }
    Draw.Close();
  };
  EXPECT_EQ(Draw.Run(), 0);
  EXPECT_EQ(entries, 2);
}

TEST_F(TTavlenDrawTest, CloseAbortsSilentlyAndReleasesTheBoard) {
  SetUpGameDraw(smFullScreen);
  int formHandler = 0;
  Draw.OnCloseQuery = [&](bool& canClose) {
    ++formHandler;
    canClose = true;
    Draw.Present();  // the form shows a black board while it still can
  };
  int frames = 0;
  Draw.OnMain = [&] {
    for (;;) {
      if (++frames == 3) {
        Display.RequestClose();
      }
      Draw.Present();
      Draw.WaitFrame();
    }
  };
  EXPECT_EQ(Draw.Run(), 0);
  EXPECT_EQ(formHandler, 1);
  // The close is requested in the third pass, and the loop is left before a fourth begins.
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(Draw.HasBoard());
  EXPECT_TRUE(Display.ScreenSaver);
  EXPECT_TRUE(Display.Boxes.empty());
  EXPECT_EQ(Draw.ScreenMode(), smWindow);
  const int presents = Display.PresentCount;
  // Present must stay harmless once the board is released, so late calls during shutdown neither
  // throw nor reach the display.
  Draw.Present();
  EXPECT_EQ(Display.PresentCount, presents);
  EXPECT_TRUE(Draw.Terminated());
}

TEST_F(TTavlenDrawTest, VetoedCloseKeepsRunning) {
  SetUpGameDraw();
  Draw.OnCloseQuery = [](bool& canClose) { canClose = false; };
  Display.RequestClose();
  EXPECT_NO_THROW(Draw.PumpMessages());
  EXPECT_TRUE(Draw.HasBoard());
  EXPECT_FALSE(Draw.Terminated());
}

TEST_F(TTavlenDrawTest, OtherErrorsEndWithOneBoxAfterSwitchingToAWindow) {
  SetUpGameDraw(smFullScreen);
  Draw.OnMain = [] { throw Exception("Event script referenced a monster group that does not exist."); };
  // An error other than a reset or an abort makes Run return 1. The mode is switched before the
  // box is shown, so the message is not opened over a full screen display.
  EXPECT_EQ(Draw.Run(), 1);
  ASSERT_EQ(Display.Boxes.size(), 1u);
  EXPECT_EQ(Display.Boxes[0].Caption, "My Game");
  EXPECT_EQ(Display.Boxes[0].Text, "Event script referenced a monster group that does not exist.");
  EXPECT_FALSE(Display.Boxes[0].ShownInFullScreen);
  EXPECT_EQ(Draw.ScreenMode(), smWindow);
}

TEST_F(TTavlenDrawTest, OutOfMemoryShowsInsufficientMemory) {
  SetUpGameDraw();
  Draw.OnMain = [] { throw std::bad_alloc(); };
  EXPECT_EQ(Draw.Run(), 1);
  ASSERT_EQ(Display.Boxes.size(), 1u);
  EXPECT_EQ(Display.Boxes[0].Text, "Insufficient memory.");
}

TEST_F(TTavlenDrawTest, AbortEndsWithoutABox) {
  SetUpGameDraw();
  // EAbort is the silent way out: Run returns 0 as after a normal close.
  Draw.OnMain = [] { throw EAbort(); };
  EXPECT_EQ(Draw.Run(), 0);
  EXPECT_TRUE(Display.Boxes.empty());
}

TEST_F(TTavlenDrawTest, StartUpErrorsGoThroughTheSameHandler) {
  SetUpGameDraw(smFullScreen);
  // Throwing and catching gives std::current_exception something to return; outside a handler it
  // would be null.
  try {
    throw EReadError("Invalid file");
  } catch (...) {
    Draw.AppException(std::current_exception());
  }
  EXPECT_TRUE(Draw.Terminated());
  ASSERT_EQ(Display.Boxes.size(), 1u);
  EXPECT_EQ(Display.Boxes[0].Text, "Invalid file");
  // The failure is kept after AppException, so a later Run reports 1 even though no OnMain was
  // set.
  EXPECT_EQ(Draw.Run(), 1);
}

TEST_F(TTavlenDrawTest, CursorHiddenOnlyWhileActive) {
  SetUpGameDraw();
  EXPECT_FALSE(Display.CursorVisible);
  Display.IsActive = false;
  Display.Events->ActiveChanged(false);
  EXPECT_TRUE(Display.CursorVisible);
}

// Records the calls in order as one string, so a single comparison checks both which calls came
// and their sequence.
class TFakeMovie : public ITavlenMovieWindow {
 public:
  void BeginModeChange() override { Log += "begin "; }
  void EndModeChange() override { Log += "end "; }
  void PlaceMovieWindow() override { Log += "place "; }
  std::string Log;
};

TEST_F(TTavlenDrawTest, PlayingMovieFollowsModeChanges) {
  SetUpGameDraw(smWindow);
  TFakeMovie movie;
  Draw.SetMovieWindow(&movie);
  Draw.SetScreenZoom(false);
  Draw.ToggleScreenMode();
  // The zoom change in a window gives the first "place". The toggle gives "begin end place": the
  // movie window is placed again after the mode change has ended, when the new rectangle is in
  // force.
  EXPECT_EQ(movie.Log, "place begin end place ");
}

}  // namespace
}  // namespace qw

namespace qw {
namespace {

// Uses local objects and not the fixture, whose members outlive the test body. The inner block
// destroys the component first, so the display can be examined afterwards.
TEST(TTavlenDraw, ScreenSaverComesBackAfterAnErrorEnd) {
  THeadlessClock clock;
  test::TFakeDisplay display(clock);
  {
    TTavlenDraw draw(display, clock);
    draw.SetScreenMode(smWindow);
    draw.Setup();
    EXPECT_FALSE(display.ScreenSaver);
    draw.OnMain = [] { throw Exception("Boom"); };
    EXPECT_EQ(draw.Run(), 1);
  }
  EXPECT_TRUE(display.ScreenSaver);
}

}  // namespace
}  // namespace qw
