#include "data/VD_Skill.h"

namespace qw {

TVekSkill* VekSkill = nullptr;

void TVekSkillItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&Description, true);
      break;
    case 3:
      d.SetString(&Text3, true);
      break;
    case 4:
      d.SetString(&Text4, true);
      break;
    case 7:
      d.SetInteger(&HitType, 0);
      break;
    case 8:
      d.SetBlock(&Kind, 1);
      break;
    case 9:
      d.SetInteger(&SpPercentMode, 0);
      break;
    case 10:
      d.SetInteger(&SpPercent, 0);
      break;
    case 11:
      d.SetInteger(&SpCost, 0);
      break;
    case 12:
      d.SetBlock(&Scope, 1);
      break;
    case 13:
      d.SetInteger(&SwitchId, 1);
      break;
    case 14:
      d.SetInteger(&BattleAnimation, 1);
      break;
    case 16:
      d.SetRecord(&Sound);
      break;
    case 18:
      d.SetByte(&FieldUsable, 1);
      break;
    case 19:
      d.SetByte(&BattleUsable, 0);
      break;
    case 20:
      d.SetInteger(&StatusMode, 0);
      break;
    case 21:
      d.SetInteger(&PhysicalRate, 0);
      break;
    case 22:
      d.SetInteger(&MagicalRate, 3);
      break;
    case 23:
      d.SetInteger(&Variance, 4);
      break;
    case 24:
      d.SetInteger(&Power, 0);
      break;
    case 25:
      d.SetInteger(&SuccessRate, 100);
      break;
    case 31:
      d.SetByte(&AffectsHp, 0);
      break;
    case 32:
      d.SetByte(&AffectsSp, 0);
      break;
    case 33:
      d.SetByte(&AffectsAttack, 0);
      break;
    case 34:
      d.SetByte(&AffectsDefense, 0);
      break;
    case 35:
      d.SetByte(&AffectsSpirit, 0);
      break;
    case 36:
      d.SetByte(&AffectsAgility, 0);
      break;
    case 37:
      d.SetByte(&Absorb, 0);
      break;
    case 38:
      d.SetByte(&IgnoreDefense, 0);
      break;
    case 39:
      d.SetByte(&Byte39, 0);
      break;
    case 41:
      StatusSet.DescribeCount(d);
      break;
    case 42:
      StatusSet.DescribeBytes(d);
      break;
    case 43:
      AttribSet.DescribeCount(d);
      break;
    case 44:
      AttribSet.DescribeBytes(d);
      break;
    case 45:
      d.SetByte(&ChangesAttribResistance, 0);
      break;
    case 49:
      d.SetInteger(&Int49, -1);
      break;
    case 50:
      d.SetCatalog(&BattleAnimations);
      break;
  }
}

void TVekSkillItem::SetDefaults() {
  Name.clear();
  Description.clear();
  Text3.clear();
  Text4.clear();
  HitType = 0;
  Kind = skNormal;
  SpPercentMode = 0;
  SpPercent = 0;
  SpCost = 0;
  Scope = ssEnemy;
  SwitchId = 1;
  BattleAnimation = 1;
  Sound.SetDefaults();
  FieldUsable = 1;
  BattleUsable = 0;
  StatusMode = 0;
  PhysicalRate = 0;
  MagicalRate = 3;
  Variance = 4;
  Power = 0;
  SuccessRate = 100;
  AffectsHp = 0;
  AffectsSp = 0;
  AffectsAttack = 0;
  AffectsDefense = 0;
  AffectsSpirit = 0;
  AffectsAgility = 0;
  Absorb = 0;
  IgnoreDefense = 0;
  Byte39 = 0;
  StatusSet.Clear();
  AttribSet.Clear();
  ChangesAttribResistance = 0;
  Int49 = -1;
  BattleAnimations.Reset(1);
}

void TVekSkillItem::SaveToStream(TStream& stream) {
  StatusSet.Shorten(0, ConditionListSize());
  AttribSet.Shorten(0, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

}  // namespace qw
