// The three vehicles: kind 1 the boat, 2 the ship, 3 the airship.
#pragma once

#include <cstdint>
#include <string>

#include "world/VGD_Character.h"

namespace qw {

class TVekgShip : public TVekgCharacter {
 public:
  explicit TVekgShip(int32_t kind) : TVekgCharacter(0), Kind(kind) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  void UpdateMovement() override;
  // A sprite in place of the database's; the database's own clears it.
  void SetSpriteOverride(const std::string& name, int32_t index);
  // Shows the sprite now in force.
  void RefreshSprite();

  int32_t Ascent = 0;   // the airship rises
  int32_t Descent = 0;  // the airship lands

  int32_t Kind;
};

}  // namespace qw
