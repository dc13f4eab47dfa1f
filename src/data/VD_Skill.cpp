/*
 * Ties each stored chunk of a skill to a member through one field list, and runs loading, saving
 * and resetting off that list. Construction fills a skill with the list's defaults, DescribeField
 * then serves one chunk id at a time in either direction, and SavedIds draws on the same list.
 * Saving first trims the two flag sets to the database's condition and attribute lists, so those
 * lists must have their final sizes before skills are written.
 */
#include "data/VD_Skill.h"

#include "data/CatalogFields.h"

namespace qw {

TVekSkill* VekSkill = nullptr;

namespace {

// Built on the first call and then shared by all skills, which works because it holds pointers to
// members, not to one object's data. Being a function-local static, it is ready even for a skill
// constructed during static initialisation.
const TFieldList<TVekSkillItem>& SkillFields() {
  // The two flag sets take a pair of ids each, 41 with 42 and 43 with 44; the other members take
  // one.
  static const auto fields = TFieldList<TVekSkillItem>()
                                 .String(1, &TVekSkillItem::Name)
                                 .String(2, &TVekSkillItem::Description)
                                 .String(3, &TVekSkillItem::Text3)
                                 .String(4, &TVekSkillItem::Text4)
                                 .Integer(7, &TVekSkillItem::HitType, 0)
                                 .Block(8, &TVekSkillItem::Kind, uint8_t{skNormal})
                                 .Integer(9, &TVekSkillItem::SpPercentMode, 0)
                                 .Integer(10, &TVekSkillItem::SpPercent, 0)
                                 .Integer(11, &TVekSkillItem::SpCost, 0)
                                 .Block(12, &TVekSkillItem::Scope, uint8_t{ssEnemy})
                                 .Integer(13, &TVekSkillItem::SwitchId, 1)
                                 .Integer(14, &TVekSkillItem::BattleAnimation, 1)
                                 .Record(16, &TVekSkillItem::Sound)
                                 .Byte(18, &TVekSkillItem::FieldUsable, 1)
                                 .Byte(19, &TVekSkillItem::BattleUsable, 0)
                                 .Integer(20, &TVekSkillItem::StatusMode, 0)
                                 .Integer(21, &TVekSkillItem::PhysicalRate, 0)
                                 .Integer(22, &TVekSkillItem::MagicalRate, 3)
                                 .Integer(23, &TVekSkillItem::Variance, 4)
                                 .Integer(24, &TVekSkillItem::Power, 0)
                                 .Integer(25, &TVekSkillItem::SuccessRate, 100)
                                 .Byte(31, &TVekSkillItem::AffectsHp, 0)
                                 .Byte(32, &TVekSkillItem::AffectsSp, 0)
                                 .Byte(33, &TVekSkillItem::AffectsAttack, 0)
                                 .Byte(34, &TVekSkillItem::AffectsDefense, 0)
                                 .Byte(35, &TVekSkillItem::AffectsSpirit, 0)
                                 .Byte(36, &TVekSkillItem::AffectsAgility, 0)
                                 .Byte(37, &TVekSkillItem::Absorb, 0)
                                 .Byte(38, &TVekSkillItem::IgnoreDefense, 0)
                                 .Byte(39, &TVekSkillItem::Byte39, 0)
                                 .ByteSet(41, 42, &TVekSkillItem::StatusSet)
                                 .ByteSet(43, 44, &TVekSkillItem::AttribSet)
                                 .Byte(45, &TVekSkillItem::ChangesAttribResistance, 0)
                                 .Integer(49, &TVekSkillItem::Int49, -1)
                                 .Catalog(50, &TVekSkillItem::BattleAnimations, 1);
  return fields;
}

}  // namespace

void TVekSkillItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  SkillFields().Describe(*this, id, d, reading);
}

// Runs in the constructor body, after the in-class initialisers, so the field list's default wins
// where the two differ.
void TVekSkillItem::SetDefaults() {
  SkillFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekSkillItem::SavedIds() const {
  return SavedIdsOf(*this, SkillFields());
}

void TVekSkillItem::SaveToStream(TStream& stream) {
  // Both cuts must precede the base call, which writes the sets. They change the skill in memory
  // too: with 10 conditions listed, a set of 12 flags keeps no more than 10 after the save.
  StatusSet.Shorten(0, ConditionListSize());
  AttribSet.Shorten(0, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

}  // namespace qw
