#include "data/VD_Growth.h"

#include "data/CatalogFields.h"

namespace qw {

namespace {

bool IsCurvePoint(int32_t kind, int32_t level) {
  return kind >= 0 && kind < TVekGrowthCurves::kKinds && level >= 1 && level <= TVekGrowthCurves::kLevels;
}

}  // namespace

// TVekGrowthCurves

void TVekGrowthCurves::SetDefaults() {
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    for (uint16_t& value : Values[kind]) {
      value = kind == pkMaxSp ? 0 : 1;
    }
  }
}

int32_t TVekGrowthCurves::Get(int32_t kind, int32_t level) const {
  return IsCurvePoint(kind, level) ? Values[kind][level - 1] : 0;
}

void TVekGrowthCurves::Set(int32_t kind, int32_t level, int32_t value) {
  if (IsCurvePoint(kind, level)) {
    Values[kind][level - 1] = static_cast<uint16_t>(value);
  }
}

// TVekBattleCommandBlock

int32_t TVekBattleCommandBlock::Get(int32_t index) const {
  return index >= 0 && index < kUsed ? Ids[index] : -1;
}

void TVekBattleCommandBlock::Set(int32_t index, int32_t commandId) {
  if (index >= 0 && index < kEntries) {
    Ids[index] = commandId;
  }
}

// TVekLearningItem

namespace {

const TFieldList<TVekLearningItem>& LearningFields() {
  static const auto fields = TFieldList<TVekLearningItem>()
                                 .Integer(1, &TVekLearningItem::Level, 1)
                                 .Integer(2, &TVekLearningItem::SkillId, 1);
  return fields;
}

}  // namespace

void TVekLearningItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  LearningFields().Describe(*this, id, d, reading);
}

void TVekLearningItem::SetDefaults() {
  LearningFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekLearningItem::SavedIds() const {
  return SavedIdsOf(*this, LearningFields());
}

// TVekHeroTraits

bool TVekHeroTraits::DescribeTraitField(int32_t id, TCatalogVarData& d) {
  switch (id) {
    case 21:
      d.SetByte(&TwoWeapons, 0);
      return true;
    case 22:
      d.SetByte(&LockEquipment, 0);
      return true;
    case 23:
      d.SetByte(&AutoBattle, 0);
      return true;
    case 24:
      d.SetByte(&StrongDefense, 0);
      return true;
    case 31:
      Curves.Describe(d);
      return true;
    case 41:
      d.SetInteger(&ExpBase, 300);
      return true;
    case 42:
      d.SetInteger(&ExpInflation, 300);
      return true;
    case 43:
      d.SetInteger(&ExpCorrection, 0);
      return true;
    case 62:
      d.SetInteger(&BattlerAnimation, 1);
      return true;
    case 71:
      StatusRanks.DescribeCount(d);
      return true;
    case 72:
      StatusRanks.DescribeBytes(d);
      return true;
    case 73:
      AttribRanks.DescribeCount(d);
      return true;
    case 74:
      AttribRanks.DescribeBytes(d);
      return true;
    case 80:
      BattleCommands.Describe(d);
      return true;
  }
  return false;
}

void TVekHeroTraits::SetTraitDefaults(int32_t commandsReset) {
  TwoWeapons = 0;
  LockEquipment = 0;
  AutoBattle = 0;
  StrongDefense = 0;
  Curves.SetDefaults();
  ExpBase = 300;
  ExpInflation = 300;
  ExpCorrection = 0;
  BattlerAnimation = 1;
  StatusRanks.Clear();
  AttribRanks.Clear();
  for (int32_t index = 0; index < commandsReset; ++index) {
    BattleCommands.Set(index, -1);
  }
}

void TVekHeroTraits::ShortenRanks() {
  StatusRanks.Shorten(kRankC, ConditionListSize());
  AttribRanks.Shorten(kRankC, AttributeListSize());
}

}  // namespace qw
