// The three vehicles: kind 1 the boat, 2 the ship, 3 the airship.
#pragma once

#include <cstdint>

#include "world/VGD_Character.h"

namespace qw {

class TVekgShip : public TVekgCharacter {
 public:
  explicit TVekgShip(int32_t kind) : TVekgCharacter(0), Kind(kind) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  void UpdateMovement() override;

  int32_t Kind;
};

}  // namespace qw
