// The input poll on its own thread against the main thread's event pump and frame updates: taps shorter
// than a poll are latched, and the two threads share only atomics (this test also runs under
// ThreadSanitizer).
#include <chrono>
#include <thread>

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
