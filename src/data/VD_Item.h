// The item list of the game database: weapons, armour, recovery and other items.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_Animation2.h"
#include "data/VD_ByteSet.h"

namespace qw {

// Item kinds (chunk 3).
enum TVekItemKind : uint8_t {
  ikPlain = 0,
  ikWeapon = 1,
  ikShield = 2,
  ikBodyArmor = 3,
  ikHelmet = 4,
  ikAccessory = 5,
  ikRecovery = 6,
  ikSkillTeaching = 7,
  ikParameterRaising = 8,
  ikSkillInvoking = 9,
  ikSwitch = 10,
};

class TVekItemItem : public TCatalogItem {
 public:
  explicit TVekItemItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Shortens the condition and attribute sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  // Heroes by hero id; a hero beyond the set may use the item.
  uint8_t AllowsHero(int32_t heroId) const { return HeroSet.Get(heroId, 1); }
  // Job classes by job id + 1, so that index 1 stands for a hero without a class.
  uint8_t AllowsJob(int32_t jobIndex) const { return JobSet.Get(jobIndex, 1); }
  // Whether a hero may use or equip the item: by job class when the system's job-based flag is on,
  // otherwise by hero.
  bool AllowsUser(int32_t heroId, int32_t jobId, bool jobBased) const;
  uint8_t GetStatusFlag(int32_t conditionId) const { return StatusSet.Get(conditionId, 0); }
  uint8_t GetAttribFlag(int32_t attributeId) const { return AttribSet.Get(attributeId, 0); }
  void SetStatusCount(int32_t count) { StatusSet.SetCount(count, 0); }
  void SetAttribCount(int32_t count) { AttribSet.SetCount(count, 0); }

  // 0 to 4 for weapons and armour, -1 for every other kind.
  int32_t GetEquipSlot() const;
  bool IsWeapon() const { return Kind == ikWeapon; }
  bool IsArmor() const { return Kind >= ikShield && Kind <= ikAccessory; }
  bool IsTwoHanded() const { return IsWeapon() && TwoHanded == 1; }
  // Uses 0: the item is never used up.
  bool IsConsumable() const { return Uses != 0; }

  std::string Description;
  uint8_t Kind = ikPlain;
  int32_t Price = 0;
  int32_t Uses = 1;
  int32_t AttackBonus = 0;
  int32_t DefenseBonus = 0;
  int32_t SpiritBonus = 0;
  int32_t AgilityBonus = 0;
  uint8_t TwoHanded = 0;
  int32_t SpCost = 0;
  int32_t HitChance = 90;
  int32_t CriticalChance = 0;
  int32_t BattleAnimation = 1;
  uint8_t Preemptive = 0;
  uint8_t DualAttack = 0;
  uint8_t AttackAll = 0;
  uint8_t IgnoreEvasion = 0;
  uint8_t PreventCritical = 0;
  uint8_t RaiseEvasion = 0;
  uint8_t HalfSpCost = 0;
  uint8_t NoTerrainDamage = 0;
  uint8_t Cursed = 0;
  uint8_t Scope = 0;
  int32_t HpPercent = 0;
  int32_t HpPoints = 0;
  int32_t SpPercent = 0;
  int32_t SpPoints = 0;
  uint8_t FieldOnly = 0;
  uint8_t DeadOnly = 0;
  int32_t MaxHpGain = 0;
  int32_t MaxSpGain = 0;
  int32_t AttackGain = 0;
  int32_t DefenseGain = 0;
  int32_t SpiritGain = 0;
  int32_t AgilityGain = 0;
  uint8_t UseSkillMessage = 0;
  int32_t SkillId = 1;
  int32_t SwitchId = 1;
  uint8_t FieldUsable = 1;
  uint8_t BattleUsable = 0;
  TVekByteSet HeroSet;
  TVekByteSet StatusSet;
  TVekByteSet AttribSet;
  int32_t StatusChance = 0;
  int32_t StatusReversed = 0;
  int32_t Int69 = -1;
  TVekCBAData BattleAnimations;
  uint8_t InvokesSkill = 0;
  TVekByteSet JobSet;
  int32_t ProjectilePath = 0;
  int32_t RangedTarget = 0;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekItem : public TCheckedCatalog<TVekItemItem, TMessageId::SMissingItem> {};

// The database's item list; owned by the database object.
extern TVekItem* VekItem;

}  // namespace qw
