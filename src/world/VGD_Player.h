// The run-time state of every hero of the database, in or out of the party.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "world/VGD_Unit.h"

namespace qw {

class TVekgPlayerItem : public TVekgUnitItem {
 public:
  static constexpr int32_t kSlotCount = 5;  // weapon, shield, armour, helmet, accessory

  explicit TVekgPlayerItem(int32_t id) : TVekgUnitItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  void GetName(std::string& name) override;
  int32_t GetMaxHp() override;
  int32_t GetMaxSp() override;
  int32_t GetLevel();
  // The face: the run-time override, or the hero's.
  void GetFaceName(std::string& name);
  int32_t GetFaceIndex();
  // The item id in slot 0 to 4 (0 empty); 0 for any other slot.
  int32_t GetEquipment(int32_t slot);
};

// GetById and GetByIndex raise the missing-hero message.
class TVekgPlayer : public TCheckedCatalog<TVekgPlayerItem, TMessageId::SMissingHero> {
 public:
  TVekgPlayer() { Reset(); }
  // One state per database hero, ids 1 to the hero count, each at its defaults.
  void Reset();
};

}  // namespace qw
