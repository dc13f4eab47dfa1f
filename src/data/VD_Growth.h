// What heroes and job classes share: parameter growth curves, the battle-command block and the skills
// learned by level.
#pragma once

#include <bit>
#include <cstdint>

#include "data/Catalog.h"

namespace qw {

// The blocks below are stored as the little-endian words they hold and read straight into memory.
static_assert(std::endian::native == std::endian::little, "stored blocks are little-endian");

// Parameter kinds of a growth curve.
enum TVekParameterKind : int32_t {
  pkMaxHp = 0,
  pkMaxSp = 1,
  pkAttack = 2,
  pkDefense = 3,
  pkSpirit = 4,
  pkAgility = 5,
};

// Six kinds by 99 levels of unsigned 16-bit little-endian values, kind-major, stored as one block.
class TVekGrowthCurves {
 public:
  static constexpr int32_t kKinds = 6;
  static constexpr int32_t kLevels = 99;
  static constexpr int32_t kSize = kKinds * kLevels * 2;

  // 1 at every level for every kind but maximum SP, which starts at 0.
  void SetDefaults();
  // The value of kind 0 to 5 at level 1 to 99; 0 for any other argument.
  int32_t Get(int32_t kind, int32_t level) const;
  // Stores the low 16 bits; arguments outside the curves are ignored.
  void Set(int32_t kind, int32_t level, int32_t value);
  void Describe(TCatalogVarData& d) { d.SetBlock(Values, kSize); }

  uint16_t Values[kKinds][kLevels] = {};
};

// Seven signed 32-bit little-endian battle-command ids; -1 is no command. Only entries 0 to 5 are used.
class TVekBattleCommandBlock {
 public:
  static constexpr int32_t kEntries = 7;
  static constexpr int32_t kUsed = 6;
  static constexpr int32_t kSize = kEntries * 4;

  // Entry index for 0 to 5, -1 for any other index.
  int32_t Get(int32_t index) const;
  // Stores entry 0 to 6; other indexes are ignored.
  void Set(int32_t index, int32_t commandId);
  void Describe(TCatalogVarData& d) { d.SetBlock(Ids, kSize); }

  int32_t Ids[kEntries] = {};
};

// A skill learned on reaching a level.
class TVekLearningItem : public TCatalogItem {
 public:
  explicit TVekLearningItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  int32_t Level = 1;
  int32_t SkillId = 1;
};

}  // namespace qw
