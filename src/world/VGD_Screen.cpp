#include "world/VGD_Screen.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "data/RandomUtils.h"
#include "data/VD_Animation.h"
#include "media/TavlenDraw.h"
#include "world/EffectMath.h"
#include "world/ScriptMapWorld.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Ship.h"

namespace qw {

namespace {

constexpr int32_t kDropWidth = 6;
constexpr int32_t kDropHeight = 26;
constexpr int32_t kStreakHeight = 24;
constexpr int32_t kNoiseSize = 16;
constexpr int32_t kNoiseHeight = 18;

// Opacities of the two noise layers by weather strength.
constexpr std::array<int32_t, 3> kNoiseOpacity1{32, 64, 96};
constexpr std::array<int32_t, 3> kNoiseOpacity2{64, 80, 160};

struct TRgb {
  uint8_t R, G, B;
};
constexpr std::array<TRgb, 3> kFogColors{{{255, 255, 255}, {240, 240, 240}, {230, 230, 230}}};
constexpr std::array<TRgb, 7> kSandColors{{{240, 240, 180},
                                           {230, 230, 170},
                                           {220, 220, 160},
                                           {255, 255, 240},
                                           {255, 255, 32},
                                           {255, 180, 32},
                                           {255, 32, 32}}};

// The character a script names as a target: the party, a vehicle or an event of the current map.
TVekgCharacter* ResolveTarget(int32_t targetId) {
  switch (targetId) {
    case 10001:
      return VekgParty;
    case 10002:
      return VekgShip1;
    case 10003:
      return VekgShip2;
    case 10004:
      return VekgShip3;
    default:
      if (VekgMap == nullptr) {
        RaiseMessage(SMissingEvent);
      }
      return &VekgMap->Events->GetById(targetId);
  }
}

}  // namespace

TVekgScreen::TVekgScreen() {
  BuildSheets();
  SetDefaults();
}

void TVekgScreen::BuildSheets() {
  DropSheet.SetSize(kDropWidth, kDropHeight);
  DropSheet.SetPaletteEntry(1, 255, 255, 255);
  DropSheet.ColorKey = true;
  for (int32_t y = 0; y < kStreakHeight; ++y) {
    DropSheet.ScanLine(y)[5 - y / 4] = 1;
  }
  DropSheet.FillRect(Rect(0, 24, 2, 26), 1);
  DropSheet.UpdateColorTable();

  NoiseSheet.SetSize(kNoiseSize, kNoiseHeight);
  NoiseSheet.ColorKey = false;
  for (int32_t y = 0; y < kNoiseSize; ++y) {
    uint8_t* row = NoiseSheet.ScanLine(y);
    for (int32_t x = 0; x < kNoiseSize; ++x) {
      row[x] = static_cast<uint8_t>(Random(3) + 1);
    }
  }
  for (int32_t y = 16; y < kNoiseHeight; ++y) {
    for (int32_t x = 0; x < 4; ++x) {
      NoiseSheet.ScanLine(y)[x] = static_cast<uint8_t>(4 + x);
    }
  }
  NoiseSheet.UpdateColorTable();
}

void TVekgScreen::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&TargetRed, 100);
      break;
    case 2:
      d.SetInteger(&TargetGreen, 100);
      break;
    case 3:
      d.SetInteger(&TargetBlue, 100);
      break;
    case 4:
      d.SetInteger(&TargetSaturation, 100);
      break;
    case 11:
      d.SetDouble(&TintRed, 100);
      break;
    case 12:
      d.SetDouble(&TintGreen, 100);
      break;
    case 13:
      d.SetDouble(&TintBlue, 100);
      break;
    case 14:
      d.SetDouble(&TintSaturation, 100);
      break;
    case 15:
      d.SetInteger(&TintFrames, 0);
      break;
    case 20:
      d.SetInteger(&FlashMode, 0);
      break;
    case 21:
      d.SetInteger(&FlashRed, 0);
      break;
    case 22:
      d.SetInteger(&FlashGreen, 0);
      break;
    case 23:
      d.SetInteger(&FlashBlue, 0);
      break;
    case 24:
      d.SetDouble(&FlashStrength, 0);
      break;
    case 25:
      d.SetInteger(&FlashFrames, 0);
      break;
    // The repeat values are kept too, so a game saved during a repeating flash goes on repeating it.
    case 26:
      d.SetDouble(&FlashRepeatStrength, 0);
      break;
    case 27:
      d.SetInteger(&FlashRepeatFrames, 0);
      break;
    case 30:
      d.SetInteger(&ShakeMode, 0);
      break;
    case 31:
      d.SetInteger(&ShakePower, 0);
      break;
    case 32:
      d.SetInteger(&ShakeSpeed, 0);
      break;
    case 33:
      d.SetInteger(&ShakeX, 0);
      break;
    case 34:
      d.SetInteger(&ShakeY, 0);
      break;
    case 35:
      d.SetInteger(&ShakeFrames, 0);
      break;
    case 41:
      d.SetInteger(&ScrollX, 0);
      break;
    case 42:
      d.SetInteger(&ScrollY, 0);
      break;
    case 43:
      d.SetInteger(&AnimationId, 0);
      break;
    case 44:
      d.SetInteger(&AnimationTargetId, 0);
      break;
    case 45:
      d.SetInteger(&AnimationCounter, 0);
      break;
    case 46:
      d.SetByte(&AnimationPlaying, 0);
      break;
    case 47:
      d.SetByte(&AnimationGlobal, 0);
      break;
    case 48:
      d.SetInteger(&WeatherType, 0);
      break;
    case 49:
      d.SetInteger(&WeatherStrength, 0);
      break;
    default:
      break;
  }
}

void TVekgScreen::SetDefaults() {
  TargetRed = TargetGreen = TargetBlue = TargetSaturation = 100;
  TintRed = TintGreen = TintBlue = TintSaturation = 100;
  TintFrames = 0;
  FlashRed = FlashGreen = FlashBlue = 0;
  FlashStrength = 0;
  FlashFrames = 0;
  ShakePower = ShakeSpeed = ShakeX = ShakeY = ShakeFrames = 0;
  ScrollX = ScrollY = 0;
  AnimationId = AnimationTargetId = AnimationCounter = 0;
  AnimationPlaying = AnimationGlobal = 0;
  AnimationTarget = nullptr;
  WeatherType = WeatherStrength = 0;
  for (int32_t i = 1; i <= ParticleCount; ++i) {
    TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
    p = TVekgWeatherParticle{};
    p.Life = Random(40);
    p.X = Random(320);
    p.Y = Random(160);
  }
  NoiseOpacity1 = NoiseOpacity2 = 0;
  FlashMode = 0;
  ShakeMode = 0;
}

void TVekgScreen::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  KeepFinite(TintRed, 100);
  KeepFinite(TintGreen, 100);
  KeepFinite(TintBlue, 100);
  KeepFinite(TintSaturation, 100);
  KeepFinite(FlashStrength, 0);
  KeepFinite(FlashRepeatStrength, 0);
  TintFrames = std::max(TintFrames, 0);
  FlashFrames = std::max(FlashFrames, 0);
  FlashRepeatFrames = std::max(FlashRepeatFrames, 0);
  ShakeFrames = std::max(ShakeFrames, 0);
  AnimationCounter = std::max(AnimationCounter, 0);
  ScrollX = static_cast<int32_t>(FloorMod(ScrollX, ScrollWidth));
  ScrollY = static_cast<int32_t>(FloorMod(ScrollY, ScrollHeight));
  SetWeather(WeatherType, WeatherStrength);
}

int32_t TVekgScreen::GetTintRed() const {
  return RoundHalfEven(TintRed);
}
int32_t TVekgScreen::GetTintGreen() const {
  return RoundHalfEven(TintGreen);
}
int32_t TVekgScreen::GetTintBlue() const {
  return RoundHalfEven(TintBlue);
}
int32_t TVekgScreen::GetTintSaturation() const {
  return RoundHalfEven(TintSaturation);
}
int32_t TVekgScreen::GetFlashStrength() const {
  return RoundHalfEven(FlashStrength);
}

void TVekgScreen::StartTint(int32_t red, int32_t green, int32_t blue, int32_t saturation, int32_t frames) {
  TargetRed = red;
  TargetGreen = green;
  TargetBlue = blue;
  TargetSaturation = saturation;
  TintFrames = std::max(frames, 0);
  if (TintFrames == 0) {
    TintRed = red;
    TintGreen = green;
    TintBlue = blue;
    TintSaturation = saturation;
  }
}

void TVekgScreen::StartFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames,
                             int32_t mode) {
  KeepFinite(strength, 0);
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = std::max(frames, 0);
  FlashRepeatStrength = strength;
  FlashRepeatFrames = FlashFrames;
  FlashMode = mode;
}

void TVekgScreen::StopFlash() {
  FlashMode = 2;
  FlashFrames = 0;
}

void TVekgScreen::StartShake(int32_t power, int32_t speed, int32_t frames, int32_t mode) {
  ShakePower = power;
  ShakeSpeed = speed;
  ShakeFrames = std::max(frames, 0);
  ShakeMode = mode;
}

void TVekgScreen::StopShake() {
  ShakeFrames = 0;
}

void TVekgScreen::Update() {
  if (TintFrames > 0) {
    --TintFrames;
  }
  if (FlashFrames > 0) {
    --FlashFrames;
  }
  if (ShakeFrames > 0) {
    --ShakeFrames;
  }
  const double tintSteps = static_cast<double>(TintFrames) + 1;
  TintRed += (TargetRed - TintRed) / tintSteps;
  TintGreen += (TargetGreen - TintGreen) / tintSteps;
  TintBlue += (TargetBlue - TintBlue) / tintSteps;
  TintSaturation += (TargetSaturation - TintSaturation) / tintSteps;

  FlashStrength -= FlashStrength / (static_cast<double>(FlashFrames) + 1);
  if (FlashFrames <= 0 && FlashMode == 1) {
    FlashStrength = FlashRepeatStrength;
    FlashFrames = FlashRepeatFrames;
  }

  if (ShakeFrames > 0) {
    // Power and speed come from scripts unchecked: only the angle's low byte counts, so the product
    // wraps; the rest is computed in 64 bits.
    const uint64_t step =
        static_cast<uint64_t>(ShakeFrames) * (static_cast<uint64_t>(int64_t{ShakeSpeed}) + 2) * 4;
    const double amplitude = static_cast<double>(int64_t{ShakePower} * 2 + 1);
    const int64_t target = TruncSaturated(AngleSin(static_cast<uint8_t>(step & 255)) * amplitude);
    const int64_t limit = int64_t{ShakePower} * ShakeSpeed / 4 + 1;
    ShakeX = SaturateInt32(std::max(ShakeX - limit, std::min(ShakeX + limit, target)));
    ShakeY = 0;
  } else {
    ShakeX = 0;
    ShakeY = 0;
  }

  UpdateAnimation();
  UpdateWeather();
}

void TVekgScreen::UpdateAnimation() {
  if (AnimationPlaying == 0) {
    return;
  }
  if (AnimationGraphic.Animation == nullptr) {
    AnimationPlaying = 0;
    return;
  }
  if (AnimationCounter < std::numeric_limits<int32_t>::max()) {
    ++AnimationCounter;
  }
  const int64_t count = AnimationGraphic.Animation->PatternCount();
  if (AnimationCounter >= count * 2) {
    AnimationPlaying = 0;
    return;
  }
  const int32_t frame = AnimationCounter / 2;
  const TAnimationFlash screen = AnimationGraphic.GetScreenFlash(frame);
  StartFlash(screen.Red, screen.Green, screen.Blue, screen.Level, 0, 0);
  if (AnimationTarget != nullptr) {
    const TAnimationFlash flash = AnimationGraphic.GetTargetFlash(frame);
    WorldFlashCharacter(*AnimationTarget, flash.Red, flash.Green, flash.Blue, flash.Level, 0);
  }
  if (AnimationCounter % 2 == 1) {
    AnimationGraphic.PlayFrameSounds(frame);
  }
}

void TVekgScreen::UpdateWeather() {
  switch (WeatherType) {
    case wtRain:
      for (int32_t i = 1; i <= 100; ++i) {
        TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
        if (p.Life == 0) {
          if (Random(10) == 0) {
            p.Life = 12;
            p.X = Random(320);
            p.Y = Random(160);
          }
        } else {
          --p.Life;
          --p.X;
          p.Y += 4;
        }
      }
      break;
    case wtSnow:
      for (int32_t i = 1; i <= 100; ++i) {
        TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
        if (p.Life == 0) {
          if (Random(20) == 0) {
            p.Life = 30;
            p.X = Random(320);
            p.Y = Random(160);
          }
        } else {
          --p.Life;
          p.X -= Random(2);
          p.Y += Random(2) + 2;
        }
      }
      break;
    case wtSandstorm:
      for (int32_t i = 3; i <= ParticleCount; ++i) {
        TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
        if (p.Life == 0) {
          if (Random(10) == 0) {
            const double c = AngleCos(static_cast<uint8_t>(Random(127) + 1));
            const double s = AngleSin(static_cast<uint8_t>(Random(127) + 1));
            const int32_t r = Random(80) + 16;
            p.Life = 80;
            p.X = TruncSaturated(r * c * 2) + 160;
            p.Y = TruncSaturated(r * s);
            p.Alpha = 180;
            p.DriftX = 0;
            p.DriftY = 0;
            p.StepX = c * 2;
            p.StepY = s * 2;
          }
        } else {
          --p.Life;
          p.DriftX += p.StepX;
          p.DriftY += p.StepY;
          p.X = SaturateInt32(int64_t{p.X} + TruncSaturated(p.DriftX));
          p.Y = SaturateInt32(int64_t{p.Y} + TruncSaturated(p.DriftY));
          p.Alpha = SaturateInt32(int64_t{p.Alpha} + 2);
        }
      }
      break;
    default:
      break;
  }
}

void TVekgScreen::SetWeather(int32_t type, int32_t strength) {
  WeatherType = type;
  WeatherStrength = std::clamp(strength, 0, 2);
  if (WeatherType != wtFog && WeatherType != wtSandstorm) {
    return;
  }
  if (WeatherType == wtFog) {
    for (size_t i = 0; i < kFogColors.size(); ++i) {
      NoiseSheet.SetPaletteEntry(static_cast<int32_t>(i + 1), kFogColors[i].R, kFogColors[i].G,
                                 kFogColors[i].B);
    }
  } else {
    for (size_t i = 0; i < kSandColors.size(); ++i) {
      NoiseSheet.SetPaletteEntry(static_cast<int32_t>(i + 1), kSandColors[i].R, kSandColors[i].G,
                                 kSandColors[i].B);
    }
  }
  NoiseOpacity1 = kNoiseOpacity1[static_cast<size_t>(WeatherStrength)];
  NoiseOpacity2 = kNoiseOpacity2[static_cast<size_t>(WeatherStrength)];
  NoiseSheet.UpdateColorTable();
}

void TVekgScreen::SetSheetColors(TTavlenSheet& sheet) const {
  sheet.ScreenColor.SetToneAndFlash(GetTintRed(), GetTintGreen(), GetTintBlue(), GetTintSaturation(),
                                    FlashRed, FlashGreen, FlashBlue, GetFlashStrength(), true);
}

void TVekgScreen::DrawParticles(TTavlenBoard& board, const TRect& source, int32_t maxLife,
                                int32_t opacityStep) {
  SetSheetColors(DropSheet);
  const int32_t strength = std::clamp(WeatherStrength, 0, 2);
  const int32_t count = strength * 40 + 20;
  const int32_t originX = ScrollX / 16 + ShakeX;
  const int32_t originY = ScrollY / 16 + ShakeY;
  for (int32_t i = 1; i <= count; ++i) {
    const TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
    if (p.Life < 1 || p.Life > maxLife) {
      continue;
    }
    DropSheet.Opacity = std::min(255, p.Life * opacityStep);
    for (int32_t j = -1; j <= 2; ++j) {
      for (int32_t k = -1; k <= 1; ++k) {
        board.Draw(SaturateInt32(int64_t{originX} + k * 320 + p.X),
                   SaturateInt32(int64_t{originY} + j * 160 + p.Y), DropSheet, source);
      }
    }
  }
}

void TVekgScreen::DrawNoise(TTavlenBoard& board) {
  SetSheetColors(NoiseSheet);
  // Particles 1 and 2 count the frames of the two layers; wrapping keeps them defined for ever.
  int32_t& counterA = Particles[1].X;
  int32_t& counterB = Particles[2].X;
  counterA = static_cast<int32_t>(static_cast<uint32_t>(counterA) + 1u);
  counterB = static_cast<int32_t>(static_cast<uint32_t>(counterB) + 1u);
  const int32_t a = counterA;
  const int32_t b = counterB;
  const int32_t dA = static_cast<int32_t>(FloorMod(a / 4, 16));
  const int32_t dB = static_cast<int32_t>(FloorMod(b / 8, 16));
  const int32_t wobble = TruncSaturated(AngleSin(static_cast<uint8_t>((a / 32) & 255)) * 8);
  const TRect tile = Rect(0, 0, kNoiseSize, kNoiseSize);
  NoiseSheet.Opacity = std::clamp(NoiseOpacity1, 0, 255);
  for (int32_t i = 0; i <= 14; ++i) {
    for (int32_t j = -16; j <= 19; ++j) {
      board.Draw(16 * j + ShakeX + dA, 16 * i + ShakeY, NoiseSheet, tile);
    }
  }
  NoiseSheet.Opacity = std::clamp(NoiseOpacity2, 0, 255);
  for (int32_t i = -16; i <= 15; ++i) {
    for (int32_t j = 0; j <= 20; ++j) {
      board.Draw(16 * j + ShakeX - dB, 16 * i + ShakeY + wobble - 4, NoiseSheet, tile);
    }
  }
}

void TVekgScreen::DrawWeather(TTavlenBoard& board) {
  switch (WeatherType) {
    case wtRain:
      DrawParticles(board, Rect(0, 0, kDropWidth, kStreakHeight), 12, WeatherStrength + 5);
      break;
    case wtSnow:
      DrawParticles(board, Rect(0, 24, 2, 26), 30, WeatherStrength + 7);
      break;
    case wtFog:
    case wtSandstorm:
      DrawNoise(board);
      if (WeatherType == wtSandstorm) {
        const int32_t last = std::clamp(WeatherStrength, 0, 2) * 64 + 127;
        for (int32_t i = 3; i <= last; ++i) {
          const TVekgWeatherParticle& p = Particles[static_cast<size_t>(i)];
          NoiseSheet.Opacity = std::clamp(p.Alpha, 0, 255);
          board.Draw(SaturateInt32(int64_t{p.X} + ShakeX), SaturateInt32(int64_t{p.Y} + ShakeY), NoiseSheet,
                     Rect(i % 4, 16, i % 4 + 1, 18));
        }
      }
      break;
    default:
      // No weather, or a type past the four known: nothing.
      break;
  }
}

void TVekgScreen::DrawAnimation(TTavlenBoard& board) {
  TVekAnimationItem* animation = AnimationGraphic.Animation;
  if (AnimationPlaying == 0 || animation == nullptr) {
    return;
  }
  const int32_t frame = AnimationCounter / 2;
  const bool large = animation->Large != 0;
  if (AnimationGlobal != 0) {
    for (int32_t j = -1; j <= 2; ++j) {
      for (int32_t k = -1; k <= 1; ++k) {
        AnimationGraphic.DrawFrame(board, ScrollX / 16 + 320 * k + ShakeX, ScrollY / 16 + 160 * j + ShakeY,
                                   frame, large);
      }
    }
  } else if (animation->Scope == 1) {
    AnimationGraphic.DrawFrame(board, 160 + ShakeX, 120 + ShakeY, frame, large);
  } else if (AnimationTarget != nullptr) {
    const int32_t dy = animation->Position == 0 ? 24 : animation->Position == 1 ? 12 : 0;
    AnimationGraphic.DrawFrame(board, AnimationTarget->GetScreenX() + ShakeX,
                               AnimationTarget->GetScreenY() + ShakeY - dy, frame, large);
  }
}

void TVekgScreen::DrawWeather() {
  if (MainDraw != nullptr) {
    DrawWeather(MainDraw->Board());
  }
}

void TVekgScreen::DrawAnimation() {
  if (MainDraw != nullptr) {
    DrawAnimation(MainDraw->Board());
  }
}

void TVekgScreen::ShowAnimation(int32_t animationId, int32_t mirror, int32_t targetId, bool global) {
  if (VekAnimation == nullptr) {
    RaiseMessage(SMissingBattleAnimation);
  }
  TVekAnimationItem* animation = &VekAnimation->GetById(animationId);
  TVekgCharacter* target = ResolveTarget(targetId);
  AnimationId = animationId;
  AnimationTargetId = targetId;
  AnimationCounter = 0;
  AnimationGraphic.SetAnimation(animation, mirror, false);
  AnimationTarget = target;
  AnimationPlaying = 1;
  AnimationGlobal = global ? 1 : 0;
}

void TVekgScreen::RelinkAnimation() {
  AnimationTarget = nullptr;
  if (AnimationPlaying == 0 || AnimationId <= 0) {
    AnimationPlaying = 0;
    return;
  }
  try {
    TVekAnimationItem* animation = VekAnimation != nullptr ? VekAnimation->FindById(AnimationId) : nullptr;
    if (animation == nullptr) {
      StopAnimation();
      return;
    }
    AnimationGraphic.SetAnimation(animation, 0, false);
    AnimationTarget = ResolveTarget(AnimationTargetId);
  } catch (const Exception&) {
    // A save whose event or picture is gone loads without its map animation.
    StopAnimation();
  }
}

void TVekgScreen::StopAnimation() {
  AnimationPlaying = 0;
  AnimationTarget = nullptr;
}

void TVekgScreen::ScrollDown(int32_t amount) {
  ScrollY = static_cast<int32_t>(FloorMod(int64_t{ScrollY} - amount, ScrollHeight));
}

void TVekgScreen::ScrollUp(int32_t amount) {
  ScrollY = static_cast<int32_t>(FloorMod(int64_t{ScrollY} + amount, ScrollHeight));
}

void TVekgScreen::ScrollLeft(int32_t amount) {
  ScrollX = static_cast<int32_t>(FloorMod(int64_t{ScrollX} + amount, ScrollWidth));
}

void TVekgScreen::ScrollRight(int32_t amount) {
  ScrollX = static_cast<int32_t>(FloorMod(int64_t{ScrollX} - amount, ScrollWidth));
}

}  // namespace qw
