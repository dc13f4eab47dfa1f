/*
 * Runs the platform layer without a window, on a simulated clock, scripted keys and a picture kept
 * in memory. FrameDone drives a run: it captures the last presented picture, moves to the next
 * frame and applies that frame's key events to the input. Presses are also queued until PumpEvents
 * hands them to the event handler. Reaching the frame limit only requests a close, which
 * PumpEvents turns into termination once the handler agrees.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>

#include "platform/ErrorText.h"
#include "platform/headless/PngWriter.h"

namespace qw {

bool THeadlessClock::Start(int32_t periodMs, std::function<void()> tick) {
  if (FTick || periodMs <= 0 || !tick) {
    return false;
  }
  FPeriodMs = periodMs;
  FNextTickMs = FNowMs + periodMs;
  FTick = std::move(tick);
  return true;
}

void THeadlessClock::Stop() {
  FTick = nullptr;
}

void THeadlessClock::AdvanceTo(int64_t ms) {
  while (FTick && FNextTickMs <= ms) {
    // The clock stands at the due time while each tick runs: from 0 with period 10, AdvanceTo(25)
    // ticks at 10 and 20 and ends at 25.
    FNowMs = std::max(FNowMs, FNextTickMs);
    FNextTickMs += FPeriodMs;
    FTick();
  }
  FNowMs = std::max(FNowMs, ms);
}

// Runs an extra tick without moving the time or the next due time.
void THeadlessClock::TickNow() {
  if (FTick) {
    FTick();
  }
}

TKeySample THeadlessInput::Sample() {
  TKeySample sample;
  sample.Keys = FDown;
  sample.PressedKeys = FLatched;
  // Latched presses are reported once, so a key pressed and released between two samples is still
  // seen.
  FLatched.reset();
  return sample;
}

bool THeadlessInput::KeyDown(int32_t virtualKey) {
  // The range check comes first because it guards the bit set's index.
  return virtualKey > 0 && virtualKey < vkCount && FDown[virtualKey];
}

bool THeadlessInput::JoystickRange(int32_t, TJoystickRange& range) {
  range = TJoystickRange{};
  return false;
}

void THeadlessInput::Press(int32_t virtualKey) {
  if (virtualKey > 0 && virtualKey < vkCount) {
    FDown.set(virtualKey);
    FLatched.set(virtualKey);
  }
}

void THeadlessInput::Release(int32_t virtualKey) {
  if (virtualKey > 0 && virtualKey < vkCount) {
    FDown.reset(virtualKey);
  }
}

THeadlessDisplay::THeadlessDisplay(THeadlessClock& clock, THeadlessInput& input, THeadlessOptions options)
    : FClock(clock), FInput(input), FOptions(std::move(options)) {
  FCaptureFrames.insert(FOptions.CaptureFrames.begin(), FOptions.CaptureFrames.end());
  // ApplyScriptOf walks the events with one forward index and needs them in frame order; the
  // stable sort keeps the script's order within a frame.
  std::stable_sort(FOptions.Keys.begin(), FOptions.Keys.end(),
                   [](const TKeyEvent& a, const TKeyEvent& b) { return a.Frame < b.Frame; });
  // FrameDone applies only the frames after the current one, so frame 0 is applied here.
  ApplyScriptOf(0);
  if (FOptions.FrameLimit == 0) {
    FCloseRequested = true;
  }
}

void THeadlessDisplay::ShowWindowed(int32_t width, int32_t height) {
  FFullScreen = false;
  FModeWidth = width;
  FModeHeight = height;
}

bool THeadlessDisplay::SetFullScreen(int32_t width, int32_t height, int32_t) {
  FFullScreen = true;
  FModeWidth = width;
  FModeHeight = height;
  return true;
}

void THeadlessDisplay::Present(const TPixels565& pixels, const TDisplayRect&) {
  ++FPresentCount;
  FPictureWidth = pixels.Width;
  FPictureHeight = pixels.Height;
  FPicture.resize(static_cast<size_t>(pixels.Width) * static_cast<size_t>(pixels.Height));
  const auto* base = reinterpret_cast<const uint8_t*>(pixels.Bits);
  for (int32_t y = 0; y < pixels.Height; ++y) {
    // Rows are stepped by Stride in bytes, which may differ from the row's width; the copy is
    // packed, so LastPicture reports Width * 2.
    const auto* row = reinterpret_cast<const uint16_t*>(base + static_cast<ptrdiff_t>(y) * pixels.Stride);
    std::copy(row, row + pixels.Width, FPicture.begin() + static_cast<ptrdiff_t>(y) * pixels.Width);
  }
}

// The result points into FPicture, so it must not be used after the next Present.
TPixels565 THeadlessDisplay::LastPicture() const {
  return {FPicture.data(), FPictureWidth, FPictureHeight, FPictureWidth * 2};
}

void THeadlessDisplay::PumpEvents() {
  if (FCloseRequested && !FTerminating) {
    // Cleared before asking, so a refusal cancels this request; once the limit is reached,
    // FrameDone raises it again after each frame.
    FCloseRequested = false;
    FTerminating = FEvents == nullptr || FEvents->CloseQuery();
  }
  while (!FPendingKeys.empty()) {
    // Copied and removed before the call, so a handler that pumps events again does not receive
    // the same key twice.
    const TPendingKey key = FPendingKeys.front();
    FPendingKeys.pop_front();
    if (FEvents != nullptr) {
      FEvents->KeyDown(key.VirtualKey, key.Shift);
    }
  }
}

void THeadlessDisplay::WaitEvent(int64_t deadlineMs) {
  // Nothing outside can wake a headless run: without a deadline there is nothing to wait for.
  if (!FPendingKeys.empty() || FCloseRequested || deadlineMs < 0) {
    return;
  }
  FClock.AdvanceTo(deadlineMs);
}

void THeadlessDisplay::FrameDone() {
  // Captured before the count moves on, so the picture is filed under the frame that showed it.
  Capture(FFrame);
  ++FFrame;
  if (FOptions.FrameLimit >= 0 && FFrame >= FOptions.FrameLimit) {
    FCloseRequested = true;
  }
  const size_t before = FNextEvent;
  ApplyScriptOf(FFrame);
  if (FNextEvent != before) {
    // The game sees a scripted press in the very frame it is written for.
    FClock.TickNow();
  }
}

void THeadlessDisplay::ApplyScriptOf(int64_t frame) {
  // Skip events of frames that are already over (a script that starts in the past).
  while (FNextEvent < FOptions.Keys.size() && FOptions.Keys[FNextEvent].Frame < frame) {
    ++FNextEvent;
  }
  while (FNextEvent < FOptions.Keys.size() && FOptions.Keys[FNextEvent].Frame == frame) {
    const TKeyEvent& event = FOptions.Keys[FNextEvent++];
    if (event.Down) {
      FInput.Press(event.VirtualKey);
      // Read after Press, so pressing Shift itself already reports Shift as held.
      const TShiftState shift{FInput.KeyDown(vkShift), FInput.KeyDown(vkControl), FInput.KeyDown(vkMenu)};
      FPendingKeys.push_back({event.VirtualKey, shift});
    } else {
      FInput.Release(event.VirtualKey);
    }
  }
}

void THeadlessDisplay::Capture(int64_t frame) {
  if (FCaptureFrames.count(frame) == 0 || FPicture.empty()) {
    return;
  }
  char name[32];
  // Frame 7 becomes frame_000007.png; the padding keeps names in frame order up to six digits.
  std::snprintf(name, sizeof name, "frame_%06lld.png", static_cast<long long>(frame));
  const std::string folder = FOptions.CaptureFolder.empty() ? std::string(".") : FOptions.CaptureFolder;
  WritePng565(folder + "/" + name, LastPicture());
}

void THeadlessDisplay::ErrorBox(const std::string& caption, const std::string& text) {
  WriteErrorToStderr(caption, text);
}

std::unique_ptr<IPlatform> CreateHeadlessPlatform(const THeadlessOptions& options) {
  return std::make_unique<THeadlessPlatform>(options);
}

}  // namespace qw
