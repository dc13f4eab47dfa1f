// The job-class list of the game database: classes that give heroes curves, skills and flags.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteSet.h"
#include "data/VD_Growth.h"

namespace qw {

class TVekJobLearningItem : public TVekLearningItem {
 public:
  using TVekLearningItem::TVekLearningItem;
};

class TVekJobLearning : public TCatalogOf<TVekJobLearningItem> {};

class TVekJobItem : public TCatalogItem {
 public:
  explicit TVekJobItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The seventh battle-command entry keeps its value: only entries 0 to 5 return to -1.
  void SetDefaults() override;
  // Shortens both rank sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  int32_t GetParameter(int32_t kind, int32_t level) const { return Curves.Get(kind, level); }
  void SetParameter(int32_t kind, int32_t level, int32_t value) { Curves.Set(kind, level, value); }
  uint8_t GetStatusRank(int32_t conditionId) const { return StatusRanks.Get(conditionId, kRankC); }
  uint8_t GetAttribRank(int32_t attributeId) const { return AttribRanks.Get(attributeId, kRankC); }
  void SetStatusRankCount(int32_t count) { StatusRanks.SetCount(count, kRankC); }
  void SetAttribRankCount(int32_t count) { AttribRanks.SetCount(count, kRankC); }
  int32_t GetBattleCommand(int32_t index) const { return BattleCommands.Get(index); }

  std::string Text2;
  uint8_t TwoWeapons = 0;
  uint8_t LockEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongDefense = 0;
  TVekGrowthCurves Curves;
  int32_t ExpBase = 300;
  int32_t ExpInflation = 300;
  int32_t ExpCorrection = 0;
  int32_t BattlerAnimation = 1;
  TVekJobLearning Skills;
  TVekByteSet StatusRanks;
  TVekByteSet AttribRanks;
  TVekBattleCommandBlock BattleCommands;
};

class TVekJob : public TCheckedCatalog<TVekJobItem, TMessageId::SMissingJob> {};

// The database's job-class list; owned by the database object.
extern TVekJob* VekJob;

}  // namespace qw
