#include "world/VGD_Unit.h"

namespace qw {

void TVekgUnitItem::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgUnitItem::SetDefaults() {
  Hp = 0;
  Sp = 0;
  ClassOverride = -1;
}

int32_t TVekgUnitItem::GetAgility() {
  return 0;
}

bool TVekgUnitItem::CanAct() {
  return true;
}

int32_t TVekgUnitItem::GetClassId() {
  return ClassOverride;
}

}  // namespace qw
