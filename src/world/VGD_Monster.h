// The monsters of the current battle, in troop order.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "world/VGD_Unit.h"

namespace qw {

class TVekgMonsterItem : public TVekgUnitItem {
 public:
  explicit TVekgMonsterItem(int32_t id) : TVekgUnitItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  void GetName(std::string& name) override;
  int32_t GetMaxHp() override;
  int32_t GetMaxSp() override;
};

class TVekgMonster : public TCatalogOf<TVekgMonsterItem> {
 public:
  TVekgMonster() { Reset(); }
  // Empties the list, TroopId 0.
  void Reset();

  int32_t TroopId = 0;
};

}  // namespace qw
