#include "world/VGD_Event.h"

namespace qw {

void TVekgEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgCharacter::DescribeField(id, d, reading);
}

void TVekgEventItem::SetDefaults() {
  TVekgCharacter::SetDefaults();
}

void TVekgEventItem::UpdateMovement() {}

void TVekgEvent::RefreshAll() {}

}  // namespace qw
