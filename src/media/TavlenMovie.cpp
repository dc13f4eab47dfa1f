#include "media/TavlenMovie.h"

#include <algorithm>

#include "media/DirectDraw.h"
#include "media/DirectShow.h"
#include "platform/MovieDecoder.h"
#include "platform/MovieSound.h"

namespace qw {

namespace {

constexpr int32_t kMinColorDepth = 16;
// The codes the report carries for each kind of failure; its message names the library's own text.
constexpr THResult kFileNotFound = HResult(0x80070002u);
constexpr THResult kUnknownFileType = HResult(0x80040240u);
constexpr THResult kNoDecompressor = HResult(0x80040255u);

EDirectShowError MovieReport(const EMovieError& error) {
  switch (error.Failure()) {
    case mfUnavailable:
      return EDirectShowError::Unavailable();
    case mfFile:
      return EDirectShowError(kFileNotFound, error.Message());
    case mfFormat:
      return EDirectShowError(kUnknownFileType, error.Message());
    case mfDecoder:
      return EDirectShowError(kNoDecompressor, error.Message());
  }
  return EDirectShowError(E_FAIL_RESULT, error.Message());
}

// The boundary where a movie back end's failure becomes the component's report.
template <class F>
decltype(auto) MovieCall(F&& call) {
  try {
    return call();
  } catch (const EMovieError& error) {
    throw MovieReport(error);
  }
}

}  // namespace

TDisplayRect MovieWindowRect(const TDisplayRect& destRect, const TDisplayRect& movieRect) {
  const int64_t scale = destRect.Width() == 640 ? 2 : 1;
  // The rectangle comes from game data: computed in 64 bits, kept within 32.
  const auto fit = [](int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  };
  const int64_t left = int64_t{destRect.Left} + scale * movieRect.Left;
  const int64_t top = int64_t{destRect.Top} + scale * movieRect.Top;
  return {fit(left), fit(top), fit(left + scale * movieRect.Width()), fit(top + scale * movieRect.Height())};
}

// One playback from its set-up to its end: whatever way the movie ends (its end, F12, the close, an
// error), the video leaves the screen, the sound gives the device back and the schedule starts anew.
class TTavlenMovie::TPlayback {
 public:
  TPlayback(TTavlenMovie& movie, const TDisplayRect& rect) : FMovie(movie) {
    FMovie.FDraw.MovieRect = rect;
    FMovie.FDraw.SetMovieWindow(&FMovie);
    FMovie.PlaceMovieWindow();
  }

  ~TPlayback() {
    TTavlenMovie& movie = FMovie;
    movie.FDraw.SetMovieWindow(nullptr);
    if (movie.FAudio != nullptr && movie.FSound != nullptr) {
      movie.FAudio->Close();
    }
    movie.FSound.reset();
    movie.FSoundRate = 0;
    movie.FDecoder.reset();
    movie.FDraw.MovieRect = {};
    movie.PlaceMovieWindow();
    movie.FPaused = false;
    // Failures here must not replace the exception that may be unwinding.
    try {
      movie.FDisplay.SetCursorVisible(!movie.FDisplay.Active());
      movie.FDraw.ResetTiming();
    } catch (...) {
    }
  }

  TPlayback(const TPlayback&) = delete;
  TPlayback& operator=(const TPlayback&) = delete;

 private:
  TTavlenMovie& FMovie;
};

TTavlenMovie::TTavlenMovie(TTavlenDraw& draw, IDisplay& display, IClock& clock, IAudioDevice* audio)
    : FDraw(draw), FDisplay(display), FClock(clock), FAudio(audio) {}

TTavlenMovie::~TTavlenMovie() = default;

void TTavlenMovie::BuildMovieGraph() {
  if (!TMovieDecoder::LibraryUsable()) {
    throw EDirectShowError::Unavailable();
  }
}

void TTavlenMovie::PlayMovie(const std::string& fileName, int32_t x, int32_t y, int32_t width,
                             int32_t height) {
  if (!FDraw.UseMovie()) {
    return;
  }
  {
    // Sums in 64 bits: the rectangle comes from game data.
    const auto right = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} + width, INT32_MIN, INT32_MAX));
    const auto bottom = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + height, INT32_MIN, INT32_MAX));
    TPlayback playback(*this, {x, y, right, bottom});
    const int32_t audioRate = FAudio != nullptr ? FAudio->SampleRate() : 0;
    FDecoder = MovieCall([&] { return TMovieDecoder::OpenFile(fileName, {.AudioRate = audioRate}); });
    if (FAudio != nullptr && FDecoder->HasAudio()) {
      // Two seconds of sound at most wait for the device.
      FSound = std::make_unique<TMovieSound>(int64_t{audioRate} * 2);
      FSoundRate = audioRate;
      FAudio->Open(*FSound);
    }
    // Hidden over the video once it can play; the playback's end shows it again, whatever happens.
    DisplayCall([&] { FDisplay.SetCursorVisible(false); });
    Run();
  }
  FDraw.Present();
}

void TTavlenMovie::Run() {
  const TTavlenBoard& board = FDraw.Board();
  FBoardCopy.assign(board.Bits(), board.Bits() + static_cast<size_t>(board.Width()) * board.Height());
  FPicture = FBoardCopy;
  FMovieMs = 0;
  FLastClockMs = FClock.NowMs();
  for (;;) {
    ShowPicture();
    FeedSound();
    if (FDecoder->Finished(FMovieMs)) {
      return;
    }
    // A focus lost is seen here, before the frame wait would freeze the game with the movie running on.
    FDraw.PumpMessages();
    if (!FDisplay.Active()) {
      WaitWhileInactive();
    }
    FDraw.WaitFrame();
    AdvanceMovieTime();
  }
}

void TTavlenMovie::AdvanceMovieTime() {
  const int64_t now = FClock.NowMs();
  const int64_t step = std::clamp<int64_t>(now - FLastClockMs, 0, kMaxStepMs);
  FLastClockMs = now;
  if (!FPaused) {
    FMovieMs += step;
  }
  // After a stall the device has played on: the picture catches up with the sound heard.
  if (FSound != nullptr && FSoundRate > 0) {
    FMovieMs = std::max(FMovieMs, FSound->PlayedFrames() * 1000 / FSoundRate);
  }
}

void TTavlenMovie::ShowPicture() {
  if (FDecoder->AdvanceVideo(FMovieMs)) {
    ComposePicture();
  }
  Present();
  if (OnPicture) {
    OnPicture(FMovieMs);
  }
}

void TTavlenMovie::ComposePicture() {
  const TTavlenBoard& board = FDraw.Board();
  const TDisplayRect& rect = FDraw.MovieRect;
  const int32_t width = std::min(rect.Width(), kMaxSide);
  const int32_t height = std::min(rect.Height(), kMaxSide);
  if (width <= 0 || height <= 0 || !FDecoder->HasFrame()) {
    return;
  }
  const int32_t left = std::max(rect.Left, 0);
  const auto right = static_cast<int32_t>(std::min<int64_t>(int64_t{rect.Left} + width, board.Width()));
  const int32_t top = std::max(rect.Top, 0);
  const auto bottom = static_cast<int32_t>(std::min<int64_t>(int64_t{rect.Top} + height, board.Height()));
  if (left >= right || top >= bottom) {
    return;
  }
  FScaled.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
  FDecoder->ScaleFrame(FScaled.data(), width, height, width * 2);
  for (int32_t y = top; y < bottom; ++y) {
    const uint16_t* from = FScaled.data() + static_cast<size_t>(y - rect.Top) * width + (left - rect.Left);
    std::copy(from, from + (right - left),
              FPicture.begin() + static_cast<ptrdiff_t>(y) * board.Width() + left);
  }
}

void TTavlenMovie::FeedSound() {
  if (FSound == nullptr) {
    return;
  }
  FSoundBuffer.clear();
  FDecoder->DecodeAudio(FMovieMs + kSoundLeadMs, FSoundBuffer);
  FSound->Push(FSoundBuffer.data(), static_cast<int64_t>(FSoundBuffer.size() / 2));
}

void TTavlenMovie::WaitWhileInactive() {
  SetPaused(true);
  FDisplay.SetCursorVisible(true);
  for (;;) {
    FDraw.PumpMessages();
    if (FDisplay.Active()) {
      break;
    }
    DisplayCall([&] { FDisplay.WaitEvent(-1); });
  }
  FDisplay.SetCursorVisible(false);
  SetPaused(false);
}

void TTavlenMovie::Present() {
  if (!FDraw.HasBoard() || FPicture.empty()) {
    return;
  }
  if (FDraw.ScreenMode() == smWindow && FDraw.ColorDepth() < kMinColorDepth) {
    return;
  }
  const TTavlenBoard& board = FDraw.Board();
  DisplayCall([&] {
    FDisplay.Present({FPicture.data(), board.Width(), board.Height(), board.Width() * 2}, FDraw.DestRect());
  });
}

void TTavlenMovie::SetPaused(bool paused) {
  FPaused = paused;
  if (FSound != nullptr) {
    FSound->SetPaused(paused);
  }
  // The time paused never counts as movie time.
  FLastClockMs = FClock.NowMs();
}

void TTavlenMovie::BeginModeChange() {
  SetPaused(true);
}

void TTavlenMovie::EndModeChange() {
  SetPaused(false);
  Present();
}

void TTavlenMovie::PlaceMovieWindow() {
  FWindowRect =
      FDraw.MovieRect == TDisplayRect{} ? TDisplayRect{} : MovieWindowRect(FDraw.DestRect(), FDraw.MovieRect);
}

}  // namespace qw
