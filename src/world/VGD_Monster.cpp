#include "world/VGD_Monster.h"

namespace qw {

void TVekgMonsterItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgUnitItem::DescribeField(id, d, reading);
}

void TVekgMonsterItem::SetDefaults() {
  TVekgUnitItem::SetDefaults();
}

void TVekgMonsterItem::GetName(std::string& name) {
  name.clear();
}

int32_t TVekgMonsterItem::GetMaxHp() {
  return 0;
}

int32_t TVekgMonsterItem::GetMaxSp() {
  return 0;
}

void TVekgMonster::Reset() {
  Clear();
  TroopId = 0;
}

}  // namespace qw
