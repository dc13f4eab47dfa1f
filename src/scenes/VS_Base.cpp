/*
 * Runs the fades, flashes and screen transitions that scenes share, all painted onto the one
 * display board. ShowScreen and EraseScreen fill OldScreen and NewScreen, then Transition chooses
 * an immediate copy, a brightness fade or a loop of 41 calls to StepTransition. A scene's Draw
 * paints the same display board, so whatever it holds must be copied out before Draw runs. Under
 * lag the painting is skipped but the wait for the frame is not, so an effect keeps its number of
 * frames.
 */
#include "scenes/VS_Base.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "data/RandomUtils.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_World.h"

namespace qw {

namespace {

// 80 blocks across times 60 down, each 4x4 pixels, cover the 320x240 screen exactly.
constexpr int32_t kBlockCount = 4800;
// 40 steps of 120 blocks use up all 4800, which leaves the last of the 41 steps with nothing to
// copy.
constexpr int32_t kBlocksPerStep = 120;
constexpr int32_t kBlocksAcross = 80;

TTavlenBoard& Display() {
  return MainDraw->Board();
}

void FlushInput() {
  if (Input != nullptr) {
    Input->Flush();
  }
}

int32_t ClampTo(int32_t value, int32_t lo, int32_t hi) {
  if (value < lo) {
    return lo;
  }
  if (value > hi) {
    return hi;
  }
  return value;
}

// Copies (x, y, width, height) of source to (dx, dy) of the display, clipped on both sides.
void CopyPiece(const TTavlenBoard& source, int32_t x, int32_t y, int32_t width, int32_t height, int32_t dx,
               int32_t dy) {
  // Empty pieces are normal at the ends of a transition: the middle strip of a split is 320 - 8 *
  // 40 = 0 pixels wide at step 40.
  if (width <= 0 || height <= 0) {
    return;
  }
  Display().CopyRect(dx, dy, source, Rect(x, y, x + width, y + height));
}

// A piece copied to the same place.
void CopyInPlace(const TTavlenBoard& source, int32_t x, int32_t y, int32_t width, int32_t height) {
  CopyPiece(source, x, y, width, height, x, y);
}

// The whole of source at (dx, dy).
void CopyWhole(const TTavlenBoard& source, int32_t dx, int32_t dy) {
  CopyPiece(source, 0, 0, kScreenWidth, kScreenHeight, dx, dy);
}

// (x, y, width, height) of source scaled by repeating pixels onto the whole display; nothing when empty.
void StretchToDisplay(const TTavlenBoard& source, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) {
    return;
  }
  TTavlenBoard& display = Display();
  for (int32_t dy = 0; dy < display.Height(); ++dy) {
    // Nearest row, rounded down: with 120 source rows on a 240-row display, display row 101 reads
    // y + 50. The clamp repeats the edge row where the rectangle reaches past the source.
    const int32_t sy = std::clamp(y + dy * height / display.Height(), 0, source.Height() - 1);
    const uint16_t* from = source.ScanLine(sy);
    uint16_t* to = display.ScanLine(dy);
    for (int32_t dx = 0; dx < display.Width(); ++dx) {
      to[dx] = from[std::clamp(x + dx * width / display.Width(), 0, source.Width() - 1)];
    }
  }
}

}  // namespace

// The weights add up to 257, not 256, so equal pixels come out unchanged: 31 * 257 / 256 is still
// 31. Halfway, at f 128, red going from 0 to 31 gives 31 * 129 / 256 = 15. At f 256 the old pixel
// has weight 0 and the result is exactly the new one.
uint16_t BlendRgb565(uint16_t oldPixel, uint16_t newPixel, int32_t f) {
  const int32_t a = 256 - f;
  const int32_t b = f + 1;
  const int32_t red = ((oldPixel >> 11) * a + (newPixel >> 11) * b) / 256;
  const int32_t green = (((oldPixel >> 5) & 0x3F) * a + ((newPixel >> 5) & 0x3F) * b) / 256;
  const int32_t blue = ((oldPixel & 0x1F) * a + (newPixel & 0x1F) * b) / 256;
  return static_cast<uint16_t>((std::min(red, 31) << 11) | (std::min(green, 63) << 5) | std::min(blue, 31));
}

// The table is only ever changed by swaps, so it stays a permutation and each block is copied
// exactly once. It must have room for 4800 entries.
void BuildBlockOrder(int32_t kind, uint16_t* order) {
  if (kind == ttBlocksUp) {
    for (int32_t k = 0; k < kBlockCount; ++k) {
      order[k] = static_cast<uint16_t>(kBlockCount - 1 - k);
    }
  } else {
    std::iota(order, order + kBlockCount, uint16_t{0});
  }
  if (kind == ttRandomBlocks) {
    for (int32_t k = 0; k < kBlockCount; ++k) {
      std::swap(order[k], order[Random(kBlockCount)]);
    }
  } else {
    // Blocks trade places within 800 entries either way, so the front edge is ragged.
    for (int32_t k = 800; k < 4000; ++k) {
      // The loop bounds keep the partner inside the table: k 800 reaches entries 0 to 1599, k 3999
      // reaches 3199 to 4798. A block that is swapped again at a later k can travel further than
      // 800.
      std::swap(order[k], order[k - 800 + Random(1600)]);
    }
  }
}

TVekScene::TVekScene() {
  OldScreen.SetSize(kScreenWidth, kScreenHeight);
  NewScreen.SetSize(kScreenWidth, kScreenHeight);
}

void TVekScene::Reset() {
  OldScreen.Clear();
  NewScreen.Clear();
}

// Half the lag limit is enough to drop a picture. Callers test this before painting and still call
// WaitFrame.
bool TVekScene::Lagging() {
  return MainDraw->GetLag() >= MainDraw->MaxLag() / 2;
}

TPoint TVekScene::ZoomCentre() {
  if (SceneIsField()) {
    return PartyScreenPoint();
  }
  return Point(kScreenWidth / 2, kScreenHeight / 2);
}

void TVekScene::RenderFrame() {
  if (!Lagging()) {
    Draw();
    MainDraw->Present();
  }
  MainDraw->WaitFrame();
}

void TVekScene::FadeIn(double step) {
  // Written as a negated test so that NaN is replaced too; a test for step <= 0 would let it
  // through.
  if (!(step > 0)) {
    step = 1;
  }
  TTavlenBoard& display = Display();
  // The running value stays a double so that fractional steps add up; with a step of 0.5 the
  // brightness moves every second frame.
  double a = display.Brightness;
  while (display.Brightness < 100) {
    a += step;
    // With a step of 3 from 0 the values run 3, 6 up to 99, and the 34th frame would reach 102 and
    // is capped at 100, which ends the loop.
    display.Brightness = std::min(static_cast<int32_t>(std::trunc(a)), 100);
    RenderFrame();
  }
  // Drawn and presented without the lag test, so the end state reaches the screen even if the last
  // frames were skipped.
  Draw();
  MainDraw->Present();
  FlushInput();
}

void TVekScene::FadeOut(double step) {
  if (!(step > 0)) {
    step = 1;
  }
  TTavlenBoard& display = Display();
  double a = display.Brightness;
  while (display.Brightness > 0) {
    a -= step;
    // Truncation is toward zero, so a remainder of 0.5 already counts as 0. The lower bound
    // catches the overshoot: 100 in steps of 3 ends at -2.
    display.Brightness = std::max(static_cast<int32_t>(std::trunc(a)), 0);
    RenderFrame();
  }
  Draw();
  MainDraw->Present();
  FlushInput();
}

void TVekScene::CrossFade() {
  TTavlenBoard& display = Display();
  for (int32_t i = 0; i < kTransitionSteps; ++i) {
    if (!Lagging()) {
      // f runs from 0 to 40 * 6.4 = 256, where the blend is purely NewScreen. It depends on i
      // alone, so a step dropped under lag leaves no error in the next one.
      const auto f = static_cast<int32_t>(std::trunc(i * 6.4));
      for (int32_t y = 0; y < kScreenHeight; ++y) {
        const uint16_t* from = OldScreen.ScanLine(y);
        const uint16_t* to = NewScreen.ScanLine(y);
        uint16_t* out = display.ScanLine(y);
        for (int32_t x = 0; x < kScreenWidth; ++x) {
          out[x] = BlendRgb565(from[x], to[x], f);
        }
      }
      MainDraw->Present();
    }
    MainDraw->WaitFrame();
  }
  FlushInput();
}

void TVekScene::DrawMosaic(const TTavlenBoard& source, int32_t size) {
  size = std::max(size, 1);
  // The grid's offset is drawn anew on each call, so the tiles jitter from frame to frame. Size 1
  // gives phase 0 and an unchanged picture.
  const int32_t phase = Random(size) + size / 2;
  TTavlenBoard& display = Display();
  int32_t columns[kScreenWidth];
  for (int32_t x = 0; x < kScreenWidth; ++x) {
    // Every tile shows one source pixel. With size 8 and phase 4, x 4 to 11 all read column 4 and
    // x 12 to 19 read column 12; the clamp serves the cut tiles at the edges.
    columns[x] = ClampTo(size * ((x + phase) / size) - size / 2, 0, kScreenWidth - 1);
  }
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    const int32_t sy = ClampTo(size * ((y + phase) / size) - size / 2, 0, kScreenHeight - 1);
    const uint16_t* from = source.ScanLine(sy);
    uint16_t* out = display.ScanLine(y);
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      out[x] = from[columns[x]];
    }
  }
}

void TVekScene::DrawWave(const TTavlenBoard& source, int32_t amplitude) {
  TTavlenBoard& display = Display();
  for (int32_t y = 0; y < kScreenHeight; ++y) {
    // The second modulo brings negative sums into 0..255 as well. At 8 units per row the wave
    // repeats every 32 rows.
    const auto angle = static_cast<uint8_t>(((amplitude * 16 + y * 8) % 256 + 256) % 256);
    const auto s = static_cast<int32_t>(std::trunc(AngleSin(angle) * 2 * amplitude));
    const uint16_t* from = source.ScanLine(y);
    uint16_t* out = display.ScanLine(y);
    const int32_t shift = std::clamp(s, -kScreenWidth, kScreenWidth);
    for (int32_t x = 0; x < kScreenWidth; ++x) {
      const int32_t sx = x + shift;
      // Pixels shifted in from beyond the source are black, not repeated edge pixels.
      out[x] = sx >= 0 && sx < kScreenWidth ? from[sx] : 0;
    }
  }
}

void TVekScene::DrawZoom(bool show, int32_t i) {
  const TPoint centre = ZoomCentre();
  const int32_t cx = centre.X;
  const int32_t cy = centre.Y;
  if (show) {
    // The window's centre glides from the zoom point (8 pixels above it vertically) at i 0 to 160,
    // 120 at i 40, while the window grows from nothing to the whole picture. At i 20 around x 160
    // it is 160 wide and starts at 80. The clamp keeps it inside NewScreen when the zoom point is
    // near an edge.
    const int32_t x = (2 * (40 - i) * cx + 160 * i) / (80 - i);
    const int32_t y = (2 * (40 - i) * (cy - 8) + 120 * i) / (80 - i);
    StretchToDisplay(NewScreen, ClampTo(x - 4 * i, 0, 320 - 8 * i), ClampTo(y - 3 * i, 0, 240 - 6 * i), 8 * i,
                     6 * i);
  } else {
    // The same path backwards over OldScreen. At i 40 the window is empty and nothing is painted,
    // so the display keeps the 8x6 pixel window of step 39.
    const int32_t x = (2 * i * cx + 160 * (40 - i)) / (40 + i);
    const int32_t y = (2 * i * (cy - 8) + 120 * (40 - i)) / (40 + i);
    StretchToDisplay(OldScreen, ClampTo(x - 160 + 4 * i, 0, 8 * i), ClampTo(y - 120 + 3 * i, 0, 6 * i),
                     320 - 8 * i, 240 - 6 * i);
  }
}

// The kinds fall into two groups. Those in the first switch add a few pieces per step to what the
// display already holds, so they must run even under lag or gaps would remain. Those in the second
// repaint the whole picture from i alone and may be skipped.
void TVekScene::StepTransition(bool show, int32_t kind, int32_t i, const uint16_t* order) {
  const TTavlenBoard& from = OldScreen;
  const TTavlenBoard& to = NewScreen;
  switch (kind) {
    case ttRandomBlocks:
    case ttBlocksDown:
    case ttBlocksUp:
      if (i < kTransitionSteps - 1) {
        for (int32_t k = i * kBlocksPerStep; k < (i + 1) * kBlocksPerStep; ++k) {
          const int32_t d = order[k];
          // Block numbers count row by row: block 81 is column 1, row 1, at pixel (4, 4).
          CopyInPlace(to, (d % kBlocksAcross) * 4, (d / kBlocksAcross) * 4, 4, 4);
        }
      }
      break;
    case ttBlinds:
      for (int32_t band = 0; band < kScreenHeight / 8; ++band) {
        // Each of the 30 bands uncovers one row every five steps, from the bottom up when showing
        // and from the top down when erasing. At step 40 the row falls outside its own band, and
        // for the outermost band off the screen, where it is clipped.
        const int32_t row = show ? band * 8 + 7 - i / 5 : band * 8 + i / 5;
        CopyInPlace(to, 0, row, kScreenWidth, 1);
      }
      break;
    case ttHorizontalStripes:
      // The stripes from the top cover rows 6i to 6i + 2, and those from the bottom fill exactly
      // the gaps between them, so the picture is complete after step 39.
      CopyInPlace(to, 0, 6 * i, 320, 3);
      CopyInPlace(to, 0, 237 - 6 * i, 320, 3);
      break;
    case ttVerticalStripes:
      CopyInPlace(to, 8 * i, 0, 4, 240);
      CopyInPlace(to, 316 - 8 * i, 0, 4, 240);
      break;
    case ttOutsideIn:
      CopyInPlace(to, 0, 3 * i, 320, 3);
      CopyInPlace(to, 0, 240 - 3 * i, 320, 3);
      CopyInPlace(to, 4 * i, 0, 4, 240);
      CopyInPlace(to, 320 - 4 * i, 0, 4, 240);
      break;
    case ttInsideOut:
      CopyInPlace(to, 160 - 4 * i, 120 - 3 * i, 8 * i, 6 * i);
      break;
    default:
      break;
  }
  // The pieces copied above are already on the display and show with the next present.
  if (Lagging()) {
    return;
  }
  switch (kind) {
    case ttScrollUp:
      CopyWhole(from, 0, -6 * i);
      // The new picture joins the old one without a gap: at step 10 the old one starts at -60 and
      // the new one at 180.
      CopyWhole(to, 0, 240 - 6 * i);
      break;
    case ttScrollDown:
      CopyWhole(to, 0, 6 * i - 240);
      CopyWhole(from, 0, 6 * i);
      break;
    case ttScrollLeft:
      CopyWhole(from, -8 * i, 0);
      CopyWhole(to, 320 - 8 * i, 0);
      break;
    case ttScrollRight:
      CopyWhole(to, 8 * i - 320, 0);
      CopyWhole(from, 8 * i, 0);
      break;
    case ttSplitTopBottom:
      if (show) {
        CopyPiece(to, 0, 0, 320, 120, 0, 3 * i - 120);
        CopyPiece(to, 0, 120, 320, 120, 0, 240 - 3 * i);
        // The remaining middle of the old picture fits between the halves: at step 10 the upper
        // half ends at row 30, where this strip begins.
        CopyInPlace(from, 0, 3 * i, 320, 240 - 6 * i);
      } else {
        CopyPiece(from, 0, 0, 320, 120, 0, -3 * i);
        CopyPiece(from, 0, 120, 320, 120, 0, 120 + 3 * i);
        CopyInPlace(to, 0, 120 - 3 * i, 320, 6 * i);
      }
      break;
    case ttSplitLeftRight:
      if (show) {
        CopyPiece(to, 0, 0, 160, 240, 4 * i - 160, 0);
        CopyPiece(to, 160, 0, 160, 240, 320 - 4 * i, 0);
        CopyInPlace(from, 4 * i, 0, 320 - 8 * i, 240);
      } else {
        CopyPiece(from, 0, 0, 160, 240, -4 * i, 0);
        CopyPiece(from, 160, 0, 160, 240, 160 + 4 * i, 0);
        CopyInPlace(to, 160 - 4 * i, 0, 8 * i, 240);
      }
      break;
    case ttQuarters:
      if (show) {
        // The full picture must go down first, because the four quarters are laid over it.
        CopyWhole(from, 0, 0);
        CopyPiece(to, 0, 0, 160, 120, 4 * i - 160, 3 * i - 120);
        CopyPiece(to, 160, 0, 160, 120, 320 - 4 * i, 3 * i - 120);
        CopyPiece(to, 0, 120, 160, 120, 4 * i - 160, 240 - 3 * i);
        CopyPiece(to, 160, 120, 160, 120, 320 - 4 * i, 240 - 3 * i);
      } else {
        CopyWhole(to, 0, 0);
        CopyPiece(from, 0, 0, 160, 120, -4 * i, -3 * i);
        CopyPiece(from, 160, 0, 160, 120, 160 + 4 * i, -3 * i);
        CopyPiece(from, 0, 120, 160, 120, -4 * i, 120 + 3 * i);
        CopyPiece(from, 160, 120, 160, 120, 160 + 4 * i, 120 + 3 * i);
      }
      break;
    case ttZoom:
      DrawZoom(show, i);
      break;
    case ttMosaic:
      if (show) {
        // The tiles shrink from 41 to 1, so the last step shows NewScreen undistorted.
        DrawMosaic(to, 41 - i);
      } else {
        DrawMosaic(from, i + 1);
      }
      break;
    case ttWave:
      if (show) {
        DrawWave(to, 41 - i);
      } else {
        DrawWave(from, i + 1);
      }
      break;
    default:
      break;
  }
  MainDraw->Present();
}

void TVekScene::Transition(bool show, int32_t kind) {
  TTavlenBoard& display = Display();
  if (kind == ttInstant) {
    display.CopyRect(0, 0, NewScreen, NewScreen.BoundsRect());
    MainDraw->Present();
    return;
  }
  if (kind == ttFade) {
    if (!show) {
      FadeOut(3);
    } else if (display.Brightness >= 100) {
      CrossFade();
    } else {
      FadeIn(3);
    }
    return;
  }
  // Filled only for the three block kinds, the only ones that read it.
  uint16_t order[kBlockCount];
  if (kind >= ttRandomBlocks && kind <= ttBlocksUp) {
    BuildBlockOrder(kind, order);
  }
  // A kind without a case, ttNone included, still takes all 41 frames.
  for (int32_t i = 0; i < kTransitionSteps; ++i) {
    StepTransition(show, kind, i, order);
    MainDraw->WaitFrame();
  }
}

void TVekScene::ShowScreen(int32_t kind) {
  TTavlenBoard& display = Display();
  // A fade needs the brightness as it was, since Transition chooses between cross-fade and fade-in
  // by it.
  if (kind != ttFade) {
    display.Brightness = 100;
  }
  OldScreen.CopyRect(0, 0, display, display.BoundsRect());
  Draw();
  NewScreen.CopyRect(0, 0, display, display.BoundsRect());
  // Draw has just overwritten the display; the old picture goes back because the piecewise kinds
  // build on top of it.
  display.CopyRect(0, 0, OldScreen, OldScreen.BoundsRect());
  Transition(true, kind);
  FlushInput();
}

void TVekScene::EraseScreen(int32_t kind) {
  TTavlenBoard& display = Display();
  Draw();
  OldScreen.CopyRect(0, 0, display, display.BoundsRect());
  NewScreen.Clear();
  Transition(false, kind);
  // Mosaic, wave and zoom end on a distorted old picture and not on NewScreen, so the black comes
  // from the brightness. It also lets a later ShowScreen with ttFade fade in from 0.
  display.Brightness = 0;
  Draw();
  FlushInput();
}

void TVekScene::Flash() {
  TTavlenBoard& display = Display();
  for (int32_t round = 0; round < 2; ++round) {
    for (int32_t i = 0; i < 10; ++i) {
      // Each round falls from 200 to 110, so full brightness has to be restored after the loops.
      display.Brightness = 200 - 10 * i;
      RenderFrame();
    }
  }
  display.Brightness = 100;
  Draw();
  MainDraw->Present();
  FlushInput();
}

}  // namespace qw
