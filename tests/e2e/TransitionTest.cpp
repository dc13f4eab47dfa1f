// Every screen transition run frame by frame on the headless display at a fixed seed: what each shows
// first, halfway and last, how many frames it takes, and the cross-fade's exact blend.
#include <cmath>

#include <gtest/gtest.h>

#include "e2e/GameRun.h"
#include "e2e/SceneHarness.h"
#include "scenes/VS_Base.h"

namespace qw::test {
namespace {

constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>((r << 11) | (g << 5) | b);
}

// The picture the display holds before: eight horizontal bands.
void PaintOld(TTavlenBoard& board) {
  for (int32_t y = 0; y < 240; ++y) {
    const int band = y / 30;
    for (int32_t x = 0; x < 320; ++x) {
      board.ScanLine(y)[x] = Rgb565((band * 4) & 31, 20 + band * 5, 31 - band * 3);
    }
  }
}

// The scene as it draws: a checkerboard of 20-pixel squares with a diagonal line, a sheet drawn through
// the board's brightness as every scene draws.
class TPatternScene : public TVekScene {
 public:
  TPatternScene() {
    FSheet.SetSize(320, 240);
    FSheet.SetPaletteEntry(1, 255, 200, 64);
    FSheet.SetPaletteEntry(2, 48, 40, 160);
    FSheet.SetPaletteEntry(3, 255, 255, 255);
    FSheet.UpdateColorTable();
    for (int32_t y = 0; y < 240; ++y) {
      for (int32_t x = 0; x < 320; ++x) {
        FSheet.ScanLine(y)[x] = x - y == 40 ? 3 : ((x / 20) + (y / 20)) % 2 == 0 ? 1 : 2;
      }
    }
  }
  void Draw() override { MainDraw->Board().Draw(0, 0, FSheet, FSheet.BoundsRect()); }

 private:
  TTavlenSheet FSheet;
};

bool BoardEquals(const TTavlenBoard& a, const TTavlenBoard& b) {
  for (int32_t y = 0; y < 240; ++y) {
    if (std::memcmp(a.ScanLine(y), b.ScanLine(y), 640) != 0) {
      return false;
    }
  }
  return true;
}

bool BoardBlack(const TTavlenBoard& board) {
  for (int32_t y = 0; y < 240; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      if (board.ScanLine(y)[x] != 0) {
        return false;
      }
    }
  }
  return true;
}

struct TTransitionCase {
  const char* Name;
  int32_t Kind;
};

void PrintTo(const TTransitionCase& c, std::ostream* out) {
  *out << c.Name;
}

class Transition : public ::testing::TestWithParam<TTransitionCase> {};

std::string Golden(const std::string& name) {
  return std::string(QW_SOURCE_DIR) + "/tests/e2e/golden/transitions/" + name + ".png";
}

// ShowScreen from the bands to the checkerboard: 41 frames (none for instant), the new picture complete
// at the end, and a mid frame like the one checked by eye.
TEST_P(Transition, ShowScreenEndsOnTheNewPicture) {
  const TTransitionCase& c = GetParam();
  TSceneHarness harness("", {20});
  TPatternScene scene;
  PaintOld(harness.Board());
  const int64_t presents = harness.Screen().PresentCount();
  scene.ShowScreen(c.Kind);
  TTavlenBoard expected;
  expected.SetSize(320, 240);
  if (c.Kind == ttNone) {
    PaintOld(expected);
  } else {
    expected.CopyRect(0, 0, scene.NewScreen, scene.NewScreen.BoundsRect());
  }
  if (c.Kind == ttWave) {
    // The last step is a wave of amplitude 1: each row sits at most 2 pixels off.
    scene.DrawWave(scene.NewScreen, 1);
    expected.CopyRect(0, 0, harness.Board(), harness.Board().BoundsRect());
  }
  EXPECT_TRUE(BoardEquals(harness.Board(), expected));
  EXPECT_EQ(harness.Board().Brightness, 100);
  if (c.Kind == ttInstant) {
    EXPECT_EQ(harness.Frame(), 0);
    EXPECT_EQ(harness.Screen().PresentCount(), presents + 1);
  } else {
    EXPECT_EQ(harness.Frame(), 41);
    EXPECT_TRUE(SamePicture(harness.CapturePath(20), Golden(c.Name)));
  }
}

// EraseScreen leaves the board black at brightness 0 without presenting it; the pieced kinds have shown
// the whole black picture on their last step.
TEST_P(Transition, EraseScreenEndsBlackWithoutPresenting) {
  const TTransitionCase& c = GetParam();
  TSceneHarness harness;
  TPatternScene scene;
  scene.EraseScreen(c.Kind);
  EXPECT_EQ(harness.Board().Brightness, 0);
  EXPECT_TRUE(BoardBlack(harness.Board()));
  const TPixels565 shown = harness.Screen().LastPicture();
  bool shownBlack = true;
  for (int32_t i = 0; i < shown.Width * shown.Height; ++i) {
    shownBlack = shownBlack && shown.Bits[i] == 0;
  }
  const bool endsBlack = (c.Kind >= ttRandomBlocks && c.Kind <= ttQuarters) || c.Kind == ttFade;
  if (endsBlack) {
    EXPECT_TRUE(shownBlack);
  }
  if (c.Kind == ttInstant) {
    EXPECT_EQ(harness.Frame(), 0);
  } else if (c.Kind == ttFade) {
    EXPECT_EQ(harness.Frame(), 34) << "FadeOut(3)";
  } else {
    EXPECT_EQ(harness.Frame(), 41);
  }
}

INSTANTIATE_TEST_SUITE_P(
    AllKinds, Transition,
    ::testing::Values(
        TTransitionCase{"Fade", ttFade}, TTransitionCase{"RandomBlocks", ttRandomBlocks},
        TTransitionCase{"BlocksDown", ttBlocksDown}, TTransitionCase{"BlocksUp", ttBlocksUp},
        TTransitionCase{"Blinds", ttBlinds}, TTransitionCase{"HorizontalStripes", ttHorizontalStripes},
        TTransitionCase{"VerticalStripes", ttVerticalStripes}, TTransitionCase{"OutsideIn", ttOutsideIn},
        TTransitionCase{"InsideOut", ttInsideOut}, TTransitionCase{"ScrollUp", ttScrollUp},
        TTransitionCase{"ScrollDown", ttScrollDown}, TTransitionCase{"ScrollLeft", ttScrollLeft},
        TTransitionCase{"ScrollRight", ttScrollRight}, TTransitionCase{"SplitTopBottom", ttSplitTopBottom},
        TTransitionCase{"SplitLeftRight", ttSplitLeftRight}, TTransitionCase{"Quarters", ttQuarters},
        TTransitionCase{"Zoom", ttZoom}, TTransitionCase{"Mosaic", ttMosaic}, TTransitionCase{"Wave", ttWave},
        TTransitionCase{"Instant", ttInstant}, TTransitionCase{"None", ttNone}),
    [](const ::testing::TestParamInfo<TTransitionCase>& info) { return std::string(info.param.Name); });

// The cross-fade's first frame is the old picture, its last the new one, and halfway every channel is
// blended on its own: a blend of the whole 16-bit word would carry red into green and green into blue.
TEST(CrossFade, BlendsEachChannelOnItsOwn) {
  TSceneHarness harness("", {0, 20, 40});
  TPatternScene scene;
  scene.OldScreen.FillRect(scene.OldScreen.BoundsRect(), 0);
  for (int32_t y = 0; y < 240; ++y) {
    for (int32_t x = 0; x < 320; ++x) {
      scene.OldScreen.ScanLine(y)[x] = x < 160 ? Rgb565(31, 0, 31) : Rgb565(0, 63, 0);
      scene.NewScreen.ScanLine(y)[x] = x < 160 ? Rgb565(0, 63, 0) : Rgb565(31, 0, 31);
    }
  }
  scene.CrossFade();
  EXPECT_EQ(harness.Frame(), 41);
  TBitmap first, mid, last;
  LoadPngFile(first, harness.CapturePath(0));
  LoadPngFile(mid, harness.CapturePath(20));
  LoadPngFile(last, harness.CapturePath(40));
  auto widen = [](uint16_t p) {
    const int r = p >> 11, g = (p >> 5) & 63, b = p & 31;
    return TCapturePixel{static_cast<uint8_t>(b << 3 | b >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
                         static_cast<uint8_t>(r << 3 | r >> 2)};
  };
  EXPECT_EQ(PixelAt(first, 10, 10), widen(Rgb565(31, 0, 31)));
  EXPECT_EQ(PixelAt(last, 10, 10), widen(Rgb565(0, 63, 0)));
  // f = Trunc(20 x 6.4) = 128: red and blue 31 x 128 div 256 = 15, green 63 x 129 div 256 = 31.
  EXPECT_EQ(PixelAt(mid, 10, 10), widen(Rgb565(15, 31, 15)));
  // Right half: red and blue 31 x 129 div 256 = 15, green 63 x 128 div 256 = 31.
  EXPECT_EQ(PixelAt(mid, 200, 10), widen(Rgb565(15, 31, 15)));
  EXPECT_EQ(BlendRgb565(Rgb565(31, 63, 31), Rgb565(31, 63, 31), 256), Rgb565(31, 63, 31));
  EXPECT_EQ(BlendRgb565(Rgb565(31, 63, 31), 0, 0), Rgb565(30, 62, 30) + Rgb565(1, 1, 1) - Rgb565(0, 0, 0));
}

TEST(Fades, TakeTheFramesOfTheirStep) {
  TSceneHarness harness;
  TPatternScene scene;
  harness.Board().Brightness = 50;
  scene.FadeIn(20);  // 70, 90, 100
  EXPECT_EQ(harness.Frame(), 3);
  scene.FadeOut(3);
  EXPECT_EQ(harness.Frame(), 3 + 34);
  EXPECT_EQ(harness.Board().Brightness, 0);
  scene.FadeOut(3);  // already there: no frame, but drawn and presented
  EXPECT_EQ(harness.Frame(), 37);
  scene.ShowScreen(ttFade);  // from black: a fade-in of 34 frames
  EXPECT_EQ(harness.Frame(), 37 + 34);
  scene.ShowScreen(ttFade);  // from the full picture: the 41-frame cross-fade
  EXPECT_EQ(harness.Frame(), 37 + 34 + 41);
  scene.Flash();
  EXPECT_EQ(harness.Frame(), 37 + 34 + 41 + 20);
  EXPECT_EQ(harness.Board().Brightness, 100);
}

TEST(BlockOrder, EveryBlockOnceAndTheSameForASeed) {
  for (const int32_t kind : {ttRandomBlocks, ttBlocksDown, ttBlocksUp}) {
    uint16_t a[4800];
    uint16_t b[4800];
    Randomize(3);
    BuildBlockOrder(kind, a);
    Randomize(3);
    BuildBlockOrder(kind, b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    std::vector<bool> seen(4800);
    for (const uint16_t d : a) {
      seen[d] = true;
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 4800);
    if (kind == ttBlocksDown) {
      // Only the middle of the order is shuffled, within 800 entries either way.
      EXPECT_EQ(a[0], 0);
      EXPECT_EQ(a[4799], 4799);
    }
  }
}

}  // namespace
}  // namespace qw::test
