// The screen state of a game in progress: tint, flash, shake, weather and the map's battle animation.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

class TVekgScreen : public TCatalogBaseItem {
 public:
  TVekgScreen() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // After a save has been loaded: sets the running map animation's graphic and target up again.
  void RelinkAnimation();

  // Stubs the map world calls until the screen effects are filled in.
  int32_t GetTintRed() const { return 100; }
  int32_t GetTintGreen() const { return 100; }
  int32_t GetTintBlue() const { return 100; }
  int32_t GetTintSaturation() const { return 100; }
  int32_t GetFlashStrength() const { return 0; }
  void StartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames, int32_t mode);
  void ScrollDown(int32_t amount);
  void ScrollUp(int32_t amount);
  void ScrollLeft(int32_t amount);
  void ScrollRight(int32_t amount);

  int32_t FlashRed = 0;
  int32_t FlashGreen = 0;
  int32_t FlashBlue = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  uint8_t AnimationPlaying = 0;
};

}  // namespace qw
