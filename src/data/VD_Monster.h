// The monster list of the game database, with each monster's action patterns.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteSet.h"

namespace qw {

// Kinds of an action pattern (chunk 1).
enum TVekMonsterActKind : uint8_t {
  akBasic = 0,
  akSkill = 1,
  akTransform = 2,
};

// Basic actions (chunk 2).
enum TVekMonsterBasicAction : uint8_t {
  baAttack = 0,
  baDoubleAttack = 1,
  baDefend = 2,
  baNoEffect = 3,
  baCharge = 4,
  baSelfDestruct = 5,
  baFlee = 6,
  baPass = 7,
};

// Conditions under which a pattern may be chosen (chunk 5).
enum TVekMonsterActCondition : uint8_t {
  acAlways = 0,
  acSwitch = 1,
  acTurn = 2,
  acMonsterCount = 3,
  acHpPercent = 4,
  acSpPercent = 5,
  acPartyLevel = 6,
  acPartyDamage = 7,
};

class TVekMonsterActItem : public TCatalogItem {
 public:
  explicit TVekMonsterActItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // For a turn condition: whether the pattern applies on this turn (ConditionParam1 is the interval,
  // ConditionParam2 the first turn).
  bool AppliesOnTurn(int32_t turn) const;
  // For conditions 3 to 7: whether the value lies within the inclusive bounds.
  bool InBounds(int32_t value) const { return value >= ConditionParam1 && value <= ConditionParam2; }

  uint8_t Kind = akBasic;
  uint8_t BasicAction = baAttack;
  int32_t SkillId = 1;
  int32_t TransformId = 1;
  uint8_t Condition = acAlways;
  int32_t ConditionParam1 = 0;
  int32_t ConditionParam2 = 0;
  int32_t ConditionSwitch = 1;
  uint8_t TurnsSwitchOn = 0;
  int32_t SwitchOnId = 1;
  uint8_t TurnsSwitchOff = 0;
  int32_t SwitchOffId = 1;
  int32_t Rating = 50;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekMonsterAct : public TCatalogOf<TVekMonsterActItem> {};

class TVekMonsterItem : public TCatalogItem {
 public:
  explicit TVekMonsterItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Shortens both rank sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  // Monsters resist conditions one rank better (B) than heroes unless the set says otherwise.
  uint8_t GetStatusRank(int32_t conditionId) const { return StatusRanks.Get(conditionId, kRankB); }
  uint8_t GetAttribRank(int32_t attributeId) const { return AttribRanks.Get(attributeId, kRankC); }
  void SetStatusRankCount(int32_t count) { StatusRanks.SetCount(count, kRankB); }
  void SetAttribRankCount(int32_t count) { AttribRanks.SetCount(count, kRankC); }
  // Chance of a critical hit in percent; 0 unless the monster can hit critically.
  double GetCriticalChance() const;

  std::string GraphicName;  // folder "Monster"
  int32_t Hue = 0;
  int32_t MaxHp = 10;
  int32_t MaxSp = 10;
  int32_t Attack = 10;
  int32_t Defense = 10;
  int32_t Spirit = 10;
  int32_t Agility = 10;
  uint8_t Transparent = 0;
  int32_t Exp = 0;
  int32_t Gold = 0;
  int32_t DropItemId = 0;
  int32_t DropChance = 100;
  uint8_t CanCritical = 0;
  int32_t CriticalRate = 30;
  uint8_t MissesOften = 0;
  uint8_t Flying = 0;
  TVekByteSet StatusRanks;
  TVekByteSet AttribRanks;
  TVekMonsterAct Actions;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekMonster : public TCheckedCatalog<TVekMonsterItem, TMessageId::SMissingMonster> {};

// The database's monster list; owned by the database object.
extern TVekMonster* VekMonster;

}  // namespace qw
