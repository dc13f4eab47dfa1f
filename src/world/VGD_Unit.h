// The battler base of the run-time heroes and the battle monsters.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

class TVekgUnitItem : public TCatalogItem {
 public:
  explicit TVekgUnitItem(int32_t id) : TCatalogItem(id) {}
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  virtual void GetName(std::string& name) = 0;
  virtual int32_t GetMaxHp() = 0;
  virtual int32_t GetMaxSp() = 0;
  // Effective agility.
  int32_t GetAgility();
  // No held condition keeps the battler from acting.
  bool CanAct();
  // The job class: ClassOverride unless it is -1, else the hero's own.
  virtual int32_t GetClassId();

  int32_t Hp = 0;
  int32_t Sp = 0;
  int32_t ClassOverride = -1;
};

}  // namespace qw
