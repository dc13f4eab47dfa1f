#include "data/VD_Growth.h"

namespace qw {

namespace {

bool IsCurvePoint(int32_t kind, int32_t level) {
  return kind >= 0 && kind < TVekGrowthCurves::kKinds && level >= 1 && level <= TVekGrowthCurves::kLevels;
}

size_t CurveOffset(int32_t kind, int32_t level) {
  return static_cast<size_t>(2 * (kind * TVekGrowthCurves::kLevels + level - 1));
}

}  // namespace

// TVekGrowthCurves

void TVekGrowthCurves::SetDefaults() {
  for (int32_t kind = 0; kind < kKinds; ++kind) {
    for (int32_t level = 1; level <= kLevels; ++level) {
      Set(kind, level, kind == pkMaxSp ? 0 : 1);
    }
  }
}

int32_t TVekGrowthCurves::Get(int32_t kind, int32_t level) const {
  if (!IsCurvePoint(kind, level)) {
    return 0;
  }
  const size_t at = CurveOffset(kind, level);
  return Bytes[at] | (Bytes[at + 1] << 8);
}

void TVekGrowthCurves::Set(int32_t kind, int32_t level, int32_t value) {
  if (!IsCurvePoint(kind, level)) {
    return;
  }
  const size_t at = CurveOffset(kind, level);
  const auto word = static_cast<uint16_t>(value);
  Bytes[at] = static_cast<uint8_t>(word);
  Bytes[at + 1] = static_cast<uint8_t>(word >> 8);
}

// TVekBattleCommandBlock

int32_t TVekBattleCommandBlock::Get(int32_t index) const {
  if (index < 0 || index >= kUsed) {
    return -1;
  }
  const size_t at = static_cast<size_t>(index) * 4;
  const uint32_t value =
      Bytes[at] | (Bytes[at + 1] << 8) | (Bytes[at + 2] << 16) | (static_cast<uint32_t>(Bytes[at + 3]) << 24);
  return static_cast<int32_t>(value);
}

void TVekBattleCommandBlock::Set(int32_t index, int32_t commandId) {
  if (index < 0 || index >= kEntries) {
    return;
  }
  const size_t at = static_cast<size_t>(index) * 4;
  const auto value = static_cast<uint32_t>(commandId);
  for (size_t byte = 0; byte < 4; ++byte) {
    Bytes[at + byte] = static_cast<uint8_t>(value >> (8 * byte));
  }
}

// TVekLearningItem

void TVekLearningItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&Level, 1);
      break;
    case 2:
      d.SetInteger(&SkillId, 1);
      break;
  }
}

void TVekLearningItem::SetDefaults() {
  Level = 1;
  SkillId = 1;
}

}  // namespace qw
