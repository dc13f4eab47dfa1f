#include "world/VGD_Ship.h"

namespace qw {

void TVekgShip::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgCharacter::DescribeField(id, d, reading);
}

void TVekgShip::SetDefaults() {
  TVekgCharacter::SetDefaults();
}

void TVekgShip::UpdateMovement() {}

void TVekgShip::SetSpriteOverride(const std::string& name, int32_t index) {
  SpriteName = name;
  SpriteIndex = index;
}

void TVekgShip::RefreshSprite() {}

}  // namespace qw
