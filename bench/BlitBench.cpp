// The hot blits and PNG decoding, each beside a reference on the same input: SDL2's surface blitter
// from an 8-bit palette surface to an RGB565 one, libpng's decoder, a plain copy of the same bytes for
// the opaque draw, and (when the library is there) pixman for the translucent and scaled blits, from
// a source already converted to 32-bit colours with the key as alpha. Compare the pairs' times.
// Budgets: translucent and scaled blits at most pixman's time; a zoomed cell a small multiple of its
// 1:1 draw.
#include <cstring>
#include <vector>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <png.h>
#ifdef QW_BENCH_PIXMAN
#include <pixman.h>
#endif

#include "media/TavlenBoard.h"
#include "media/TavlenPng.h"
#include "media/TavlenSheet.h"

namespace {

// Computes one synthetic picture, puts it into the surface type of each library and times drawing
// or decoding it. PixelAt is the common source of pixel values: MakeSheet, TReference, TPixman and
// MakePalettePng all call it, so the two sides of a pair work on the same indices and colours. A
// benchmark prepares its input before the timed loop, repeats the draw into one target, and mostly
// ends with SetPixels for a pixel rate. The shared state is GSprites, which must be set before a
// picture is built, since later changes do not reach finished surfaces.
constexpr int32_t W = 320;
// The tile loops hard-code 20 columns and 15 rows of 16 pixels, which is exactly 320x240, and the
// pixman zoom hard-codes an offset derived from the board's middle. Changing W or H means changing
// those numbers too.
constexpr int32_t H = 240;

// The picture of most benchmarks: index 0 (transparent under the key) on a quarter of the pixels, in
// short runs that defeat any shortcut. With sprites, 24x32 figures on a transparent background, as in
// character sheets: long runs of either kind.
bool GSprites = false;

// Results stay in 1 to 200 for figures and 1 to 255 otherwise, so 0 marks transparent pixels and
// nothing else. In the default picture, x = 0 to 2 at y = 0 gives 0, while x = 3 gives 1 + 21 =
// 22.
uint8_t PixelAt(int32_t x, int32_t y) {
  if (GSprites) {
    // Offsets from the middle of a 24x32 cell. Halving dy * dy makes the figure taller than wide:
    // it reaches 9 pixels sideways (81) and 14 up or down (98). The cell's corner gives 144 + 128
    // = 272 and is background.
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
  // Green wraps at 256, so entry 100 is red 100, green 44, blue 155. TReference, TPixman and
  // MakePalettePng repeat this formula; a change here has to be made there as well, or the pairs
  // stop showing the same picture.
  for (int i = 0; i < 256; ++i) {
    sheet.SetPaletteEntry(i, static_cast<uint8_t>(i), static_cast<uint8_t>(i * 3),
                          static_cast<uint8_t>(255 - i));
  }
  sheet.UpdateColorTable();
}

// The size arguments apply to the sheet alone. The board is W x H whatever they are, so a smaller
// sheet serves as the source for the zoom, stretch and rotate benchmarks.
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
  // Both surfaces belong to this struct and are freed in its destructor, so an instance stays a
  // local of one benchmark and is not copied.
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
      // Rows are found by pitch, not by w, because SDL may pad each row of a surface.
      auto* row = static_cast<uint8_t*>(Source->pixels) + y * Source->pitch;
      for (int32_t x = 0; x < w; ++x) {
        row[x] = PixelAt(x, y);
      }
    }
    if (keyed) {
      SDL_SetColorKey(Source, SDL_TRUE, 0);
    }
    // The alpha modulation needs the blend mode beside it: a surface without an alpha channel
    // starts with blending off, and SDL would then copy the pixels unblended.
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

// Call it after the timed loop, when the iteration count is final. A full-board draw counts 320 *
// 240 = 76800 pixels per iteration, transparent ones included.
void SetPixels(benchmark::State& state, int64_t perIteration) {
  state.SetItemsProcessed(state.iterations() * perIteration);
}

// Argument 0 draws the picture of short runs, argument 1 the sprite figures; the SDL counterpart
// takes the same arguments.
void BM_DrawKeyed(benchmark::State& state) {
  GSprites = state.range(0) != 0;
  TOurs ours(true);
  // The sheet is filled by now, so the flag goes back to its default at once; left on, it would
  // change the picture of the benchmarks that run afterwards.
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

// Opacity 128 of 255 is about half, the same value that the SDL and pixman counterparts use. Index
// 0 is still skipped through the key.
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

// The bytes an opaque full-board draw writes, copied as they are: the floor of any blit.
void BM_PlainCopy(benchmark::State& state) {
  std::vector<uint16_t> from(W * H, 0x1234);
  std::vector<uint16_t> to(W * H);
  for (auto _ : state) {
    // Goes row by row, 640 bytes at a time, 240 times.
    for (int32_t y = 0; y < H; ++y) {
      std::memcpy(to.data() + y * W, from.data() + y * W, W * sizeof(uint16_t));
    }
    benchmark::DoNotOptimize(to.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_PlainCopy);

// 300 translucent 16x16 sprites (a board's worth of pixels), where a table per call would cost more
// than the pixels.
void BM_DrawSmallTranslucent(benchmark::State& state) {
  TOurs ours(true, 128);
  for (auto _ : state) {
    for (int32_t ty = 0; ty < 15; ++ty) {
      for (int32_t tx = 0; tx < 20; ++tx) {
        // Spreads the reads over the sheet instead of walking it in order: tx = 3 reads column 21
        // % 20 = 1, so sx = 16. All 20 columns get used, but ty * 3 % 15 yields just rows 0, 3, 6,
        // 9 and 12. The SDL and pixman tile loops use the same formula and must keep it to stay
        // comparable.
        const int32_t sx = (tx * 7 % 20) * 16;
        const int32_t sy = (ty * 3 % 15) * 16;
        ours.Board.Draw(tx * 16, ty * 16, ours.Sheet, qw::Rect(sx, sy, sx + 16, sy + 16));
      }
    }
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_DrawSmallTranslucent);

// A battle animation cell of 96x96: 1:1 (argument 100) and zoomed by 150%.
void BM_ZoomDrawCell(benchmark::State& state) {
  TOurs ours(true, 255, 96, 96);
  const double scale = static_cast<double>(state.range(0)) / 100.0;
  for (auto _ : state) {
    // 48, 48 is the middle of the 96x96 cell, and the target point is the middle of the board. At
    // 150% the cell covers 144x144 pixels and still fits the 240 rows, so no part of it is lost to
    // clipping.
    ours.Board.ZoomDraw(W / 2, H / 2, ours.Sheet, ours.Sheet.BoundsRect(), 48, 48, scale);
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
}
BENCHMARK(BM_ZoomDrawCell)->Arg(100)->Arg(150);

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
  // Tries one scaled blit before timing, so that a failed conversion or an unsupported scale is
  // reported as a skipped benchmark rather than as a very fast one. SDL_FreeSurface accepts null,
  // which covers the failed conversion.
  if (converted == nullptr || SDL_BlitScaled(converted, nullptr, ref.Target, &dest) != 0) {
    state.SkipWithError(SDL_GetError());
    SDL_FreeSurface(converted);
    return;
  }
  for (auto _ : state) {
    // SDL writes the clipped rectangle back into dest. As dest is the whole target, nothing is
    // clipped and it stays valid for the next iteration.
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
  // Integer division gives 213x160. The rate below counts these 34080 destination pixels, not the
  // 76800 of the sheet.
  const qw::TRect dest = qw::Rect(0, 0, W * 2 / 3, H * 2 / 3);
  for (auto _ : state) {
    ours.Board.StretchDraw(dest, ours.Sheet, ours.Sheet.BoundsRect());
    benchmark::DoNotOptimize(ours.Board.Bits());
  }
  SetPixels(state, (W * 2 / 3) * (H * 2 / 3));
}
BENCHMARK(BM_StretchDrawShrink);

// Turns and enlarges a 160x120 sheet about its middle, 80, 60. No pixel count is set, so the
// result is a time per draw only.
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
  // Same tiles and order as BM_DrawSmallTranslucent but at full opacity, so the gap between the
  // two is the cost of translucency.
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
        // Built anew for each tile because SDL_BlitSurface stores the clipped rectangle in it.
        SDL_Rect to{tx * 16, ty * 16, 16, 16};
        SDL_BlitSurface(ref.Source, &from, ref.Target, &to);
      }
    }
    benchmark::DoNotOptimize(ref.Target->pixels);
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_SdlTileComposite);

#ifdef QW_BENCH_PIXMAN
// --- pixman references: the sheet as 32-bit colours, index 0 transparent, onto an RGB565 board ---

struct TPixman {
  // The pixman images point into these two vectors without copying them, so neither may be resized
  // while the images exist. The destructor releases the images before the vectors go.
  std::vector<uint32_t> SourcePixels;
  std::vector<uint16_t> TargetPixels;
  pixman_image_t* Source = nullptr;
  pixman_image_t* Target = nullptr;
  pixman_image_t* Mask = nullptr;
  TPixman(int32_t w, int32_t h, int alpha) : SourcePixels(static_cast<size_t>(w * h)), TargetPixels(W * H) {
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t i = PixelAt(x, y);
        // Pixman expects colours premultiplied by alpha; with alpha only 0 or 255, the plain
        // colour already is. The cast keeps green within 8 bits so that it cannot spill into red:
        // index 100 becomes 0xFF642C9B.
        SourcePixels[static_cast<size_t>(y * w + x)] =
            i == 0 ? 0
                   : 0xFF000000u | (uint32_t{i} << 16) | (uint32_t{static_cast<uint8_t>(i * 3)} << 8) |
                         (255u - i);
      }
    }
    Source = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, SourcePixels.data(), w * 4);
    Target = pixman_image_create_bits(PIXMAN_r5g6b5, W, H, reinterpret_cast<uint32_t*>(TargetPixels.data()),
                                      W * 2);
    if (alpha < 255) {
      // Multiplying by 257 widens 8 bits to 16 exactly: 255 becomes 65535 and 128 becomes 0x8080.
      // At alpha 255 Mask stays null, which pixman takes as no mask.
      const pixman_color_t colour{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
      Mask = pixman_image_create_solid_fill(&colour);
    }
  }
  ~TPixman() {
    pixman_image_unref(Source);
    pixman_image_unref(Target);
    if (Mask != nullptr) {
      pixman_image_unref(Mask);
    }
  }
};

void BM_PixmanDrawOpacity(benchmark::State& state) {
  TPixman ref(W, H, 128);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, ref.Source, ref.Mask, ref.Target, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(ref.TargetPixels.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_PixmanDrawOpacity);

void BM_PixmanSmallTranslucent(benchmark::State& state) {
  TPixman ref(W, H, 128);
  for (auto _ : state) {
    for (int32_t ty = 0; ty < 15; ++ty) {
      for (int32_t tx = 0; tx < 20; ++tx) {
        pixman_image_composite32(PIXMAN_OP_OVER, ref.Source, ref.Mask, ref.Target, (tx * 7 % 20) * 16,
                                 (ty * 3 % 15) * 16, 0, 0, tx * 16, ty * 16, 16, 16);
      }
    }
    benchmark::DoNotOptimize(ref.TargetPixels.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_PixmanSmallTranslucent);

// The 160x120 picture doubled, nearest pixel, keyed (alpha 0 or 255).
void BM_PixmanStretchDraw(benchmark::State& state) {
  TPixman ref(W / 2, H / 2, 255);
  pixman_transform_t half;
  // A pixman transform maps target positions back to source positions, so doubling the picture
  // takes a factor of 0.5: target column 319 reads source column 159.
  pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
  pixman_image_set_transform(ref.Source, &half);
  pixman_image_set_filter(ref.Source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    pixman_image_composite32(PIXMAN_OP_OVER, ref.Source, nullptr, ref.Target, 0, 0, 0, 0, 0, 0, W, H);
    benchmark::DoNotOptimize(ref.TargetPixels.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_PixmanStretchDraw);

// The 96x96 cell zoomed by 150%, as BM_ZoomDrawCell/150.
void BM_PixmanZoomCell(benchmark::State& state) {
  TPixman ref(96, 96, 255);
  pixman_transform_t zoom;
  pixman_transform_init_scale(&zoom, pixman_double_to_fixed(1 / 1.5), pixman_double_to_fixed(1 / 1.5));
  pixman_image_set_transform(ref.Source, &zoom);
  pixman_image_set_filter(ref.Source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    // The zoomed cell is 96 * 1.5 = 144 pixels square. Centred on the board it starts at 160 - 72
    // = 88 and 120 - 72 = 48.
    pixman_image_composite32(PIXMAN_OP_OVER, ref.Source, nullptr, ref.Target, 0, 0, 0, 0, 88, 48, 144, 144);
    benchmark::DoNotOptimize(ref.TargetPixels.data());
  }
}
BENCHMARK(BM_PixmanZoomCell);

// A window background's work: the 32x32 8-bit picture scaled to 320x80, nearest pixel (BM_WindowBackground
// in TextBench).
void BM_PixmanWindowBackground(benchmark::State& state) {
  std::vector<uint8_t> skin(32 * 32);
  for (size_t i = 0; i < skin.size(); ++i) {
    skin[i] = static_cast<uint8_t>(i * 7);
  }
  std::vector<uint8_t> window(320 * 80);
  pixman_image_t* source =
      pixman_image_create_bits(PIXMAN_a8, 32, 32, reinterpret_cast<uint32_t*>(skin.data()), 32);
  pixman_image_t* target =
      pixman_image_create_bits(PIXMAN_a8, 320, 80, reinterpret_cast<uint32_t*>(window.data()), 320);
  pixman_transform_t scale;
  // Target to source again: 0.1 across and 0.4 down, so column 319 reads source column 31 and row
  // 79 reads row 31.
  pixman_transform_init_scale(&scale, pixman_double_to_fixed(32.0 / 320.0),
                              pixman_double_to_fixed(32.0 / 80.0));
  pixman_image_set_transform(source, &scale);
  pixman_image_set_filter(source, PIXMAN_FILTER_NEAREST, nullptr, 0);
  for (auto _ : state) {
    // PIXMAN_OP_SRC replaces the target bytes instead of blending them, so the 8-bit values arrive
    // unchanged.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0, 320, 80);
    benchmark::DoNotOptimize(window.data());
  }
  pixman_image_unref(source);
  pixman_image_unref(target);
  SetPixels(state, 320 * 80);
}
BENCHMARK(BM_PixmanWindowBackground);
#endif

// --- PNG decoding of a 320x240 palette picture written by libpng with every filter ---

std::vector<uint8_t> MakePalettePng() {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Libpng hands over its output in pieces; the callback appends each one to out, which it reaches
  // through the io pointer.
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
  // Needed because libpng leaves palette images unfiltered by default, and the decoders would then
  // have no filters to undo.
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
    // Decoding moves the stream's position, so each iteration rewinds first. The bitmap is new
    // each time, which puts its construction into the measured time.
    stream.SetPosition(0);
    qw::TBitmap bitmap;
    qw::ReadPng(bitmap, stream);
    benchmark::DoNotOptimize(bitmap.ScanLine(0));
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_ReadPng);

// Read cursor for libpng's callback. Bytes is borrowed and must outlive the decode; Position
// advances by each requested length.
struct TReadState {
  const std::vector<uint8_t>* Bytes;
  size_t Position;
};

void BM_LibpngReadPng(benchmark::State& state) {
  const std::vector<uint8_t> bytes = MakePalettePng();
  std::vector<uint8_t> pixels(W * H);
  for (auto _ : state) {
    // A libpng read struct serves one image only, so creating and destroying it is part of each
    // iteration, as is parsing the header.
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
      // No transformations are requested, so a row is W bytes of palette indices, and without
      // interlacing one pass over the rows is enough.
      png_read_row(png, pixels.data() + y * W, nullptr);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    benchmark::DoNotOptimize(pixels.data());
  }
  SetPixels(state, W * H);
}
BENCHMARK(BM_LibpngReadPng);

}  // namespace
