// The display component: owns the board, keeps the game on its frame schedule, shows the board in a window
// or on a full screen, runs the frame loop from the idle hook and turns three exceptions into control flow.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "media/TavlenBoard.h"
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Exceptions.h"

namespace qw {

enum TScreenMode : uint8_t { smWindow = 0, smFullScreen = 1 };

// Return to the title: unwinds every game loop up to the idle hook, which swallows it.
class ETavlenDrawReset : public Exception {
 public:
  ETavlenDrawReset() : Exception("") {}
};

// The application is closing: unwinds silently and ends the program.
class ETavlenDrawAbort : public EAbort {};

// What a playing movie needs from a screen-mode change; implemented by movie playback.
class ITavlenMovieWindow {
 public:
  virtual ~ITavlenMovieWindow() = default;
  // Before the mode changes: hide the video and pause it.
  virtual void BeginModeChange() = 0;
  // After: show the video again and run it.
  virtual void EndModeChange() = 0;
  // DestRect changed: place the video over MovieRect again.
  virtual void PlaceMovieWindow() = 0;
};

// What PlayMovie hands a movie to; implemented by movie playback (TTavlenMovie).
class ITavlenMoviePlayer {
 public:
  virtual ~ITavlenMoviePlayer() = default;
  // Plays the movie at a real path in the board rectangle and returns when it has ended.
  virtual void PlayMovie(const std::string& fileName, int32_t x, int32_t y, int32_t width,
                         int32_t height) = 0;
};

class TTavlenDraw : private IDisplayEvents {
 public:
  // Neither is owned; both outlive the component. Creates the 320x240 board.
  TTavlenDraw(IDisplay& display, IClock& clock);
  ~TTavlenDraw() override;
  TTavlenDraw(const TTavlenDraw&) = delete;
  TTavlenDraw& operator=(const TTavlenDraw&) = delete;

  // Once, after the properties are set: screen saver off, then the screen mode is applied.
  void Setup();

  int32_t FrameRate() const { return FFrameRate; }
  // V <= 0 is ignored.
  void SetFrameRate(int32_t value);
  int32_t MaxLag() const { return FMaxLag; }
  // Values below 1 store 1.
  void SetMaxLag(int32_t value);
  TScreenMode ScreenMode() const { return FScreenMode; }
  void SetScreenMode(TScreenMode value);
  bool ScreenZoom() const { return FScreenZoom; }
  void SetScreenZoom(bool value);
  bool LowResolution() const { return FLowResolution; }
  void SetLowResolution(bool value);
  bool UseMovie() const { return FUseMovie; }
  // Turning movies on after set-up checks that the movie library can play them ("Unable to use
  // DirectShow" otherwise).
  void SetUseMovie(bool value);

  // The game's frame loop, run from the idle hook.
  std::function<void()> OnMain;
  // After every application of the screen mode.
  std::function<void()> OnModeChange;
  // The main form's own close handler, asked first when the window is to close.
  std::function<void(bool& canClose)> OnCloseQuery;
  // The application title (game bytes): the caption of error boxes.
  std::string Title;

  // The display board. It stays allocated until the component is destroyed, so code that unwinds after
  // the close never writes into freed memory; HasBoard() tells whether it is still shown.
  TTavlenBoard& Board() { return *FBoard; }
  bool HasBoard() const { return !FBoardReleased; }
  const TDisplayRect& DestRect() const { return FDestRect; }

  // The schedule.
  int32_t GetLag();
  void WaitFrame();
  void ResetTiming();
  int64_t ElapsedMs();
  int64_t BaseTime() const { return FBaseTime; }
  int32_t FrameCount() const { return FFrameCount; }

  void Present();
  [[noreturn]] void RequestReset();
  void ToggleScreenMode();
  // Handles pending events; raises ETavlenDrawAbort once the application is terminating.
  void PumpMessages();
  int32_t ColorDepth();
  TDisplayPoint GetGameCursorPos();
  void SetGameCursorPos(TDisplayPoint point);

  // The application around the component. Run is the message loop: it pumps events and calls the idle hook
  // until the application terminates, and returns the exit code (0 after a close or an abort, 1 after an
  // error box).
  int Run();
  void AppIdle(bool& done);
  // Ends the program for an exception that reached the application: back to a window, one error box
  // (none for EAbort), terminate. Start-up code routes its failures here too. A reset is not an error:
  // it raises a new ETavlenDrawReset, which the idle hook swallows.
  void AppException(std::exception_ptr error);
  // Closes the main form as the user would; takes effect at the next pump.
  void Close();
  bool Terminated() const { return FTerminated; }
  bool InMain() const { return FInMain; }

  // Checks that the movie library can play movies; raises EDirectShowError "Unable to use DirectShow"
  // when it cannot. Set-up and SetUseMovie(true) call it.
  void BuildMovieGraph();
  // The player that PlayMovie hands movies to; not owned, it outlives the component's use. Without one
  // movies are not played.
  void SetMoviePlayer(ITavlenMoviePlayer* player) { FMoviePlayer = player; }
  // Plays the movie file that the asset lookup found (a game path) in the board rectangle and returns
  // when it has ended; nothing when UseMovie is off. A file that cannot be found or played raises
  // EDirectShowError.
  void PlayMovie(const std::string& fileName, int32_t x, int32_t y, int32_t width, int32_t height);

  // Movie playback registers itself while a movie plays (null otherwise).
  void SetMovieWindow(ITavlenMovieWindow* movie) { FMovie = movie; }
  bool MoviePlaying() const { return FMovie != nullptr; }
  TDisplayRect MovieRect;

 private:
  void KeyDown(int32_t virtualKey, TShiftState shift) override;
  bool CloseQuery() override;
  void ActiveChanged(bool active) override;
  void Paint() override;

  void ApplyScreenMode();
  void ApplyFullScreen();
  void ApplyWindowSize();
  void UpdateCursor();
  void PlaceMovieWindow();
  double DueTime() const;
  void PumpUntilDue();
  void Terminate(int exitCode);
  TPixels565 BoardPixels() const;

  IDisplay& FDisplay;
  IClock& FClock;
  std::unique_ptr<TTavlenBoard> FBoard;
  bool FBoardReleased = false;
  bool FSetUp = false;
  TScreenMode FScreenMode = smFullScreen;
  bool FScreenZoom = false;
  bool FLowResolution = true;
  bool FUseMovie = true;
  TDisplayRect FDestRect;
  ITavlenMovieWindow* FMovie = nullptr;
  ITavlenMoviePlayer* FMoviePlayer = nullptr;
  bool FInMain = false;
  bool FScreenSaverWasActive = false;
  bool FTerminated = false;
  int FExitCode = 0;
  int64_t FStartTime = 0;
  int64_t FBaseTime = 0;
  int32_t FFrameCount = 0;
  double FMsPerFrame = 50.0;
  int32_t FFrameRate = 20;
  int32_t FMaxLag = 4;
};

// The game's one draw component: owned by the start-up code, which sets this while it lives (null
// otherwise).
extern TTavlenDraw* MainDraw;

}  // namespace qw
