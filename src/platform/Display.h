// The window or exclusive screen that shows the game's 320x240 RGB565 board, and its event pump.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Exceptions.h"

namespace qw {

struct TDisplayRect {
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
  bool operator==(const TDisplayRect&) const = default;
};

struct TDisplayPoint {
  int32_t X = 0, Y = 0;
  bool operator==(const TDisplayPoint&) const = default;
};

// A picture to present; not owned, valid for the call only. Stride in bytes from one row to the next.
struct TPixels565 {
  const uint16_t* Bits = nullptr;
  int32_t Width = 0, Height = 0, Stride = 0;
};

// Modifier keys held with a key press.
struct TShiftState {
  bool Shift = false, Ctrl = false, Alt = false;
};

// A back end's call failed. Carries the call's name and the library's own text; the draw component turns it
// into its display error at one boundary.
class EDisplayError : public Exception {
 public:
  EDisplayError(std::string call, std::string libraryText)
      : Exception(call + ": " + libraryText), FCall(std::move(call)), FLibraryText(std::move(libraryText)) {}
  const std::string& Call() const { return FCall; }
  const std::string& LibraryText() const { return FLibraryText; }

 private:
  std::string FCall, FLibraryText;
};

// What the display reports while it pumps events. Called on the main thread from inside PumpEvents only;
// an exception thrown here leaves PumpEvents (the events not yet handled stay queued).
class IDisplayEvents {
 public:
  virtual ~IDisplayEvents() = default;
  // A key went down (auto-repeat included), with the modifiers held.
  virtual void KeyDown(int32_t virtualKey, TShiftState shift) = 0;
  // The user, or RequestClose, asks to close. True lets the application terminate.
  virtual bool CloseQuery() = 0;
  // The focus came or went.
  virtual void ActiveChanged(bool active) = 0;
  // The window needs its picture again (it was uncovered).
  virtual void Paint() = 0;
};

// Main thread only, unless a method says otherwise. Failures raise EDisplayError.
class IDisplay {
 public:
  virtual ~IDisplay() = default;
  // Where the events go; not owned, may be null. Set before the first pump.
  virtual void SetEvents(IDisplayEvents* events) = 0;
  // The window's title (game bytes). Headless: kept.
  virtual void SetCaption(const std::string& caption) = 0;

  // A window whose client area is width x height, centred, leaving any full screen. Headless: records it.
  virtual void ShowWindowed(int32_t width, int32_t height) = 0;
  // An exclusive full screen of width x height at `refreshRate` Hz (0: any rate). False when the display
  // cannot take that mode; the previous mode then stays. Headless: true.
  virtual bool SetFullScreen(int32_t width, int32_t height, int32_t refreshRate) = 0;
  // Shows `pixels` stretched into `dest` (window-client or screen pixels), whole factors, no smoothing,
  // everything outside `dest` black. Headless: keeps a copy of the pixels for the capture.
  virtual void Present(const TPixels565& pixels, const TDisplayRect& dest) = 0;
  // Fills the window black and shows `text` where the picture cannot be shown. Headless: nothing.
  virtual void ShowNotice(const std::string& text) = 0;
  // Waits for the next vertical blank when the back end can; may return at once. Headless: at once.
  virtual void WaitVerticalBlank() = 0;
  // Bits per pixel of the desktop or screen. Headless: 32.
  virtual int32_t ColorDepth() = 0;

  // Handles every pending event, reporting them to the events receiver. Headless: delivers the key
  // script's presses of the current frame.
  virtual void PumpEvents() = 0;
  // Blocks until an event is pending or the clock reaches `deadlineMs` (the IClock's time; negative: no
  // deadline). Headless: returns at once when an event is pending, else moves the virtual clock to the
  // deadline.
  virtual void WaitEvent(int64_t deadlineMs) = 0;
  // A close was agreed to: the application is to terminate. Headless: also once the last frame has run.
  virtual bool Terminating() = 0;
  // Has the window the focus? Headless: always true.
  virtual bool Active() = 0;
  // Asks for a close as if the user had closed the window; it runs at the next pump.
  virtual void RequestClose() = 0;
  // One frame of the schedule is complete. SDL: nothing. Headless: counts the frame, writes the capture
  // of the frame that ended, applies the key script of the next one and, when it changed a key, polls
  // the input at once, so the game sees a scripted key in the frame written for it.
  virtual void FrameDone() = 0;

  virtual void SetCursorVisible(bool visible) = 0;
  // The mouse in window-client (or screen) pixels of the mode shown. Headless: the last position set.
  virtual TDisplayPoint CursorPos() = 0;
  virtual void SetCursorPos(TDisplayPoint point) = 0;

  virtual bool ScreenSaverEnabled() = 0;
  virtual void SetScreenSaverEnabled(bool enabled) = 0;

  // An error box with an OK button. The text (game bytes; a CR breaks the line) also goes to standard
  // error, always. Headless: standard error only.
  virtual void ErrorBox(const std::string& caption, const std::string& text) = 0;
};

}  // namespace qw
