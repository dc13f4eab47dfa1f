#include "world/VGD_Ship.h"

namespace qw {

void TVekgShip::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgCharacter::DescribeField(id, d, reading);
}

void TVekgShip::SetDefaults() {
  TVekgCharacter::SetDefaults();
}

void TVekgShip::UpdateMovement() {}

}  // namespace qw
