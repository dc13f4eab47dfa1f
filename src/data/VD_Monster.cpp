/*
 * Binds the chunks of monsters and their action patterns to members, and answers when a turn
 * pattern applies and how likely a critical hit is. Both records describe, reset and save their
 * fields from one static table each. Saving a monster first shortens its two rank sets and then
 * lets the base class write the record. The critical hit formula is shared with the heroes.
 */
#include "data/VD_Monster.h"

#include "data/CatalogFields.h"
#include "data/VD_Player.h"

namespace qw {

TVekMonster* VekMonster = nullptr;

// TVekMonsterActItem

namespace {

const TFieldList<TVekMonsterActItem>& MonsterActFields() {
  // The enumerators are given as uint8_t because Kind, BasicAction and Condition are plain bytes.
  // They can hold a value that has no enumerator, so code that switches on them needs a branch for
  // it.
  static const auto fields = TFieldList<TVekMonsterActItem>()
                                 .Block(1, &TVekMonsterActItem::Kind, uint8_t{akBasic})
                                 .Block(2, &TVekMonsterActItem::BasicAction, uint8_t{baAttack})
                                 .Integer(3, &TVekMonsterActItem::SkillId, 1)
                                 .Integer(4, &TVekMonsterActItem::TransformId, 1)
                                 .Block(5, &TVekMonsterActItem::Condition, uint8_t{acAlways})
                                 .Integer(6, &TVekMonsterActItem::ConditionParam1, 0)
                                 .Integer(7, &TVekMonsterActItem::ConditionParam2, 0)
                                 .Integer(8, &TVekMonsterActItem::ConditionSwitch, 1)
                                 .Byte(9, &TVekMonsterActItem::TurnsSwitchOn, 0)
                                 .Integer(10, &TVekMonsterActItem::SwitchOnId, 1)
                                 .Byte(11, &TVekMonsterActItem::TurnsSwitchOff, 0)
                                 .Integer(12, &TVekMonsterActItem::SwitchOffId, 1)
                                 .Integer(13, &TVekMonsterActItem::Rating, 50);
  return fields;
}

}  // namespace

void TVekMonsterActItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MonsterActFields().Describe(*this, id, d, reading);
}

void TVekMonsterActItem::SetDefaults() {
  MonsterActFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMonsterActItem::SavedIds() const {
  return SavedIdsOf(*this, MonsterActFields());
}

// Condition is not looked at here, so the result has a meaning just for patterns whose condition
// is acTurn.
bool TVekMonsterActItem::AppliesOnTurn(int32_t turn) const {
  const int32_t interval = ConditionParam1;
  const int32_t first = ConditionParam2;
  // An interval of 0 means a single turn, and handling it here also keeps the remainders below
  // from dividing by zero.
  if (interval == 0) {
    return turn == first;
  }
  // In 64 bits, so that no remainder of the smallest integer by -1 can overflow.
  const int64_t every = interval;
  // With interval 3 and first turn 5 the pattern applies on turns 5, 8 and 11. Turn 2 has the same
  // remainder, 2, but comes before the first turn, which is why the comparison is needed as well.
  return turn >= first && turn % every == first % every;
}

// TVekMonsterItem

namespace {

const TFieldList<TVekMonsterItem>& MonsterFields() {
  // StatusRanks and AttribRanks take two chunk numbers each. The 1 after Actions gives a reset
  // monster one pattern, which at its own defaults is a basic attack with no condition and rating
  // 50.
  static const auto fields = TFieldList<TVekMonsterItem>()
                                 .String(1, &TVekMonsterItem::Name)
                                 .String(2, &TVekMonsterItem::GraphicName)
                                 .Integer(3, &TVekMonsterItem::Hue, 0)
                                 .Integer(4, &TVekMonsterItem::MaxHp, 10)
                                 .Integer(5, &TVekMonsterItem::MaxSp, 10)
                                 .Integer(6, &TVekMonsterItem::Attack, 10)
                                 .Integer(7, &TVekMonsterItem::Defense, 10)
                                 .Integer(8, &TVekMonsterItem::Spirit, 10)
                                 .Integer(9, &TVekMonsterItem::Agility, 10)
                                 .Byte(10, &TVekMonsterItem::Transparent, 0)
                                 .Integer(11, &TVekMonsterItem::Exp, 0)
                                 .Integer(12, &TVekMonsterItem::Gold, 0)
                                 .Integer(13, &TVekMonsterItem::DropItemId, 0)
                                 .Integer(14, &TVekMonsterItem::DropChance, 100)
                                 .Byte(21, &TVekMonsterItem::CanCritical, 0)
                                 .Integer(22, &TVekMonsterItem::CriticalRate, 30)
                                 .Byte(26, &TVekMonsterItem::MissesOften, 0)
                                 .Byte(28, &TVekMonsterItem::Flying, 0)
                                 .ByteSet(31, 32, &TVekMonsterItem::StatusRanks)
                                 .ByteSet(33, 34, &TVekMonsterItem::AttribRanks)
                                 .Catalog(42, &TVekMonsterItem::Actions, 1);
  return fields;
}

}  // namespace

void TVekMonsterItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MonsterFields().Describe(*this, id, d, reading);
}

void TVekMonsterItem::SetDefaults() {
  MonsterFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMonsterItem::SavedIds() const {
  return SavedIdsOf(*this, MonsterFields());
}

// The shortening must come before the base class writes, or the stored sets would keep their old
// lengths. It works on the members themselves, so saving can change the monster in memory.
void TVekMonsterItem::SaveToStream(TStream& stream) {
  // Ranks B and C are the same fallbacks that GetStatusRank and GetAttribRank use for these sets;
  // a change to one place has to be made in the other too.
  StatusRanks.Shorten(kRankB, ConditionListSize());
  AttribRanks.Shorten(kRankC, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

double TVekMonsterItem::GetCriticalChance() const {
  // At the defaults the result is 0 although CriticalRate is 30, because CanCritical is 0; once
  // that is set, the same rate gives about 3.33 percent.
  return CriticalChanceOf(CanCritical != 0, CriticalRate);
}

}  // namespace qw
