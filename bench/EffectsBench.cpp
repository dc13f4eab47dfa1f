// One field frame of the script pictures and the weather: 40 pictures turning, waving and zoomed, and a
// strong sandstorm, updated and drawn onto the display board. Budget: 2% of a 60 Hz frame (333 us).
#include <algorithm>

#include <benchmark/benchmark.h>

#include "data/RandomUtils.h"
#include "media/TavlenBoard.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"

namespace {

using namespace qw;

// A 64x48 picture with see-through corners, written into both sheets as the loader would leave them.
void FillPicture(TVekgPictureItem& picture, bool colorKey) {
  for (TTavlenSheet* sheet : {&picture.TopSheet, &picture.BottomSheet}) {
    sheet->SetSize(64, 48);
    for (int32_t y = 0; y < 48; ++y) {
      for (int32_t x = 0; x < 64; ++x) {
        const bool corner = std::min(x, 63 - x) + std::min(y, 47 - y) < 10;
        sheet->ScanLine(y)[x] = corner ? 0 : static_cast<uint8_t>(1 + (x / 8 + y / 8) % 7);
      }
    }
    for (int32_t i = 0; i < 8; ++i) {
      sheet->SetPaletteEntry(i, static_cast<uint8_t>(30 * i), static_cast<uint8_t>(200 - 20 * i), 90);
    }
    sheet->ColorKey = colorKey;
    sheet->UpdateColorTable();
  }
  if (colorKey) {
    picture.BottomSheet.FillRect(Rect(0, 0, 64, 24), 0);
    picture.TopSheet.FillRect(Rect(0, 24, 64, 48), 0);
  }
}

void BM_PicturesAndSandstormFrame(benchmark::State& state) {
  Randomize(3);
  TVekgScreen screen;
  TVekgPicture pictures;
  VekgScreen = &screen;
  VekgPicture = &pictures;
  screen.SetWeather(wtSandstorm, 2);
  for (int32_t n = 1; n <= TVekgPicture::kPictureCount; ++n) {
    TVekgPictureItem& picture = *pictures.GetPicture(n);
    const bool colorKey = n % 2 == 0;
    FillPicture(picture, colorKey);
    const int32_t effect = n % 3;  // 0 zoomed, 1 turning, 2 waving
    const int32_t zoom = effect == 0 ? 75 + 5 * (n % 10) : effect == 1 ? 120 : 150;
    // An empty name keeps the sheets filled above.
    picture.Show("", 20 + (n * 37) % 280, 20 + (n * 53) % 200, 0, zoom, 0, 20, colorKey ? 1 : 0, 110, 100, 90,
                 100, effect, effect == 1 ? 3 : 2);
  }
  TTavlenBoard board;
  board.SetSize(320, 240);
  for (auto _ : state) {
    screen.Update();
    pictures.Update();
    screen.DrawWeather(board);
    pictures.Draw(board);
    benchmark::DoNotOptimize(board.Bits());
  }
  VekgScreen = nullptr;
  VekgPicture = nullptr;
}
BENCHMARK(BM_PicturesAndSandstormFrame)->Unit(benchmark::kMicrosecond);

void BM_SandstormFrame(benchmark::State& state) {
  Randomize(3);
  TVekgScreen screen;
  screen.SetWeather(wtSandstorm, 2);
  TTavlenBoard board;
  board.SetSize(320, 240);
  for (auto _ : state) {
    screen.Update();
    screen.DrawWeather(board);
    benchmark::DoNotOptimize(board.Bits());
  }
}
BENCHMARK(BM_SandstormFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
