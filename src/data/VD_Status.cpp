#include "data/VD_Status.h"

namespace qw {

TVekStatus* VekStatus = nullptr;

namespace {

constexpr int32_t kDefaultRankRates[5] = {100, 80, 60, 30, 0};

}  // namespace

void TVekStatusItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id >= 11 && id <= 15) {
    d.SetInteger(&RankRates[id - 11], kDefaultRankRates[id - 11]);
    return;
  }
  if (id >= 51 && id <= 55) {
    d.SetString(&Messages[id - 51], true);
    return;
  }
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetBlock(&Persistence, 1);
      break;
    case 3:
      // Omitted at the id's own default, so that a saved death condition loads back unchanged.
      d.SetInteger(&Color, DefaultColor());
      break;
    case 4:
      d.SetInteger(&Priority, DefaultPriority());
      break;
    case 5:
      d.SetBlock(&Restriction, 1);
      break;
    case 21:
      d.SetInteger(&MinTurns, 0);
      break;
    case 22:
      d.SetInteger(&ReleaseChance, 0);
      break;
    case 23:
      d.SetInteger(&DamageReleaseChance, 0);
      break;
    case 30:
      d.SetInteger(&ParameterMode, 0);
      break;
    case 31:
      d.SetByte(&AffectsAttack, 0);
      break;
    case 32:
      d.SetByte(&AffectsDefense, 0);
      break;
    case 33:
      d.SetByte(&AffectsSpirit, 0);
      break;
    case 34:
      d.SetByte(&AffectsAgility, 0);
      break;
    case 35:
      d.SetInteger(&HitRatio, 100);
      break;
    case 36:
      d.SetByte(&EvadeAttacks, 0);
      break;
    case 37:
      d.SetByte(&ReflectSkills, 0);
      break;
    case 38:
      d.SetByte(&EquipmentLocked, 0);
      break;
    case 39:
      d.SetInteger(&BattlePose, 6);
      break;
    case 41:
      d.SetByte(&SealPhysical, 0);
      break;
    case 42:
      d.SetInteger(&SealPhysicalLevel, 0);
      break;
    case 43:
      d.SetByte(&SealMagical, 0);
      break;
    case 44:
      d.SetInteger(&SealMagicalLevel, 0);
      break;
    case 45:
      d.SetInteger(&HpEffect, 0);
      break;
    case 46:
      d.SetInteger(&SpEffect, 0);
      break;
    case 61:
      d.SetInteger(&BattleHpPercent, 0);
      break;
    case 62:
      d.SetInteger(&BattleHpFixed, 0);
      break;
    case 63:
      d.SetInteger(&MapHpSteps, 0);
      break;
    case 64:
      d.SetInteger(&MapHpAmount, 0);
      break;
    case 65:
      d.SetInteger(&BattleSpPercent, 0);
      break;
    case 66:
      d.SetInteger(&BattleSpFixed, 0);
      break;
    case 67:
      d.SetInteger(&MapSpSteps, 0);
      break;
    case 68:
      d.SetInteger(&MapSpAmount, 0);
      break;
  }
}

void TVekStatusItem::SetDefaults() {
  Name.clear();
  Persistence = IsDeath() ? 1 : 0;
  Color = DefaultColor();
  Priority = DefaultPriority();
  Restriction = IsDeath() ? 1 : 0;
  for (int i = 0; i < 5; ++i) {
    RankRates[i] = kDefaultRankRates[i];
    Messages[i].clear();
  }
  MinTurns = 0;
  ReleaseChance = 0;
  DamageReleaseChance = 0;
  ParameterMode = 0;
  AffectsAttack = 0;
  AffectsDefense = 0;
  AffectsSpirit = 0;
  AffectsAgility = 0;
  HitRatio = 100;
  EvadeAttacks = 0;
  ReflectSkills = 0;
  EquipmentLocked = 0;
  BattlePose = 6;
  SealPhysical = 0;
  SealPhysicalLevel = 0;
  SealMagical = 0;
  SealMagicalLevel = 0;
  HpEffect = 0;
  SpEffect = 0;
  BattleHpPercent = 0;
  BattleHpFixed = 0;
  MapHpSteps = 0;
  MapHpAmount = 0;
  BattleSpPercent = 0;
  BattleSpFixed = 0;
  MapSpSteps = 0;
  MapSpAmount = 0;
}

void TVekStatusItem::LoadFromStream(TStream& stream) {
  TCatalogItem::LoadFromStream(stream);
  if (IsDeath()) {
    Messages[2].clear();
    Messages[3].clear();
  }
}

}  // namespace qw
