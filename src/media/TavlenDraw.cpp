#include "media/TavlenDraw.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "data/RuntimeData.h"
#include "media/DirectDraw.h"
#include "media/DirectShow.h"
#include "platform/MovieDecoder.h"
#include "platform/VirtualKeys.h"

namespace qw {

TTavlenDraw* MainDraw = nullptr;

namespace {

// numerator / denominator (denominator > 0) rounded to the nearest integer, halves to the even one.
int64_t RoundHalfToEven(int64_t numerator, int64_t denominator) {
  int64_t quotient = numerator / denominator;
  int64_t remainder = numerator % denominator;
  if (remainder < 0) {
    remainder += denominator;
    --quotient;
  }
  const int64_t twice = 2 * remainder;
  if (twice > denominator || (twice == denominator && quotient % 2 != 0)) {
    ++quotient;
  }
  return quotient;
}

constexpr int32_t kBoardWidth = 320;
constexpr int32_t kBoardHeight = 240;
constexpr int32_t kMinColorDepth = 16;
constexpr const char* SLowColorDepth = "Press F4 key to change to full screen.";

// Hides the cursor for the whole of a mode change and lets the owner decide afterwards, also on failure.
class TCursorHidden {
 public:
  TCursorHidden(IDisplay& display, std::function<void()> restore) : FRestore(std::move(restore)) {
    display.SetCursorVisible(false);
  }
  ~TCursorHidden() {
    try {
      FRestore();
    } catch (...) {
      // A cursor that stays hidden must not replace the error that is unwinding.
    }
  }

 private:
  std::function<void()> FRestore;
};

}  // namespace

TTavlenDraw::TTavlenDraw(IDisplay& display, IClock& clock)
    : FDisplay(display), FClock(clock), FBoard(std::make_unique<TTavlenBoard>()) {
  FStartTime = FClock.NowMs();
  FBoard->SetSize(kBoardWidth, kBoardHeight);
  FDisplay.SetEvents(this);
}

TTavlenDraw::~TTavlenDraw() {
  FDisplay.SetEvents(nullptr);
  // An end by an error never ran the close: the user's screen saver comes back all the same.
  if (FSetUp && !FBoardReleased) {
    try {
      FDisplay.SetScreenSaverEnabled(FScreenSaverWasActive);
    } catch (...) {
    }
  }
}

void TTavlenDraw::Setup() {
  // The movie library is checked first: without it nothing of the user's screen has been changed yet.
  if (FUseMovie) {
    BuildMovieGraph();
  }
  DisplayCall([&] {
    FSetUp = true;
    FScreenSaverWasActive = FDisplay.ScreenSaverEnabled();
    FDisplay.SetScreenSaverEnabled(false);
    ApplyScreenMode();
  });
}

void TTavlenDraw::BuildMovieGraph() {
  if (!TMovieDecoder::LibraryUsable()) {
    throw EDirectShowError::Unavailable();
  }
}

void TTavlenDraw::SetUseMovie(bool value) {
  if (value == FUseMovie) {
    return;
  }
  FUseMovie = value;
  if (value && FSetUp) {
    BuildMovieGraph();
  }
}

void TTavlenDraw::PlayMovie(const std::string& fileName, int32_t x, int32_t y, int32_t width,
                            int32_t height) {
  if (!FUseMovie || FMoviePlayer == nullptr) {
    return;
  }
  // Only a file the resolver finds inside the game or runtime package folder is ever opened.
  const std::string path = ResolveGameFile(fileName);
  if (path.empty()) {
    throw EDirectShowError(HResult(0x80070002u), "open: No such file or directory");
  }
  FMoviePlayer->PlayMovie(path, x, y, width, height);
}

void TTavlenDraw::SetFrameRate(int32_t value) {
  if (value <= 0) {
    return;
  }
  FFrameRate = value;
  FMsPerFrame = 1000.0 / value;
}

void TTavlenDraw::SetMaxLag(int32_t value) {
  FMaxLag = value <= 1 ? 1 : value;
}

void TTavlenDraw::SetScreenMode(TScreenMode value) {
  if (value == FScreenMode) {
    return;
  }
  DisplayCall([&] {
    if (FSetUp && FScreenMode == smFullScreen) {
      // Every page of the flipping chain shows the board before the switch.
      for (int i = 0; i < 3; ++i) {
        Present();
      }
    }
    const TDisplayPoint cursor = FSetUp ? GetGameCursorPos() : TDisplayPoint{};
    FScreenMode = value;
    ApplyScreenMode();
    PlaceMovieWindow();
    if (FSetUp) {
      SetGameCursorPos(cursor);
    }
    ResetTiming();
  });
}

void TTavlenDraw::SetScreenZoom(bool value) {
  if (value == FScreenZoom) {
    return;
  }
  FScreenZoom = value;
  DisplayCall([&] {
    if (FScreenMode == smFullScreen) {
      if (FLowResolution) {
        FDestRect = {0, 0, 320, 240};
      } else if (FScreenZoom) {
        FDestRect = {0, 0, 640, 480};
      } else {
        FDestRect = {160, 120, 480, 360};
      }
    } else {
      ApplyWindowSize();
    }
    PlaceMovieWindow();
    ResetTiming();
  });
}

void TTavlenDraw::SetLowResolution(bool value) {
  if (value == FLowResolution) {
    return;
  }
  FLowResolution = value;
  if (FScreenMode == smFullScreen && FSetUp) {
    DisplayCall([&] { ApplyScreenMode(); });
  }
}

void TTavlenDraw::ApplyWindowSize() {
  FDestRect = FScreenZoom ? TDisplayRect{0, 0, 640, 480} : TDisplayRect{0, 0, 320, 240};
  if (FSetUp) {
    FDisplay.ShowWindowed(FDestRect.Right, FDestRect.Bottom);
  }
}

void TTavlenDraw::ApplyFullScreen() {
  if (FLowResolution) {
    if (FDisplay.SetFullScreen(320, 240, 60) || FDisplay.SetFullScreen(320, 240, 0)) {
      FDestRect = {0, 0, 320, 240};
    } else {
      // A display without the small mode never gets asked for it again.
      FLowResolution = false;
    }
  }
  if (!FLowResolution) {
    if (!FDisplay.SetFullScreen(640, 480, 60) && !FDisplay.SetFullScreen(640, 480, 0)) {
      throw EDirectDrawError(HResult(0x8876024Eu));  // DDERR_UNSUPPORTEDMODE
    }
    FDestRect = FScreenZoom ? TDisplayRect{0, 0, 640, 480} : TDisplayRect{160, 120, 480, 360};
  }
}

void TTavlenDraw::ApplyScreenMode() {
  TCursorHidden hidden(FDisplay, [this] { UpdateCursor(); });
  if (FMovie != nullptr) {
    FMovie->BeginModeChange();
  }
  if (FSetUp) {
    if (FScreenMode == smFullScreen) {
      ApplyFullScreen();
    } else {
      ApplyWindowSize();
    }
  }
  if (OnModeChange) {
    OnModeChange();
  }
  if (FMovie != nullptr) {
    FMovie->EndModeChange();
  }
}

void TTavlenDraw::PlaceMovieWindow() {
  if (FMovie != nullptr) {
    FMovie->PlaceMovieWindow();
  }
}

void TTavlenDraw::UpdateCursor() {
  // Hidden over the game while it has the focus, the normal arrow otherwise.
  FDisplay.SetCursorVisible(!FDisplay.Active());
}

int64_t TTavlenDraw::ElapsedMs() {
  return FClock.NowMs() - FStartTime;
}

double TTavlenDraw::DueTime() const {
  return static_cast<double>(FBaseTime) + FFrameCount * FMsPerFrame;
}

int32_t TTavlenDraw::GetLag() {
  // (elapsed - base - frames x period) / period, with period = 1000 / rate, rounded halves to even. It
  // is computed exactly in integers as ((elapsed - base) x rate - frames x 1000) / 1000: in floating
  // point a frame period of 16.666... ms turns 1.5 frames behind into 1.4999... and so into 1.
  const int64_t numerator = (ElapsedMs() - FBaseTime) * FFrameRate - static_cast<int64_t>(FFrameCount) * 1000;
  return static_cast<int32_t>(std::clamp<int64_t>(RoundHalfToEven(numerator, 1000), INT32_MIN, INT32_MAX));
}

void TTavlenDraw::ResetTiming() {
  if (FSetUp) {
    DisplayCall([&] { FDisplay.WaitVerticalBlank(); });
  }
  FBaseTime = ElapsedMs();
  FFrameCount = 0;
}

void TTavlenDraw::PumpUntilDue() {
  // Pumps at least once, then sleeps in the event wait until the clock is strictly past the due time,
  // waking for every event.
  for (;;) {
    PumpMessages();
    const double due = DueTime();
    if (static_cast<double>(ElapsedMs()) > due) {
      return;
    }
    const int64_t firstLateMs = static_cast<int64_t>(std::floor(due)) + 1;
    DisplayCall([&] { FDisplay.WaitEvent(FStartTime + firstLateMs); });
  }
}

void TTavlenDraw::WaitFrame() {
  for (;;) {
    FClock.SleepMs(1);
    if (GetLag() > FMaxLag) {
      ResetTiming();
    }
    const int64_t t0 = ElapsedMs();
    PumpUntilDue();
    ++FFrameCount;
    if (FFrameCount >= FFrameRate) {
      // Each second is re-based on a whole 1000 ms, so rounding never accumulates.
      FBaseTime += 1000;
      FFrameCount = 0;
    }
    if (static_cast<double>(ElapsedMs()) > static_cast<double>(t0) + 2 * FMsPerFrame) {
      ResetTiming();
    }
    if (ColorDepth() >= kMinColorDepth && FDisplay.Active()) {
      DisplayCall([&] { FDisplay.FrameDone(); });
      return;
    }
    // Frozen while the window has no focus, or cannot show the picture.
    DisplayCall([&] { FDisplay.WaitEvent(-1); });
    ResetTiming();
  }
}

TPixels565 TTavlenDraw::BoardPixels() const {
  return {FBoard->Bits(), FBoard->Width(), FBoard->Height(), FBoard->Width() * 2};
}

void TTavlenDraw::Present() {
  if (FBoardReleased || !FSetUp) {
    return;
  }
  if (FScreenMode == smWindow && ColorDepth() < kMinColorDepth) {
    return;
  }
  DisplayCall([&] { FDisplay.Present(BoardPixels(), FDestRect); });
}

void TTavlenDraw::RequestReset() {
  throw ETavlenDrawReset();
}

void TTavlenDraw::ToggleScreenMode() {
  SetScreenMode(FScreenMode == smWindow ? smFullScreen : smWindow);
}

void TTavlenDraw::PumpMessages() {
  DisplayCall([&] { FDisplay.PumpEvents(); });
  if (FDisplay.Terminating()) {
    Terminate(FExitCode);
    throw ETavlenDrawAbort();
  }
}

int32_t TTavlenDraw::ColorDepth() {
  return DisplayCall([&] { return FDisplay.ColorDepth(); });
}

TDisplayPoint TTavlenDraw::GetGameCursorPos() {
  const TDisplayPoint p = DisplayCall([&] { return FDisplay.CursorPos(); });
  if (FScreenMode == smWindow || FLowResolution) {
    return p;
  }
  if (FScreenZoom) {
    return {p.X / 2, p.Y / 2};
  }
  return {p.X - 160, p.Y - 120};
}

void TTavlenDraw::SetGameCursorPos(TDisplayPoint point) {
  // No window yet: nothing to place the mouse in.
  if (FScreenMode == smWindow && !FSetUp) {
    return;
  }
  TDisplayPoint p = point;
  if (FScreenMode == smFullScreen && !FLowResolution) {
    p = FScreenZoom ? TDisplayPoint{point.X * 2, point.Y * 2} : TDisplayPoint{point.X + 160, point.Y + 120};
  }
  DisplayCall([&] { FDisplay.SetCursorPos(p); });
}

void TTavlenDraw::KeyDown(int32_t virtualKey, TShiftState shift) {
  if (!FInMain) {
    return;
  }
  // Alt+F4 is left to the system, which closes the window.
  if (virtualKey == vkF4 && !shift.Alt) {
    ToggleScreenMode();
  }
  if (virtualKey == vkReturn && shift.Alt) {
    ToggleScreenMode();
  }
  if (virtualKey == vkF5) {
    SetScreenZoom(!FScreenZoom);
  }
  if (virtualKey == vkF12) {
    RequestReset();
  }
}

bool TTavlenDraw::CloseQuery() {
  if (FBoardReleased) {
    return true;
  }
  bool canClose = true;
  if (OnCloseQuery) {
    OnCloseQuery(canClose);
  }
  if (!canClose) {
    return false;
  }
  FDisplay.SetScreenSaverEnabled(FScreenSaverWasActive);
  FBoardReleased = true;
  if (FScreenMode == smFullScreen && FSetUp) {
    FDisplay.WaitVerticalBlank();
  }
  return true;
}

void TTavlenDraw::ActiveChanged(bool) {
  UpdateCursor();
}

void TTavlenDraw::Paint() {
  if (FScreenMode != smWindow) {
    return;
  }
  if (ColorDepth() < kMinColorDepth) {
    DisplayCall([&] { FDisplay.ShowNotice(SLowColorDepth); });
  } else {
    Present();
  }
}

void TTavlenDraw::Close() {
  FDisplay.RequestClose();
}

void TTavlenDraw::Terminate(int exitCode) {
  FTerminated = true;
  FExitCode = exitCode;
}

void TTavlenDraw::AppIdle(bool& done) {
  if (FInMain) {
    return;
  }
  FInMain = true;
  try {
    if (OnMain) {
      OnMain();
    }
    WaitFrame();
  } catch (const ETavlenDrawReset&) {
    // Back to the title: the next idle call enters the frame loop again from the top.
  } catch (...) {
    done = false;
    FInMain = false;
    throw;
  }
  done = false;
  FInMain = false;
}

void TTavlenDraw::AppException(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const ETavlenDrawReset&) {
    // A reset raised inside an event handler: a new one unwinds the caller up to the idle hook, as a
    // reset raised in the frame loop does.
    RequestReset();
  } catch (...) {
  }
  if (FScreenMode == smFullScreen) {
    try {
      SetScreenMode(smWindow);
    } catch (...) {
      // The error box below still has to come; a window that failed to come back must not hide it.
    }
  }
  std::string text;
  bool silent = false;
  try {
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    text = SOutOfMemory;
  } catch (const EAbort&) {
    silent = true;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "Unknown error";
  }
  if (!silent) {
    try {
      FDisplay.ErrorBox(Title, text);
    } catch (...) {
      // The back end writes the text to standard error before anything else can fail.
    }
  }
  Terminate(silent ? FExitCode : 1);
}

int TTavlenDraw::Run() {
  while (!FTerminated) {
    try {
      DisplayCall([&] { FDisplay.PumpEvents(); });
      if (FDisplay.Terminating()) {
        Terminate(FExitCode);
        break;
      }
      bool done = true;
      AppIdle(done);
      if (done) {
        DisplayCall([&] { FDisplay.WaitEvent(-1); });
      }
    } catch (const ETavlenDrawReset&) {
      // A reset outside the frame loop has nothing to unwind: the idle hook enters the loop again.
    } catch (...) {
      AppException(std::current_exception());
    }
  }
  return FExitCode;
}

}  // namespace qw
