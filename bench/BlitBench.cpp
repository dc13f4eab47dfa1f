// The hot blits and PNG decoding, each beside a reference on the same input: SDL2's surface blitter
// from an 8-bit palette surface to an RGB565 one, and libpng's decoder. Compare the pairs' times.
#include <cstring>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>

#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"

namespace {

constexpr int32_t W = 320;
constexpr int32_t H = 240;

// The picture of most benchmarks: index 0 (transparent under the key) on a quarter of the pixels, in
// short runs that defeat any shortcut. With sprites, 24x32 figures on a transparent background, as in
// character sheets: long runs of either kind.
bool GSprites = false;

uint8_t PixelAt(int32_t x, int32_t y) {
  if (GSprites) {
    const int32_t dx = x % 24 - 12, dy = y % 32 - 16;
    return dx * dx + dy * dy / 2 < 100 ? static_cast<uint8_t>(1 + (x + y) % 200) : 0;
  }
  return ((x / 3 + y / 5) % 4 == 0) ? 0 : static_cast<uint8_t>(1 + (x * 7 + y * 13) % 255);
}

void MakeSheet(qw::TTavlenSheet& sheet, int32_t w, int32_t h) {
  sheet.SetSize(w, h);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      sheet.ScanLine(y)[x] = PixelAt(x, y);
    }
  }
  for (int i = 0; i < 256; ++i) {
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                          static_cast<uint8_t>(255 - i));
  }
  sheet.UpdateColorTable();
}

struct TOurs {
  qw::TTavlenSheet Sheet;
  qw::TTavlenBoard Board;
  explicit TOurs(bool keyed, int32_t opacity = 255, int32_t w = W, int32_t h = H) {
    MakeSheet(Sheet, w, h);
    Sheet.ColorKey = keyed;
    Sheet.Opacity = opacity;
    Board.SetSize(W, H);
  }
};

// The same picture as SDL surfaces.
struct TReference {
  SDL_Surface* Source;
  SDL_Surface* Target;
  explicit TReference(bool keyed, int alpha = 255, int32_t w = W, int32_t h = H) {
    Source = SDL_CreateRGBSurfaceWithFormat(0, w, h, 8, SDL_PIXELFORMAT_INDEX8);
    Target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
    std::vector<SDL_Color> colours(256);
    for (int i = 0; i < 256; ++i) {
      colours[i] =
          SDL_Color{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i), 255};
    }
    SDL_SetPaletteColors(Source->format->palette, colours.data(), 0, 256);
    for (int32_t y = 0; y < h; ++y) {
      auto* row = static_cast<uint8_t*>(Source->pixels) + y * Source->pitch;
      for (int32_t x = 0; x < w; ++x) {
        row[x] = PixelAt(x, y);
      }
    }
    if (keyed) {
      SDL_SetColorKey(Source, SDL_TRUE, 0);
    }
    if (alpha < 255) {
      SDL_SetSurfaceAlphaMod(Source, static_cast<uint8_t>(alpha));
      SDL_SetSurfaceBlendMode(Source, SDL_BLENDMODE_BLEND);
    }
  }
  ~TReference() {
    SDL_FreeSurface(Source);
    SDL_FreeSurface(Target);
  }
};

void SetPixels(benchmark::State& state, int64_t perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
}

void BM_DrawKeyed(benchmark::State& state) {
  GSprites = state.range(0) != 0;
  TOurs ours(true);
  GSprites = false;
  for (auto _ : state) {
    ours.Board.Draw(0, 0, ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_DrawKeyed)->Arg(0)->Arg(1);

void BM_SdlDrawKeyed(benchmark::State& state) {
  GSprites = state.range(0) != 0;
  TReference ref(true);
  GSprites = false;
  for (auto _ : state) {
    SDL_BlitSurface(ref.Source, nullptr, ref.Target, nullptr);
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlDrawKeyed)->Arg(0)->Arg(1);

void BM_DrawOpaque(benchmark::State& state) {
  TOurs ours(false);
  for (auto _ : state) {
    ours.Board.Draw(0, 0, ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_DrawOpaque);

void BM_SdlDrawOpaque(benchmark::State& state) {
  TReference ref(false);
  for (auto _ : state) {
    SDL_BlitSurface(ref.Source, nullptr, ref.Target, nullptr);
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlDrawOpaque);

void BM_DrawOpacity(benchmark::State& state) {
  TOurs ours(true, 128);
  for (auto _ : state) {
    ours.Board.Draw(0, 0, ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_DrawOpacity);

void BM_SdlDrawOpacity(benchmark::State& state) {
  TReference ref(true, 128);
  for (auto _ : state) {
    SDL_BlitSurface(ref.Source, nullptr, ref.Target, nullptr);
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlDrawOpacity);

// A 160x120 sheet doubled onto the whole board.
void BM_StretchDraw(benchmark::State& state) {
  TOurs ours(true, 255, W / 2, H / 2);
  for (auto _ : state) {
    ours.Board.StretchDraw(ours.Board.BoundsRect(), ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_StretchDraw);

// SDL cannot scale from a palette surface: its reference starts from the picture already converted to
// RGB565 (keyed), so it does less work than ours.
void BM_SdlStretchDraw(benchmark::State& state) {
  TReference ref(true, 255, W / 2, H / 2);
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(ref.Source, SDL_PIXELFORMAT_RGB565, 0);
  SDL_Rect dest{0, 0, W, H};
  if (converted == nullptr || SDL_BlitScaled(converted, nullptr, ref.Target, &dest) != 0) {
    state.SkipWithError(SDL_GetError());
    SDL_FreeSurface(converted);
    return;
  }
  for (auto _ : state) {
    SDL_BlitScaled(converted, nullptr, ref.Target, &dest);
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SDL_FreeSurface(converted);
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlStretchDraw);

// A 320x240 sheet shrunk by a third (the other direction of sampling).
void BM_StretchDrawShrink(benchmark::State& state) {
  TOurs ours(true);
  const qw::TRect dest = qw::Rect(0, 0, W * 2 / 3, H * 2 / 3);
  for (auto _ : state) {
    ours.Board.StretchDraw(dest, ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, (W * 2 / 3) * (H * 2 / 3));
}
BENCHMARK(BM_StretchDrawShrink);

void BM_RotateDraw(benchmark::State& state) {
  TOurs ours(true, 255, 160, 120);
  for (auto _ : state) {
    ours.Board.RotateDraw(W / 2, H / 2, ours.Sheet, ours.Sheet.BoundsRect(), 80, 60, 21, 1.5);
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
}
BENCHMARK(BM_RotateDraw);

// A map layer: 20x15 keyed 16x16 tiles from a tile sheet.
void BM_TileComposite(benchmark::State& state) {
  TOurs ours(true);
  for (auto _ : state) {
    for (int32_t ty = 0; ty < 15; ++ty) {
      for (int32_t tx = 0; tx < 20; ++tx) {
        const int32_t sx = (tx * 7 % 20) * 16;
        const int32_t sy = (ty * 3 % 15) * 16;
        ours.Board.Draw(tx * 16, ty * 16, ours.Sheet, qw::Rect(sx, sy, sx + 16, sy + 16));
      }
    }
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_TileComposite);

void BM_SdlTileComposite(benchmark::State& state) {
  TReference ref(true);
  for (auto _ : state) {
    for (int ty = 0; ty < 15; ++ty) {
      for (int tx = 0; tx < 20; ++tx) {
        SDL_Rect from{(tx * 7 % 20) * 16, (ty * 3 % 15) * 16, 16, 16};
        SDL_Rect to{tx * 16, ty * 16, 16, 16};
        SDL_BlitSurface(ref.Source, &from, ref.Target, &to);
      }
    }
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlTileComposite);

// --- PNG decoding of a 320x240 palette picture written by libpng with every filter ---

std::vector<uint8_t> MakePalettePng() {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, png_size_t length) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
        bytes->insert(bytes->end(), data, data + length);
      },
      nullptr);
  png_set_IHDR(png, info, W, H, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> colours(256);
  for (int i = 0; i < 256; ++i) {
    colours[i] =
        png_color{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(255 - i)};
  }
  png_set_PLTE(png, info, colours.data(), 256);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_ALL_FILTERS);
  png_write_info(png, info);
  std::vector<uint8_t> row(W);
  for (int32_t y = 0; y < H; ++y) {
    for (int32_t x = 0; x < W; ++x) {
      row[x] = PixelAt(x, y);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

void BM_ReadPng(benchmark::State& state) {
  qw::TMemoryStream stream(MakePalettePng());
  for (auto _ : state) {
    stream.SetPosition(0);
    qw::TBitmap bitmap;
    qw::ReadPng(bitmap, stream);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_ReadPng);

struct TReadState {
  const std::vector<uint8_t>* Bytes;
  size_t Position;
};

void BM_LibpngReadPng(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MakePalettePng();
  std::vector<uint8_t> pixels(W * H);
  for (auto _ : state) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    TReadState read{&bytes, 0};
    png_set_read_fn(png, &read, [](png_structp p, png_bytep data, png_size_t length) {
      auto* s = static_cast<TReadState*>(png_get_io_ptr(p));
      std::memcpy(data, s->Bytes->data() + s->Position, length);
      s->Position += length;
    });
    png_read_info(png, info);
    for (int32_t y = 0; y < H; ++y) {
      png_read_row(png, pixels.data() + y * W, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_LibpngReadPng);

}  // namespace
