// The headless back ends: no window, a virtual clock that only waits move forward, keys from a key script,
// captures of the board. Everything runs on the main thread, so a run is the same every time.
#pragma once

#include <bitset>
#include <deque>
#include <functional>
#include <set>
#include <vector>

#include "platform/Platform.h"
#include "platform/headless/KeyScript.h"

namespace qw {

// Virtual time, and the periodic source that it drives: every multiple of the period that the time passes
// runs one tick, synchronously.
class THeadlessClock : public IClock, public IPeriodicSource {
 public:
  int64_t NowMs() override { return FNowMs; }
  void SleepMs(int32_t ms) override { AdvanceTo(FNowMs + ms); }
  bool Start(int32_t periodMs, std::function<void()> tick) override;
  void Stop() override;

  // Moves the time forward to `ms` (never back), running the ticks due on the way.
  void AdvanceTo(int64_t ms);
  // One tick out of turn, at the current time (the grid stays as it is). Nothing when not started.
  void TickNow();

 private:
  int64_t FNowMs = 0;
  int32_t FPeriodMs = 0;
  int64_t FNextTickMs = 0;
  std::function<void()> FTick;
};

// Key states as the key script leaves them, with the latch of presses since the last sample.
class THeadlessInput : public IInputDevices {
 public:
  TKeySample Sample() override;
  bool KeyDown(int32_t virtualKey) override;
  bool Active() override { return true; }
  bool JoystickRange(int32_t, TJoystickRange& range) override;
  bool ReadJoystick(int32_t, TJoystickState&) override { return false; }

  void Press(int32_t virtualKey);
  void Release(int32_t virtualKey);

 private:
  std::bitset<vkCount> FDown;
  std::bitset<vkCount> FLatched;
};

class THeadlessDisplay : public IDisplay {
 public:
  THeadlessDisplay(THeadlessClock& clock, THeadlessInput& input, THeadlessOptions options);

  void SetEvents(IDisplayEvents* events) override { FEvents = events; }
  void SetCaption(const std::string& caption) override { FCaption = caption; }
  void ShowWindowed(int32_t width, int32_t height) override;
  bool SetFullScreen(int32_t width, int32_t height, int32_t refreshRate) override;
  void Present(const TPixels565& pixels, const TDisplayRect& dest) override;
  void ShowNotice(const std::string&) override {}
  void WaitVerticalBlank() override {}
  int32_t ColorDepth() override { return 32; }
  void PumpEvents() override;
  void WaitEvent(int64_t deadlineMs) override;
  bool Terminating() override { return FTerminating; }
  bool Active() override { return true; }
  void RequestClose() override { FCloseRequested = true; }
  void FrameDone() override;
  void SetCursorVisible(bool visible) override { FCursorVisible = visible; }
  TDisplayPoint CursorPos() override { return FCursor; }
  void SetCursorPos(TDisplayPoint point) override { FCursor = point; }
  bool ScreenSaverEnabled() override { return FScreenSaver; }
  void SetScreenSaverEnabled(bool enabled) override { FScreenSaver = enabled; }
  void ErrorBox(const std::string& caption, const std::string& text) override;

  // The frame now running: 0 until the first frame wait completes.
  int64_t Frame() const { return FFrame; }
  int64_t PresentCount() const { return FPresentCount; }
  bool FullScreen() const { return FFullScreen; }
  int32_t ModeWidth() const { return FModeWidth; }
  int32_t ModeHeight() const { return FModeHeight; }
  const std::string& Caption() const { return FCaption; }
  // The last picture presented, 1:1 (empty before the first).
  TPixels565 LastPicture() const;

 private:
  struct TPendingKey {
    int32_t VirtualKey;
    TShiftState Shift;
  };

  void AskToClose();
  void ApplyScriptOf(int64_t frame);
  void Capture(int64_t frame);

  THeadlessClock& FClock;
  THeadlessInput& FInput;
  THeadlessOptions FOptions;
  std::set<int64_t> FCaptureFrames;
  size_t FNextEvent = 0;
  std::deque<TPendingKey> FPendingKeys;
  IDisplayEvents* FEvents = nullptr;
  std::string FCaption;
  int64_t FFrame = 0;
  int64_t FPresentCount = 0;
  bool FCloseRequested = false;
  bool FTerminating = false;
  bool FFullScreen = false;
  int32_t FModeWidth = 0, FModeHeight = 0;
  bool FCursorVisible = true;
  TDisplayPoint FCursor;
  bool FScreenSaver = true;
  std::vector<uint16_t> FPicture;
  int32_t FPictureWidth = 0, FPictureHeight = 0;
};

class THeadlessPlatform : public IPlatform {
 public:
  explicit THeadlessPlatform(const THeadlessOptions& options)
      : FDisplay(FClock, FInput, options), FAudio(options.Audio) {}
  IClock& Clock() override { return FClock; }
  IDisplay& Display() override { return FDisplay; }
  IInputDevices& InputDevices() override { return FInput; }
  IPeriodicSource& InputTimer() override { return FClock; }
  // The silent sink with the run's audio options; its owner moves its clock with the virtual one.
  std::unique_ptr<IAudioDevice> CreateAudioDevice() override {
    return std::make_unique<THeadlessAudioSink>(FAudio);
  }
  THeadlessClock& VirtualClock() { return FClock; }
  THeadlessInput& Keys() { return FInput; }
  THeadlessDisplay& Screen() { return FDisplay; }

 private:
  THeadlessClock FClock;
  THeadlessInput FInput;
  THeadlessDisplay FDisplay;
  THeadlessAudioOptions FAudio;
};

}  // namespace qw
