#include "data/VD_Item.h"

#include <cstdint>

namespace qw {

TVekItem* VekItem = nullptr;

void TVekItemItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&Description, true);
      break;
    case 3:
      d.SetBlock(&Kind, 1);
      break;
    case 5:
      d.SetInteger(&Price, 0);
      break;
    case 6:
      d.SetInteger(&Uses, 1);
      break;
    case 11:
      d.SetInteger(&AttackBonus, 0);
      break;
    case 12:
      d.SetInteger(&DefenseBonus, 0);
      break;
    case 13:
      d.SetInteger(&SpiritBonus, 0);
      break;
    case 14:
      d.SetInteger(&AgilityBonus, 0);
      break;
    case 15:
      d.SetBlock(&TwoHanded, 1);
      break;
    case 16:
      d.SetInteger(&SpCost, 0);
      break;
    case 17:
      d.SetInteger(&HitChance, 90);
      break;
    case 18:
      d.SetInteger(&CriticalChance, 0);
      break;
    case 20:
      d.SetInteger(&BattleAnimation, 1);
      break;
    case 21:
      d.SetByte(&Preemptive, 0);
      break;
    case 22:
      d.SetByte(&DualAttack, 0);
      break;
    case 23:
      d.SetByte(&AttackAll, 0);
      break;
    case 24:
      d.SetByte(&IgnoreEvasion, 0);
      break;
    case 25:
      d.SetByte(&PreventCritical, 0);
      break;
    case 26:
      d.SetByte(&RaiseEvasion, 0);
      break;
    case 27:
      d.SetByte(&HalfSpCost, 0);
      break;
    case 28:
      d.SetByte(&NoTerrainDamage, 0);
      break;
    case 29:
      d.SetByte(&Cursed, 0);
      break;
    case 31:
      d.SetBlock(&Scope, 1);
      break;
    case 32:
      d.SetInteger(&HpPercent, 0);
      break;
    case 33:
      d.SetInteger(&HpPoints, 0);
      break;
    case 34:
      d.SetInteger(&SpPercent, 0);
      break;
    case 35:
      d.SetInteger(&SpPoints, 0);
      break;
    case 37:
      d.SetByte(&FieldOnly, 0);
      break;
    case 38:
      d.SetByte(&DeadOnly, 0);
      break;
    case 41:
      d.SetInteger(&MaxHpGain, 0);
      break;
    case 42:
      d.SetInteger(&MaxSpGain, 0);
      break;
    case 43:
      d.SetInteger(&AttackGain, 0);
      break;
    case 44:
      d.SetInteger(&DefenseGain, 0);
      break;
    case 45:
      d.SetInteger(&SpiritGain, 0);
      break;
    case 46:
      d.SetInteger(&AgilityGain, 0);
      break;
    case 51:
      d.SetBlock(&UseSkillMessage, 1);
      break;
    case 53:
      d.SetInteger(&SkillId, 1);
      break;
    case 55:
      d.SetInteger(&SwitchId, 1);
      break;
    case 57:
      d.SetByte(&FieldUsable, 1);
      break;
    case 58:
      d.SetByte(&BattleUsable, 0);
      break;
    case 61:
      HeroSet.DescribeCount(d);
      break;
    case 62:
      HeroSet.DescribeBytes(d);
      break;
    case 63:
      StatusSet.DescribeCount(d);
      break;
    case 64:
      StatusSet.DescribeBytes(d);
      break;
    case 65:
      AttribSet.DescribeCount(d);
      break;
    case 66:
      AttribSet.DescribeBytes(d);
      break;
    case 67:
      d.SetInteger(&StatusChance, 0);
      break;
    case 68:
      d.SetInteger(&StatusReversed, 0);
      break;
    case 69:
      d.SetInteger(&Int69, -1);
      break;
    case 70:
      d.SetCatalog(&BattleAnimations);
      break;
    case 71:
      d.SetByte(&InvokesSkill, 0);
      break;
    case 72:
      JobSet.DescribeCount(d);
      break;
    case 73:
      JobSet.DescribeBytes(d);
      break;
    case 75:
      d.SetInteger(&ProjectilePath, 0);
      break;
    case 76:
      d.SetInteger(&RangedTarget, 0);
      break;
  }
}

void TVekItemItem::SetDefaults() {
  Name.clear();
  Description.clear();
  Kind = ikPlain;
  Price = 0;
  Uses = 1;
  AttackBonus = 0;
  DefenseBonus = 0;
  SpiritBonus = 0;
  AgilityBonus = 0;
  TwoHanded = 0;
  SpCost = 0;
  HitChance = 90;
  CriticalChance = 0;
  BattleAnimation = 1;
  Preemptive = 0;
  DualAttack = 0;
  AttackAll = 0;
  IgnoreEvasion = 0;
  PreventCritical = 0;
  RaiseEvasion = 0;
  HalfSpCost = 0;
  NoTerrainDamage = 0;
  Cursed = 0;
  Scope = 0;
  HpPercent = 0;
  HpPoints = 0;
  SpPercent = 0;
  SpPoints = 0;
  FieldOnly = 0;
  DeadOnly = 0;
  MaxHpGain = 0;
  MaxSpGain = 0;
  AttackGain = 0;
  DefenseGain = 0;
  SpiritGain = 0;
  AgilityGain = 0;
  UseSkillMessage = 0;
  SkillId = 1;
  SwitchId = 1;
  FieldUsable = 1;
  BattleUsable = 0;
  HeroSet.Clear();
  StatusSet.Clear();
  AttribSet.Clear();
  StatusChance = 0;
  StatusReversed = 0;
  Int69 = -1;
  BattleAnimations.Reset(1);
  InvokesSkill = 0;
  JobSet.Clear();
  ProjectilePath = 0;
  RangedTarget = 0;
}

void TVekItemItem::SaveToStream(TStream& stream) {
  HeroSet.Normalize();
  JobSet.Normalize();
  StatusSet.Shorten(0, ConditionListSize());
  AttribSet.Shorten(0, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

bool TVekItemItem::AllowsUser(int32_t heroId, int32_t jobId, bool jobBased) const {
  if (jobBased) {
    // The job set's first byte stands for a hero without a class (job id 0); an id too large for the
    // index lies beyond every set anyway.
    return AllowsJob(jobId < INT32_MAX ? jobId + 1 : 0) != 0;
  }
  return AllowsHero(heroId) != 0;
}

int32_t TVekItemItem::GetEquipSlot() const {
  return IsWeapon() || IsArmor() ? Kind - 1 : -1;
}

}  // namespace qw
