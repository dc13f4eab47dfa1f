// The SDL back end in a window: SDL's dummy video driver by default, a real X window under xvfb-run.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

#include "media/TavlenDraw.h"
#include "platform/sdl/SdlPlatform.h"

namespace qw {
namespace {

class TSdlDisplayTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "dummy", 0); }

  // A board whose every pixel differs from its neighbours.
  static void PaintPattern(TTavlenBoard& board) {
    for (int32_t y = 0; y < board.Height(); ++y) {
      uint16_t* row = board.ScanLine(y);
      for (int32_t x = 0; x < board.Width(); ++x) {
        row[x] = static_cast<uint16_t>(((x * 7) & 0x1F) << 11 | ((y * 5) & 0x3F) << 5 | ((x + y) & 0x1F));
      }
    }
  }

  // A real window is mapped and resized by the X server in its own time: present until the output has
  // had `width` x `height` for a few frames (any size when 0), five seconds at most (a busy machine).
  static void SettleWindow(TTavlenDraw& draw, const TSdlDisplay& screen, int32_t width = 0,
                           int32_t height = 0) {
    int steady = 0;
    for (int i = 0; i < 250 && steady < 5; ++i) {
      draw.PumpMessages();
      SDL_Delay(20);
      draw.Present();
      const bool sized = width == 0 || (screen.ReadbackWidth() == width && screen.ReadbackHeight() == height);
      steady = sized ? steady + 1 : 0;
    }
  }

  // The window's picture equals the board scaled by `factor`, pixel for pixel (at 565 precision), at
  // (left, top) of the output.
  static void ExpectScaledBoard(const TSdlDisplay& screen, const TTavlenBoard& board, int32_t factor,
                                int32_t left = 0, int32_t top = 0) {
    if (left == 0 && top == 0) {
      ASSERT_EQ(screen.ReadbackWidth(), 320 * factor);
      ASSERT_EQ(screen.ReadbackHeight(), 240 * factor);
    }
    const auto& pixels = screen.Readback();
    int mismatches = 0;
    for (int32_t y = 0; y < 240 * factor && mismatches < 5; ++y) {
      for (int32_t x = 0; x < 320 * factor && mismatches < 5; ++x) {
        const uint32_t got = pixels[static_cast<size_t>(y + top) * screen.ReadbackWidth() + x + left];
        const uint16_t want = board.ScanLine(y / factor)[x / factor];
        const bool same = ((got >> 19) & 0x1F) == (want >> 11u) &&
                          ((got >> 10) & 0x3F) == ((want >> 5) & 0x3Fu) &&
                          ((got >> 3) & 0x1F) == (want & 0x1Fu);
        if (!same) {
          ++mismatches;
          ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got << ", board " << want;
        }
      }
    }
  }
};

TEST_F(TSdlDisplayTest, WindowShowsTheBoardDoubledAndOneToOneAfterF5) {
  TSdlPlatform platform;
  // No window manager gives the focus here.
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetFrameRate(60);
  draw.SetScreenZoom(true);
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintPattern(draw.Board());
  platform.Screen().KeepReadback(true);
  SettleWindow(draw, platform.Screen(), 640, 480);
  ExpectScaledBoard(platform.Screen(), draw.Board(), 2);

  // F5 pressed while the frame loop runs.
  draw.OnMain = [&] {
    SDL_Event press{};
    press.type = SDL_KEYDOWN;
    press.key.keysym.scancode = SDL_SCANCODE_F5;
    SDL_PushEvent(&press);
    draw.WaitFrame();
    EXPECT_FALSE(draw.ScreenZoom());
    SettleWindow(draw, platform.Screen(), 320, 240);
    ExpectScaledBoard(platform.Screen(), draw.Board(), 1);
    draw.Close();
  };
  EXPECT_EQ(draw.Run(), 0);
}

TEST_F(TSdlDisplayTest, FullScreenShowsTheBoardByAWholeFactorInTheMiddle) {
  TSdlPlatform platform;
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
    GTEST_SKIP() << "a desktop-sized window needs a window manager to grow into the screen";
  }
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintPattern(draw.Board());
  platform.Screen().KeepReadback(true);
  draw.SetScreenMode(smFullScreen);
  SettleWindow(draw, platform.Screen());
  const int32_t width = platform.Screen().ReadbackWidth();
  const int32_t height = platform.Screen().ReadbackHeight();
  // The screen shown is 320x240 (or 640x480 with the board centred) on whatever the display can do.
  const int32_t screenW = draw.LowResolution() ? 320 : 640;
  const int32_t screenH = draw.LowResolution() ? 240 : 480;
  const int32_t scale = std::max(1, std::min(width / screenW, height / screenH));
  const int32_t left = (width - screenW * scale) / 2 + draw.DestRect().Left * scale;
  const int32_t top = (height - screenH * scale) / 2 + draw.DestRect().Top * scale;
  SCOPED_TRACE(::testing::Message() << "output " << width << "x" << height << " scale " << scale << " at "
                                    << left << "," << top);
  ExpectScaledBoard(platform.Screen(), draw.Board(), scale * draw.DestRect().Width() / 320, left, top);
  draw.SetScreenMode(smWindow);
  SettleWindow(draw, platform.Screen(), 320, 240);
  EXPECT_EQ(platform.Screen().ReadbackWidth(), 320);
}

TEST_F(TSdlDisplayTest, FramesKeepTheScheduleWithoutSpinning) {
  TSdlPlatform platform;
  // No window manager gives the focus here.
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetFrameRate(60);
  draw.SetScreenMode(smWindow);
  draw.Setup();
  draw.ResetTiming();
  // From the schedule's own start: a pause of this thread right after the reset must not count.
  const int64_t start = draw.BaseTime();
  const std::clock_t cpuStart = std::clock();
  for (int frame = 0; frame < 60; ++frame) {
    draw.Present();
    draw.WaitFrame();
  }
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const int64_t wallMs = draw.ElapsedMs() - start;
  // 60 frames at 60 per second: a second, give or take the scheduler.
  EXPECT_GE(wallMs, 980);
  EXPECT_LE(wallMs, 5000);
  // The frame wait sleeps in the event queue instead of spinning on it. (A real X server's software
  // GL spends its own threads' time on each frame: only the count is kept there.)
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
    EXPECT_LT(cpuMs, 0.5 * static_cast<double>(wallMs));
  }
  RecordProperty("cpu_ms_per_second", static_cast<int>(cpuMs * 1000.0 / static_cast<double>(wallMs)));
  std::printf("CPU %.1f ms in %lld ms of frames\n", cpuMs, static_cast<long long>(wallMs));
}

// The default window shows the board doubled: a second of its frames, with the CPU they take printed
// (and recorded) for the dummy driver and for a real X server alike.
TEST_F(TSdlDisplayTest, DoubledWindowFramesKeepTheScheduleWithoutSpinning) {
  TSdlPlatform platform;
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetFrameRate(60);
  draw.SetScreenZoom(true);
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintPattern(draw.Board());
  draw.ResetTiming();
  const int64_t start = draw.BaseTime();
  const std::clock_t cpuStart = std::clock();
  for (int frame = 0; frame < 60; ++frame) {
    draw.Present();
    draw.WaitFrame();
  }
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
  const int64_t wallMs = draw.ElapsedMs() - start;
  EXPECT_GE(wallMs, 980);
  EXPECT_LE(wallMs, 5000);
  if (std::string(SDL_GetCurrentVideoDriver()) != "x11") {
    EXPECT_LT(cpuMs, 0.5 * static_cast<double>(wallMs));
  }
  RecordProperty("cpu_ms_per_second", static_cast<int>(cpuMs * 1000.0 / static_cast<double>(wallMs)));
  std::printf("doubled: CPU %.1f ms in %lld ms of frames\n", cpuMs, static_cast<long long>(wallMs));
}

TEST_F(TSdlDisplayTest, AltF4ClosesTheWindow) {
  TSdlPlatform platform;
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetScreenMode(smWindow);
  draw.Setup();
  SDL_Event press{};
  press.type = SDL_KEYDOWN;
  press.key.keysym.scancode = SDL_SCANCODE_F4;
  press.key.keysym.mod = KMOD_LALT;
  SDL_PushEvent(&press);
  EXPECT_THROW(draw.PumpMessages(), ETavlenDrawAbort);
  EXPECT_EQ(draw.ScreenMode(), smWindow);
  EXPECT_FALSE(draw.HasBoard());
}

TEST_F(TSdlDisplayTest, ScreenSaverIsBackAfterTheClose) {
  TSdlPlatform platform;
  // No window manager gives the focus here.
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetScreenMode(smWindow);
  const bool before = platform.Display().ScreenSaverEnabled();
  draw.Setup();
  EXPECT_FALSE(platform.Display().ScreenSaverEnabled());
  draw.Close();
  EXPECT_THROW(draw.PumpMessages(), ETavlenDrawAbort);
  EXPECT_EQ(platform.Display().ScreenSaverEnabled(), before);
}

}  // namespace
}  // namespace qw
