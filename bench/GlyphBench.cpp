// Rendering a line of text: 20 double-byte characters, one glyph cell each, from the cache and without it.
#include <string>

#include <benchmark/benchmark.h>

#include "platform/GlyphFreeType.h"

namespace {

// Kana and kanji, with a 0x5C trail byte and a character the bitmap font lacks.
const std::string KLine =
    "\x82\xB1\x82\xF1\x82\xC9\x82\xBF\x82\xCD\x81\x41\x90\xA2\x8A\x45\x83\x5C\x83\x8B"
    "\x83\x5F\x87\x40\x8A\xBF\x8E\x9A\x82\xCC\x95\xB6\x8E\x9A\x97\xF1\x82\xC5\x82\xB7";

void RenderLine(qw::IGlyphSource& source, const char* face) {
  for (size_t position = 0; position < KLine.size();) {
    const size_t count = qw::CharacterByteCount(KLine, position);
    benchmark::DoNotOptimize(source.Render(face, std::string_view(KLine).substr(position, count)));
    position += count;
  }
}

void BM_RenderLineCached(benchmark::State& state) {
  qw::TFreeTypeGlyphSource source;
  RenderLine(source, "MS Gothic");
  for (auto _ : state) {
    RenderLine(source, "MS Gothic");
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RenderLineCached);

void BM_RenderLineUncached(benchmark::State& state) {
  qw::TGlyphSourceOptions options;
  options.CacheGlyphs = false;
  qw::TFreeTypeGlyphSource source(options);
  for (auto _ : state) {
    RenderLine(source, "QWFONT");
  }
  state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_RenderLineUncached);

}  // namespace
