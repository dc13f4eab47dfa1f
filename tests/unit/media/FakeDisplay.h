// A display for the draw component's tests: modes that can be missing, focus and colour depth that can be
// changed, and a record of what was shown. Time is a virtual clock that only waits move.
#pragma once

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Display.h"
#include "platform/headless/HeadlessPlatform.h"

namespace qw::test {

// Tests steer the display through its public fields and hooks and read the results from the same
// fields. The clock is held by reference, so it must outlive the display, and a test must share it
// with the component it drives.
class TFakeDisplay : public IDisplay {
 public:
  explicit TFakeDisplay(THeadlessClock& clock) : FClock(clock) {}

  void SetEvents(IDisplayEvents* events) override { Events = events; }
  void SetCaption(const std::string& caption) override { Caption = caption; }
  void ShowWindowed(int32_t width, int32_t height) override {
    FullScreen = false;
    ModeWidth = width;
    ModeHeight = height;
  }
  // A mode must match in width, height and refresh rate. The request is recorded before the check,
  // so refused modes appear in ModeRequests too, while the current mode stays as it was.
  bool SetFullScreen(int32_t width, int32_t height, int32_t refreshRate) override {
    ModeRequests.emplace_back(width, height, refreshRate);
    if (Modes.count({width, height, refreshRate}) == 0) {
      return false;
    }
    FullScreen = true;
    ModeWidth = width;
    ModeHeight = height;
    return true;
  }
  void Present(const TPixels565&, const TDisplayRect& dest) override {
    // Throws before anything is recorded, so a failed present leaves PresentCount and LastDest
    // alone.
    if (PresentFailure) {
      throw EDisplayError("SDL_RenderCopy", "the renderer is gone");
    }
    ++PresentCount;
    LastDest = dest;
  }
  void ShowNotice(const std::string& text) override { Notice = text; }
  void WaitVerticalBlank() override { ++VerticalBlanks; }
  int32_t ColorDepth() override { return Depth; }
  void PumpEvents() override {
    ++Pumps;
    // The hook runs first, so a close or a key that it queues is handled in this same pump.
    if (OnPump) {
      OnPump();
    }
    // The request is cleared before the question, so a refused close is not asked again at the
    // next pump. Without an event receiver the close is granted.
    if (CloseRequested && !Closing) {
      CloseRequested = false;
      Closing = Events == nullptr || Events->CloseQuery();
    }
    // Each key leaves the queue before its handler runs; if the handler throws, the key is not
    // delivered twice and the later ones wait for the next pump. Queued keys need Events to be
    // set.
    while (!Keys.empty()) {
      auto [key, shift] = Keys.front();
      Keys.pop_front();
      Events->KeyDown(key, shift);
    }
  }
  // A negative deadline means a wait without end. It returns at once and leaves the clock alone,
  // so OnBlockingWait has to bring about whatever the caller waits for.
  void WaitEvent(int64_t deadlineMs) override {
    if (deadlineMs < 0) {
      ++BlockingWaits;
      if (OnBlockingWait) {
        OnBlockingWait();
      }
      return;
    }
    FClock.AdvanceTo(deadlineMs);
  }
  bool Terminating() override { return Closing; }
  bool Active() override { return IsActive; }
  // Only notes the wish; Terminating changes once a later pump has put the question.
  void RequestClose() override { CloseRequested = true; }
  void FrameDone() override { ++Frames; }
  void SetCursorVisible(bool visible) override { CursorVisible = visible; }
  TDisplayPoint CursorPos() override { return Cursor; }
  void SetCursorPos(TDisplayPoint point) override { Cursor = point; }
  bool ScreenSaverEnabled() override { return ScreenSaver; }
  void SetScreenSaverEnabled(bool enabled) override { ScreenSaver = enabled; }
  void ErrorBox(const std::string& caption, const std::string& text) override {
    Boxes.push_back({caption, text, FullScreen});
  }

  struct TBox {
    std::string Caption, Text;
    // Copied from FullScreen at the moment of the box, so a test can tell whether the screen was
    // switched back first.
    bool ShownInFullScreen;
  };

  IDisplayEvents* Events = nullptr;
  std::string Caption;
  std::set<std::tuple<int32_t, int32_t, int32_t>> Modes{{320, 240, 60}, {640, 480, 60}};
  std::vector<std::tuple<int32_t, int32_t, int32_t>> ModeRequests;
  bool FullScreen = false;
  int32_t ModeWidth = 0, ModeHeight = 0;
  bool PresentFailure = false;
  int PresentCount = 0;
  TDisplayRect LastDest;
  std::string Notice;
  int VerticalBlanks = 0;
  int32_t Depth = 32;
  int Pumps = 0;
  std::function<void()> OnPump;
  std::function<void()> OnBlockingWait;
  int BlockingWaits = 0;
  bool CloseRequested = false;
  bool Closing = false;
  bool IsActive = true;
  int Frames = 0;
  bool CursorVisible = true;
  TDisplayPoint Cursor;
  bool ScreenSaver = true;
  std::vector<TBox> Boxes;
  std::deque<std::pair<int32_t, TShiftState>> Keys;

 private:
  THeadlessClock& FClock;
};

}  // namespace qw::test
