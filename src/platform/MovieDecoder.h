// Decoding a movie file ("avi", "mpg") with FFmpeg's libraries: pictures scaled to RGB565, sound as
// stereo floats for our audio device.
//
// The decoder is pulled by a clock value, the movie time in milliseconds since its first frame: the
// caller asks for the picture showing at a time and for the sound up to a time, so the sound card back
// end drives it from the real clock and the headless one from the virtual clock, frame for frame the
// same every run.
//
// Only a regular file named by a plain path is read, through our own reader: FFmpeg never sees the name,
// so none of its protocols or special names ("concat:", "http:", "pipe:") can be reached from a name in
// game data, and a container cannot make it open another file or address. A corrupt or cut file ends
// its streams where the damage starts; nothing here can loop without end.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Exceptions.h"

namespace qw {

// What failed, so that the movie player can pick its report's code.
enum TMovieFailure : uint8_t {
  mfFile,         // the file cannot be opened or is no regular file
  mfFormat,       // not a movie container we read, or no stream in it
  mfDecoder,      // no decoder for any of its streams
  mfUnavailable,  // the library could not set itself up (out of memory)
};

// The movie library failed. Carries the call's name and the library's own text.
class EMovieError : public Exception {
 public:
  EMovieError(TMovieFailure failure, std::string call, std::string libraryText)
      : Exception(call + ": " + libraryText),
        FFailure(failure),
        FCall(std::move(call)),
        FLibraryText(std::move(libraryText)) {}
  TMovieFailure Failure() const { return FFailure; }
  const std::string& Call() const { return FCall; }
  const std::string& LibraryText() const { return FLibraryText; }

 private:
  TMovieFailure FFailure;
  std::string FCall, FLibraryText;
};

struct TMovieDecoderOptions {
  // The rate the sound is resampled to; 0 decodes no sound.
  int32_t AudioRate = 0;
  // The longest the container's probe may take before the file is refused as unreadable.
  int32_t ProbeDeadlineMs = 5000;
};

// Main thread only (one decoder per thread in general); nothing here starts a thread.
class TMovieDecoder {
 public:
  // The containers read; anything else is refused as an unknown format.
  static constexpr const char* kFormats = "avi,mpeg,mpegts,mpegvideo,asf,mov,matroska";
  // A gap between two pictures (or sound frames) longer than this is a broken time stamp, not a pause.
  static constexpr int64_t kMaxGapMs = 5000;
  // Movie files larger than this are refused before they are read (a game's movies are far smaller).
  static constexpr int64_t kMaxFileBytes = 1LL << 30;
  // The probe of a container reads at most this many bytes and this much movie time to find its
  // streams.
  static constexpr int64_t kProbeBytes = 8LL << 20;
  static constexpr int64_t kProbeMovieSeconds = 5;

  // Whether the library can read the movies at all: the "avi" and "mpg" containers are there.
  static bool LibraryUsable();

  // Opens the regular file at a real path. Raises EMovieError (mfFile for a file above kMaxFileBytes,
  // mfFormat for one whose probe does not finish within the options' deadline).
  static std::unique_ptr<TMovieDecoder> OpenFile(const std::string& path, TMovieDecoderOptions options = {});
  // Reads a movie held in memory (tests, the fuzz target). Raises EMovieError.
  static std::unique_ptr<TMovieDecoder> OpenMemory(std::vector<uint8_t> bytes,
                                                   TMovieDecoderOptions options = {});
  ~TMovieDecoder();
  TMovieDecoder(const TMovieDecoder&) = delete;
  TMovieDecoder& operator=(const TMovieDecoder&) = delete;

  bool HasVideo() const;
  bool HasAudio() const;
  // The size of the pictures as the container states it (0 without video).
  int32_t Width() const;
  int32_t Height() const;
  // Pictures per second as the movie states it (a guess of 25 when it does not).
  double FrameRate() const;

  // Decodes up to the picture that shows at movie time ms. True when that is another picture than
  // before. Never goes back: an earlier time keeps the picture.
  bool AdvanceVideo(int64_t ms);
  // Whether a picture has been decoded at all.
  bool HasFrame() const;
  // Scales the current picture into width x height RGB565 pixels (rows strideBytes apart); nothing
  // without a picture or for an empty size.
  void ScaleFrame(uint16_t* pixels, int32_t width, int32_t height, int32_t strideBytes);

  // Appends the sound of movie time up to ms as interleaved stereo frames at the options' rate; never
  // more than a few seconds at once. Nothing without sound.
  void DecodeAudio(int64_t ms, std::vector<float>& out);

  bool VideoEnded() const;
  bool AudioEnded() const;
  // Where the movie ends, as far as it has been decoded: the end of the last picture or sound.
  int64_t EndMs() const;
  // Every stream is used up and ms has reached the end.
  bool Finished(int64_t ms) const { return VideoEnded() && AudioEnded() && ms >= EndMs(); }

  class TImpl;

 private:
  explicit TMovieDecoder(std::unique_ptr<TImpl> impl);
  std::unique_ptr<TImpl> FImpl;
};

}  // namespace qw
