// The movie decoder on any bytes: opening, probing the container and playing it to its end must end in
// a clear error or a finished movie, never a crash, a hang or a huge allocation.
#include <cstdint>
#include <vector>

#include "platform/MovieDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto decoder =
        qw::TMovieDecoder::OpenMemory(std::vector<uint8_t>(data, data + size), {.AudioRate = 22050});
    std::vector<uint16_t> pixels(40 * 30);
    std::vector<float> sound;
    // Ten minutes of movie time at most, in steps of a tenth of a second.
    for (int64_t ms = 0; ms < 600000 && !decoder->Finished(ms); ms += 100) {
      if (decoder->AdvanceVideo(ms)) {
        decoder->ScaleFrame(pixels.data(), 40, 30, 80);
      }
      sound.clear();
      decoder->DecodeAudio(ms, sound);
    }
  } catch (const qw::EMovieError&) {
  }
  return 0;
}
