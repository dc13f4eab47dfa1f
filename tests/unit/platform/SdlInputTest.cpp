/*
 * Feeds hand-made SDL events to the input class and reads back key states by virtual key, without
 * a window. One table checks the scancode translation alone; the other tests call SetActive(true)
 * before the events, then look at the held state through KeyDown or at the held and
 * pressed-since-last-time states through Sample. The last test covers an absent joystick.
 */
#include <gtest/gtest.h>

#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlKeyMap.h"

namespace qw {
namespace {

struct TScancodeCase {
  SDL_Scancode Scancode;
  int32_t VirtualKey;
};

class TSdlKeyMap : public ::testing::TestWithParam<TScancodeCase> {};

TEST_P(TSdlKeyMap, GivesTheVirtualKey) {
  EXPECT_EQ(VirtualKeyOfScancode(GetParam().Scancode), GetParam().VirtualKey);
}

// The numbers are Windows virtual-key codes. Both Enter keys give 13, left and right modifiers
// share the codes 16, 17 and 18, and a key without a mapping, here Caps Lock, gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, TSdlKeyMap,
    ::testing::Values(TScancodeCase{SDL_SCANCODE_A, 65}, TScancodeCase{SDL_SCANCODE_Z, 90},
                      TScancodeCase{SDL_SCANCODE_0, 48}, TScancodeCase{SDL_SCANCODE_1, 49},
                      TScancodeCase{SDL_SCANCODE_9, 57}, TScancodeCase{SDL_SCANCODE_KP_0, 96},
                      TScancodeCase{SDL_SCANCODE_KP_1, 97}, TScancodeCase{SDL_SCANCODE_KP_9, 105},
                      TScancodeCase{SDL_SCANCODE_KP_PLUS, 107}, TScancodeCase{SDL_SCANCODE_KP_MINUS, 109},
                      TScancodeCase{SDL_SCANCODE_KP_MULTIPLY, 106},
                      TScancodeCase{SDL_SCANCODE_KP_DIVIDE, 111}, TScancodeCase{SDL_SCANCODE_KP_PERIOD, 110},
                      TScancodeCase{SDL_SCANCODE_KP_ENTER, 13}, TScancodeCase{SDL_SCANCODE_RETURN, 13},
                      TScancodeCase{SDL_SCANCODE_ESCAPE, 27}, TScancodeCase{SDL_SCANCODE_INSERT, 45},
                      TScancodeCase{SDL_SCANCODE_SPACE, 32}, TScancodeCase{SDL_SCANCODE_LEFT, 37},
                      TScancodeCase{SDL_SCANCODE_DOWN, 40}, TScancodeCase{SDL_SCANCODE_F1, 112},
                      TScancodeCase{SDL_SCANCODE_F12, 123}, TScancodeCase{SDL_SCANCODE_RSHIFT, 16},
                      TScancodeCase{SDL_SCANCODE_LCTRL, 17}, TScancodeCase{SDL_SCANCODE_RALT, 18},
                      TScancodeCase{SDL_SCANCODE_CAPSLOCK, 0}));

// Everything but the type and the scancode stays zero.
SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.keysym.scancode = scancode;
  return event;
}

TEST(TSdlInput, ShiftStaysDownWhileEitherShiftKeyIs) {
  TSdlInput input;
  input.SetActive(true);
  input.HandleEvent(Key(SDL_SCANCODE_LSHIFT, true));
  input.HandleEvent(Key(SDL_SCANCODE_RSHIFT, true));
  input.HandleEvent(Key(SDL_SCANCODE_LSHIFT, false));
  // Two physical keys feed one virtual key, so the first release must not clear it.
  EXPECT_TRUE(input.KeyDown(vkShift));
  input.HandleEvent(Key(SDL_SCANCODE_RSHIFT, false));
  EXPECT_FALSE(input.KeyDown(vkShift));
}

TEST(TSdlInput, SampleTakesTheLatchOnce) {
  TSdlInput input;
  input.SetActive(true);
  input.HandleEvent(Key(SDL_SCANCODE_X, true));
  input.HandleEvent(Key(SDL_SCANCODE_X, false));
  const TKeySample first = input.Sample();
  // X is 23 letters after A. Press and release both came before the sample, so the key is up, yet
  // the latch still reports the press; the next sample finds it cleared.
  EXPECT_TRUE(first.WentDown(vkA + 23));
  EXPECT_FALSE(first.Down(vkA + 23));
  EXPECT_FALSE(input.Sample().WentDown(vkA + 23));
}

TEST(TSdlInput, MouseButtonsAreKeys) {
  TSdlInput input;
  input.SetActive(true);
  SDL_Event click{};
  click.type = SDL_MOUSEBUTTONDOWN;
  click.button.button = SDL_BUTTON_RIGHT;
  input.HandleEvent(click);
  EXPECT_TRUE(input.KeyDown(vkRButton));
  EXPECT_FALSE(input.KeyDown(vkLButton));
}

TEST(TSdlInput, LosingTheFocusReleasesEverything) {
  TSdlInput input;
  input.SetActive(true);
  input.HandleEvent(Key(SDL_SCANCODE_UP, true));
  input.SetActive(false);
  EXPECT_FALSE(input.KeyDown(vkUp));
  // The latch must go along with the held state, or a press from before the focus loss would
  // surface here.
  EXPECT_FALSE(input.Sample().WentDown(vkUp));
  // The key's release, seen after the focus came back, changes nothing.
  input.SetActive(true);
  input.HandleEvent(Key(SDL_SCANCODE_UP, false));
  EXPECT_FALSE(input.KeyDown(vkUp));
}

TEST(TSdlInput, NoJoystickReadsAsNone) {
  TSdlInput input;
  // The nonzero start values show that a failed call clears XMax instead of leaving it untouched.
  TJoystickRange range{1, 2, 3, 4};
  TJoystickState state;
  EXPECT_FALSE(input.JoystickRange(0, range));
  EXPECT_EQ(range.XMax, 0);
  EXPECT_FALSE(input.ReadJoystick(0, state));
}

}  // namespace
}  // namespace qw
