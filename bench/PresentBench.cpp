// The present path once a frame: the board into the headless capture copy, into a PNG, and through SDL's
// texture upload and whole-factor stretch (dummy video driver, software renderer).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "media/TavlenDraw.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/headless/PngWriter.h"
#include "platform/sdl/SdlPlatform.h"

namespace qw {
namespace {

void PaintNoise(TTavlenBoard& board) {
  uint32_t seed = 12345;
  for (int32_t y = 0; y < board.Height(); ++y) {
    uint16_t* row = board.ScanLine(y);
    for (int32_t x = 0; x < board.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      row[x] = static_cast<uint16_t>(seed >> 16);
    }
  }
}

void BM_HeadlessPresent(benchmark::State& state) {
  THeadlessPlatform platform(THeadlessOptions{});
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintNoise(draw.Board());
  for (auto _ : state) {
    draw.Present();
  }
}
BENCHMARK(BM_HeadlessPresent);

void BM_EncodeCapturePng(benchmark::State& state) {
  TTavlenBoard board;
  board.SetSize(320, 240);
  PaintNoise(board);
  for (auto _ : state) {
    benchmark::DoNotOptimize(EncodePng565({board.Bits(), 320, 240, board.Stride()}));
  }
}
BENCHMARK(BM_EncodeCapturePng);

void BM_SdlPresent(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  TSdlPlatform platform;
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetScreenZoom(state.range(0) == 2);
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintNoise(draw.Board());
  for (auto _ : state) {
    draw.Present();
  }
}
BENCHMARK(BM_SdlPresent)->Arg(1)->Arg(2);

}  // namespace
}  // namespace qw
