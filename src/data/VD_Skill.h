// The skill list of the game database.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_Animation2.h"
#include "data/VD_ByteSet.h"
#include "data/VD_System.h"

namespace qw {

// Skill kinds (chunk 8); kind skSubset + k is listed by the k-th battle command of the skill-subset kind.
enum TVekSkillKind : uint8_t {
  skNormal = 0,
  skTeleport = 1,
  skEscape = 2,
  skSwitch = 3,
  skSubset = 4,
};

// Skill scopes (chunk 12).
enum TVekSkillScope : uint8_t {
  ssEnemy = 0,
  ssAllEnemies = 1,
  ssSelf = 2,
  ssAlly = 3,
  ssAllAllies = 4,
};

class TVekSkillItem : public TCatalogItem {
 public:
  explicit TVekSkillItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Shortens the condition and attribute sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  // Skills of every kind but teleport, escape and switch act on targets.
  bool IsNormalKind() const { return Kind != skTeleport && Kind != skEscape && Kind != skSwitch; }
  uint8_t GetStatusFlag(int32_t conditionId) const { return StatusSet.Get(conditionId, 0); }
  uint8_t GetAttribFlag(int32_t attributeId) const { return AttribSet.Get(attributeId, 0); }
  void SetStatusCount(int32_t count) { StatusSet.SetCount(count, 0); }
  void SetAttribCount(int32_t count) { AttribSet.SetCount(count, 0); }

  std::string Description;
  std::string Text3;
  std::string Text4;
  int32_t HitType = 0;
  uint8_t Kind = skNormal;
  int32_t SpPercentMode = 0;
  int32_t SpPercent = 0;
  int32_t SpCost = 0;
  uint8_t Scope = ssEnemy;
  int32_t SwitchId = 1;
  int32_t BattleAnimation = 1;
  TVekSound Sound;
  uint8_t FieldUsable = 1;
  uint8_t BattleUsable = 0;
  int32_t StatusMode = 0;
  int32_t PhysicalRate = 0;
  int32_t MagicalRate = 3;
  int32_t Variance = 4;
  int32_t Power = 0;
  int32_t SuccessRate = 100;
  uint8_t AffectsHp = 0;
  uint8_t AffectsSp = 0;
  uint8_t AffectsAttack = 0;
  uint8_t AffectsDefense = 0;
  uint8_t AffectsSpirit = 0;
  uint8_t AffectsAgility = 0;
  uint8_t Absorb = 0;
  uint8_t IgnoreDefense = 0;
  uint8_t Byte39 = 0;
  TVekByteSet StatusSet;
  TVekByteSet AttribSet;
  uint8_t ChangesAttribResistance = 0;
  int32_t Int49 = -1;
  TVekCBAData BattleAnimations;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekSkill : public TCheckedCatalog<TVekSkillItem, TMessageId::SMissingSkill> {};

// The database's skill list; owned by the database object.
extern TVekSkill* VekSkill;

}  // namespace qw
