/*
 * Works out what a fighter, hero or monster, can do and what happens to it: effective parameters,
 * HP and SP changes, conditions, skill use, damage, and the flash, shake and number effects. The
 * free functions at the top hold the arithmetic, widened to 64 bits where it could overflow, and
 * the methods feed them from the unit's fields and the database catalogs. Held conditions are the
 * state that ties the parts together: AddStatus and RemoveStatus write them, keep Hp in step with
 * the death condition, and in battle adjust the chosen action and the pose.
 */
#include "world/VGD_Unit.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "data/HelperUtils.h"
#include "data/VD_Attrib.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"
#include "world/BattleHost.h"
#include "world/BattleRandom.h"
#include "world/UnitContext.h"

namespace qw {

void TVekgUnitActItem::Clear() {
  *this = TVekgUnitActItem();
}

// ---- Rules ----

int32_t SaturateToInt32(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

// The sum is clamped before the mode is applied and not again afterwards, so 9999 doubles to 19998
// and 1 halves to 0. Base 100 with modifier 30 gives 130, then 65 in mode 0 or 260 in mode 1.
int32_t EffectiveParameter(int32_t base, int32_t modifier, int32_t firstMode) {
  const int32_t v = Clamp(SaturateToInt32(int64_t{base} + modifier), 1, 9999);
  if (firstMode == 0) {
    return v / 2;
  }
  if (firstMode == 1) {
    return v * 2;
  }
  return v;
}

// The modifier stays between minus half the base and the whole base. For base 101 that is -50 to
// 101, so adding 80 to a modifier of 60 stores 101.
int32_t ClampParameterMod(int32_t modifier, int32_t amount, int32_t base) {
  return Clamp(SaturateToInt32(int64_t{modifier} + amount), -(base / 2), base);
}

// With both kinds present and neither rate negative, the rates multiply: 200 damage at 150 and 50
// becomes 300, then 150. If either rate is negative only the smaller one counts, so two negative
// rates cannot cancel into a positive result.
int32_t ApplyAttributeRates(int32_t damage, bool hasPhysical, int32_t physical, bool hasMagical,
                            int32_t magical) {
  const int64_t d = damage;
  if (hasPhysical && hasMagical) {
    if (physical >= 0 && magical >= 0) {
      return SaturateToInt32((d * physical / 100) * magical / 100);
    }
    return SaturateToInt32(d * std::min(physical, magical) / 100);
  }
  if (hasPhysical) {
    return SaturateToInt32(d * physical / 100);
  }
  if (hasMagical) {
    return SaturateToInt32(d * magical / 100);
  }
  return damage;
}

// Adds a quarter, rounded toward zero: 50 becomes 62. Condition 3 favours both rows, so the row
// matters only for conditions 0 to 2.
int32_t AttackerRowFactor(int32_t damage, int32_t condition, int32_t attackerRow) {
  const bool favoured = ((condition == 0 || condition == 1) && attackerRow == 0) ||
                        (condition == 2 && attackerRow == 1) || condition == 3;
  return favoured ? SaturateToInt32(int64_t{damage} * 125 / 100) : damage;
}

// Takes off a quarter, so 50 becomes 37. For conditions 0 to 2 the sheltered row is the one
// AttackerRowFactor does not favour; condition 3 shelters both.
int32_t TargetRowFactor(int32_t damage, int32_t condition, int32_t targetRow) {
  const bool sheltered = ((condition == 0 || condition == 1) && targetRow == 1) ||
                         (condition == 2 && targetRow == 0) || condition == 3;
  return sheltered ? SaturateToInt32(int64_t{damage} * 75 / 100) : damage;
}

int32_t SkillVarianceSpan(int32_t value, int32_t variance) {
  return std::max<int32_t>(1, SaturateToInt32(int64_t{value} * variance / 10));
}

// A draw from 0 to the span spreads the result around the value: 100 with variance 4 has a span of
// 40 and gives 80 to 120. The span is at least 1, so a value of 0 can come out as 1.
int32_t ApplySkillVariance(int32_t value, int32_t variance, int32_t draw) {
  if (variance <= 0) {
    return value;
  }
  const int32_t span = SkillVarianceSpan(value, variance);
  return SaturateToInt32(int64_t{value} + draw - span / 2);
}

// Halving rounds down for a percentage cost and up for a fixed one. Ten percent of 90 SP is 9,
// halved to 4, while a fixed cost of 9 is halved to 5.
int32_t SkillSpCost(bool percentMode, int32_t percent, int32_t fixedCost, int32_t maxSp, bool halfCost) {
  if (percentMode) {
    const int32_t cost = SaturateToInt32(int64_t{maxSp} * percent / 100);
    return halfCost ? cost / 2 : cost;
  }
  return halfCost ? SaturateToInt32((int64_t{fixedCost} + 1) / 2) : fixedCost;
}

// With every 3 and first 2 this holds on turns 2, 5, 8 and so on. An interval of 0 means the first
// turn only, and is split off because the modulo would divide by zero.
bool UnitIsTurn(int32_t turnCount, int32_t every, int32_t first) {
  if (every == 0) {
    return turnCount == first;
  }
  return turnCount >= first && int64_t{turnCount} % every == int64_t{first} % every;
}

int32_t PercentOf(int32_t value, int32_t max) {
  if (max <= 0) {
    return 0;
  }
  return SaturateToInt32(int64_t{value} * 100 / max);
}

// ---- Helpers on the database ----

namespace {

// Walks the conditions in catalog order until the callback returns false, so false means stop and
// not failure. Without a catalog the callback is not called.
template <class TFunc>
void ForEachCondition(TFunc func) {
  if (!VekStatus) {
    return;
  }
  for (const auto& item : VekStatus->Items()) {
    if (!func(static_cast<const TVekStatusItem&>(*item))) {
      return;
    }
  }
}

int32_t DatabaseConditionCount() {
  return VekStatus ? VekStatus->Count() : 0;
}

int32_t DatabaseAttributeCount() {
  return VekAttrib ? VekAttrib->Count() : 0;
}

}  // namespace

// ---- Unit ----

TVekgUnitItem::TVekgUnitItem(int32_t id) : TCatalogItem(id) {
  // The methods below use DamageSheet and Action without a null test, so both must exist from
  // construction on.
  DamageSheet = std::make_unique<TTavlenSheet>();
  DamageSheet->SetSize(48, 16);
  DamageSheet->ColorKey = true;
  CopySystemPalette(*DamageSheet);
  Action = std::make_unique<TVekgUnitActItem>();
}

TVekgUnitItem::~TVekgUnitItem() = default;

void TVekgUnitItem::DescribeField(int32_t /*id*/, TCatalogVarData& /*d*/, bool /*reading*/) {}

void TVekgUnitItem::SetDefaults() {
  Present = true;
  Action->Clear();
  Hp = 0;
  Sp = 0;
  ParameterMods = {};
  AttributeShifts.clear();
  // The count and the bytes are emptied together, since StatusCount accepts only entries that both
  // cover.
  StatusTurnCount = 0;
  StatusTurnBytes.clear();
  Charged = false;
  Gauge = 0;
  Facing = 0;
  MotionFrame = 0;
  Motion = bmNormal;
  X = Y = HomeX = HomeY = StepX = StepY = 0;
  NextRow = 0;
  Row = 0;
  DamageTimer = 0;
  FlashRed = FlashGreen = FlashBlue = 0;
  FlashStrength = 0;
  FlashFrames = 0;
  ShakeStrength = ShakeSpeed = ShakeX = ShakeY = ShakeFrames = 0;
  TurnCount = 0;
  ActionCategory = 0;
  ActingState = 0;
  // -1 means no override; 0 would be returned by GetClassId as a class id.
  ClassOverride = -1;
  TopStatuses = {};
}

// Checks run from the unit to the scene: SP cost, sealing conditions, the attributes an actor's
// weapon must supply, then the rules of the current scene. Outside the menu and battle scenes the
// answer is false.
bool TVekgUnitItem::CanUseSkill(int32_t skillId) const {
  if (skillId == 0) {
    return false;
  }
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  if (GetSkillSpCost(skill) > Sp) {
    return false;
  }
  // The lowest seal level among the held conditions wins, and a skill is blocked when its rate
  // reaches that level: level 3 blocks rates of 3 and up. The start value of 11 leaves rates up to
  // 10 free when nothing seals.
  int32_t physicalSeal = 11;
  int32_t magicalSeal = 11;
  ForEachCondition([&](const TVekStatusItem& status) {
    if (HasStatus(status.Id)) {
      if (status.SealPhysical) {
        physicalSeal = std::min(physicalSeal, status.SealPhysicalLevel);
      }
      if (status.SealMagical) {
        magicalSeal = std::min(magicalSeal, status.SealMagicalLevel);
      }
    }
    return true;
  });
  if (skill.PhysicalRate >= physicalSeal || skill.MagicalRate >= magicalSeal) {
    return false;
  }
  // An actor's weapon must carry each kind 0 attribute of the skill. Skills that change attribute
  // resistance are exempt, as are units that are not actors.
  if (IsActor() && !skill.ChangesAttribResistance && VekAttrib) {
    for (const auto& item : VekAttrib->Items()) {
      const auto& attribute = static_cast<const TVekAttribItem&>(*item);
      if (attribute.Kind == 0 && skill.GetAttribFlag(attribute.Id) && !WeaponHasAttribute(attribute.Id)) {
        return false;
      }
    }
  }
  const int32_t scene = CurrentSceneId();
  if (scene == kMenuSceneId) {
    switch (skill.Kind) {
      case skTeleport:
        return FieldTeleportAllowed();
      case skEscape:
        return FieldEscapeAllowed();
      case skSwitch:
        return skill.FieldUsable != 0;
      default:
        break;
    }
    // The range test relies on the order of the scope values: ssSelf through ssAllAllies are the
    // scopes on the party's own side.
    if (!skill.IsNormalKind() || skill.Scope < ssSelf || skill.Scope > ssAllAllies) {
      return false;
    }
    if (skill.AffectsHp || skill.AffectsSp) {
      return true;
    }
    // A skill that touches neither HP nor SP is of use in the menu only if it names a condition
    // with persistence 1, the sort that can outlast a battle.
    bool persistent = false;
    ForEachCondition([&](const TVekStatusItem& status) {
      if (skill.GetStatusFlag(status.Id) && status.Persistence == 1) {
        persistent = true;
        return false;
      }
      return true;
    });
    return persistent;
  }
  if (scene == kBattleSceneId) {
    return skill.IsNormalKind() || (skill.Kind == skSwitch && skill.BattleUsable);
  }
  return false;
}

// ---- Parameters ----

int32_t TVekgUnitItem::ParameterBase(int32_t index) const {
  switch (index) {
    case 0:
      return GetBaseAttack();
    case 1:
      return GetBaseDefense();
    case 2:
      return GetBaseSpirit();
    default:
      return GetBaseAgility();
  }
}

int32_t TVekgUnitItem::EffectiveOf(int32_t index) const {
  // The first held condition in catalog order that affects this parameter sets the mode, whatever
  // its priority; later ones are not looked at.
  int32_t mode = -1;
  ForEachCondition([&](const TVekStatusItem& status) {
    const uint8_t affects[4] = {status.AffectsAttack, status.AffectsDefense, status.AffectsSpirit,
                                status.AffectsAgility};
    if (HasStatus(status.Id) && affects[index]) {
      mode = status.ParameterMode;
      return false;
    }
    return true;
  });
  // A mode other than 0 or 1 leaves the value, but still stops the walk.
  return EffectiveParameter(ParameterBase(index), ParameterMods[index], mode < 0 ? -1 : mode);
}

int32_t TVekgUnitItem::GetAttack() const {
  return EffectiveOf(0);
}
int32_t TVekgUnitItem::GetDefense() const {
  return EffectiveOf(1);
}
int32_t TVekgUnitItem::GetSpirit() const {
  return EffectiveOf(2);
}
int32_t TVekgUnitItem::GetAgility() const {
  return EffectiveOf(3);
}

// Kinds 2 to 5 stand for attack, defense, spirit and agility; other kinds change nothing. The
// result is the change really made: with base 100 and modifier 90, adding 30 stores 100 and
// returns 10.
int32_t TVekgUnitItem::AddParameterMod(int32_t kind, int32_t amount) {
  if (kind < 2 || kind > 5) {
    return 0;
  }
  const int32_t index = kind - 2;
  const int32_t old = ParameterMods[index];
  ParameterMods[index] = ClampParameterMod(old, amount, ParameterBase(index));
  return ParameterMods[index] - old;
}

// The smallest int32 has no positive counterpart, so it is replaced by the largest before the sign
// is turned. The result is negated too, so a reduction is reported as a positive number.
int32_t TVekgUnitItem::SubParameterMod(int32_t kind, int32_t amount) {
  return -AddParameterMod(
      kind, amount == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -amount);
}

// Entries hold the shift plus 1, so -1, 0 and 1 are kept as 0, 1 and 2. New entries must therefore
// be filled with 1, because 0 would mean a lowered rank.
void TVekgUnitItem::GrowAttributeShifts() {
  const int32_t count = DatabaseAttributeCount();
  if (static_cast<int32_t>(AttributeShifts.size()) < count) {
    AttributeShifts.resize(count, 1);
  }
}

void TVekgUnitItem::SetAttributeShiftCount(int32_t n) {
  AttributeShifts.resize(std::max<int32_t>(0, n), 1);
}

// An id beyond the array reads as no shift, so a unit whose array has not been grown yet still
// works. The clamp keeps odd stored values within one step.
int32_t TVekgUnitItem::GetAttributeShift(int32_t attributeId) const {
  if (attributeId < 1 || attributeId > static_cast<int32_t>(AttributeShifts.size())) {
    return 0;
  }
  return Clamp(AttributeShifts[attributeId - 1] - 1, -1, 1);
}

void TVekgUnitItem::SetAttributeShift(int32_t attributeId, int32_t shift) {
  GrowAttributeShifts();
  if (attributeId < 1 || attributeId > static_cast<int32_t>(AttributeShifts.size())) {
    return;
  }
  AttributeShifts[attributeId - 1] = static_cast<int16_t>(Clamp(shift, -1, 1) + 1);
}

int32_t TVekgUnitItem::GetEffectiveAttributeRank(int32_t attributeId) const {
  return GetAttributeRank(attributeId) + GetAttributeShift(attributeId);
}

// The shift moves one step per call, from 1 to 0 to -1, and is then refused. A base rank of 0
// cannot be lowered at all.
bool TVekgUnitItem::LowerAttributeRank(int32_t attributeId) {
  const int32_t shift = GetAttributeShift(attributeId);
  if (GetAttributeRank(attributeId) >= 1 && shift >= 0) {
    SetAttributeShift(attributeId, shift - 1);
    // Read back because SetAttributeShift ignores an id outside the array; the call then reports
    // failure.
    return GetAttributeShift(attributeId) == shift - 1;
  }
  return false;
}

// Mirrors LowerAttributeRank at the other end: a base rank above 3 is refused, so a raise never
// takes the effective rank past 4.
bool TVekgUnitItem::RaiseAttributeRank(int32_t attributeId) {
  const int32_t shift = GetAttributeShift(attributeId);
  if (GetAttributeRank(attributeId) <= 3 && shift <= 0) {
    SetAttributeShift(attributeId, shift + 1);
    return GetAttributeShift(attributeId) == shift + 1;
  }
  return false;
}

int32_t TVekgUnitItem::GetClassId() const {
  if (ClassOverride != -1) {
    return ClassOverride;
  }
  // The unit's own Id is looked up as a hero id; without such a hero the class is 0.
  const TVekPlayerItem* hero = VekPlayer ? VekPlayer->FindById(Id) : nullptr;
  return hero ? hero->JobId : 0;
}

// ---- HP and SP ----

int32_t TVekgUnitItem::GainHp(int32_t amount) {
  // A unit at 0 HP cannot be healed; RemoveStatus for the death condition has to bring it back
  // first.
  if (Hp == 0) {
    return 0;
  }
  const int32_t old = Hp;
  // The lower bound of 1 means that a negative amount cannot kill here.
  const int32_t updated = Clamp(SaturateToInt32(int64_t{Hp} + amount), 1, GetMaxHp());
  // DrawDamage skips values of 128 and up, so from 191 the number appears only once the timer has
  // come down by 64.
  DamageTimer = 191;
  RenderDamage(amount, 9);
  Hp = updated;
  return updated - old;
}

// The number drawn is the full amount, but the result is the HP really lost: 50 damage to a unit
// with 20 HP and canKill false shows 50, leaves 1 HP and returns 19.
int32_t TVekgUnitItem::DamageHp(int32_t amount, bool canKill) {
  if (Hp == 0) {
    return 0;
  }
  const int32_t old = Hp;
  Hp = Clamp(SaturateToInt32(int64_t{Hp} - amount), 0, GetMaxHp());
  if (Hp > 0) {
    // A hit that leaves HP holds its number back for 96 steps of the timer; one that reaches 0
    // shows it at once, even if the unit is then kept at 1 HP.
    DamageTimer = 223;
  } else {
    if (canKill) {
      AddStatus(kDeathConditionId);
    } else {
      Hp = 1;
    }
    DamageTimer = 127;
  }
  RenderDamage(amount, 0);
  return old - Hp;
}

// Unlike DamageHp, this shows the number at once and only when HP was really lost. A unit at 1 HP
// with canKill false drops to 0, is set back to 1, and no number appears.
void TVekgUnitItem::LoseHp(int32_t amount, bool canKill) {
  if (Hp == 0) {
    return;
  }
  const int32_t old = Hp;
  Hp = Clamp(SaturateToInt32(int64_t{Hp} - amount), 0, GetMaxHp());
  if (Hp == 0) {
    if (canKill) {
      AddStatus(kDeathConditionId);
    } else {
      Hp = 1;
    }
  }
  if (Hp < old) {
    DamageTimer = 127;
    // When the loss cannot kill, the number is the real loss: 50 from 20 HP shows 19. Otherwise it
    // is the full 50.
    RenderDamage(canKill ? amount : old - Hp, 0);
  }
}

int32_t TVekgUnitItem::LoseHpNonLethal(int32_t amount) {
  if (Hp == 0) {
    return 0;
  }
  const int32_t old = Hp;
  // The outer bound keeps 1 HP, so the death condition never comes into play here.
  Hp = std::max(1, Clamp(SaturateToInt32(int64_t{Hp} - amount), 0, GetMaxHp()));
  if (Hp < old) {
    DamageTimer = 127;
    RenderDamage(old - Hp, 0);
  }
  return old - Hp;
}

// SP changes draw no number and, unlike HP changes, also apply to a unit at 0 HP. The result is
// what was really gained after clamping to the maximum.
int32_t TVekgUnitItem::GainSp(int32_t amount) {
  const int32_t old = Sp;
  Sp = Clamp(SaturateToInt32(int64_t{Sp} + amount), 0, GetMaxSp());
  return Sp - old;
}

int32_t TVekgUnitItem::LoseSp(int32_t amount) {
  const int32_t old = Sp;
  Sp = Clamp(SaturateToInt32(int64_t{Sp} - amount), 0, GetMaxSp());
  return old - Sp;
}

void TVekgUnitItem::RecoverAll() {
  for (int32_t id = 1; id <= StatusCount(); ++id) {
    // Written directly and not through RemoveStatus, so conditions that KeepsGrantedStatus would
    // protect are cleared too, and the action and pose are left alone.
    SetStatusTurns(id, 0);
  }
  Hp = GetMaxHp();
  Sp = GetMaxSp();
  AfterRecoverAll();
}

int32_t TVekgUnitItem::GetHpColor() const {
  if (Hp == 0) {
    return 5;
  }
  // The quarter is rounded down: with a maximum of 103, the colour changes at 25 HP.
  return Hp <= GetMaxHp() / 4 ? 4 : 0;
}

int32_t TVekgUnitItem::GetSpColor() const {
  const int32_t max = GetMaxSp();
  // A unit whose maximum SP is 0 would otherwise be marked as low all the time.
  return max > 0 && Sp <= max / 4 ? 4 : 0;
}

// ---- Conditions ----

void TVekgUnitItem::SetStatusCount(int32_t n) {
  StatusTurnCount = std::max<int32_t>(0, n);
  StatusTurnBytes.resize(static_cast<size_t>(StatusTurnCount) * 2, 0);
}

int32_t TVekgUnitItem::StatusCount() const {
  // A save's count and block may disagree; only entries held by both count.
  const int32_t held = static_cast<int32_t>(StatusTurnBytes.size() / 2);
  return std::max(0, std::min(StatusTurnCount, held));
}

void TVekgUnitItem::GrowStatusTurns() {
  const int32_t count = DatabaseConditionCount();
  if (StatusCount() < count) {
    const int32_t old = StatusCount();
    // Cuts the block to the entries that count before growing it, so a stray odd byte or entries
    // beyond the stored count do not turn into conditions.
    StatusTurnBytes.resize(static_cast<size_t>(old) * 2);
    SetStatusCount(count);
  }
}

int32_t TVekgUnitItem::GetStatusTurns(int32_t statusId) const {
  if (statusId < 1 || statusId > StatusCount()) {
    return 0;
  }
  // Each condition takes two bytes, low byte first, read as a signed 16-bit number: 300 turns are
  // kept as 44 and 1.
  const size_t at = static_cast<size_t>(statusId - 1) * 2;
  return static_cast<int16_t>(StatusTurnBytes[at] | (StatusTurnBytes[at + 1] << 8));
}

void TVekgUnitItem::SetStatusTurns(int32_t statusId, int32_t turns) {
  GrowStatusTurns();
  if (statusId < 1 || statusId > StatusCount()) {
    return;
  }
  const size_t at = static_cast<size_t>(statusId - 1) * 2;
  const auto value = static_cast<uint16_t>(static_cast<int16_t>(turns));
  StatusTurnBytes[at] = static_cast<uint8_t>(value & 0xFF);
  StatusTurnBytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

void TVekgUnitItem::AddStatus(int32_t statusId) {
  // The lookup raises the missing-condition message for an id the database lacks.
  VekStatus->GetById(statusId);
  // Adding a condition that is already held sets its count back to 1.
  SetStatusTurns(statusId, 1);
  if (statusId == kDeathConditionId) {
    Hp = 0;
  }
  // Conditions at least 10 below the highest held priority are driven out: with a top of 50, one
  // of 40 goes and one of 41 stays. The new condition takes part, so it may be removed at once.
  // The top is found in a full walk first, so removals do not depend on catalog order.
  int32_t top = 0;
  ForEachCondition([&](const TVekStatusItem& status) {
    if (HasStatus(status.Id)) {
      top = std::max(top, status.Priority);
    }
    return true;
  });
  ForEachCondition([&](const TVekStatusItem& status) {
    if (HasStatus(status.Id) && int64_t{status.Priority} <= int64_t{top} - 10) {
      RemoveStatus(status.Id);
    }
    return true;
  });
  if (!InBattleScene()) {
    return;
  }
  StatusChangedInBattle();
}

void TVekgUnitItem::StatusChangedInBattle() {
  Motion = bmStatus;
  // Berserk or confusion cancels a charge unless the action is already automatic; an enemy picks a
  // new action straight away.
  if ((IsBerserk() || IsConfused()) && Action->Kind != TActionKind::akAuto) {
    Charged = false;
    if (IsEnemy()) {
      ChooseAction();
    }
  }
  if (!CanAct()) {
    Charged = false;
    Action->Kind = TActionKind::akNone;
  }
  // The new condition may seal the chosen skill, so it is tested again with CanUseSkill.
  if (Action->Kind == TActionKind::akSkill && !CanUseSkill(Action->SkillId)) {
    Charged = false;
    Action->Kind = TActionKind::akNone;
  }
  // Comes last so that the dead pose replaces the status pose set at the start. Parameter changes,
  // attribute shifts, charge and gauge are all lost with the unit's last HP.
  if (Hp == 0) {
    Motion = bmDead;
    ParameterMods = {};
    FreeAttributeShifts();
    Charged = false;
    Gauge = 0;
  }
}

void TVekgUnitItem::RemoveStatus(int32_t statusId) {
  if (KeepsGrantedStatus(statusId)) {
    return;
  }
  // Noted before the change so that the action is dropped only if berserk or confusion really
  // ends; another held condition may keep the state going.
  const bool wasBerserk = IsBerserk();
  const bool wasConfused = IsConfused();
  SetStatusTurns(statusId, 0);
  if (statusId == kDeathConditionId) {
    // Hp of 0 is read as fallen throughout, so lifting the death condition must leave at least 1.
    Hp = std::max(Hp, 1);
  }
  if (InBattleScene()) {
    if ((wasBerserk && !IsBerserk()) || (wasConfused && !IsConfused())) {
      Action->Kind = TActionKind::akNone;
    }
    UpdateStatusPose();
  }
}

int32_t TVekgUnitItem::GetTopStatus() const {
  int32_t best = 0;
  int32_t bestPriority = std::numeric_limits<int32_t>::min();
  ForEachCondition([&](const TVekStatusItem& status) {
    // With equal priorities the later condition in the catalog wins. The result is 0 when none is
    // held.
    if (HasStatus(status.Id) && status.Priority >= bestPriority) {
      best = status.Id;
      bestPriority = status.Priority;
    }
    return true;
  });
  return best;
}

void TVekgUnitItem::GetStatusName(std::string& name) const {
  const int32_t top = GetTopStatus();
  if (top == 0) {
    name = VekVocabulary ? VekVocabulary->Term(vtNormal) : std::string();
    return;
  }
  name = VekStatus->GetById(top).Name;
}

int32_t TVekgUnitItem::GetStatusColor() const {
  const int32_t top = GetTopStatus();
  return top == 0 ? 0 : VekStatus->GetById(top).Color;
}

// Fills the places from the highest priority down, one walk per place, with 0 where no condition
// is left. If conditions 1, 2 and 3 have priorities 50, 30 and 50, the order is 3, 1, 2.
void TVekgUnitItem::UpdateTopStatuses() {
  for (size_t place = 0; place < TopStatuses.size(); ++place) {
    int32_t best = 0;
    int32_t bestPriority = std::numeric_limits<int32_t>::min();
    ForEachCondition([&](const TVekStatusItem& status) {
      // Only places before this one are searched, as the later ones still hold ids from the
      // previous update.
      if (!HasStatus(status.Id) || std::find(TopStatuses.begin(), TopStatuses.begin() + place, status.Id) !=
                                       TopStatuses.begin() + place) {
        return true;
      }
      if (status.Priority >= bestPriority) {
        best = status.Id;
        bestPriority = status.Priority;
      }
      return true;
    });
    TopStatuses[place] = best;
  }
}

int32_t TVekgUnitItem::GetStatusHitRatio() const {
  int32_t ratio = 100;
  // The first held condition replaces the default of 100 instead of being compared with it, so a
  // single ratio of 120 gives 120. With several, the lowest counts.
  bool any = false;
  ForEachCondition([&](const TVekStatusItem& status) {
    if (HasStatus(status.Id)) {
      ratio = any ? std::min(ratio, status.HitRatio) : status.HitRatio;
      any = true;
    }
    return true;
  });
  return ratio;
}

namespace {

template <class TPred>
bool AnyHeld(const TVekgUnitItem& unit, TPred pred) {
  bool found = false;
  ForEachCondition([&](const TVekStatusItem& status) {
    if (unit.HasStatus(status.Id) && pred(status)) {
      found = true;
      return false;
    }
    return true;
  });
  return found;
}

}  // namespace

bool TVekgUnitItem::HasEvadeAttackStatus() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.EvadeAttacks != 0; });
}
bool TVekgUnitItem::HasReflectStatus() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.ReflectSkills != 0; });
}
bool TVekgUnitItem::HasEquipLockStatus() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.EquipmentLocked != 0; });
}
bool TVekgUnitItem::CanAct() const {
  return !AnyHeld(*this, [](const TVekStatusItem& s) { return s.Restriction == 1; });
}
bool TVekgUnitItem::IsBerserk() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.Restriction == 2; });
}
bool TVekgUnitItem::IsConfused() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.Restriction == 3; });
}
// Narrower than a failed CanAct: the blocking condition must also have a release chance of 0.
bool TVekgUnitItem::IsIncapacitated() const {
  return AnyHeld(*this, [](const TVekStatusItem& s) { return s.Restriction == 1 && s.ReleaseChance == 0; });
}

// ---- Damage ----

int32_t TVekgUnitItem::GetSkillSpCost(const TVekSkillItem& skill) const {
  return SkillSpCost(skill.SpPercentMode != 0, skill.SpPercent, skill.SpCost, GetMaxSp(), HasHalfSpCost());
}

// Takes the highest rate among the carried attributes of each kind and applies them with
// ApplyAttributeRates; with none carried the damage is unchanged. The skill is read whenever
// fromWeapon is false, so it may be null only for a weapon attack.
int32_t TVekgUnitItem::CarriedAttributeFactor(int32_t damage, const TVekgUnitItem& target, bool fromWeapon,
                                              const TVekSkillItem* skill) const {
  if (!VekAttrib) {
    return damage;
  }
  bool hasPhysical = false;
  bool hasMagical = false;
  // Starts far down so that a negative rate can still become the highest.
  int32_t physical = -9999;
  int32_t magical = -9999;
  for (const auto& item : VekAttrib->Items()) {
    const auto& attribute = static_cast<const TVekAttribItem&>(*item);
    const bool carried =
        fromWeapon ? WeaponHasAttribute(attribute.Id) : skill->GetAttribFlag(attribute.Id) != 0;
    if (!carried) {
      continue;
    }
    const int32_t rate = attribute.GetRate(target.GetEffectiveAttributeRank(attribute.Id));
    if (attribute.Kind == 0) {
      hasPhysical = true;
      physical = std::max(physical, rate);
    } else if (attribute.Kind == 1) {
      hasMagical = true;
      magical = std::max(magical, rate);
    }
  }
  return ApplyAttributeRates(damage, hasPhysical, physical, hasMagical, magical);
}

// Attack 100 against defense 80 gives 50 - 20 = 30. An actor in row 0 under condition 0 raises
// that to 37, and an actor target in row 1 brings it to 27 if no attribute applies. The order
// matters because each step rounds.
int32_t TVekgUnitItem::GetAttackDamage(const TVekgUnitItem& target) const {
  const int32_t condition = BattleCondition();
  int32_t d = std::max(0, GetAttack() / 2 - target.GetDefense() / 4);
  if (IsActor()) {
    d = AttackerRowFactor(d, condition, Row);
  }
  d = CarriedAttributeFactor(d, target, true, nullptr);
  if (target.IsActor()) {
    d = TargetRowFactor(d, condition, target.Row);
  }
  return d;
}

int32_t TVekgUnitItem::GetSkillDamage(int32_t skillId, const TVekgUnitItem& target) const {
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  // Power 20, attack 100 and physical rate 10 give 20 + 50 = 70; a target defense of 80 takes off
  // 20, leaving 50.
  int64_t v = int64_t{skill.Power} + int64_t{GetAttack()} * skill.PhysicalRate / 20 +
              int64_t{GetSpirit()} * skill.MagicalRate / 40;
  // Defense and spirit count only for skills aimed at enemies, so healing an ally is not weakened
  // by the ally's own parameters.
  if ((skill.Scope == ssEnemy || skill.Scope == ssAllEnemies) && !skill.IgnoreDefense) {
    v -= int64_t{target.GetDefense()} * skill.PhysicalRate / 40;
    v -= int64_t{target.GetSpirit()} * skill.MagicalRate / 80;
  }
  int32_t value = std::max(0, SaturateToInt32(v));
  value = CarriedAttributeFactor(value, target, false, &skill);
  // The spread is taken from the value after attributes. Each call makes a fresh draw, so two
  // calls for the same skill may differ.
  if (skill.Variance > 0) {
    const int32_t span = SkillVarianceSpan(value, skill.Variance);
    value = ApplySkillVariance(value, skill.Variance, BattleRandom(span + 1));
  }
  return value;
}

bool TVekgUnitItem::IsAffectedBySkill(int32_t skillId) const {
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  if (skill.Kind == skSwitch) {
    return true;
  }
  if (skill.Kind == skTeleport || skill.Kind == skEscape) {
    return false;
  }
  if (skill.Scope == ssEnemy || skill.Scope == ssAllEnemies) {
    return IsAlive();
  }
  if (skill.Scope > ssAllAllies) {
    return false;
  }
  // A fallen unit is affected only by a skill that names the death condition.
  if (!IsAlive()) {
    return skill.GetStatusFlag(kDeathConditionId) != 0;
  }
  if (skill.AffectsHp || skill.AffectsSp || skill.AffectsAttack || skill.AffectsDefense ||
      skill.AffectsSpirit || skill.AffectsAgility) {
    return true;
  }
  // Naming a condition is not enough: the unit must hold one of those the skill names.
  const bool holdsOne =
      AnyHeld(*this, [&](const TVekStatusItem& s) { return skill.GetStatusFlag(s.Id) != 0; });
  if (holdsOne) {
    return true;
  }
  return skill.ChangesAttribResistance && skill.AttribSet.HeldCount() > 0 &&
         std::any_of(skill.AttribSet.Bytes.begin(),
                     skill.AttribSet.Bytes.begin() + skill.AttribSet.HeldCount(),
                     [](uint8_t b) { return b != 0; });
}

// ---- Display ----

int32_t TVekgUnitItem::GetAnimationMirror(bool sameFacing) const {
  if (!VekSystem || !VekSystem->AnimationMirror) {
    return 0;
  }
  // Facing is used as 0 or 1, so 1 - Facing is the opposite side.
  return sameFacing ? Facing : 1 - Facing;
}

void TVekgUnitItem::StartFlash(int32_t red, int32_t green, int32_t blue, double strength, int32_t frames) {
  FlashRed = red;
  FlashGreen = green;
  FlashBlue = blue;
  FlashStrength = strength;
  FlashFrames = frames;
}

void TVekgUnitItem::StartShake(int32_t strength, int32_t speed, int32_t frames) {
  ShakeStrength = strength;
  ShakeSpeed = speed;
  ShakeFrames = frames;
}

void TVekgUnitItem::UpdateEffects() {
  // A flash of 0 frames shows for one frame: the strength falls to 0 on the next update.
  if (FlashFrames > 0) {
    --FlashFrames;
  }
  // Dividing by the frames left plus 1 makes the fade even: strength 30 over 3 frames goes to 20,
  // 10 and 0.
  FlashStrength -= FlashStrength / (FlashFrames + 1);
  if (ShakeFrames > 0) {
    const auto angle = static_cast<uint8_t>((int64_t{ShakeSpeed} + 2) * ShakeFrames * 4 % 256 & 0xFF);
    const int32_t target = SaturateToInt32(static_cast<int64_t>(AngleSin(angle) * (2.0 * ShakeStrength + 1)));
    // Limits how far ShakeX may move in one update: strength 4 and speed 4 allow 5 pixels, though
    // the target can lie up to 9 from the centre.
    const int32_t limit = SaturateToInt32(int64_t{ShakeStrength} * ShakeSpeed / 4 + 1);
    ShakeX = std::max(ShakeX - limit, std::min(ShakeX + limit, target));
    ShakeY = 0;
    --ShakeFrames;
  }
  // Also runs in the update that uses up the last frame, so the unit is back in place as the shake
  // ends.
  if (ShakeFrames <= 0) {
    ShakeFrames = 0;
    ShakeX = 0;
    ShakeY = 0;
  }
}

void TVekgUnitItem::RenderDamage(int32_t value, int32_t colour) {
  // Blanked first, or digits of a longer earlier number would remain beside the new one.
  DamageSheet->FillRect(DamageSheet->BoundsRect(), 0);
  // The longest int32 takes 11 characters and the terminator, so 16 are enough.
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  DrawSystemText(*DamageSheet, 0, 0, text, colour);
}

void TVekgUnitItem::DrawDamage(TTavlenBoard& board, int32_t x, int32_t y) {
  if (DamageTimer <= 0 || DamageTimer >= 128) {
    return;
  }
  const auto angle = static_cast<uint8_t>(DamageTimer % 256);
  // The lift is subtracted from the vertical position, so the number hops upward by at most 8
  // pixels.
  const int32_t lift = static_cast<int32_t>(8 * AngleSin(angle));
  board.Draw(x + X - 18, y + Y - lift, *DamageSheet, Rect(0, 0, 42, 16));
}

void TVekgUnitItem::ResetAfterBattle() {
  Action->Clear();
  ParameterMods = {};
  ForEachCondition([&](const TVekStatusItem& status) {
    // What stays has a nonzero persistence and no chance to wear off, or is kept by RemoveStatus
    // as granted. If the death condition is removed here, the unit comes back with 1 HP.
    if (HasStatus(status.Id) && (status.Persistence == 0 || status.ReleaseChance > 0)) {
      RemoveStatus(status.Id);
    }
    return true;
  });
  FreeAttributeShifts();
  Charged = false;
  ActingState = 0;
}

}  // namespace qw
