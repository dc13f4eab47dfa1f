/*
 * Implements the growth curves, battle-command block and learned-skill records that heroes and job
 * classes share. The curve and command accessors check their indexes themselves, so a bad kind,
 * level or entry yields a fallback value or is ignored rather than touching memory outside the
 * arrays.
 */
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
  // Levels count from 1 and the array from 0, so level 99 reads entry 98.
  return IsCurvePoint(kind, level) ? Values[kind][level - 1] : 0;
}

void TVekGrowthCurves::Set(int32_t kind, int32_t level, int32_t value) {
  if (IsCurvePoint(kind, level)) {
    // The cast wraps and does not clamp: 70000 is stored as 4464 and -1 as 65535.
    Values[kind][level - 1] = static_cast<uint16_t>(value);
  }
}

// TVekBattleCommandBlock

int32_t TVekBattleCommandBlock::Get(int32_t index) const {
  // The limit is kUsed, not the kEntries of Set: a value set in entry 6 is kept in the block, yet
  // reads as -1 here.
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

void TVekHeroTraits::ShortenRanks() {
  // kRankC is also what the rank getters and count setters pass, so a different rank has to be
  // changed in all of them.
  StatusRanks.Shorten(kRankC, ConditionListSize());
  AttribRanks.Shorten(kRankC, AttributeListSize());
}

}  // namespace qw
