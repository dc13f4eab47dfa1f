// The conditions of the database: status effects with their restrictions, durations, parameter
// changes and HP and SP effects. Condition 1 is death and has defaults of its own.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"

namespace qw {

// Id of the condition that stands for death.
inline constexpr int32_t kDeathConditionId = 1;

// One condition.
class TVekStatusItem : public TCatalogItem {
 public:
  explicit TVekStatusItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Depends on Id: death is persistent, incapacitating, of colour 5 and priority 100.
  void SetDefaults() override;
  // Death's two infliction messages are never kept.
  void LoadFromStream(TStream& stream) override;

  bool IsDeath() const { return Id == kDeathConditionId; }
  // The colour and priority this id has by default (and is saved without).
  int32_t DefaultColor() const { return IsDeath() ? 5 : 6; }
  int32_t DefaultPriority() const { return IsDeath() ? 100 : 50; }

  uint8_t Persistence;  // 0 only for the battle, 1 stays after it
  int32_t Color;
  int32_t Priority;
  uint8_t Restriction;  // 0 none, 1 cannot act, 2 attacks enemies at random, 3 attacks allies at random
  int32_t RankRates[5];
  int32_t MinTurns;
  int32_t ReleaseChance;
  int32_t DamageReleaseChance;
  int32_t ParameterMode;  // 0 halves, 1 doubles the parameters marked below
  uint8_t AffectsAttack;
  uint8_t AffectsDefense;
  uint8_t AffectsSpirit;
  uint8_t AffectsAgility;
  int32_t HitRatio;
  uint8_t EvadeAttacks;
  uint8_t ReflectSkills;
  uint8_t EquipmentLocked;
  int32_t BattlePose;
  uint8_t SealPhysical;
  int32_t SealPhysicalLevel;
  uint8_t SealMagical;
  int32_t SealMagicalLevel;
  int32_t HpEffect;  // 0 loss, 1 gain, other values no change
  int32_t SpEffect;
  std::string Messages[5];
  int32_t BattleHpPercent;
  int32_t BattleHpFixed;
  int32_t MapHpSteps;
  int32_t MapHpAmount;
  int32_t BattleSpPercent;
  int32_t BattleSpFixed;
  int32_t MapSpSteps;
  int32_t MapSpAmount;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekStatus : public TCheckedCatalog<TVekStatusItem, TMessageId::SMissingCondition> {};

// The database's condition list; owned by the database object.
extern TVekStatus* VekStatus;

}  // namespace qw
