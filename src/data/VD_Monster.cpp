#include "data/VD_Monster.h"

#include "data/VD_Player.h"

namespace qw {

TVekMonster* VekMonster = nullptr;

// TVekMonsterActItem

void TVekMonsterActItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetBlock(&Kind, 1);
      break;
    case 2:
      d.SetBlock(&BasicAction, 1);
      break;
    case 3:
      d.SetInteger(&SkillId, 1);
      break;
    case 4:
      d.SetInteger(&TransformId, 1);
      break;
    case 5:
      d.SetBlock(&Condition, 1);
      break;
    case 6:
      d.SetInteger(&ConditionParam1, 0);
      break;
    case 7:
      d.SetInteger(&ConditionParam2, 0);
      break;
    case 8:
      d.SetInteger(&ConditionSwitch, 1);
      break;
    case 9:
      d.SetByte(&TurnsSwitchOn, 0);
      break;
    case 10:
      d.SetInteger(&SwitchOnId, 1);
      break;
    case 11:
      d.SetByte(&TurnsSwitchOff, 0);
      break;
    case 12:
      d.SetInteger(&SwitchOffId, 1);
      break;
    case 13:
      d.SetInteger(&Rating, 50);
      break;
  }
}

void TVekMonsterActItem::SetDefaults() {
  Kind = akBasic;
  BasicAction = baAttack;
  SkillId = 1;
  TransformId = 1;
  Condition = acAlways;
  ConditionParam1 = 0;
  ConditionParam2 = 0;
  ConditionSwitch = 1;
  TurnsSwitchOn = 0;
  SwitchOnId = 1;
  TurnsSwitchOff = 0;
  SwitchOffId = 1;
  Rating = 50;
}

bool TVekMonsterActItem::AppliesOnTurn(int32_t turn) const {
  const int32_t interval = ConditionParam1;
  const int32_t first = ConditionParam2;
  if (interval == 0) {
    return turn == first;
  }
  // In 64 bits, so that no remainder of the smallest integer by -1 can overflow.
  const int64_t every = interval;
  return turn >= first && turn % every == first % every;
}

// TVekMonsterItem

void TVekMonsterItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&GraphicName, true);
      break;
    case 3:
      d.SetInteger(&Hue, 0);
      break;
    case 4:
      d.SetInteger(&MaxHp, 10);
      break;
    case 5:
      d.SetInteger(&MaxSp, 10);
      break;
    case 6:
      d.SetInteger(&Attack, 10);
      break;
    case 7:
      d.SetInteger(&Defense, 10);
      break;
    case 8:
      d.SetInteger(&Spirit, 10);
      break;
    case 9:
      d.SetInteger(&Agility, 10);
      break;
    case 10:
      d.SetByte(&Transparent, 0);
      break;
    case 11:
      d.SetInteger(&Exp, 0);
      break;
    case 12:
      d.SetInteger(&Gold, 0);
      break;
    case 13:
      d.SetInteger(&DropItemId, 0);
      break;
    case 14:
      d.SetInteger(&DropChance, 100);
      break;
    case 21:
      d.SetByte(&CanCritical, 0);
      break;
    case 22:
      d.SetInteger(&CriticalRate, 30);
      break;
    case 26:
      d.SetByte(&MissesOften, 0);
      break;
    case 28:
      d.SetByte(&Flying, 0);
      break;
    case 31:
      StatusRanks.DescribeCount(d);
      break;
    case 32:
      StatusRanks.DescribeBytes(d);
      break;
    case 33:
      AttribRanks.DescribeCount(d);
      break;
    case 34:
      AttribRanks.DescribeBytes(d);
      break;
    case 42:
      d.SetCatalog(&Actions);
      break;
  }
}

void TVekMonsterItem::SetDefaults() {
  Name.clear();
  GraphicName.clear();
  Hue = 0;
  MaxHp = 10;
  MaxSp = 10;
  Attack = 10;
  Defense = 10;
  Spirit = 10;
  Agility = 10;
  Transparent = 0;
  Exp = 0;
  Gold = 0;
  DropItemId = 0;
  DropChance = 100;
  CanCritical = 0;
  CriticalRate = 30;
  MissesOften = 0;
  Flying = 0;
  StatusRanks.Clear();
  AttribRanks.Clear();
  Actions.Reset(1);
}

void TVekMonsterItem::SaveToStream(TStream& stream) {
  StatusRanks.Shorten(kRankB, ConditionListSize());
  AttribRanks.Shorten(kRankC, AttributeListSize());
  TCatalogItem::SaveToStream(stream);
}

double TVekMonsterItem::GetCriticalChance() const {
  return CriticalChanceOf(CanCritical != 0, CriticalRate);
}

}  // namespace qw
