// Movie playback over the game: the draw component's PlayMovie.
//
// The movie shows in a rectangle of the board over the last picture the game presented, at the movie's
// own frame rate, while its sound goes to the audio device (the caller releases the wave output before
// and takes it back after, as the interpreter's play-movie command does). The call waits while the movie
// plays: it keeps the frame schedule of the draw component, so F4, Alt+Enter and F5 still change the
// screen mode and zoom around the movie, F12 unwinds it back to the title and closing the window ends the
// program from inside it. Losing the focus pauses the movie and shows the cursor; regaining it resumes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/TavlenDraw.h"
#include "platform/AudioDevice.h"
#include "platform/Clock.h"
#include "platform/Display.h"

namespace qw {

class TMovieDecoder;
class TMovieSound;

// Where the video shows on the screen for a movie rectangle of the board: doubled when the picture is
// presented 640 wide, else at its size, both from the picture's top-left corner.
TDisplayRect MovieWindowRect(const TDisplayRect& destRect, const TDisplayRect& movieRect);

class TTavlenMovie : public ITavlenMoviePlayer, private ITavlenMovieWindow {
 public:
  // Sound is held at most this far ahead of the picture.
  static constexpr int64_t kSoundLeadMs = 250;
  // A longer step of the clock between two frames (a stall, a window drag) counts as this much movie
  // time, so that the picture never jumps ahead of what was seen.
  static constexpr int64_t kMaxStepMs = 200;
  // The largest movie rectangle side scaled; a larger rectangle shows the movie at this size.
  static constexpr int32_t kMaxSide = 2048;

  // None is owned; all outlive the player. audio may be null: the movies play silently.
  TTavlenMovie(TTavlenDraw& draw, IDisplay& display, IClock& clock, IAudioDevice* audio);
  ~TTavlenMovie() override;
  TTavlenMovie(const TTavlenMovie&) = delete;
  TTavlenMovie& operator=(const TTavlenMovie&) = delete;

  // Set-up with UseMovie on: raises EDirectShowError "Unable to use DirectShow" when the movie library
  // cannot read movies at all.
  static void BuildMovieGraph();

  // Plays the movie at a real path in the board rectangle (x, y, width, height) and returns when it has
  // ended; nothing when the draw component's UseMovie is off. A file that cannot be played raises
  // EDirectShowError ("DirectShow Error\r(...)" with the library's text; "Unable to use DirectShow" when
  // the library cannot set itself up). F12 and the window's close unwind through it as in any game loop.
  // Afterwards the movie rectangle is empty again, the board is shown and the schedule is reset.
  void PlayMovie(const std::string& fileName, int32_t x, int32_t y, int32_t width, int32_t height) override;

  // Where the video shows on the screen now (all zero when no movie plays).
  const TDisplayRect& WindowRect() const { return FWindowRect; }
  // After each picture the player presents, with the movie time it shows (tests watch the playback).
  std::function<void(int64_t movieMs)> OnPicture;

 private:
  class TPlayback;

  void BeginModeChange() override;
  void EndModeChange() override;
  void PlaceMovieWindow() override;

  void Run();
  void AdvanceMovieTime();
  void ShowPicture();
  void ComposePicture();
  void FeedSound();
  void WaitWhileInactive();
  void Present();
  void SetPaused(bool paused);

  TTavlenDraw& FDraw;
  IDisplay& FDisplay;
  IClock& FClock;
  IAudioDevice* FAudio;
  std::unique_ptr<TMovieDecoder> FDecoder;
  std::unique_ptr<TMovieSound> FSound;
  int32_t FSoundRate = 0;
  std::vector<float> FSoundBuffer;
  // The last board, and the picture presented: the board with the movie over its rectangle.
  std::vector<uint16_t> FBoardCopy;
  std::vector<uint16_t> FPicture;
  std::vector<uint16_t> FScaled;
  TDisplayRect FWindowRect;
  int64_t FMovieMs = 0;
  int64_t FLastClockMs = 0;
  bool FPaused = false;
};

}  // namespace qw
