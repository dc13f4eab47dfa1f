// What heroes and job classes share: parameter growth curves, the battle-command block and the skills
// learned by level.
#pragma once

#include <bit>
#include <cstdint>

#include "data/Catalog.h"
#include "data/CatalogFields.h"
#include "data/VD_ByteSet.h"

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

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The flags, curves, experience, rank sets and battle commands a hero and a job class both hold, under
// the same chunk ids.
class TVekHeroTraits {
 public:
  int32_t GetParameter(int32_t kind, int32_t level) const { return Curves.Get(kind, level); }
  void SetParameter(int32_t kind, int32_t level, int32_t value) { Curves.Set(kind, level, value); }
  uint8_t GetStatusRank(int32_t conditionId) const { return StatusRanks.Get(conditionId, kRankC); }
  uint8_t GetAttribRank(int32_t attributeId) const { return AttribRanks.Get(attributeId, kRankC); }
  void SetStatusRankCount(int32_t count) { StatusRanks.SetCount(count, kRankC); }
  void SetAttribRankCount(int32_t count) { AttribRanks.SetCount(count, kRankC); }
  int32_t GetBattleCommand(int32_t index) const { return BattleCommands.Get(index); }

  uint8_t TwoWeapons = 0;
  uint8_t LockEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongDefense = 0;
  TVekGrowthCurves Curves;
  int32_t ExpBase = 300;
  int32_t ExpInflation = 300;
  int32_t ExpCorrection = 0;
  int32_t BattlerAnimation = 1;
  TVekByteSet StatusRanks;
  TVekByteSet AttribRanks;
  TVekBattleCommandBlock BattleCommands;

 protected:
  // Shortens both rank sets to the database's lists, as a save wants them.
  void ShortenRanks();
};

// Adds the chunks of TVekHeroTraits to the field list of a hero or a job class. Its defaults return the
// battle-command entries from 0 up to commandsReset to -1; the others keep their value.
template <class TRecord>
void AddTraitFields(TFieldList<TRecord>& fields, int32_t commandsReset) {
  fields.Byte(21, &TVekHeroTraits::TwoWeapons, 0)
      .Byte(22, &TVekHeroTraits::LockEquipment, 0)
      .Byte(23, &TVekHeroTraits::AutoBattle, 0)
      .Byte(24, &TVekHeroTraits::StrongDefense, 0)
      .Custom(
          31, [](TRecord& r, TCatalogVarData& d, bool) { r.Curves.Describe(d); },
          [](TRecord& r) { r.Curves.SetDefaults(); })
      .Integer(41, &TVekHeroTraits::ExpBase, 300)
      .Integer(42, &TVekHeroTraits::ExpInflation, 300)
      .Integer(43, &TVekHeroTraits::ExpCorrection, 0)
      .Integer(62, &TVekHeroTraits::BattlerAnimation, 1)
      .ByteSet(71, 72, &TVekHeroTraits::StatusRanks)
      .ByteSet(73, 74, &TVekHeroTraits::AttribRanks)
      .Custom(
          80, [](TRecord& r, TCatalogVarData& d, bool) { r.BattleCommands.Describe(d); },
          [commandsReset](TRecord& r) {
            for (int32_t index = 0; index < commandsReset; ++index) {
              r.BattleCommands.Set(index, -1);
            }
          });
}

}  // namespace qw
