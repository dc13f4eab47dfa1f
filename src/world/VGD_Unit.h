// The common base of every battler (the run-time hero and the monster of the current battle): HP and
// SP, parameter modifiers, attribute shifts, held conditions, the chosen action, the time gauge, the
// screen position and the small display state of a battler (damage number, own flash and shake), with
// the rules both sides share. What differs between the sides is a virtual operation.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"

namespace qw {

class TVekSkillItem;

// A full time gauge.
inline constexpr int32_t GaugeMax = 300000;

enum class TActionKind : uint8_t {
  akBasic = 0,
  akSkill = 1,
  akTransform = 2,  // monsters
  akItem = 3,
  akNone = 4,  // nothing to do
  akAuto = 5,  // chosen with ChooseAction when executed
};

enum class TBasicAction : uint8_t {
  baAttack = 0,
  baDoubleAttack = 1,
  baDefend = 2,
  baNothing = 3,
  baCharge = 4,
  baSelfDestruct = 5,
  baFlee = 6,
  baPass = 7,
  baChangeRow = 8,
};

// Absolute sides: the party (index = party position) and the troop (index = troop position).
enum TTargetKind : uint8_t {
  tkNone = 0,
  tkPlayer = 1,
  tkAllPlayers = 2,
  tkMonster = 3,
  tkAllMonsters = 4,
};

enum TBattlerMotion : uint8_t {
  bmNormal = 0,
  bmFirstHand = 1,
  bmSecondHand = 2,
  bmUnused3 = 3,
  bmWalkBack = 4,
  bmSkill = 5,
  bmItem = 6,
  bmDead = 7,
  bmDamaged = 8,
  bmStatus = 9,
  bmDefend = 10,
  bmRowChange = 11,
  bmStepForward = 12,
  bmReturn = 13,
  bmVictory = 14,
  bmIdle = 15,
  bmEscape = 16,
  bmPass = 17,
};

// Scene ids the battler rules look at.
inline constexpr int32_t kMenuSceneId = 1;
inline constexpr int32_t kBattleSceneId = 2;

// The chosen action of a battler.
class TVekgUnitActItem {
 public:
  void Clear();

  TActionKind Kind = TActionKind::akNone;
  TBasicAction BasicKind = TBasicAction::baAttack;
  int32_t SkillId = 0;
  int32_t TransformId = 0;
  int32_t ItemId = 0;
  int32_t SkillCursor = 0;
  int32_t SwitchOn = 0;
  int32_t SwitchOff = 0;
  uint8_t TargetKind = tkNone;
  int32_t TargetIndex = 0;
};

// ---- Rules, as functions of their inputs ----

// 32-bit result of a 64-bit rule value, saturated.
int32_t SaturateToInt32(int64_t value);

// Effective parameter: Clamp(base + modifier, 1, 9999), then the parameter mode of the first held
// condition that affects the parameter (-1 for none): 0 halves, 1 doubles, others leave it.
int32_t EffectiveParameter(int32_t base, int32_t modifier, int32_t firstMode);

// The new modifier of AddParameterMod: Clamp(modifier + amount, -(base div 2), base).
int32_t ClampParameterMod(int32_t modifier, int32_t amount, int32_t base);

// The attribute factor: p and m are the largest rates of the carried physical and magical attributes,
// hasPhysical and hasMagical whether any of each kind is carried.
int32_t ApplyAttributeRates(int32_t damage, bool hasPhysical, int32_t physical, bool hasMagical,
                            int32_t magical);

// The row factors of the normal attack on the damage d: x125 for an attacking actor in the row the
// condition favours, x75 for a defending actor in the sheltered row.
int32_t AttackerRowFactor(int32_t damage, int32_t condition, int32_t attackerRow);
int32_t TargetRowFactor(int32_t damage, int32_t condition, int32_t targetRow);

// Skill variance k on v with one draw in 0 .. l (l = Max(1, v * k div 10)).
int32_t SkillVarianceSpan(int32_t value, int32_t variance);
int32_t ApplySkillVariance(int32_t value, int32_t variance, int32_t draw);

// SP cost: fixed cost, or maxSp * percent div 100; halved (rounding the fixed cost up) with halfCost.
int32_t SkillSpCost(bool percentMode, int32_t percent, int32_t fixedCost, int32_t maxSp, bool halfCost);

// TurnCount against a battle page's or pattern's turn condition.
bool UnitIsTurn(int32_t turnCount, int32_t every, int32_t first);

// Hp * 100 div max, 0 when max is not positive.
int32_t PercentOf(int32_t value, int32_t max);

class TVekgUnitItem : public TCatalogItem {
 public:
  explicit TVekgUnitItem(int32_t id);
  ~TVekgUnitItem() override;

  // A battler saves nothing of its own; the hero adds its chunks.
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // ---- Virtual operations of the sides ----
  virtual void GetName(std::string& name) const = 0;
  virtual int32_t GetMaxHp() const = 0;
  virtual int32_t GetMaxSp() const = 0;
  virtual int32_t GetBaseAttack() const = 0;
  virtual int32_t GetBaseDefense() const = 0;
  virtual int32_t GetBaseSpirit() const = 0;
  virtual int32_t GetBaseAgility() const = 0;
  virtual int32_t GetAttributeRank(int32_t attributeId) const = 0;
  virtual int32_t GetStatusRank(int32_t statusId) const = 0;
  virtual bool WeaponHasAttribute(int32_t /*attributeId*/) const { return false; }
  virtual int32_t GetWeaponStatusChance(int32_t /*statusId*/) const { return 0; }
  virtual int32_t GetStatusProtection(int32_t /*statusId*/) const { return 0; }
  virtual double GetCriticalChance() const = 0;
  virtual int32_t GetHitChance() const = 0;
  virtual bool HasStrongDefense() const { return false; }
  virtual bool HasPreemptive() const { return false; }
  virtual bool HasDualAttack() const { return false; }
  virtual bool HasAttackAll() const { return false; }
  virtual bool HasIgnoreEvasion() const { return false; }
  virtual bool HasPreventCritical() const { return false; }
  virtual bool HasRaiseEvasion() const { return false; }
  virtual bool HasHalfSpCost() const { return false; }
  virtual bool HasNoTerrainDamage() const { return false; }
  virtual int32_t GetWeaponSpCost() const { return 0; }
  virtual bool IsSameSide(const TVekgUnitItem& unit) const = 0;
  virtual bool IsActor() const = 0;
  virtual bool IsEnemy() const = 0;
  virtual bool CanUseItem(int32_t /*itemId*/) { return false; }
  virtual bool CanUseSkill(int32_t skillId) const;
  virtual void ChooseAction() = 0;

  // Hooks of the hero: armour that keeps a condition, and the pose after a condition change.
  virtual bool KeepsGrantedStatus(int32_t /*statusId*/) const { return false; }
  virtual void UpdateStatusPose() {}
  virtual void AfterRecoverAll() {}

  // ---- Parameters and ranks ----
  int32_t GetAttack() const;
  int32_t GetDefense() const;
  int32_t GetSpirit() const;
  int32_t GetAgility() const;
  int32_t AddParameterMod(int32_t kind, int32_t amount);
  int32_t SubParameterMod(int32_t kind, int32_t amount);
  int32_t GetEffectiveAttributeRank(int32_t attributeId) const;
  void SetAttributeShiftCount(int32_t n);
  int32_t GetAttributeShift(int32_t attributeId) const;
  void SetAttributeShift(int32_t attributeId, int32_t shift);
  bool LowerAttributeRank(int32_t attributeId);
  bool RaiseAttributeRank(int32_t attributeId);
  int32_t GetClassId() const;

  // ---- HP and SP ----
  int32_t GainHp(int32_t amount);
  int32_t DamageHp(int32_t amount, bool canKill);
  void LoseHp(int32_t amount, bool canKill);
  int32_t LoseHpNonLethal(int32_t amount);
  int32_t GainSp(int32_t amount);
  int32_t LoseSp(int32_t amount);
  void RecoverAll();
  int32_t GetHpColor() const;
  int32_t GetSpColor() const;

  // ---- Conditions ----
  void SetStatusCount(int32_t n);
  int32_t StatusCount() const;
  int32_t GetStatusTurns(int32_t statusId) const;
  void SetStatusTurns(int32_t statusId, int32_t turns);
  bool HasStatus(int32_t statusId) const { return GetStatusTurns(statusId) != 0; }
  void AddStatus(int32_t statusId);
  void RemoveStatus(int32_t statusId);
  int32_t GetTopStatus() const;
  void GetStatusName(std::string& name) const;
  int32_t GetStatusColor() const;
  void UpdateTopStatuses();
  int32_t GetStatusHitRatio() const;
  bool HasEvadeAttackStatus() const;
  bool HasReflectStatus() const;
  bool HasEquipLockStatus() const;
  bool IsAlive() const { return Present && Hp > 0; }
  bool CanAct() const;
  bool IsBerserk() const;
  bool IsConfused() const;
  bool ActsNormally() const { return CanAct() && !IsBerserk() && !IsConfused(); }
  bool IsIncapacitated() const;

  // ---- Skills and damage ----
  int32_t GetSkillSpCost(const TVekSkillItem& skill) const;
  int32_t GetAttackDamage(const TVekgUnitItem& target) const;
  int32_t GetSkillDamage(int32_t skillId, const TVekgUnitItem& target) const;
  bool IsAffectedBySkill(int32_t skillId) const;

  // ---- Turns and display ----
  void CountTurn() { ++TurnCount; }
  bool IsTurn(int32_t every, int32_t first) const { return UnitIsTurn(TurnCount, every, first); }
  int32_t GetAnimationMirror(bool sameFacing) const;
  void StartFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames);
  void StartShake(int32_t strength, int32_t speed, int32_t frames);
  void UpdateEffects();
  void RenderDamage(int32_t value, int32_t colour);
  void DrawDamage(TTavlenBoard& board, int32_t x, int32_t y);
  void ResetAfterBattle();

  // ---- Fields ----
  bool Present = true;
  std::unique_ptr<TVekgUnitActItem> Action;
  int32_t Hp = 0;
  int32_t Sp = 0;
  std::array<int32_t, 4> ParameterMods{};  // attack, defense, spirit, agility
  std::vector<int16_t> AttributeShifts;    // shift + 1 per database attribute
  // Turns of every database condition as the save stores them: a count and count x int16.
  int32_t StatusTurnCount = 0;
  THeapBlock StatusTurnBytes;
  bool Charged = false;
  int32_t Gauge = 0;
  int32_t Facing = 0;
  int32_t MotionFrame = 0;
  uint8_t Motion = bmNormal;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t HomeX = 0;
  int32_t HomeY = 0;
  int32_t StepX = 0;
  int32_t StepY = 0;
  int32_t NextRow = 0;
  int32_t Row = 0;
  int32_t DamageTimer = 0;
  std::unique_ptr<TTavlenSheet> DamageSheet;
  int32_t FlashRed = 0;
  int32_t FlashGreen = 0;
  int32_t FlashBlue = 0;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;
  int32_t ShakeStrength = 0;
  int32_t ShakeSpeed = 0;
  int32_t ShakeX = 0;
  int32_t ShakeY = 0;
  int32_t ShakeFrames = 0;
  int32_t TurnCount = 0;
  uint8_t ActionCategory = 0;  // 0 basic, 1 skill, 2 item
  uint8_t ActingState = 0;     // 0 idle, 1 queued, 2 executing
  int32_t ClassOverride = -1;
  std::array<int32_t, 5> TopStatuses{};

 protected:
  // The heap arrays grown to the database's lists (new entries: shift 0, no turns).
  void GrowStatusTurns();
  void GrowAttributeShifts();
  void FreeAttributeShifts() { AttributeShifts.clear(); }
  // What AddStatus does in battle after the priorities: pose, action and charge.
  void StatusChangedInBattle();

 private:
  int32_t ParameterBase(int32_t index) const;
  int32_t EffectiveOf(int32_t index) const;
  int32_t CarriedAttributeFactor(int32_t damage, const TVekgUnitItem& target, bool fromWeapon,
                                 const TVekSkillItem* skill) const;
};

int32_t CurrentSceneId();
inline bool InBattleScene() {
  return CurrentSceneId() == kBattleSceneId;
}

}  // namespace qw
