// A message window's text: four lines of mixed double-byte text, ASCII and special glyphs drawn into a
// 320x80 window sheet, with the player's glyph source (cached after the first pass, as in a game) and
// without its cache (every glyph rasterised again).
#include <string>

#include <benchmark/benchmark.h>

#include "media/GR_System.h"
#include "platform/GlyphFreeType.h"

namespace {

// Four lines of at most 50 half-width cells: kana, kanji, a 0x5C trail byte, digits, "$A" and "$$".
const std::string KLines[4] = {
    "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x90\xA2\x8A\x45\x83\x5C\x83\x8B Hero 123",
    "$A$B \x95\xB6\x8E\x9A\x97\xF1\x82\xC5\x82\xB7\x81\x42 Gold: 9999$$",
    "The quick brown fox jumps over the lazy dog 0123",
    "\x83\x5F\x83\x93\x83\x57\x83\x87\x83\x93\x82\xD6\x82\xE6\x82\xA4\x82\xB1\x82\xBB\x81\x49",
};

void DrawMessage(qw::TVekSystemGraphic& graphic, qw::TTavlenSheet& window) {
  for (int32_t line = 0; line < 4; ++line) {
    graphic.DrawText(window, 8, 8 + 16 * line, KLines[line], line * 3);
  }
}

void RunMessage(benchmark::State& state, bool cache) {
  qw::TGlyphSourceOptions options;
  options.CacheGlyphs = cache;
  qw::TFreeTypeGlyphSource glyphs(options);
  qw::TVekSystemGraphic graphic(glyphs);
  graphic.System.ScanLine(32)[16] = 1;  // a shadow, as every game's skin has
  graphic.System.FillRect(qw::Rect(0, 48, 160, 80), 2);
  qw::TTavlenSheet window;
  window.SetSize(320, 80);
  DrawMessage(graphic, window);
  for (auto _ : state) {
    DrawMessage(graphic, window);
    benchmark::DoNotOptimize(window.Pixels());
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("one item = one 4-line message");
}

void BM_DrawTextMessageCached(benchmark::State& state) {
  RunMessage(state, true);
}
BENCHMARK(BM_DrawTextMessageCached);

void BM_DrawTextMessageUncached(benchmark::State& state) {
  RunMessage(state, false);
}
BENCHMARK(BM_DrawTextMessageUncached);

// A 320x80 message window's background from the 32x32 skin picture: stretched (argument 0) and tiled
// (1). Budget: the stretched one no dearer than the tiled one; BM_PixmanWindowBackground (BlitBench) is
// the library's scaled 8-bit copy of the same size.
void BM_WindowBackground(benchmark::State& state) {
  qw::TFreeTypeGlyphSource glyphs(qw::TGlyphSourceOptions{});
  qw::TVekSystemGraphic graphic(glyphs);
  for (int32_t y = 0; y < 32; ++y) {
    for (int32_t x = 0; x < 32; ++x) {
      graphic.System.ScanLine(y)[x] = static_cast<uint8_t>(x * 7 + y * 3);
    }
  }
  graphic.TileBackground = static_cast<int32_t>(state.range(0));
  qw::TTavlenSheet window;
  window.SetSize(320, 80);
  for (auto _ : state) {
    graphic.DrawWindowBackground(window, 0, 0, 320, 80);
    benchmark::DoNotOptimize(window.Pixels());
  }
  state.SetItemsProcessed(state.iterations() * 320 * 80);
}
BENCHMARK(BM_WindowBackground)->Arg(0)->Arg(1);

}  // namespace
