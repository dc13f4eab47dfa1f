// The one place that picks and wires the back ends of a run: the platform (a window, or
// headless), the display as the game sees it, the audio output, the glyph source.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "app/CommandLine.h"
#include "platform/Display.h"
#include "platform/Glyphs.h"
#include "platform/Platform.h"

namespace qw {

class THeadlessAudioSink;

// Passes everything to the platform's display, and after each frame moves the headless audio clock and
// ends the run after the frame limit (also in a window).
class TGameDisplay final : public IDisplay {
 public:
  TGameDisplay(IDisplay& inner, IClock& clock) : FInner(inner), FClock(clock) {}

  void SetEvents(IDisplayEvents* events) override { FInner.SetEvents(events); }
  void SetCaption(const std::string& caption) override { FInner.SetCaption(caption); }
  void ShowWindowed(int32_t width, int32_t height) override { FInner.ShowWindowed(width, height); }
  bool SetFullScreen(int32_t width, int32_t height, int32_t rate) override {
    return FInner.SetFullScreen(width, height, rate);
  }
  void Present(const TPixels565& pixels, const TDisplayRect& dest) override;
  void ShowNotice(const std::string& text) override { FInner.ShowNotice(text); }
  void WaitVerticalBlank() override { FInner.WaitVerticalBlank(); }
  int32_t ColorDepth() override { return FInner.ColorDepth(); }
  void PumpEvents() override { FInner.PumpEvents(); }
  void WaitEvent(int64_t deadlineMs) override { FInner.WaitEvent(deadlineMs); }
  bool Terminating() override { return FInner.Terminating(); }
  bool Active() override { return FInner.Active(); }
  void RequestClose() override { FInner.RequestClose(); }
  void FrameDone() override;
  void SetCursorVisible(bool visible) override { FInner.SetCursorVisible(visible); }
  TDisplayPoint CursorPos() override { return FInner.CursorPos(); }
  void SetCursorPos(TDisplayPoint point) override { FInner.SetCursorPos(point); }
  bool ScreenSaverEnabled() override { return FInner.ScreenSaverEnabled(); }
  void SetScreenSaverEnabled(bool enabled) override { FInner.SetScreenSaverEnabled(enabled); }
  void ErrorBox(const std::string& caption, const std::string& text) override {
    FInner.ErrorBox(caption, text);
  }

  // The silent sink whose clock follows the run's (headless); not owned, may be null.
  THeadlessAudioSink* AudioClock = nullptr;
  // Frames after which the run closes; negative: none.
  int64_t FrameLimit = -1;
  int64_t Frames() const { return FFrames; }
  int64_t Presents() const { return FPresents; }
  // The time of the first present, in the clock's milliseconds; -1 before it.
  int64_t FirstPresentMs() const { return FFirstPresentMs; }

 private:
  IDisplay& FInner;
  IClock& FClock;
  int64_t FFrames = 0;
  int64_t FPresents = 0;
  int64_t FFirstPresentMs = -1;
};

struct TBackEnds {
  std::unique_ptr<IPlatform> Platform;
  std::unique_ptr<TGameDisplay> Display;
  std::unique_ptr<IGlyphSource> Glyphs;
};

// The platform and the display for the command line: raises EDisplayError when no window can be had,
// EKeyScriptError or EFOpenError for a key script that cannot be read.
TBackEnds CreateBackEnds(const TCommandLine& line);

// Chooses the audio output (the sound card, or the silent sink with the audio log) before SonvaraCreate.
// Raises EFOpenError when the audio log cannot be created.
void SetupAudio(const TCommandLine& line, TBackEnds& backEnds);

}  // namespace qw
