// Pictures with each effect, and each kind of weather, drawn onto the board and compared with pictures
// checked by eye.
#include <string>

#include <gtest/gtest.h>

#include "unit/world/EffectsTestSupport.h"

namespace qw {
namespace {

using test::TEffectsGame;

class EffectsGolden : public TEffectsGame {};

TEST_F(EffectsGolden, PicturesWithEachEffect) {
  fixture::FillWeatherGround(Board);
  struct TShown {
    int32_t Number, X, Y, Zoom, Top, Bottom;
    uint8_t ColorKey;
    int32_t Red, Green, Blue, Saturation, Effect, Power;
  };
  const TShown shown[] = {
      {1, 50, 50, 100, 0, 0, 0, 100, 100, 100, 100, 0, 0},       // plain, index 0 opaque
      {2, 145, 50, 150, 0, 0, 1, 100, 100, 100, 100, 0, 0},      // zoomed, colour key
      {3, 255, 55, 100, 0, 0, 1, 100, 100, 100, 100, 1, 16},     // turned 32 steps (45 degrees)
      {4, 50, 140, 100, 0, 0, 1, 100, 100, 100, 100, 2, 3},      // waving, amplitude 12
      {5, 145, 140, 100, 50, 0, 1, 100, 100, 100, 100, 0, 0},    // upper half half transparent
      {6, 255, 140, 75, 0, 100, 1, 150, 60, 60, 100, 0, 0},      // red tone, lower half hidden
      {7, 100, 205, 50, 0, 0, 1, 100, 100, 100, 0, 1, 32},       // grey, small, turned 64 steps
      {8, 220, 205, 100, 30, 30, 0, 100, 100, 100, 100, 2, 1}};  // gentle wave, translucent
  for (const TShown& s : shown) {
    Pictures.GetPicture(s.Number)->Show("Sample", s.X, s.Y, 0, s.Zoom, s.Top, s.Bottom, s.ColorKey, s.Red,
                                        s.Green, s.Blue, s.Saturation, s.Effect, s.Power);
  }
  Pictures.Update();
  Pictures.Update();
  Pictures.Draw(Board);
  EXPECT_TRUE(test::MatchesEffectsGolden(Board, "PictureEffects"));
}

TEST_F(EffectsGolden, PicturesUnderAScreenFlash) {
  fixture::FillWeatherGround(Board);
  Pictures.GetPicture(1)->Show("Sample", 160, 120, 0, 200, 0, 0, 1, 100, 100, 100, 100, 0, 0);
  Screen.StartTint(40, 40, 40, 100, 0);  // the tint leaves pictures alone
  Screen.StartFlash(31, 28, 0, 16, 20, 0);
  Pictures.Draw(Board);
  EXPECT_TRUE(test::MatchesEffectsGolden(Board, "PictureFlash"));
}

struct TWeatherShot {
  const char* Name;
  int32_t Type;
  int32_t Strength;
};

class WeatherGolden : public TEffectsGame, public ::testing::WithParamInterface<TWeatherShot> {};

TEST_P(WeatherGolden, AfterSixtyFrames) {
  Randomize(7);
  TVekgScreen screen;
  screen.SetWeather(GetParam().Type, GetParam().Strength);
  screen.ScrollLeft(40);
  for (int i = 0; i < 60; ++i) {
    screen.Update();
  }
  fixture::FillWeatherGround(Board);
  screen.DrawWeather(Board);
  EXPECT_TRUE(test::MatchesEffectsGolden(Board, std::string("Weather") + GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(Kinds, WeatherGolden,
                         ::testing::Values(TWeatherShot{"Rain", 1, 2}, TWeatherShot{"Snow", 2, 2},
                                           TWeatherShot{"Fog", 3, 1}, TWeatherShot{"Sandstorm", 4, 2}),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace qw
