// A full screen of map tiles, both layers, as the field scene draws it every frame, and the single tile
// kinds and sprite cells it is made of.
#include <benchmark/benchmark.h>

#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "media/TavlenBoard.h"

namespace {

using namespace qw;

// Opaque lower chips, and upper chips that are mostly see-through with an opaque core, like trees and
// roofs; every tenth upper chip is empty.
uint8_t PixelAt(int32_t x, int32_t y) {
  if (x >= 288 && (x >= 384 || y >= 128)) {
    const int32_t cx = x % 16 - 8, cy = y % 16 - 8;
    const int32_t chip = (x - 288) / 16 + 12 * (y / 16);
    if (chip % 10 == 0 || cx * cx + cy * cy > 40) {
      return 0;
    }
  }
  return static_cast<uint8_t>(1 + (x * 7 + y * 13) % 255);
}

void FillGraphic(TVekChipSetGraphic& graphic) {
  TTavlenSheet& sheet = *graphic.Sheet;
  for (int32_t y = 0; y < sheet.Height(); ++y) {
    for (int32_t x = 0; x < sheet.Width(); ++x) {
      sheet.ScanLine(y)[x] = PixelAt(x, y);
    }
  }
  for (int32_t i = 0; i < 256; ++i) {
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i),
                          static_cast<uint8_t>(i * 5));
  }
  sheet.UpdateColorTable();
  for (int32_t c = kFirstLowerChip; c < kLowerChipCount; ++c) {
    graphic.LowerChips[static_cast<size_t>(c)].Cell = LowerChipCell(c);
  }
  for (int32_t u = 0; u < kUpperChipCount; ++u) {
    TUpperChip& chip = graphic.UpperChips[static_cast<size_t>(u)];
    chip.Cell = UpperChipCell(u);
    const TRect cell = Rect(chip.Cell.X * 8, chip.Cell.Y * 8, chip.Cell.X * 8 + 16, chip.Cell.Y * 8 + 16);
    chip.AllTransparent = sheet.RectAllTransparent(cell);
  }
  graphic.SetColorKey(true);
}

// A field: a quarter water with shores (four quarters each), a quarter autotiles of every pattern, half
// plain chips; the upper layer empty on half the cells, chips elsewhere.
void FillLayers(TVekMapLayer& lower, TVekMapLayer& upper, bool worst) {
  lower.Resize(40, 30);
  upper.Resize(40, 30);
  for (int32_t y = 0; y < 30; ++y) {
    for (int32_t x = 0; x < 40; ++x) {
      const int32_t n = x * 7 + y * 3;
      int32_t id = 5000 + n % 144;
      if (worst || n % 4 == 0) {
        id = 1000 * (n % 3) + 50 * (n % 16) + 1 + n % 45;  // water with corners: four quarters
      } else if (n % 4 == 1) {
        id = 4000 + 50 * (n % 12) + n % 50;
      }
      lower.SetTile(x, y, id);
      upper.SetTile(x, y, worst || n % 2 == 0 ? 10001 + n % 143 : 10000);
    }
  }
}

void BM_FullScreenBothLayers(benchmark::State& state) {
  TVekChipSetGraphic graphic;
  FillGraphic(graphic);
  TVekMapLayer lower(nullptr, 0), upper(nullptr, 10000);
  FillLayers(lower, upper, state.range(0) != 0);
  TTavlenBoard board;
  board.SetSize(320, 240);
  int32_t tick = 0;
  for (auto _ : state) {
    DrawMapLayers(board, graphic, lower, upper, TileGridOriginAt(3 * 256 + 5 * 16, 2 * 256 + 7 * 16), tick++);
    benchmark::DoNotOptimize(board.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 22 * 17 * 2);
}
BENCHMARK(BM_FullScreenBothLayers)->Arg(0)->ArgName("worst");
BENCHMARK(BM_FullScreenBothLayers)->Arg(1)->ArgName("worst");

void BM_DrawTile(benchmark::State& state) {
  TVekChipSetGraphic graphic;
  FillGraphic(graphic);
  TTavlenBoard board;
  board.SetSize(320, 240);
  const int32_t id = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    graphic.DrawTile(board, 100, 100, 16, false, id, 0);
    benchmark::DoNotOptimize(board.Bits());
  }
}
// A plain chip, water in one blit, water in four quarters, an autotile, an upper chip with holes.
BENCHMARK(BM_DrawTile)->Arg(5000)->Arg(0)->Arg(1050)->Arg(4012)->Arg(10001);

void BM_DrawCharacters(benchmark::State& state) {
  TVekCharSetGraphic cache;
  cache.Names.push_back("Hero");
  cache.UsedMarks.push_back(true);
  cache.Sheets.push_back(std::make_unique<TTavlenSheet>());
  TTavlenSheet& sheet = *cache.Sheets.back();
  sheet.SetSize(288, 256);
  for (int32_t y = 0; y < 256; ++y) {
    for (int32_t x = 0; x < 288; ++x) {
      const int32_t dx = x % 24 - 12, dy = y % 32 - 16;
      sheet.ScanLine(y)[x] = dx * dx + dy * dy / 2 < 100 ? static_cast<uint8_t>(1 + (x + y) % 200) : 0;
    }
  }
  cache.ColorKey = true;
  TTavlenBoard board;
  board.SetSize(320, 240);
  const int32_t bush = static_cast<int32_t>(state.range(0));
  for (auto _ : state) {
    for (int32_t i = 0; i < 20; ++i) {
      cache.DrawCharacter(board, 16 + 15 * i, 40 + 9 * i, 0, i % 8, i % 4, i % 4, bush, 0);
    }
    benchmark::DoNotOptimize(board.Bits());
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_DrawCharacters)->Arg(0)->Arg(1)->ArgName("bush");

}  // namespace
