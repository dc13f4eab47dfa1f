// The whole-screen effects of the game in progress: the colour tint every map and battle picture takes,
// the screen flash, the horizontal shake offset every drawer adds, a battle animation played on the map,
// and the weather (rain, snow, fog, sandstorm) drawn over the field and the battle.
#pragma once

#include <array>
#include <cstdint>

#include "data/Catalog.h"
#include "media/GR_Animation.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekgCharacter;

// One weather particle: rain drop, snow flake or sand grain.
struct TVekgWeatherParticle {
  int32_t Life = 0;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t Alpha = 0;
  double DriftX = 0;
  double DriftY = 0;
  double StepX = 0;
  double StepY = 0;
};

enum TWeatherType : int32_t {
  wtNone = 0,
  wtRain = 1,
  wtSnow = 2,
  wtFog = 3,
  wtSandstorm = 4,
};

class TVekgScreen : public TCatalogBaseItem {
 public:
  static constexpr int32_t ParticleCount = 255;
  // One weather tile (320 x 160 pixels) in sixteenths of a pixel.
  static constexpr int32_t ScrollWidth = 5120;
  static constexpr int32_t ScrollHeight = 2560;
  // The frames of the long shake of the script command.
  static constexpr int32_t LongShakeFrames = 65535;

  TVekgScreen();

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // The chunks, then the values a save cannot be trusted with are brought back into range and the
  // weather's noise layers get their colours and opacities again.
  void LoadFromStream(TStream& stream) override;

  int32_t GetTintRed() const;
  int32_t GetTintGreen() const;
  int32_t GetTintBlue() const;
  int32_t GetTintSaturation() const;
  int32_t GetFlashStrength() const;

  // Negative frame counts count as 0.
  void StartTint(int32_t red, int32_t green, int32_t blue, int32_t saturation, int32_t frames);
  void StartFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames, int32_t mode);
  void StopFlash();
  void StartShake(int32_t power, int32_t speed, int32_t frames, int32_t mode);
  void StopShake();

  // Once per frame, on the field and in battle.
  void Update();
  void UpdateWeather();
  // Onto the display board, after the map or the battle has been drawn.
  void DrawWeather(TTavlenBoard& board);
  // The map animation; the field only, after the weather.
  void DrawAnimation(TTavlenBoard& board);
  // The same onto the display board (nothing without one).
  void DrawWeather();
  void DrawAnimation();

  // Raises the missing-entry message of a missing animation or event.
  void ShowAnimation(int32_t animationId, int32_t mirror, int32_t targetId, bool global);
  // After a save has been loaded: the graphic and the target again. An animation whose record or
  // target is gone stops instead.
  void RelinkAnimation();
  // The map animation stops (a teleport to another map).
  void StopAnimation();

  // The strength is clamped to 0..2.
  void SetWeather(int32_t type, int32_t strength);

  // The camera moved by amount sixteenths of a pixel.
  void ScrollDown(int32_t amount);
  void ScrollUp(int32_t amount);
  void ScrollLeft(int32_t amount);
  void ScrollRight(int32_t amount);

  // Particles 1..255; index 0 is not used.
  TVekgWeatherParticle& Particle(int32_t index) { return Particles[static_cast<size_t>(index)]; }

  int32_t TargetRed = 100;
  int32_t TargetGreen = 100;
  int32_t TargetBlue = 100;
  int32_t TargetSaturation = 100;
  double TintRed = 100;
  double TintGreen = 100;
  double TintBlue = 100;
  double TintSaturation = 100;
  int32_t TintFrames = 0;
  int32_t FlashRed = 0;
  int32_t FlashGreen = 0;
  int32_t FlashBlue = 0;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;
  int32_t ShakePower = 0;
  int32_t ShakeSpeed = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  int32_t ShakeFrames = 0;
  TVekAnimationGraphic AnimationGraphic;
  TVekgCharacter* AnimationTarget = nullptr;  // not owned
  int32_t ScrollX = 0;
  int32_t ScrollY = 0;
  int32_t AnimationId = 0;
  int32_t AnimationTargetId = 0;
  int32_t AnimationCounter = 0;
  uint8_t AnimationPlaying = 0;
  uint8_t AnimationGlobal = 0;
  TTavlenSheet DropSheet;
  int32_t WeatherType = 0;
  int32_t WeatherStrength = 0;
  std::array<TVekgWeatherParticle, ParticleCount + 1> Particles{};
  int32_t NoiseOpacity1 = 0;
  int32_t NoiseOpacity2 = 0;
  TTavlenSheet NoiseSheet;
  double FlashRepeatStrength = 0;
  int32_t FlashRepeatFrames = 0;
  int32_t FlashMode = 0;
  int32_t ShakeMode = 0;

 private:
  void BuildSheets();
  void UpdateAnimation();
  void SetSheetColors(TTavlenSheet& sheet) const;
  void DrawParticles(TTavlenBoard& board, const TRect& source, int32_t maxLife, int32_t opacityStep);
  void DrawNoise(TTavlenBoard& board);
};

}  // namespace qw
