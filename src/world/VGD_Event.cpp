#include "world/VGD_Event.h"

namespace qw {

void TVekgEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgCharacter::DescribeField(id, d, reading);
}

void TVekgEventItem::SetDefaults() {
  TVekgCharacter::SetDefaults();
  Started = 0;
  StartedByDecision = 0;
  Busy = 0;
}

void TVekgEventItem::UpdateMovement() {}

int32_t TVekgEventItem::GetPageId() const {
  return 1;
}

void TVekgEventItem::UpdateFacing() {
  Facing = MoveDirection;
}

void TVekgEvent::RefreshAll() {}

}  // namespace qw
