/*
 * Drives a TMultiInput through hand-set devices, a timer ticked by hand and a headless clock, so
 * no test waits on real time. A test sets keys on TFakeDevices, Tick runs the poll callback that
 * the input gave to Start, and Update or Flush then turns the polled samples into the held,
 * pressed and repeated sets that the test reads. The order matters: presses reach the sets only
 * after a poll followed by Update or Flush. The fixture serves the keyboard tests, while the timer
 * failure and joystick tests build their own input, because their devices must be set up before
 * its constructor runs.
 */
#include <functional>

#include <gtest/gtest.h>

#include "media/MultiInput.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessPlatform.h"

namespace qw {
namespace {

// Devices whose keys, focus and joystick the test sets; the latch works as on a real keyboard.
class TFakeDevices : public IInputDevices {
 public:
  // Reading empties the latch, so a press shows in PressedKeys of one sample only, while Keys goes
  // on showing the key until Release.
  TKeySample Sample() override {
    TKeySample sample;
    sample.Keys = Down;
    sample.PressedKeys = Latched;
    Latched.reset();
    return sample;
  }
  bool KeyDown(int32_t vk) override { return Down[vk]; }
  bool Active() override { return IsActive; }
  bool JoystickRange(int32_t, TJoystickRange& range) override {
    range = Range;
    return HasJoystick;
  }
  bool ReadJoystick(int32_t, TJoystickState& state) override {
    // The hook runs before the state is filled in, which lets a test move the clock and so give
    // the read a duration.
    if (OnJoystickRead) {
      OnJoystickRead();
    }
    state = Joystick;
    return HasJoystick;
  }
  void Press(int32_t vk) {
    Down.set(vk);
    Latched.set(vk);
  }
  // Latched keeps its bit, so a key pressed and released between two samples still appears in the
  // next one.
  void Release(int32_t vk) { Down.reset(vk); }

  std::bitset<vkCount> Down, Latched;
  bool IsActive = true;
  bool HasJoystick = false;
  TJoystickRange Range;
  TJoystickState Joystick;
  std::function<void()> OnJoystickRead;
};

// The poll by hand: each Tick is one 10 ms sample.
class TManualTimer : public IPeriodicSource {
 public:
  // A refused start stores neither period nor callback and only reports false.
  bool Start(int32_t periodMs, std::function<void()> tick) override {
    if (Refuse) {
      return false;
    }
    Period = periodMs;
    FTick = std::move(tick);
    return true;
  }
  void Stop() override {
    FTick = nullptr;
    ++Stops;
  }
  // Needs an earlier successful Start and no Stop since; calling an empty std::function throws
  // std::bad_function_call.
  void Tick() { FTick(); }
  bool Refuse = false;
  int32_t Period = 0;
  int Stops = 0;

 private:
  std::function<void()> FTick;
};

// Letter codes run in alphabetical order, so Z is A + 25 = 90 and X is A + 23 = 88, the values
// found in the decision and cancel rows of the key table.
constexpr int32_t vkZ = vkA + 25;
constexpr int32_t vkX = vkA + 23;

class TMultiInputTest : public ::testing::Test {
 protected:
  // One frame: two polls, then the game's Update.
  void Frame() {
    Timer.Tick();
    Timer.Tick();
    Input.Update();
  }

  THeadlessClock Clock;
  TFakeDevices Devices;
  TManualTimer Timer;
  // Declared last because it holds on to the three members above: it is built after them and
  // destroyed first, so the timer still exists when the destructor stops it.
  TMultiInput Input{Devices, Timer, Clock};
};

TEST_F(TMultiInputTest, PollsEveryTenMilliseconds) {
  EXPECT_EQ(Timer.Period, 10);
}

// Slot positions count as well as codes: the decision row has a 0 between 13 and 90, so an empty
// slot does not end a row.
TEST_F(TMultiInputTest, DefaultKeyTable) {
  using Row = std::array<int32_t, kKeySlots>;
  EXPECT_EQ(Input.KeyTable[ibDown], (Row{40, 98, 74, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Input.KeyTable[ibDecision], (Row{32, 13, 0, 90, 0, 0, 0, 0}));
  EXPECT_EQ(Input.KeyTable[ibCancel], (Row{27, 96, 45, 88, 67, 86, 66, 78}));
  EXPECT_EQ(Input.KeyTable[ibDigit0 + 3], (Row{99, 51, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Input.KeyTable[ibDecimal], (Row{110, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(Input.KeyTable[ibMouseLeft], Row{});
}

// Code 96 stands in the cancel row too, so one key sets two buttons at once.
TEST_F(TMultiInputTest, NumpadZeroIsCancelAndDigitZero) {
  Devices.Press(vkNumpad0);
  Frame();
  EXPECT_TRUE(Input.IsHeld(ibCancel));
  EXPECT_TRUE(Input.IsHeld(ibDigit0));
}

// The first poll sees Z down and the second sees it up. Pressed gathers over both polls, whereas
// held follows the last one. The second Update has no new poll behind it and must clear the press.
TEST_F(TMultiInputTest, TapBetweenUpdatesIsPressedButNotHeld) {
  Devices.Press(vkZ);
  Timer.Tick();
  Devices.Release(vkZ);
  Timer.Tick();
  Input.Update();
  EXPECT_TRUE(Input.IsPressed(ibDecision));
  EXPECT_FALSE(Input.IsHeld(ibDecision));
  Input.Update();
  EXPECT_FALSE(Input.IsPressed(ibDecision));
}

// Down is already clear at both polls, so only the latched bit can report this tap.
TEST_F(TMultiInputTest, TapShorterThanAPollIsKeptByTheDeviceLatch) {
  Devices.Press(vkReturn);
  Devices.Release(vkReturn);
  Frame();
  EXPECT_TRUE(Input.IsPressed(ibDecision));
  EXPECT_FALSE(Input.IsHeld(ibDecision));
}

TEST_F(TMultiInputTest, PressLatchedDuringAFrameCountsOnce) {
  Devices.Press(vkSpace);
  Frame();
  EXPECT_TRUE(Input.IsPressed(ibDecision));
  Frame();
  EXPECT_FALSE(Input.IsPressed(ibDecision));
  EXPECT_TRUE(Input.IsHeld(ibDecision));
}

// Directions are numbered as on a numeric keypad: 2 down, 6 right, 8 up. Right wins over the older
// Down and stays after Down is released; Up then wins although Right is still held.
TEST_F(TMultiInputTest, LaterAxisWinsTheDirection) {
  Devices.Press(vkDown);
  Frame();
  EXPECT_EQ(Input.Direction(), 2);
  Devices.Press(vkRight);
  Frame();
  EXPECT_EQ(Input.Direction(), 6);
  Devices.Release(vkDown);
  Frame();
  EXPECT_EQ(Input.Direction(), 6);
  Devices.Press(vkUp);
  Frame();
  EXPECT_EQ(Input.Direction(), 8);
}

TEST_F(TMultiInputTest, OppositeKeysCancel) {
  Devices.Press(vkLeft);
  Devices.Press(vkRight);
  Frame();
  EXPECT_EQ(Input.Direction(), 0);
}

TEST_F(TMultiInputTest, HighestPressedButtonRepeats) {
  Devices.Press(vkZ);
  Devices.Press(vkX);
  Frame();
  EXPECT_EQ(Input.Repeated(), ButtonBit(ibCancel));
}

// Frame 0 is the press itself. The next repeat comes at frame 23, then every 4 frames: 27, 31, 35,
// 39.
TEST_F(TMultiInputTest, HeldKeyRepeatsOnThePressFrameThenEveryFourthFromTheTwentyThird) {
  Devices.Press(vkReturn);
  std::vector<int> repeats;
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    if (Input.IsRepeated(ibDecision)) {
      repeats.push_back(frame);
    }
  }
  EXPECT_EQ(repeats, (std::vector<int>{0, 23, 27, 31, 35, 39}));
}

// Fifty frames go well past the first repeat at frame 23, so a count that ran on after the release
// would show up here.
TEST_F(TMultiInputTest, RepeatCountStandsStillWhileReleased) {
  Devices.Press(vkReturn);
  Frame();  // count 1 -> repeat
  Devices.Release(vkReturn);
  for (int i = 0; i < 50; ++i) {
    Frame();
    EXPECT_EQ(Input.Repeated(), 0u);
  }
}

TEST_F(TMultiInputTest, AltSilencesTheKeysButNotModifiersAndMouse) {
  Devices.Press(vkMenu);
  Devices.Press(vkDown);
  Devices.Press(vkShift);
  Devices.Press(vkControl);
  Devices.Press(vkLButton);
  Devices.Press(vkRButton);
  Frame();
  EXPECT_EQ(Input.Held(),
            ButtonBit(ibShift) | ButtonBit(ibCtrl) | ButtonBit(ibMouseLeft) | ButtonBit(ibMouseRight));
  EXPECT_EQ(Input.Direction(), 0);
}

TEST_F(TMultiInputTest, LosingTheFocusEmptiesEverySet) {
  Devices.Press(vkReturn);
  Devices.Press(vkDown);
  Frame();
  ASSERT_NE(Input.Held(), 0u);
  Devices.IsActive = false;
  Frame();
  EXPECT_EQ(Input.Held(), 0u);
  EXPECT_EQ(Input.Pressed(), 0u);
  EXPECT_EQ(Input.Repeated(), 0u);
  EXPECT_EQ(Input.Direction(), 0);
}

// Return stays down across the change of focus, so the press has to come from the regained focus
// and not from a new key stroke.
TEST_F(TMultiInputTest, KeysHeldWhenTheFocusComesBackAreNewPresses) {
  Devices.IsActive = false;
  Devices.Press(vkReturn);
  Frame();
  Devices.IsActive = true;
  Frame();
  EXPECT_TRUE(Input.IsPressed(ibDecision));
}

// Update is never called here: Flush alone has to leave the key held while dropping its press.
TEST_F(TMultiInputTest, FlushForgetsEarlierPresses) {
  Devices.Press(vkReturn);
  Timer.Tick();
  Input.Flush();
  EXPECT_FALSE(Input.IsPressed(ibDecision));
  EXPECT_TRUE(Input.IsHeld(ibDecision));
}

// The second input takes over the shared timer's callback, and freeing it clears that callback, so
// this test must not tick afterwards.
TEST_F(TMultiInputTest, StopsThePollWhenFreed) {
  auto input = std::make_unique<TMultiInput>(Devices, Timer, Clock);
  const int before = Timer.Stops;
  input.reset();
  EXPECT_EQ(Timer.Stops, before + 1);
}

TEST(TMultiInput, NoTimerIsOutOfResources) {
  THeadlessClock clock;
  TFakeDevices devices;
  TManualTimer timer;
  timer.Refuse = true;
  try {
    TMultiInput input(devices, timer, clock);
    FAIL() << "no error";
  } catch (const EOutOfResources& error) {
    EXPECT_STREQ(error.what(), "Timer could not be found.");
  }
}

// The edge of the zone still counts as centre. X = 24575 is one step outside and gives left, while
// Y = 40958 lies on the edge and gives nothing; at 40959 it gives down. Button bit 2 acts as
// decision and bit 1 as cancel.
TEST(TMultiInput, JoystickOutsideTheCentreZoneMovesAndItsButtonsCount) {
  THeadlessClock clock;
  TFakeDevices devices;
  devices.HasJoystick = true;
  devices.Range = {0, 65535, 0, 65535};  // centre 32767, zone +-8191
  devices.Joystick = {32767 - 8192, 32767 + 8191, 0b100};
  TManualTimer timer;
  TMultiInput input(devices, timer, clock);
  timer.Tick();
  input.Update();
  EXPECT_EQ(input.Held(), ButtonBit(ibLeft) | ButtonBit(ibDecision));
  devices.Joystick = {32767, 32767 + 8192, 0b010};
  timer.Tick();
  input.Update();
  EXPECT_EQ(input.Held(), ButtonBit(ibDown) | ButtonBit(ibCancel));
}

// The stick sits in a corner with a button down, so an input that still listened to it would have
// something in Held.
TEST(TMultiInput, SlowJoystickDriverIsLeftOut) {
  THeadlessClock clock;
  TFakeDevices devices;
  devices.HasJoystick = true;
  devices.Range = {0, 65535, 0, 65535};
  devices.Joystick = {0, 0, 0b001};
  devices.OnJoystickRead = [&] { clock.AdvanceTo(clock.NowMs() + 10); };  // 60 reads: 600 ms
  TManualTimer timer;
  TMultiInput input(devices, timer, clock);
  timer.Tick();
  input.Update();
  EXPECT_EQ(input.Held(), 0u);
}

}  // namespace
}  // namespace qw
