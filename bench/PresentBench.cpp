// The present path once a frame: the board into the headless capture copy, into a PNG, and through SDL's
// software renderer under the dummy video driver: 1:1, and doubled as the default window shows it
// (budget: under 0.5 ms a frame). The window loop's share of a core at 60 frames a second (budget: under
// 5%) is the counter cpu_share_pct of BM_SdlWindowLoop.
#include <ctime>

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

// A second of the doubled window's frame loop: present (argument 1; 0: only the wait, to tell the wait's
// own share) and wait for the next frame, 60 times.
void BM_SdlWindowLoop(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  TSdlPlatform platform;
  platform.Devices().SetActive(true);
  TTavlenDraw draw(platform.Display(), platform.Clock());
  draw.SetFrameRate(60);
  draw.SetScreenZoom(true);
  draw.SetScreenMode(smWindow);
  draw.Setup();
  PaintNoise(draw.Board());
  double cpuMs = 0.0;
  double wallMs = 0.0;
  for (auto _ : state) {
    draw.ResetTiming();
    const int64_t start = draw.ElapsedMs();
    const std::clock_t cpuStart = std::clock();
    for (int frame = 0; frame < 60; ++frame) {
      if (state.range(0) != 0) {
        draw.Present();
      }
      draw.WaitFrame();
    }
    cpuMs += 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    wallMs += static_cast<double>(draw.ElapsedMs() - start);
  }
  state.counters["cpu_share_pct"] = wallMs > 0 ? 100.0 * cpuMs / wallMs : 0.0;
}
BENCHMARK(BM_SdlWindowLoop)->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qw
