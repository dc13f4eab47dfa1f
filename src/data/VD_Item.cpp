/*
 * Binds the stored field ids of an item record to members and defaults in one shared table.
 * Describing a field, resetting the record and working out which ids to save all consult that
 * table, so a field added there takes part in all three. The remaining methods answer questions
 * about a loaded item: who may use it and which equipment slot it fills. Saving first tidies the
 * item's flag sets in place, so it works on the object itself and not on a copy.
 */
#include "data/VD_Item.h"

#include <cstdint>

#include "data/CatalogFields.h"

namespace qw {

TVekItem* VekItem = nullptr;

namespace {

// The table is built on the first call and then shared by all items. Being a function-local
// static, it is ready even for an item constructed during program start-up, because the item
// constructor already needs it through SetDefaults.
const TFieldList<TVekItemItem>& ItemFields() {
  // The numbers are the ids used in the file, so renumbering an entry breaks existing data, while
  // reordering the class members does not. The defaults repeat the member initialisers in the
  // class, such as 90 for HitChance and -1 for Int69; change both together.
  static const auto fields = TFieldList<TVekItemItem>()
                                 .String(1, &TVekItemItem::Name)
                                 .String(2, &TVekItemItem::Description)
                                 .Block(3, &TVekItemItem::Kind, uint8_t{ikPlain})
                                 .Integer(5, &TVekItemItem::Price, 0)
                                 .Integer(6, &TVekItemItem::Uses, 1)
                                 .Integer(11, &TVekItemItem::AttackBonus, 0)
                                 .Integer(12, &TVekItemItem::DefenseBonus, 0)
                                 .Integer(13, &TVekItemItem::SpiritBonus, 0)
                                 .Integer(14, &TVekItemItem::AgilityBonus, 0)
                                 .Block(15, &TVekItemItem::TwoHanded, uint8_t{0})
                                 .Integer(16, &TVekItemItem::SpCost, 0)
                                 .Integer(17, &TVekItemItem::HitChance, 90)
                                 .Integer(18, &TVekItemItem::CriticalChance, 0)
                                 .Integer(20, &TVekItemItem::BattleAnimation, 1)
                                 .Byte(21, &TVekItemItem::Preemptive, 0)
                                 .Byte(22, &TVekItemItem::DualAttack, 0)
                                 .Byte(23, &TVekItemItem::AttackAll, 0)
                                 .Byte(24, &TVekItemItem::IgnoreEvasion, 0)
                                 .Byte(25, &TVekItemItem::PreventCritical, 0)
                                 .Byte(26, &TVekItemItem::RaiseEvasion, 0)
                                 .Byte(27, &TVekItemItem::HalfSpCost, 0)
                                 .Byte(28, &TVekItemItem::NoTerrainDamage, 0)
                                 .Byte(29, &TVekItemItem::Cursed, 0)
                                 .Block(31, &TVekItemItem::Scope, uint8_t{0})
                                 .Integer(32, &TVekItemItem::HpPercent, 0)
                                 .Integer(33, &TVekItemItem::HpPoints, 0)
                                 .Integer(34, &TVekItemItem::SpPercent, 0)
                                 .Integer(35, &TVekItemItem::SpPoints, 0)
                                 .Byte(37, &TVekItemItem::FieldOnly, 0)
                                 .Byte(38, &TVekItemItem::DeadOnly, 0)
                                 .Integer(41, &TVekItemItem::MaxHpGain, 0)
                                 .Integer(42, &TVekItemItem::MaxSpGain, 0)
                                 .Integer(43, &TVekItemItem::AttackGain, 0)
                                 .Integer(44, &TVekItemItem::DefenseGain, 0)
                                 .Integer(45, &TVekItemItem::SpiritGain, 0)
                                 .Integer(46, &TVekItemItem::AgilityGain, 0)
                                 .Block(51, &TVekItemItem::UseSkillMessage, uint8_t{0})
                                 .Integer(53, &TVekItemItem::SkillId, 1)
                                 .Integer(55, &TVekItemItem::SwitchId, 1)
                                 .Byte(57, &TVekItemItem::FieldUsable, 1)
                                 .Byte(58, &TVekItemItem::BattleUsable, 0)
                                 .ByteSet(61, 62, &TVekItemItem::HeroSet)
                                 .ByteSet(63, 64, &TVekItemItem::StatusSet)
                                 .ByteSet(65, 66, &TVekItemItem::AttribSet)
                                 .Integer(67, &TVekItemItem::StatusChance, 0)
                                 .Integer(68, &TVekItemItem::StatusReversed, 0)
                                 .Integer(69, &TVekItemItem::Int69, -1)
                                 .Catalog(70, &TVekItemItem::BattleAnimations, 1)
                                 .Byte(71, &TVekItemItem::InvokesSkill, 0)
                                 .ByteSet(72, 73, &TVekItemItem::JobSet)
                                 .Integer(75, &TVekItemItem::ProjectilePath, 0)
                                 .Integer(76, &TVekItemItem::RangedTarget, 0);
  return fields;
}

}  // namespace

void TVekItemItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  ItemFields().Describe(*this, id, d, reading);
}

// Runs from the constructor, where a virtual call resolves to this class, so an override in a
// derived class would not take part at that point.
void TVekItemItem::SetDefaults() {
  ItemFields().SetDefaults(*this);
}

// The ids are derived from the field table and not listed by hand, so a new field needs no second
// entry here.
const std::vector<int32_t>* TVekItemItem::SavedIds() const {
  return SavedIdsOf(*this, ItemFields());
}

void TVekItemItem::SaveToStream(TStream& stream) {
  // The sets must have their final form before the base class writes the record. A lookup past the
  // end of the hero or job set yields 1, past the end of the other two 0, so a set's length
  // carries meaning.
  HeroSet.Normalize();
  JobSet.Normalize();
  StatusSet.Shorten(0, ConditionListSize());
  AttribSet.Shorten(0, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

// With jobBased on, heroId is ignored and job 3 looks up index 4 of the job set; with it off,
// jobId is ignored and hero 3 looks up index 3 of the hero set.
bool TVekItemItem::AllowsUser(int32_t heroId, int32_t jobId, bool jobBased) const {
  if (jobBased) {
    // The job set's first byte stands for a hero without a class (job id 0); an id too large for the
    // index lies beyond every set anyway.
    return AllowsJob(jobId < INT32_MAX ? jobId + 1 : 0) != 0;
  }
  return AllowsHero(heroId) != 0;
}

// Relies on the equipment kinds being numbered 1 to 5 without a gap: a weapon (1) gives slot 0, a
// shield (2) slot 1, an accessory (5) slot 4, while recovery (6) gives -1.
int32_t TVekItemItem::GetEquipSlot() const {
  return IsWeapon() || IsArmor() ? Kind - 1 : -1;
}

}  // namespace qw
