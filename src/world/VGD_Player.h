// The run-time state of every hero of the database, in the party or not: overrides of name, title,
// sprite and face, level and experience, parameter bonuses, learnt skills, equipment, behaviour
// flags, battle commands and job class, saved as one section of a save file. It answers the hero side
// of the battler interface and owns the rules of experience, skills, equipment and class change.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/VD_Growth.h"
#include "media/GR_Animation.h"
#include "world/BattleAnimation.h"
#include "world/VGD_Unit.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekPlayerItem;
class TVekCBADataItem;
class TVekItemItem;
class TVekSkillItem;

// "\001": the database's own name or title.
inline constexpr const char* kDatabaseNameMark = "\001";
// Experience never exceeds this.
inline constexpr int32_t kMaxExp = 9999999;
// Levels the growth curves hold.
inline constexpr int32_t kMaxCurveLevel = 99;

// ---- Rules, as functions of their inputs ----

// Experience needed for level (0 below 2) from base, inflation and correction; capped at kMaxExp.
int32_t ExpForLevel(int32_t base, int32_t inflation, int32_t correction, int32_t level);

// Battle-command editing on the six used entries of a command list.
void EditCommandList(std::array<int32_t, 7>& commands, int32_t commandId, bool add);

// Hits of one hand's motion: a skill WeaponRepeat x factor, an attack (repeat + 1) x factor, twice with
// a dual attack; factor at least 1.
int32_t HitTotalOf(bool skill, int32_t weaponRepeat, bool dualAttack, int32_t factor);

class TVekgPlayerItem : public TVekgUnitItem {
 public:
  static constexpr int32_t kSlots = 5;
  static constexpr int32_t kSlotCount = kSlots;  // weapon, shield, armour, helmet, accessory
  static constexpr int32_t kPoseCount = 32;
  static constexpr int32_t kWeaponSheets = 8;

  explicit TVekgPlayerItem(int32_t id);
  ~TVekgPlayerItem() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // The counts of the saved arrays are brought into line with their blocks, the level into the curves.
  void LoadFromStream(TStream& stream) override;

  // The database record, or a record of defaults when the database has no hero of this id.
  const TVekPlayerItem& Hero() const;
  // The traits the curves, experience and skills come from: the class when ClassOverride > 0 and the
  // database holds it, else the hero.
  const TVekHeroTraits& Traits() const;

  // ---- Names and looks ----
  void GetName(std::string& name) const override;
  void SetName(const std::string& name);
  void GetTitle(std::string& title) const;
  void SetTitle(const std::string& title);
  void GetSpriteName(std::string& name) const;
  int32_t GetSpriteIndex() const;
  int32_t GetSpriteTransparency() const;
  void SetSprite(const std::string& name, int32_t index, bool transparent);
  void GetFaceName(std::string& name) const;
  int32_t GetFaceIndex() const;
  void SetFace(const std::string& name, int32_t index);
  int32_t GetBattlerAnimation() const;
  void SetBattlerAnimation(int32_t id) { BattlerAnimation = id; }

  // ---- Levels ----
  int32_t GetLevel() const { return Level; }
  int32_t GetExp() const { return Exp; }
  int32_t GetMaxLevel() const;
  int32_t GetExpForLevel(int32_t level) const;
  int32_t GetNextLevelExp() const { return GetExpForLevel(Level + 1); }
  void GainExp(int32_t amount, bool showMessages);
  void LoseExp(int32_t amount);
  void RaiseLevel(int32_t levels, bool showMessages);
  void LowerLevel(int32_t levels);
  void AddParameterBonus(int32_t kind, int32_t amount);
  void SubParameterBonus(int32_t kind, int32_t amount);
  int32_t GetParameterTotal() const;

  // ---- Skills ----
  int32_t SkillCount() const;
  int32_t GetSkill(int32_t index) const;
  void LearnSkill(int32_t skillId);
  void ForgetSkill(int32_t skillId);
  bool HasSkill(int32_t skillId) const;
  std::vector<int32_t> GetSkills() const;
  void SetSkills(const std::vector<int32_t>& skills);

  // ---- Equipment ----
  int32_t GetEquipment(int32_t slot) const;
  bool CanEquip(int32_t slot, int32_t itemId) const;
  bool IsEquipped(int32_t itemId) const;
  void SetEquipment(int32_t slot, int32_t itemId);
  void Equip(int32_t slot, int32_t itemId);
  void Unequip(int32_t slot) { Equip(slot, 0); }
  int32_t CountEquippable(int32_t slot) const;
  int32_t GetEquippable(int32_t slot, int32_t n) const;
  void ApplyEquipmentStatuses();
  // Whether the item allows this hero (by class or by hero, as the database says).
  bool AllowsItem(const TVekItemItem& item) const;

  // ---- Battle ----
  int32_t GetBattleCommand(int32_t index) const;
  void SetBattleCommand(int32_t index, int32_t commandId);
  void EditBattleCommands(int32_t commandId, bool add);
  void BuildBattleItems();
  void AddBattleItem(int32_t itemId, int32_t count);
  int32_t BattleItemCount() const { return static_cast<int32_t>(BattleItems.size()); }
  int32_t GetBattleItemId(int32_t index) const;
  int32_t GetBattleItemCount(int32_t index) const;
  int32_t StatusRankCount() const;
  int32_t GetWeaponAnimation() const;
  int32_t GetSecondWeaponAnimation() const;
  bool CanUseItem(int32_t itemId) override;

  // ---- Class ----
  void ChangeClass(int32_t classId, int32_t resetLevel, int32_t skillMode, int32_t parameterMode,
                   bool showMessages);

  // ---- Field ----
  void ApplyStepStatusEffects();

  // ---- Battler interface ----
  int32_t GetMaxHp() const override;
  int32_t GetMaxSp() const override;
  int32_t GetBaseAttack() const override { return BaseParameter(2); }
  int32_t GetBaseDefense() const override { return BaseParameter(3); }
  int32_t GetBaseSpirit() const override { return BaseParameter(4); }
  int32_t GetBaseAgility() const override { return BaseParameter(5); }
  int32_t GetAttributeRank(int32_t attributeId) const override;
  int32_t GetStatusRank(int32_t statusId) const override;
  bool WeaponHasAttribute(int32_t attributeId) const override;
  int32_t GetWeaponStatusChance(int32_t statusId) const override;
  int32_t GetStatusProtection(int32_t statusId) const override;
  double GetCriticalChance() const override;
  int32_t GetHitChance() const override;
  bool HasStrongDefense() const override { return StrongDefense != 0; }
  bool HasPreemptive() const override;
  bool HasDualAttack() const override;
  bool HasAttackAll() const override;
  bool HasIgnoreEvasion() const override;
  bool HasPreventCritical() const override;
  bool HasRaiseEvasion() const override;
  bool HasHalfSpCost() const override;
  bool HasNoTerrainDamage() const override;
  int32_t GetWeaponSpCost() const override;
  bool IsSameSide(const TVekgUnitItem& unit) const override;
  bool IsActor() const override { return true; }
  bool IsEnemy() const override { return false; }
  void ChooseAction() override;
  bool KeepsGrantedStatus(int32_t statusId) const override;
  void UpdateStatusPose() override;
  void AfterRecoverAll() override;

  // ---- Automatic actions ----
  double RateSkill(int32_t skillId);
  double RateSkillOn(int32_t skillId, TVekgUnitItem& target);
  double RateAttack();
  double RateAttackOn(TVekgUnitItem& target);
  // The hero's party position, -1 outside the party.
  int32_t PartyPosition() const;

  // ---- Battle set-up, motion and drawing ----
  void PrepareForBattle();
  void BuildBattleSprites();
  void SetBattleAnimation(int32_t animationId, int32_t mirror);
  bool SelectHand(int32_t hand);
  void UpdateMotion();
  bool IsPoseDone();
  bool StepForward();
  bool StepBack();
  bool UpdateHits();
  bool UpdateProjectile();
  void MoveProjectile(int32_t slot, int32_t tx, int32_t ty);
  void RunAway();
  void RunMotionType0();
  void RunMotionType1And2();
  void RunMotionType3();
  void ApplyAction();
  void PlayActionAnimation(int32_t animationId);
  // The pose number of Motion.
  int32_t PoseOfMotion() const;
  bool HasPoseAnimation() const;
  void DrawBattler(TTavlenBoard& board);
  void DrawPose(TTavlenBoard& board, int32_t x, int32_t y, int32_t pose);
  void DrawWeapon(TTavlenBoard& board, int32_t x, int32_t y);
  void DrawProjectile(TTavlenBoard& board, int32_t x, int32_t y);
  void DrawAnimation(TTavlenBoard& board, TVekAnimationGraphic& graphic, int32_t animationId, int32_t frame);
  int32_t GetDrawOrderKey() const { return Y + 24; }

  // ---- Saved fields ----
  std::string NameOverride = kDatabaseNameMark;
  std::string TitleOverride = kDatabaseNameMark;
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  int32_t SpriteTransparency = 0;
  std::string FaceName;
  int32_t FaceIndex = 0;
  int32_t Level = 1;
  int32_t Exp = 0;
  int32_t MaxHpBonus = 0;
  int32_t MaxSpBonus = 0;
  int32_t AttackBonus = 0;
  int32_t DefenseBonus = 0;
  int32_t SpiritBonus = 0;
  int32_t AgilityBonus = 0;
  int32_t SkillCountField = 0;
  THeapBlock SkillBytes;  // SkillCountField x u16, ascending
  uint16_t Equipment[kSlots] = {};
  TVekBattleCommandBlock BattleCommands;
  uint8_t CommandsChanged = 0;
  uint8_t TwoWeapons = 0;
  uint8_t LockEquipment = 0;
  uint8_t AutoBattle = 0;
  uint8_t StrongDefense = 0;
  int32_t BattlerAnimation = 0;

  // ---- Other state ----
  std::vector<int32_t> SkillSnapshot;
  bool ClassChanged = false;
  struct TBattleItem {
    int32_t ItemId;
    int32_t Count;
  };
  std::vector<TBattleItem> BattleItems;
  bool BattleAuto = false;
  bool Prepared = false;

  // Battle graphics and motion.
  std::vector<std::unique_ptr<TTavlenSheet>> PoseSheets;    // 64: plain poses, then mirrored
  std::vector<std::unique_ptr<TTavlenSheet>> WeaponSheets;  // 8
  std::unique_ptr<TVekAnimationGraphic> PoseGraphic;
  int32_t PoseAnimationId = -1;
  int32_t PoseFrame = 0;
  uint8_t PoseMotion = 0xFF;
  int32_t PoseCell = 0;
  int32_t MovementType = 0;
  int32_t Afterimages = 0;
  std::array<std::array<int32_t, 2>, 3> Trail{};
  int32_t WeaponRepeat = 0;
  bool Ranged = false;
  int32_t ProjectilePath = 0;
  int32_t RangedTarget = 0;
  int32_t ProjectileSpeed = 0;
  int32_t FlightTime = 20;
  std::array<int32_t, 8> ProjectileX{};
  std::array<int32_t, 8> ProjectileY{};
  int32_t CurrentHand = 0;
  int32_t HitCount = 0;
  int32_t HitTotal = 0;
  int32_t LastCommand = 0;
  int32_t RepeatCommand = 0;
  int32_t RepeatFactor = 1;

 private:
  int32_t Curve(int32_t kind, int32_t level) const;
  int32_t BaseParameter(int32_t kind) const;
  int32_t& BonusOf(int32_t kind);
  // The database item in a slot, nullptr when empty or unknown.
  const TVekItemItem* SlotItem(int32_t slot) const;
  // Items of kind 1 in slots 0 and 1.
  std::vector<const TVekItemItem*> Weapons() const;
  // Items of kinds 2 to 5 in any slot.
  std::vector<const TVekItemItem*> Armor() const;
  bool SlotKindMatches(int32_t slot, uint8_t kind) const;
  void GrantArmorStatuses(const TVekItemItem& item, bool persistentOnly);
  void LearnFromList(int32_t fromLevel, int32_t toLevel, bool levelOneToo, bool showMessages);
  void CutHpSp();
  void ResetBattleState();
  const TVekCBADataItem* WeaponEntry(int32_t hand) const;
  int32_t HeroBattleAnimationPose(int32_t skillId) const;
  void DrawFigure(TTavlenBoard& board, int32_t x, int32_t y, int32_t pose, bool weaponInFront,
                  const TVekCBADataItem* weapon);
};

class TVekgPlayer : public TCheckedCatalog<TVekgPlayerItem, TMessageId::SMissingHero> {
 public:
  TVekgPlayer();
  // One item per database hero, each with its defaults.
  void Reset();
  // The saved list, then a state for every database hero the save lacks.
  void LoadFromStream(TStream& stream) override;

  // ---- Battle set-up ----
  void SetupBattle();
  void RefaceParty();
  void RepositionParty();
  void ResetTurnCounters();
  // The party member at a party position, nullptr when none.
  TVekgPlayerItem* Member(int32_t position) const;
  int32_t MemberCount() const;

  // ---- Battle animation on party members ----
  void StartAnimation(int32_t animationId, int32_t mirror, int32_t target);
  void ResetAnimation() { Animation.Stop(); }
  void UpdateBattle();

  TBattleAnimationPlayer Animation;
};

}  // namespace qw
