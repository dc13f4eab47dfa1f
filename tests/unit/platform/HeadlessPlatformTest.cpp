/*
 * Checks the platform that runs without a window, sound or real time. Time moves only when a test
 * advances, sleeps or waits, and the clock calls its timer callback on the way. Keys come from a
 * script whose lines start with a frame number: FrameDone moves to the next frame, PumpEvents
 * hands its events to the listener, and direct key reads see the same state without pumping.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

namespace qw {
namespace {

TEST(THeadlessClock, TicksOnEveryMultipleOfThePeriodItPasses) {
  THeadlessClock clock;
  std::vector<int64_t> ticks;
  // The callback reads the clock, which shows the time of the tick and not the target of the
  // advance: 10, 20 and 30 on the way to 35.
  ASSERT_TRUE(clock.Start(10, [&] { ticks.push_back(clock.NowMs()); }));
  // A running clock refuses a second callback and keeps the first.
  EXPECT_FALSE(clock.Start(10, [] {}));
  clock.AdvanceTo(35);
  EXPECT_EQ(ticks, (std::vector<int64_t>{10, 20, 30}));
  EXPECT_EQ(clock.NowMs(), 35);
  // 35 + 5 lands exactly on 40, and a tick due at the end point still fires.
  clock.SleepMs(5);
  EXPECT_EQ(ticks.back(), 40);
  clock.AdvanceTo(12);  // never back
  EXPECT_EQ(clock.NowMs(), 40);
  clock.Stop();
  clock.AdvanceTo(100);
  EXPECT_EQ(ticks.size(), 4u);
}

// The platform factory chooses the audio output: a headless run gets the silent sink with its options.
TEST(THeadlessPlatform, AudioDeviceIsTheSilentSinkWithTheRunsOptions) {
  THeadlessOptions options;
  options.Audio.SampleRate = 22050;
  TPlatformOptions platformOptions;
  platformOptions.Headless = true;
  platformOptions.HeadlessRun = options;
  const std::unique_ptr<IPlatform> platform = CreatePlatform(platformOptions);
  const std::unique_ptr<IAudioDevice> device = platform->CreateAudioDevice();
  // The factory returns the interface, so the cast proves which device was chosen; it gives null
  // for another type.
  auto* sink = dynamic_cast<THeadlessAudioSink*>(device.get());
  ASSERT_NE(sink, nullptr);
  EXPECT_EQ(sink->SampleRate(), 22050);
  EXPECT_FALSE(sink->IsOpen());
}

// Records key presses with their Alt state and counts close requests, which it grants unless
// AllowClose is cleared.
class TRecordingEvents : public IDisplayEvents {
 public:
  void KeyDown(int32_t key, TShiftState shift) override { Keys.push_back({key, shift.Alt}); }
  bool CloseQuery() override {
    ++CloseQueries;
    return AllowClose;
  }
  void ActiveChanged(bool) override {}
  void Paint() override {}
  std::vector<std::pair<int32_t, bool>> Keys;
  int CloseQueries = 0;
  bool AllowClose = true;
};

TEST(THeadlessDisplay, DeliversTheScriptOfEachFrameWithItsModifiers) {
  THeadlessOptions options;
  // A bare name is a tap, a plus sign holds the key and a minus sign releases it. The modifier
  // therefore covers ENTER but no longer F12.
  options.Keys = ParseKeyScript("0 F5\n2 +ALT ENTER -ALT F12\n");
  THeadlessPlatform platform(options);
  TRecordingEvents events;
  platform.Screen().SetEvents(&events);
  platform.Screen().PumpEvents();
  EXPECT_EQ(events.Keys, (std::vector<std::pair<int32_t, bool>>{{vkF5, false}}));
  platform.Screen().FrameDone();
  platform.Screen().PumpEvents();
  // Frame 1 has no line in the script, so pumping adds nothing.
  EXPECT_EQ(events.Keys.size(), 1u);
  platform.Screen().FrameDone();
  EXPECT_EQ(platform.Screen().Frame(), 2);
  platform.Screen().PumpEvents();
  // Pressing ALT is itself a key event and already carries the modifier. Its release leaves no
  // entry, since only presses are recorded.
  EXPECT_EQ(events.Keys, (std::vector<std::pair<int32_t, bool>>{
                             {vkF5, false}, {vkMenu, true}, {vkReturn, true}, {vkF12, false}}));
  EXPECT_FALSE(platform.Keys().KeyDown(vkMenu));
}

TEST(THeadlessDisplay, HeldKeysAreDownForDirectReads) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("1 +F12\n3 -F12\n");
  THeadlessPlatform platform(options);
  std::vector<bool> down;
  for (int frame = 0; frame < 5; ++frame) {
    // Read before FrameDone, so each entry belongs to the frame of its index: down from frame 1,
    // up again from frame 3.
    down.push_back(platform.InputDevices().KeyDown(vkF12));
    platform.Screen().FrameDone();
  }
  EXPECT_EQ(down, (std::vector<bool>{false, true, true, false, false}));
}

TEST(THeadlessDisplay, ScriptedTapIsSampledInItsOwnFrame) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("1 Z\n");
  THeadlessPlatform platform(options);
  std::vector<bool> samples;
  platform.InputTimer().Start(
      10, [&] { samples.push_back(platform.InputDevices().Sample().WentDown(vkA + 25)); });
  // Entering frame 1 samples the input once without moving the clock. Otherwise a tap could be
  // over before the timer's next tick and go unnoticed.
  platform.Screen().FrameDone();
  EXPECT_EQ(samples, (std::vector<bool>{true}));
  platform.VirtualClock().AdvanceTo(10);
  // The regular tick at 10 ms samples again and finds no new press.
  EXPECT_EQ(samples, (std::vector<bool>{true, false}));
}

TEST(THeadlessDisplay, ClosesAfterTheLastFrame) {
  THeadlessOptions options;
  options.FrameLimit = 2;
  THeadlessPlatform platform(options);
  TRecordingEvents events;
  platform.Screen().SetEvents(&events);
  platform.Screen().FrameDone();
  platform.Screen().PumpEvents();
  EXPECT_FALSE(platform.Screen().Terminating());
  // The second finished frame reaches the limit of 2. The listener is asked once, agrees, and the
  // display terminates.
  platform.Screen().FrameDone();
  platform.Screen().PumpEvents();
  EXPECT_EQ(events.CloseQueries, 1);
  EXPECT_TRUE(platform.Screen().Terminating());
}

TEST(THeadlessDisplay, AltF4ClosesTheWindowButF4AloneDoesNot) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("0 F4\n1 +ALT F4 -ALT\n");
  THeadlessPlatform platform(options);
  TRecordingEvents events;
  platform.Screen().SetEvents(&events);
  platform.Screen().PumpEvents();
  EXPECT_EQ(events.CloseQueries, 0);
  platform.Screen().FrameDone();
  platform.Screen().PumpEvents();
  EXPECT_EQ(events.CloseQueries, 1);
  EXPECT_TRUE(platform.Screen().Terminating());
}

TEST(THeadlessDisplay, WaitMovesTheClockToTheDeadlineUnlessAnEventIsPending) {
  THeadlessOptions options;
  options.Keys = ParseKeyScript("1 F4\n");
  THeadlessPlatform platform(options);
  // Nothing is pending in frame 0, so the wait jumps straight to its deadline.
  platform.Screen().WaitEvent(40);
  EXPECT_EQ(platform.Clock().NowMs(), 40);
  platform.Screen().FrameDone();
  // The F4 of frame 1 is waiting to be pumped, so the wait returns at once and the clock stays at
  // 40.
  platform.Screen().WaitEvent(80);
  EXPECT_EQ(platform.Clock().NowMs(), 40);
}

}  // namespace
}  // namespace qw
