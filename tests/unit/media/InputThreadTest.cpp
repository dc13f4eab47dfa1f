// The input poll on its own thread against the main thread's event pump and frame updates: taps shorter
// than a poll are latched, and the two threads share only atomics (this test also runs under
// ThreadSanitizer).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "media/MultiInput.h"
#include "platform/SystemClock.h"
#include "platform/sdl/SdlInput.h"

namespace qw {
namespace {

SDL_Event KeyEvent(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  return event;
}

TEST(InputThread, TapsBetweenFramesAreLatchedAcrossThreads) {
  TSystemClock clock;
  TSdlInput devices;
  devices.SetActive(true);
  TThreadTimer timer;
  TMultiInput input(devices, timer, clock);
  int pressed = 0;
  int held = 0;
  for (int tap = 0; tap < 20; ++tap) {
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true));
    devices.HandleEvent(KeyEvent(SDL_SCANCODE_Z, false));
    // Several polls pass before the next frame.
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    input.Update();
    pressed += input.IsPressed(ibDecision) ? 1 : 0;
    held += input.IsHeld(ibDecision) ? 1 : 0;
  }
  EXPECT_EQ(pressed, 20);
  EXPECT_EQ(held, 0);
}

// Busy threads on every core for as long as it lives, so that the poll thread may miss its turns.
class TCpuHog {
 public:
  TCpuHog() {
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < cores; ++i) {
      FThreads.emplace_back([this] {
        volatile uint64_t sink = 0;
        while (!FStop.load(std::memory_order_relaxed)) {
          sink = sink + 1;
        }
      });
    }
  }
  ~TCpuHog() {
    FStop = true;
    for (auto& thread : FThreads) {
      thread.join();
    }
  }
  TCpuHog(const TCpuHog&) = delete;
  TCpuHog& operator=(const TCpuHog&) = delete;

 private:
  std::atomic<bool> FStop{false};
  std::vector<std::thread> FThreads;
};

// A frame that follows a tap at once, before any poll had a chance, sees the press; so does one on a
// machine whose every core is busy.
TEST(InputThread, TapsReachTheNextUpdateUnderLoad) {
  TCpuHog hog;
  TSystemClock clock;
  TSdlInput devices;
  devices.SetActive(true);
  TThreadTimer timer;
  TMultiInput input(devices, timer, clock);
  for (int run = 0; run < 20; ++run) {
    int pressed = 0;
    for (int tap = 0; tap < 20; ++tap) {
      devices.HandleEvent(KeyEvent(SDL_SCANCODE_Z, true));
      devices.HandleEvent(KeyEvent(SDL_SCANCODE_Z, false));
      if (tap % 2 == 1) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      input.Update();
      pressed += input.IsPressed(ibDecision) ? 1 : 0;
      input.Update();
    }
    ASSERT_EQ(pressed, 20) << "run " << run;
  }
}

TEST(InputThread, UpdatesRacingThePollLoseNoPress) {
  TSystemClock clock;
  TSdlInput devices;
  devices.SetActive(true);
  TThreadTimer timer;
  TMultiInput input(devices, timer, clock);
  int presses = 0;
  for (int i = 0; i < 40; ++i) {
    const SDL_Scancode key = i % 2 == 0 ? SDL_SCANCODE_LEFT : SDL_SCANCODE_RIGHT;
    devices.HandleEvent(KeyEvent(key, true));
    for (int frame = 0; frame < 5; ++frame) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      input.Update();
      presses += input.IsPressed(i % 2 == 0 ? ibLeft : ibRight) ? 1 : 0;
    }
    devices.HandleEvent(KeyEvent(key, false));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    input.Update();
    presses += input.IsPressed(i % 2 == 0 ? ibLeft : ibRight) ? 1 : 0;
  }
  EXPECT_EQ(presses, 40);
}

}  // namespace
}  // namespace qw
