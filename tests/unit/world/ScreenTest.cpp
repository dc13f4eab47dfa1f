// The screen effects: tint, flash, shake, the weather and its scrolling, loading and saving.
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "unit/data/RecordTesting.h"
#include "unit/world/EffectsTestSupport.h"

namespace qw {
namespace {

using test::TEffectsGame;

// Advances the base fixture's Screen one update at a time and checks what its effects hold after a
// known number of frames. A call starts an effect, Update moves it on, and DrawWeather paints the
// weather onto Board, where lit pixels can be counted. Two parameterised fixtures run the flash
// and weather tables over the same helpers. The save tests write one screen to bytes and load them
// into another, including values assigned straight to its fields.
class ScreenTest : public TEffectsGame {
 protected:
  void Updates(int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
      Screen.Update();
    }
  }
  // Every particle dead, so that a test brings to life only the ones it looks at.
  void KillParticles() {
    for (int32_t i = 1; i <= TVekgScreen::ParticleCount; ++i) {
      Screen.Particle(i) = TVekgWeatherParticle{};
    }
  }
};

// The colours start at 100, so 15 of 30 frames towards 0 leave 50. After 29 frames blue is still
// above 0, and the thirtieth has to land on the target itself: the last checks use exact equality,
// which a rounding error left from the steps would fail.
TEST_F(ScreenTest, TintReachesItsTargetExactlyOnItsLastFrame) {
  Screen.StartTint(0, 0, 0, 100, 30);
  Updates(15);
  EXPECT_NEAR(Screen.TintRed, 50, 1e-9);
  EXPECT_EQ(Screen.GetTintGreen(), 50);
  Updates(14);
  EXPECT_GT(Screen.TintBlue, 0);
  Updates(1);
  EXPECT_EQ(Screen.TintRed, 0);
  EXPECT_EQ(Screen.TintGreen, 0);
  EXPECT_EQ(Screen.TintBlue, 0);
  EXPECT_EQ(Screen.TintSaturation, 100);
  EXPECT_EQ(Screen.TintFrames, 0);
}

TEST_F(ScreenTest, TintWithoutFramesAppliesAtOnce) {
  Screen.StartTint(150, 20, 30, 0, 0);
  EXPECT_EQ(Screen.GetTintRed(), 150);
  EXPECT_EQ(Screen.GetTintSaturation(), 0);
  Screen.StartTint(50, 50, 50, 50, -20);  // a negative duration counts as none
  EXPECT_EQ(Screen.GetTintBlue(), 50);
  Updates(1);
  EXPECT_EQ(Screen.TintRed, 50);
}

// Ties go to the even neighbour: 50.5 gives 50 but 51.5 gives 52. Rounding halves up would fail
// the first check, and cutting off the fraction the second.
TEST_F(ScreenTest, TintValuesRoundHalvesToEven) {
  Screen.TintRed = 50.5;
  Screen.TintGreen = 51.5;
  Screen.TintBlue = -0.5;
  Screen.FlashStrength = 2.5;
  EXPECT_EQ(Screen.GetTintRed(), 50);
  EXPECT_EQ(Screen.GetTintGreen(), 52);
  EXPECT_EQ(Screen.GetTintBlue(), 0);
  EXPECT_EQ(Screen.GetFlashStrength(), 2);
}

struct TFlashCase {
  const char* Name;
  int32_t Mode;
  int32_t Updates;
  double Strength;
  int32_t FramesLeft;
};

class ScreenFlash : public ScreenTest, public ::testing::WithParamInterface<TFlashCase> {};

// A flash of strength 31 over 12 frames.
TEST_P(ScreenFlash, FadesRepeatsAndStops) {
  const TFlashCase& c = GetParam();
  Screen.StartFlash(31, 20, 10, 31, 12, c.Mode);
  Updates(c.Updates);
  EXPECT_NEAR(Screen.FlashStrength, c.Strength, 1e-9);
  EXPECT_EQ(Screen.FlashFrames, c.FramesLeft);
}

// The strength falls in a straight line, so 6 of 12 frames leave 15.5. A repeating flash is back
// at 31 with 12 frames in the same update that would have ended it; 18 updates are thus one full
// run and 6 frames. The names become part of the test names, so they must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(Table, ScreenFlash,
                         ::testing::Values(TFlashCase{"OnceHalfway", 0, 6, 31.0 * 6 / 12, 6},
                                           TFlashCase{"OnceElevenFrames", 0, 11, 31.0 / 12, 1},
                                           TFlashCase{"OnceEnds", 0, 12, 0, 0},
                                           TFlashCase{"OnceStaysOff", 0, 40, 0, 0},
                                           TFlashCase{"RepeatRestartsOnItsLastFrame", 1, 12, 31, 12},
                                           TFlashCase{"RepeatFadesAgain", 1, 18, 31.0 * 6 / 12, 6},
                                           TFlashCase{"RepeatRestartsAgain", 1, 24, 31, 12}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(ScreenTest, StopFlashFadesAtTheNextUpdateAndEndsTheRepeat) {
  Screen.StartFlash(31, 31, 31, 31, 12, 1);
  Updates(3);
  Screen.StopFlash();
  EXPECT_EQ(Screen.FlashMode, 2);
  Updates(1);
  EXPECT_EQ(Screen.FlashStrength, 0);
  // These make 34 updates in all. A repeat still going would be 10 frames into its third run, with
  // 31 * 2 / 12 left, and would show here.
  Updates(30);
  EXPECT_EQ(Screen.FlashStrength, 0);
}

// The angle is the frames left times 28, so 5 gives 140. The expected offsets fit a full turn of
// 256 units with the fraction cut off: angle 84 gives 11 * 0.882 = 9.70, hence 9. The sixth update
// has no frames left and returns to 0, and the seventh shows that it stays there.
TEST_F(ScreenTest, ShakeFollowsTheSineOfTheFramesLeftWithALimitedStep) {
  Screen.StartShake(5, 5, 6, 0);
  std::vector<int32_t> offsets;
  for (int i = 0; i < 7; ++i) {
    Screen.Update();
    offsets.push_back(Screen.ShakeX);
    EXPECT_EQ(Screen.ShakeY, 0);
  }
  // Frames 5..1 give the angles 140, 112, 84, 56, 28 (power 5: amplitude 11, step limit 7).
  EXPECT_EQ(offsets, (std::vector<int32_t>{-3, 4, 9, 10, 6, 0, 0}));
}

TEST_F(ScreenTest, StopShakeEndsTheOffsetAtTheNextUpdate) {
  Screen.StartShake(9, 9, 100, 0);
  Updates(5);
  EXPECT_NE(Screen.ShakeX, 0);
  Screen.StopShake();
  Updates(1);
  EXPECT_EQ(Screen.ShakeX, 0);
}

TEST_F(ScreenTest, TheLongShakeEndsByItself) {
  Screen.StartShake(4, 6, TVekgScreen::LongShakeFrames, 1);
  // LongShakeFrames is 65535, so one frame is left after these. ShakeMode stays 1 when the frames
  // run out, so the mode alone does not tell whether the screen still shakes.
  Updates(65534);
  EXPECT_EQ(Screen.ShakeFrames, 1);
  Updates(1);
  EXPECT_EQ(Screen.ShakeFrames, 0);
  EXPECT_EQ(Screen.ShakeX, 0);
  EXPECT_EQ(Screen.ShakeMode, 1);
}

// No values are expected; the test passes if the calls return. Plain int32_t sums or products with
// these limits would overflow, which is undefined in C++.
TEST_F(ScreenTest, HugeShakeValuesStayDefined) {
  Screen.StartShake(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                    std::numeric_limits<int32_t>::max(), 0);
  Updates(3);
  Screen.StartShake(std::numeric_limits<int32_t>::min(), -7, 50, 0);
  Updates(3);
  Screen.DrawWeather(Board);
}

struct TWeatherCase {
  int32_t Type;
  int32_t Strength;
  int32_t StoredStrength;
  int32_t Opacity1;
  int32_t Opacity2;
};

class ScreenWeather : public ScreenTest, public ::testing::WithParamInterface<TWeatherCase> {};

TEST_P(ScreenWeather, SetsItsStrengthAndDrawsWithoutFault) {
  const TWeatherCase& c = GetParam();
  Screen.SetWeather(c.Type, c.Strength);
  EXPECT_EQ(Screen.WeatherType, c.Type);
  EXPECT_EQ(Screen.WeatherStrength, c.StoredStrength);
  EXPECT_EQ(Screen.NoiseOpacity1, c.Opacity1);
  EXPECT_EQ(Screen.NoiseOpacity2, c.Opacity2);
  for (int i = 0; i < 40; ++i) {
    Screen.Update();
    Screen.DrawWeather(Board);
  }
  // The same weather from a save, its strength written unchecked.
  TVekgScreen saved;
  // Assigning the fields bypasses SetWeather, so strengths such as 100 or -4 reach the save, and
  // loading has to clamp them and work out the opacities again.
  saved.WeatherType = c.Type;
  saved.WeatherStrength = c.Strength;
  test::Load(Screen, test::Saved(saved));
  EXPECT_EQ(Screen.WeatherStrength, c.StoredStrength);
  EXPECT_EQ(Screen.NoiseOpacity1, c.Opacity1);
  EXPECT_EQ(Screen.NoiseOpacity2, c.Opacity2);
  Screen.Update();
  Screen.DrawWeather(Board);
}

// Strength is clamped to 0..2: 3 and 100 act as 2, and -4 as 0. In this table types 3 and 4 get
// noise opacities, while type 9 is stored as it is and gets none.
INSTANTIATE_TEST_SUITE_P(Table, ScreenWeather,
                         ::testing::Values(TWeatherCase{0, 0, 0, 0, 0}, TWeatherCase{1, 0, 0, 0, 0},
                                           TWeatherCase{1, 1, 1, 0, 0}, TWeatherCase{1, 2, 2, 0, 0},
                                           TWeatherCase{1, 3, 2, 0, 0}, TWeatherCase{2, 0, 0, 0, 0},
                                           TWeatherCase{2, 1, 1, 0, 0}, TWeatherCase{2, 100, 2, 0, 0},
                                           TWeatherCase{3, 0, 0, 32, 64}, TWeatherCase{3, 1, 1, 64, 80},
                                           TWeatherCase{3, 2, 2, 96, 160}, TWeatherCase{3, 3, 2, 96, 160},
                                           TWeatherCase{4, 0, 0, 32, 64}, TWeatherCase{4, 1, 1, 64, 80},
                                           TWeatherCase{4, 2, 2, 96, 160}, TWeatherCase{4, 100, 2, 96, 160},
                                           TWeatherCase{4, -4, 0, 32, 64}, TWeatherCase{9, 2, 2, 0, 0}));

TEST_F(ScreenTest, RainOfStrengthZeroDrawsOnlyTheFirstTwentyDropsThoughAllMove) {
  Screen.SetWeather(1, 0);
  KillParticles();
  // Drop 21 is the first beyond the twenty that strength 0 draws. One update takes 1 off its life
  // and moves it one left and four down: 12, 100, 50 become 11, 99, 54.
  Screen.Particle(21) = TVekgWeatherParticle{12, 100, 50};
  Screen.Particle(20) = TVekgWeatherParticle{0, 200, 50};
  Screen.Update();
  const TVekgWeatherParticle moved = Screen.Particle(21);
  EXPECT_EQ(moved.Life, 11);
  EXPECT_EQ(moved.X, 99);
  EXPECT_EQ(moved.Y, 54);
  // Dead drops respawn by chance: only drop 21 is left alive for the drawing.
  KillParticles();
  Screen.Particle(21) = moved;
  Screen.DrawWeather(Board);
  EXPECT_EQ(LitPixels(0, 0, 320, 240), 0);
  Screen.SetWeather(1, 1);
  Screen.DrawWeather(Board);
  EXPECT_EQ(LitPixels(90, 50, 110, 80), 24);  // one streak, one pixel a row
}

TEST_F(ScreenTest, SandstormOfStrengthZeroDrawsGrainsThreeTo127) {
  Screen.SetWeather(4, 0);
  // Has to follow SetWeather, which sets these to 32 and 64 for this type and strength; the layers
  // could otherwise add to the pixel count.
  Screen.NoiseOpacity1 = Screen.NoiseOpacity2 = 0;  // the layers aside
  KillParticles();
  Screen.Particle(128) = TVekgWeatherParticle{0, 100, 100, 255};
  Screen.Particle(127) = TVekgWeatherParticle{0, 200, 100, 255};
  Screen.DrawWeather(Board);
  EXPECT_EQ(LitPixels(0, 0, 320, 240), 2);  // grain 127 only, 1x2 pixels, whatever its life
  EXPECT_NE(At(200, 100), 0);
  EXPECT_NE(At(200, 101), 0);
}

TEST_F(ScreenTest, SwitchingTheWeatherKeepsTheParticles) {
  Screen.SetWeather(1, 2);
  Updates(30);
  // A copy, because a reference would follow the particle and compare it with itself.
  const TVekgWeatherParticle before = Screen.Particle(40);
  Screen.SetWeather(3, 1);
  Updates(10);
  Screen.SetWeather(1, 2);
  EXPECT_EQ(Screen.Particle(40).X, before.X);
  EXPECT_EQ(Screen.Particle(40).Life, before.Life);
}

// A tile is 5120 by 2560 and the offsets wrap. ScrollLeft adds, 5100 + 32 - 5120 = 12, and
// ScrollRight subtracts, 12 - 40 + 5120 = 5092. ScrollUp adds and ScrollDown subtracts in the same
// way.
TEST_F(ScreenTest, WeatherScrollStaysWithinOneTile) {
  Screen.ScrollX = 5100;
  Screen.ScrollLeft(32);
  EXPECT_EQ(Screen.ScrollX, 12);
  Screen.ScrollRight(40);
  EXPECT_EQ(Screen.ScrollX, 5092);
  Screen.ScrollDown(16);
  EXPECT_EQ(Screen.ScrollY, 2544);
  Screen.ScrollUp(32);
  EXPECT_EQ(Screen.ScrollY, 16);
  // 5092 - 100000 is -94908, still negative after adding one tile width; the wrap has to cover 19
  // widths.
  Screen.ScrollRight(100000);  // a camera jump over several tiles
  EXPECT_GE(Screen.ScrollX, 0);
  EXPECT_LT(Screen.ScrollX, 5120);
}

TEST_F(ScreenTest, SavedValuesThatCannotBeUsedAreMadeSafe) {
  TVekgScreen saved;
  saved.TintFrames = -1;
  saved.FlashFrames = -1;
  saved.ShakeFrames = -9;
  saved.AnimationCounter = -4;
  saved.ScrollX = -7;
  saved.ScrollY = 99999;
  // Values that are not finite return to the defaults on loading, 100 for the tint and 0 for the
  // flash; a NaN would spread through later sums.
  saved.TintRed = std::numeric_limits<double>::quiet_NaN();
  saved.FlashStrength = std::numeric_limits<double>::infinity();
  test::Load(Screen, test::Saved(saved));
  EXPECT_EQ(Screen.TintFrames, 0);
  EXPECT_EQ(Screen.FlashFrames, 0);
  EXPECT_EQ(Screen.ShakeFrames, 0);
  EXPECT_EQ(Screen.AnimationCounter, 0);
  // Scroll offsets are wrapped and not reset: -7 + 5120 = 5113.
  EXPECT_EQ(Screen.ScrollX, 5113);
  EXPECT_EQ(Screen.ScrollY, 99999 % 2560);
  EXPECT_EQ(Screen.TintRed, 100);
  EXPECT_EQ(Screen.FlashStrength, 0);
  Screen.Update();
  EXPECT_TRUE(std::isfinite(Screen.TintRed));
}

TEST_F(ScreenTest, ARepeatingFlashGoesOnRepeatingAfterALoad) {
  Screen.StartFlash(31, 0, 0, 20, 10, 1);
  Updates(4);
  TVekgScreen loaded;
  test::Load(loaded, test::Saved(Screen));
  // With 4 updates already done, these 25 pass the restarts at updates 10 and 20, so the repeat
  // length must have survived the save as well. The assertion stops at the first frame that
  // differs.
  for (int i = 0; i < 25; ++i) {
    Screen.Update();
    loaded.Update();
    ASSERT_EQ(loaded.FlashStrength, Screen.FlashStrength) << i;
  }
  EXPECT_EQ(test::Saved(loaded), test::Saved(Screen));
}

TEST_F(ScreenTest, SaveWritesOnlyWhatDiffersFromTheDefaults) {
  TVekgScreen fresh;
  EXPECT_EQ(test::Saved(fresh), (test::TBytes{0}));
  fresh.StartTint(0, 100, 100, 100, 5);
  fresh.SetWeather(4, 1);
  fresh.StartShake(3, 4, 65535, 1);
  test::ExpectRoundTrip(fresh);
}

TEST_F(ScreenTest, DefaultsScatterTheParticles) {
  // The fixed seed must be set before the screen is constructed, since construction scatters the
  // particles.
  Randomize(11);
  TVekgScreen screen;
  bool scattered = false;
  for (int32_t i = 1; i <= TVekgScreen::ParticleCount; ++i) {
    const TVekgWeatherParticle& p = screen.Particle(i);
    EXPECT_GE(p.Life, 0);
    EXPECT_LT(p.Life, 40);
    EXPECT_LT(p.X, 320);
    EXPECT_LT(p.Y, 160);
    scattered = scattered || p.X != screen.Particle(1).X;
  }
  EXPECT_TRUE(scattered);
  // The drop sheet: a streak one pixel a row from column 5 to 0, then a 2x2 flake.
  EXPECT_EQ(screen.DropSheet.ScanLine(0)[5], 1);
  EXPECT_EQ(screen.DropSheet.ScanLine(23)[0], 1);
  EXPECT_EQ(screen.DropSheet.ScanLine(23)[1], 0);
  EXPECT_EQ(screen.DropSheet.ScanLine(25)[1], 1);
  EXPECT_TRUE(screen.DropSheet.ColorKey);
  EXPECT_EQ(screen.NoiseSheet.ScanLine(17)[3], 7);
}

}  // namespace
}  // namespace qw
