// What the interpreter reads of the keys: the key codes of the key input's groups and the wait for the
// decision key.
#include <bitset>
#include <functional>

#include <gtest/gtest.h>

#include "media/MultiInput.h"
#include "platform/VirtualKeys.h"
#include "platform/headless/HeadlessPlatform.h"
#include "unit/world/ScriptTestSupport.h"

namespace qw::test {
namespace {

class TKeyDevices : public IInputDevices {
 public:
  // Hands out the new presses once and clears them, while Down goes on reporting the key as held
  // until ReleaseAll.
  TKeySample Sample() override {
    TKeySample sample;
    sample.Keys = Down;
    sample.PressedKeys = Latched;
    Latched.reset();
    return sample;
  }
  bool KeyDown(int32_t vk) override { return Down[vk]; }
  bool Active() override { return true; }
  bool JoystickRange(int32_t, TJoystickRange&) override { return false; }
  bool ReadJoystick(int32_t, TJoystickState&) override { return false; }
  // Sets both the held state and the new press, as a real key stroke would.
  void Press(int32_t vk) {
    Down.set(vk);
    Latched.set(vk);
  }
  void ReleaseAll() { Down.reset(); }

  std::bitset<vkCount> Down, Latched;
};

// Keeps the callback instead of calling it periodically, so a poll happens only when the test
// calls Tick.
class TNoTimer : public IPeriodicSource {
 public:
  bool Start(int32_t, std::function<void()> tick) override {
    Tick = std::move(tick);
    return true;
  }
  void Stop() override { Tick = nullptr; }
  std::function<void()> Tick;
};

// The game's input object on fake devices, published as Input while it lives.
class TInputGuard {
 public:
  // The devices, timer and clock are declared before FInput, so they exist when it is built and
  // outlive it when it is destroyed.
  TInputGuard() : FInput(Devices, FTimer, FClock) { Input = &FInput; }
  ~TInputGuard() { Input = nullptr; }
  TInputGuard(const TInputGuard&) = delete;
  TInputGuard& operator=(const TInputGuard&) = delete;

  // One frame of input: a poll, then the frame's update.
  void Frame() {
    // The poll must come first, so that the update works on the keys of this frame. Tick is empty
    // until Start has been called, and calling an empty function throws.
    FTimer.Tick();
    FInput.Update();
  }

  TKeyDevices Devices;

 private:
  THeadlessClock FClock;
  TNoTimer FTimer;
  TMultiInput FInput;
};

TEST(TScriptInput, TheHighestCodeOfTheEnabledGroupsWins) {
  TScriptWorld world;
  TInputGuard keys;
  TVekgScripter scripter;
  scripter.KeyDirections = 1;
  scripter.KeyDecision = 1;
  // Both keys are down at once: the decision key gives 5 and up gives 4, so up shows only after
  // the decision group is switched off.
  keys.Devices.Press(vkUp);
  keys.Devices.Press(vkReturn);
  keys.Frame();
  EXPECT_EQ(scripter.GetKeyCode(true), 5);
  scripter.KeyDecision = 0;
  EXPECT_EQ(scripter.GetKeyCode(true), 4);
  EXPECT_EQ(scripter.GetKeyCode(false), 4) << "held: the direction div 2";
}

TEST(TScriptInput, NumericPadZeroIsCancelAndTheDigitZero) {
  TScriptWorld world;
  TInputGuard keys;
  TVekgScripter scripter;
  scripter.KeyCancel = 1;
  scripter.KeyNumbers = 1;
  keys.Devices.Press(vkNumpad0);
  keys.Frame();
  // One key belongs to two groups: as the digit it gives 10, which beats 6 for cancel. With both
  // groups off, the code is 0.
  EXPECT_EQ(scripter.GetKeyCode(true), 10);
  scripter.KeyNumbers = 0;
  EXPECT_EQ(scripter.GetKeyCode(true), 6);
  scripter.KeyCancel = 0;
  EXPECT_EQ(scripter.GetKeyCode(true), 0);
}

TEST(TScriptInput, AWaitForTheDecisionKeyEndsOnANewPress) {
  TScriptWorld world;
  TInputGuard keys;
  // The second argument, 1, turns the wait into one for the decision key, so the time of 0 does
  // not end it.
  world.AddCommon(1, ptAutoStart, {{ecWait, 0, "", {0, 1}}, SetVar(1, 1), SwitchOff(1)}, 1);
  VekgSystem->SetSwitch(1, true);
  world.Frames(1);
  EXPECT_EQ(VekgScripter->DecisionWait, 1);
  keys.Frame();
  // Three frames without a press show that the wait does not run out by itself.
  world.Frames(3);
  EXPECT_EQ(world.Var(1), 0);
  keys.Devices.Press(vkReturn);
  keys.Frame();
  world.Frames(1);
  EXPECT_EQ(world.Var(1), 1);
}

}  // namespace
}  // namespace qw::test
