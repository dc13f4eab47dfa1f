// Decoding one movie picture and scaling it into the movie rectangle: the work of each shown frame.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <benchmark/benchmark.h>

#include "fixtures/MovieFixture.h"
#include "platform/MovieDecoder.h"

namespace {

// A 320x240 clip of 100 pictures at 25 per second, kept in memory.
const std::vector<uint8_t>& ClipBytes(const char* container) {
  static std::vector<uint8_t> bytes[2];
  std::vector<uint8_t>& kept = bytes[container[0] == 'a' ? 1 : 0];
  if (kept.empty()) {
    const auto path = std::filesystem::temp_directory_path() / "qw_movie_bench_clip";
    qw::fixture::TMovieClip clip;
    clip.Container = container;
    clip.Width = 320;
    clip.Height = 240;
    clip.Frames = 100;
    clip.Square = 64;
    qw::fixture::WriteMovieClip(path.string(), clip);
    std::ifstream in(path, std::ios::binary);
    kept.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
  }
  return kept;
}

// Arguments: the rectangle's width and height (320x240 as is, 160x120 halved, 640x480 doubled).
void DecodeAndScale(benchmark::State& state, const char* container) {
  const auto width = static_cast<int32_t>(state.range(0));
  const auto height = static_cast<int32_t>(state.range(1));
  std::vector<uint16_t> pixels(static_cast<size_t>(width) * height);
  auto decoder = qw::TMovieDecoder::OpenMemory(ClipBytes(container));
  int64_t ms = 0;
  for (auto _ : state) {
    ms += 40;
    if (decoder->Finished(ms)) {
      state.PauseTiming();
      decoder = qw::TMovieDecoder::OpenMemory(ClipBytes(container));
      ms = 0;
      state.ResumeTiming();
    }
    decoder->AdvanceVideo(ms);
    decoder->ScaleFrame(pixels.data(), width, height, width * 2);
    benchmark::DoNotOptimize(pixels.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(DecodeAndScale, mpeg1, "mpeg")->Args({320, 240})->Args({160, 120})->Args({640, 480});
BENCHMARK_CAPTURE(DecodeAndScale, mpeg4_avi, "avi")->Args({320, 240});

}  // namespace
