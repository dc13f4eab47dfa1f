// Executing the action at the head of the action queue: checks, status turns, basic actions, the
// normal attack with its rolls, skills with reflection, items, and the effect primitives.
#include <algorithm>

#include "data/RuntimeData.h"
#include "data/VD_Animation.h"
#include "data/VD_Animation2.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "scenes/VS_Battle.h"
#include "world/BattleRandom.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

// ---- Rules ----

bool ActorRowPenalty(int32_t condition, int32_t row) {
  // True adds 25 points to the attacker's miss chance in AttackMissChance. It holds for row 1
  // under bcNone and bcInitiative, for row 0 under bcBackAttack and for both rows under
  // bcSurround; any other condition gives false.
  return (row == 1 && (condition == bcNone || condition == bcInitiative)) ||
         (row == 0 && condition == bcBackAttack) || condition == bcSurround;
}

// Half of the agility difference goes into the miss chance. A hit chance of 90 at ratio 100 leaves
// a miss of 10; a target with agility 100 against an attacker with 50 raises it to 10 * 1.5 = 15,
// and raised evasion to 40. The result is not limited to 0..100, which the caller's comparison
// with a random draw tolerates.
double AttackMissChance(int32_t hitChance, int32_t hitRatio, int32_t attackerAgility, int32_t targetAgility,
                        bool ignoreEvasion, bool raiseEvasion, bool rowPenalty, bool targetCanAct) {
  const int32_t hit = hitChance * hitRatio / 100;  // an integer division, as the rule has it
  double m = 100.0 - hit;
  if (!ignoreEvasion) {
    if (attackerAgility >= 1) {
      m = m * (1.0 + (static_cast<double>(targetAgility) / attackerAgility - 1.0) * 0.5);
    } else {
      // An attacker agility below 1 counts as 1, which avoids the division by zero.
      m = m * (1.0 + (targetAgility - 1.0) * 0.5);
    }
    if (raiseEvasion) {
      m += 25;
    }
    if (rowPenalty) {
      m += 25;
    }
  }
  if (!targetCanAct) {
    // Comes last so that it overrides the evasion and row bonuses: a target unable to act has no
    // chance to dodge.
    m = 0;
  }
  return m;
}

int32_t PhysicalVarianceSpan(int32_t damage) {
  // Two fifths of the damage, 20 for 50. The minimum of 1 covers small, zero and negative damage.
  return std::max(1, damage * 4 / 10);
}

int32_t ApplyPhysicalVariance(int32_t damage, int32_t draw) {
  // Centres the draw on the damage: 50 with a draw of 0 to 20 becomes 40 to 60.
  return damage + draw - PhysicalVarianceSpan(damage) / 2;
}

int32_t CriticalOrCharged(int32_t damage, bool critical, bool charged) {
  // Critical is tested first and the two do not multiply, so a charged critical hit is still three
  // times the damage and not six.
  if (critical) {
    return damage * 3;
  }
  return charged ? damage * 2 : damage;
}

int32_t DefendedDamage(int32_t amount, bool defending, bool strongDefense) {
  if (defending) {
    amount /= 2;
    if (strongDefense) {
      amount /= 2;
    }
  }
  // Only the upper end is limited. A negative amount passes through, and DealDamage turns it into
  // healing.
  return std::min(9999, amount);
}

namespace {

int32_t PartySize() {
  return VekgPartyInfo->MemberCount;
}

TVekgPlayerItem* MemberAt(int32_t position) {
  // Positions come from stored actions and may lie outside the present party; callers have to
  // expect null.
  return position >= 0 && position < PartySize() ? VekgPartyInfo->GetMember(position) : nullptr;
}

int32_t TroopSize() {
  return VekgMonster->Count();
}

bool Defending(const TVekgUnitItem& unit) {
  // Read from the action the unit still holds, so defending lasts until that action is replaced.
  return unit.Action->Kind == TActionKind::akBasic && unit.Action->BasicKind == TBasicAction::baDefend;
}

bool Roll(int32_t chance) {
  // With draws of 0 to 99, a chance of 100 or more succeeds and one of 0 or less fails. A number
  // is drawn in those cases too, so removing a call shifts the random sequence.
  return BattleRandom(100) < chance;
}

int32_t PositionOf(const TVekgUnitItem& unit) {
  if (unit.IsActor()) {
    for (int32_t i = 0; i < PartySize(); ++i) {
      if (VekgPartyInfo->GetMember(i) == &unit) {
        return i;
      }
    }
    // A hero who is not in the party falls back to position 0.
    return 0;
  }
  return static_cast<const TVekgMonsterItem&>(unit).TroopPosition();
}

int32_t StatusCountInDb() {
  return VekStatus != nullptr ? VekStatus->Count() : 0;
}

}  // namespace

// ---- Execution ----

bool TVekBattleScene::ExecuteAction(TVekgUnitItem& unit) {
  // The early exits with false mean that an animation or another battler's action is still under
  // way; this unit's action has had no effect by then.
  if (VekgPlayer->Animation.Running || VekgMonster->Animation.Running) {
    return false;
  }
  for (int32_t i = 0; i < TroopSize(); ++i) {
    if (VekgMonster->Member(i)->ActingState == 2) {
      return false;
    }
  }
  TVekgUnitActItem& action = *unit.Action;
  if (unit.IsActor()) {
    // An actor who left the party or was incapacitated since choosing has the action dropped:
    // true, with nothing done.
    if (static_cast<TVekgPlayerItem&>(unit).PartyPosition() < 0 || unit.IsIncapacitated()) {
      return true;
    }
    for (int32_t i = 0; i < PartySize(); ++i) {
      TVekgPlayerItem& other = *VekgPartyInfo->GetMember(i);
      if (&other != &unit && other.ActingState == 2) {
        // An actor struck down in the middle of an action would block all others by staying in
        // state 2, so the state is cleared here. This call still returns false, and the waiting
        // unit gets its turn on a later one.
        if (other.IsIncapacitated()) {
          other.ActingState = 0;
          RunEvents = 1;
        }
        return false;
      }
    }
  } else {
    for (int32_t i = 0; i < PartySize(); ++i) {
      if (VekgPartyInfo->GetMember(i)->ActingState == 2) {
        return false;
      }
    }
    // During a first strike a monster's action is discarded. The flag falls only near the end of
    // this function, which monsters cannot reach while it is set, so it takes an actor's action to
    // end it.
    if (FirstStrike) {
      return true;
    }
  }
  // The choice was made earlier, and in the meantime the skill may have become unusable, the item
  // may be gone or the party may have shrunk.
  bool possible = true;
  if (action.Kind == TActionKind::akSkill && !unit.CanUseSkill(action.SkillId)) {
    possible = false;
  }
  if (action.Kind == TActionKind::akItem && !VekgPartyInfo->HasItem(action.ItemId)) {
    possible = false;
  }
  if (action.TargetKind == tkPlayer && action.TargetIndex >= PartySize()) {
    possible = false;
  }
  if (!possible) {
    unit.ActingState = 0;
    RunEvents = 1;
    // A monster's impossible action counts as done. An actor gets false with ActingState back at
    // 0.
    return !unit.IsActor();
  }
  if (!unit.IsActor() && action.Kind == TActionKind::akSkill && action.TargetKind == tkMonster) {
    const TVekgMonsterItem* target = VekgMonster->Member(action.TargetIndex);
    // A monster's skill on a single fellow monster is dropped if it would do nothing. A missing
    // target passes here and is left to CheckTarget.
    if (target != nullptr && !target->IsAffectedBySkill(action.SkillId)) {
      return true;
    }
  }
  // Automatic, berserk and confused battlers choose at the moment of acting, so the state of the
  // battle now is what counts.
  if (action.Kind == TActionKind::akAuto || unit.IsBerserk() || unit.IsConfused()) {
    unit.ChooseAction();
  }
  if (!unit.IsActor()) {
    unit.StartFlash(31, 31, 31, 10, 10);
  }
  // Each action that gets this far advances the statuses of all battlers by one turn, the acting
  // unit last. Status turns therefore count actions in the battle and not the owner's own turns.
  for (int32_t i = 0; i < PartySize(); ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    if (&hero != &unit) {
      AdvanceStatuses(hero);
    }
  }
  for (int32_t i = 0; i < TroopSize(); ++i) {
    TVekgMonsterItem& monster = *VekgMonster->Member(i);
    if (&monster != &unit) {
      AdvanceStatuses(monster);
    }
  }
  AdvanceStatuses(unit);
  if (unit.IsActor()) {
    // An actor without an action whose ActingState is not 0 goes on to the switch, where the
    // default case sets it back to 0.
    if (action.Kind == TActionKind::akNone && unit.ActingState == 0) {
      return true;
    }
    // State 2 makes the checks at the top hold back every other battler.
    unit.ActingState = 2;
  } else if (action.Kind == TActionKind::akNone) {
    unit.StartFlash(31, 31, 31, 0, 0);
    return true;
  }
  // Must be reset before the switch: UseSkill sets 1 and UseItem 2, and BeginActorAnimation picks
  // the skill's or the weapon's animation entry by it.
  unit.ActionCategory = 0;
  switch (action.Kind) {
    case TActionKind::akBasic:
      ExecuteBasicAction(unit);
      break;
    case TActionKind::akSkill:
      UseSkill(unit);
      break;
    case TActionKind::akTransform:
      Transform(unit);
      break;
    case TActionKind::akItem:
      UseItem(unit);
      break;
    default:
      unit.ActingState = 0;
      break;
  }
  FirstStrike = false;
  // Reached only by an action that was carried out; the early returns above leave both switches
  // alone.
  if (action.SwitchOn > 0) {
    VekgSystem->SetSwitch(action.SwitchOn, true);
  }
  if (action.SwitchOff > 0) {
    VekgSystem->SetSwitch(action.SwitchOff, false);
  }
  return true;
}

void TVekBattleScene::AdvanceStatuses(TVekgUnitItem& unit) {
  // Taken before the loop, because after a removal the top status would be a different one and the
  // pose would not be refreshed.
  const int32_t top = unit.GetTopStatus();
  for (int32_t id = 1; id <= StatusCountInDb(); ++id) {
    const int32_t turns = unit.GetStatusTurns(id);
    if (turns <= 0) {
      continue;
    }
    const TVekStatusItem& status = VekStatus->GetById(id);
    // The release is tested before the count goes up. With MinTurns 3 a count of 3 is kept and
    // becomes 4, and the next call makes the first roll. A status released here no longer changes
    // HP or SP.
    if (turns > status.MinTurns && Roll(status.ReleaseChance)) {
      unit.RemoveStatus(id);
      if (id == top && unit.IsActor()) {
        unit.UpdateStatusPose();
      }
      continue;
    }
    unit.SetStatusTurns(id, turns + 1);
    // The percentage is of the maximum: 200 max HP at 5 percent plus 3 fixed gives 13. An effect
    // value other than 0 and 1 leaves HP or SP as they are.
    int32_t n = unit.GetMaxHp() * status.BattleHpPercent / 100 + status.BattleHpFixed;
    if (status.HpEffect == 0) {
      // Uses the non-lethal loss, and accordingly nothing here calls KillUnit.
      unit.LoseHpNonLethal(n);
    } else if (status.HpEffect == 1) {
      unit.GainHp(n);
    }
    n = unit.GetMaxSp() * status.BattleSpPercent / 100 + status.BattleSpFixed;
    if (status.SpEffect == 0) {
      unit.LoseSp(n);
    } else if (status.SpEffect == 1) {
      unit.GainSp(n);
    }
  }
}

// Makes sure a single target is alive and otherwise moves the action to another one on the same
// side. The new index is written into the action, so animation and effect both follow it. False
// means that nobody on that side is alive.
bool TVekBattleScene::CheckTarget(TVekgUnitItem& unit) {
  TVekgUnitActItem& action = *unit.Action;
  if (action.TargetKind == tkPlayer) {
    const TVekgPlayerItem* target = MemberAt(action.TargetIndex);
    if (target == nullptr || !target->IsAlive()) {
      // Runs downward without stopping, so the last write wins and the lowest living position is
      // taken: with 0 and 3 alive it sets 3, then 0.
      for (int32_t i = PartySize() - 1; i >= 0; --i) {
        if (VekgPartyInfo->GetMember(i)->IsAlive()) {
          action.TargetIndex = i;
        }
      }
    }
    target = MemberAt(action.TargetIndex);
    return target != nullptr && target->IsAlive();
  }
  if (action.TargetKind == tkMonster) {
    const TVekgMonsterItem* target = VekgMonster->Member(action.TargetIndex);
    if (target == nullptr || !target->IsAlive()) {
      for (int32_t i = TroopSize() - 1; i >= 0; --i) {
        if (VekgMonster->Member(i)->IsAlive()) {
          action.TargetIndex = i;
        }
      }
    }
    target = VekgMonster->Member(action.TargetIndex);
    return target != nullptr && target->IsAlive();
  }
  // Group and other targets need no choice; the effect functions skip units that do not qualify.
  return true;
}

void TVekBattleScene::ExecuteBasicAction(TVekgUnitItem& unit) {
  TVekgUnitActItem& action = *unit.Action;
  switch (action.BasicKind) {
    case TBasicAction::baAttack:
    case TBasicAction::baDoubleAttack:
      // Both kinds start the same way. AttackTarget looks at BasicKind again and adds the second
      // hit.
      Attack(unit);
      break;
    case TBasicAction::baDefend:
      // Defending needs no state of its own: the damage functions read it from the action. Only
      // the pose is set here, and only for actors.
      if (unit.IsActor()) {
        unit.Motion = bmDefend;
      }
      break;
    case TBasicAction::baCharge:
      // Doubles the next attack that lands; PhysicalHit clears it.
      unit.Charged = true;
      break;
    case TBasicAction::baSelfDestruct:
      SelfDestruct(unit);
      break;
    case TBasicAction::baFlee:
      // Surrounded monsters cannot flee, so the action becomes a pass.
      if (!unit.IsActor() && Condition == bcSurround) {
        action.BasicKind = TBasicAction::baPass;
      } else {
        Flee(unit);
      }
      break;
    case TBasicAction::baPass:
      unit.Motion = bmPass;
      break;
    case TBasicAction::baChangeRow:
      if (unit.IsActor()) {
        unit.Motion = bmRowChange;
        // Only NextRow flips. Row, which the miss chance in PhysicalHit reads, is not touched
        // here.
        unit.NextRow = 1 - unit.NextRow;
      }
      break;
    default:
      break;
  }
}

// Sets up an actor's motion: the animation entry, the way of moving, the facing and the point to
// step to. The cast is unchecked, so the unit must be an actor, and ActionCategory and the target
// must be settled before the call.
void TVekBattleScene::BeginActorAnimation(TVekgUnitItem& unit) {
  auto& hero = static_cast<TVekgPlayerItem&>(unit);
  hero.Motion = bmStepForward;
  hero.MotionFrame = 0;
  // Every trail point starts at the home position, so no points of an earlier motion remain.
  for (auto& point : hero.Trail) {
    point = {hero.HomeX, hero.HomeY};
  }
  const TVekgUnitActItem& action = *hero.Action;
  const TVekCBADataItem* entry = nullptr;
  bool allowFar = false;
  if (hero.ActionCategory == 1) {
    const TVekSkillItem& skill = VekSkill->GetById(action.SkillId);
    // Entries are numbered by hero id from 1, and the list may be shorter than the hero list;
    // without an entry the defaults of 0 apply.
    if (hero.Id >= 1 && hero.Id <= skill.BattleAnimations.Count()) {
      entry = &skill.BattleAnimations.GetById(hero.Id);
    }
    allowFar = skill.Scope == ssEnemy;
  } else {
    int32_t weapon = hero.GetEquipment(0);
    // A two-weapon hero with an empty first hand uses the weapon in the second.
    if (weapon == 0 && hero.TwoWeapons != 0) {
      weapon = hero.GetEquipment(1);
    }
    if (weapon > 0 && weapon <= VekItem->Count()) {
      const TVekItemItem& item = VekItem->GetById(weapon);
      if (item.Kind == ikWeapon && hero.Id >= 1 && hero.Id <= item.BattleAnimations.Count()) {
        entry = &item.BattleAnimations.GetById(hero.Id);
      }
    }
    allowFar = action.TargetKind == tkMonster;
  }
  hero.MovementType = entry != nullptr ? entry->MovementType : 0;
  hero.Afterimages = entry != nullptr ? entry->Afterimages : 0;
  // Movement types above 2 go to the target itself, which makes sense only with a single enemy to
  // go to; anything else stays at type 0.
  if (hero.MovementType > 2 && !allowFar) {
    hero.MovementType = 0;
  }
  if (action.TargetKind == tkMonster) {
    const TVekgMonsterItem* monster = VekgMonster->Member(action.TargetIndex);
    if (monster != nullptr) {
      // At equal X the hero keeps the present facing.
      if (monster->X > hero.HomeX) {
        hero.Facing = 1;
      } else if (monster->X < hero.HomeX) {
        hero.Facing = 0;
      }
      const int32_t half = monster->PictureSheet != nullptr ? monster->PictureWidth() / 2 : 0;
      // The step ends at the near edge of the monster's picture: a monster at X 200 with a picture
      // 60 wide is approached from the left up to 170. Without a picture it is X itself.
      hero.StepX = hero.Facing == 1 ? monster->X - half : monster->X + half;
      if (hero.MovementType == 3) {
        hero.StepY = monster->Y;
      }
    }
  }
  // Must follow the block above, because it replaces the StepX set there with a short step of 24
  // pixels in the direction of the facing.
  if (hero.MovementType == 1 || hero.MovementType == 2) {
    hero.StepX = hero.Facing == 1 ? hero.HomeX + 24 : hero.HomeX - 24;
    hero.StepY = hero.HomeY;
  }
}

void TVekBattleScene::Attack(TVekgUnitItem& unit) {
  // Tested before the SP cost, so an attack without a living target costs nothing.
  if (!CheckTarget(unit)) {
    return;
  }
  if (unit.IsActor()) {
    BeginActorAnimation(unit);
  }
  int32_t cost = unit.GetWeaponSpCost();
  if (unit.HasHalfSpCost()) {
    // Rounds up: a cost of 5 becomes 3, and a cost of 1 stays 1.
    cost = (cost + 1) / 2;
  }
  unit.LoseSp(cost);
  // For an actor this function only pays and starts the motion; no hit is made here. A monster's
  // attack is resolved at once below.
  if (unit.IsActor()) {
    return;
  }
  const TVekgUnitActItem& action = *unit.Action;
  // The animation is played through VekgPlayer, where a position means a hero. An attack on
  // monsters is therefore shown on the screen as a whole.
  const int32_t target = action.TargetKind == tkPlayer       ? action.TargetIndex
                         : action.TargetKind == tkAllPlayers ? kAnimationAllTargets
                                                             : kAnimationScreen;
  VekgPlayer->StartAnimation(1, unit.GetAnimationMirror(false), target);
  if (action.TargetKind == tkPlayer) {
    if (TVekgPlayerItem* hero = MemberAt(action.TargetIndex)) {
      AttackTarget(unit, *hero);
    }
  } else if (action.TargetKind == tkAllPlayers) {
    for (int32_t i = 0; i < PartySize(); ++i) {
      AttackTarget(unit, *VekgPartyInfo->GetMember(i));
    }
  } else if (action.TargetKind == tkMonster) {
    // Monsters can be aimed at their own side, so all four target kinds are handled.
    if (TVekgMonsterItem* monster = VekgMonster->Member(action.TargetIndex)) {
      AttackTarget(unit, *monster);
    }
  } else if (action.TargetKind == tkAllMonsters) {
    for (int32_t i = 0; i < TroopSize(); ++i) {
      AttackTarget(unit, *VekgMonster->Member(i));
    }
  }
}

void TVekBattleScene::AttackTarget(TVekgUnitItem& attacker, TVekgUnitItem& target) {
  if (target.IsAlive()) {
    PhysicalHit(attacker, target);
  }
  const TVekgUnitActItem& action = *attacker.Action;
  // The two sources do not add up: a dual weapon with a double attack still makes two hits.
  const bool twice = attacker.HasDualAttack() || action.BasicKind == TBasicAction::baDoubleAttack;
  if (twice && target.IsAlive() && action.Kind != TActionKind::akNone) {
    // The first animation has to end before the second starts. Step keeps the battle running
    // during these frames.
    while (VekgPlayer->Animation.Running) {
      Step();
      RenderFrame();
    }
    const int32_t animTarget = action.TargetKind == tkPlayer       ? action.TargetIndex
                               : action.TargetKind == tkAllPlayers ? kAnimationAllTargets
                                                                   : kAnimationScreen;
    VekgPlayer->StartAnimation(1, attacker.GetAnimationMirror(false), animTarget);
    PhysicalHit(attacker, target);
  }
}

void TVekBattleScene::PhysicalHit(TVekgUnitItem& attacker, TVekgUnitItem& target) {
  MessageLine = 1;
  ClearMessageLines();
  // Comes before the miss roll, so such a status evades even when the target cannot act.
  if (target.HasEvadeAttackStatus()) {
    ShowMiss();
    return;
  }
  const bool rowPenalty = target.IsActor() && ActorRowPenalty(Condition, target.Row);
  const double m = AttackMissChance(attacker.GetHitChance(), attacker.GetStatusHitRatio(),
                                    attacker.GetAgility(), target.GetAgility(), attacker.HasIgnoreEvasion(),
                                    target.HasRaiseEvasion(), rowPenalty, target.CanAct());
  // Compares in hundredths of a percent: a miss chance of 12.5 loses on draws below 1250. Values
  // above 100 miss on every draw, negative ones on none.
  if (BattleRandom(10000) < m * 100) {
    ShowMiss();
    return;
  }
  double c = attacker.GetCriticalChance();
  // No critical hits on protected targets or on the attacker's own side.
  if (target.HasPreventCritical() || attacker.IsSameSide(target)) {
    c = 0;
  }
  const bool critical = BattleRandom(10000) < c * 100;
  int32_t d = CriticalOrCharged(attacker.GetAttackDamage(target), critical, attacker.Charged);
  // Cleared only once a hit lands; a miss returns earlier and keeps the charge. The second hit of
  // a double attack finds it already spent.
  attacker.Charged = false;
  const int32_t v = PhysicalVarianceSpan(d);
  d = ApplyPhysicalVariance(d, BattleRandom(v + 1));
  // A chance of 100 makes the damage certain, and 10 tenths means that a surviving target rolls
  // for release from each of its statuses.
  DealDamage(target, d, 100, 10);
  // Weapon statuses are only for targets still standing.
  if (attacker.IsActor() && target.Hp > 0) {
    auto& hero = static_cast<TVekgPlayerItem&>(attacker);
    const int32_t weaponId = hero.GetEquipment(hero.CurrentHand == 1 ? 1 : 0);
    if (weaponId > 0 && weaponId <= VekItem->Count()) {
      const TVekItemItem& weapon = VekItem->GetById(weaponId);
      for (int32_t s = 1; s <= StatusCountInDb(); ++s) {
        const int32_t chance = attacker.GetWeaponStatusChance(s);
        if (chance <= 0) {
          continue;
        }
        // Normally the weapon inflicts with the chance of the single status. A reversed weapon
        // removes instead, with the weapon's own StatusChance, and the single chance merely
        // selects the statuses.
        if (weapon.StatusReversed == 0) {
          if (!target.HasStatus(s)) {
            AddStatus(target, s, chance);
          }
        } else if (target.HasStatus(s)) {
          RemoveStatus(target, s, weapon.StatusChance);
        }
      }
    }
  }
}

void TVekBattleScene::SelfDestruct(TVekgUnitItem& unit) {
  // Set before the damage is dealt, so the unit already counts as gone while the party is being
  // hit.
  unit.Present = false;
  VekgSystem->PlaySound(VekgSystem->GetEnemyDeathSound());
  if (!unit.IsActor()) {
    static_cast<TVekgMonsterItem&>(unit).StartBurst();
  }
  for (int32_t i = 0; i < PartySize(); ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    if (!hero.IsAlive()) {
      continue;
    }
    MessageLine = 1;
    ClearMessageLines();
    // Attack less half the defence: 100 against 60 gives 70, and with a spread of 28 the hit lies
    // between 56 and 84. There is no miss and no critical hit, but DealDamage still halves it for
    // defenders.
    const int32_t d = std::max(0, unit.GetAttack() - hero.GetDefense() / 2);
    const int32_t v = std::max(1, d * 4 / 10);
    DealDamage(hero, d + BattleRandom(v + 1) - v / 2, 100, 10);
  }
}

void TVekBattleScene::Flee(TVekgUnitItem& unit) {
  // A monster gets away without a roll, while an actor depends on TryEscape and passes the turn if
  // it fails.
  if (!unit.IsActor()) {
    VekgSystem->PlaySound(VekgSystem->GetEscapeSound());
    unit.Present = false;
    static_cast<TVekgMonsterItem&>(unit).StartFadeOut();
    return;
  }
  if (!TryEscape()) {
    unit.Action->BasicKind = TBasicAction::baPass;
    unit.Motion = bmIdle;
  }
}

void TVekBattleScene::Transform(TVekgUnitItem& unit) {
  ClearMessageLines();
  if (!unit.IsActor()) {
    static_cast<TVekgMonsterItem&>(unit).Transform(unit.Action->TransformId);
  }
}

void TVekBattleScene::UseSkill(TVekgUnitItem& unit) {
  // Has to be set before BeginActorAnimation, which reads it. For a skill called by an item it
  // replaces the 2 set in UseItem.
  unit.ActionCategory = 1;
  const TVekSkillItem& skill = VekSkill->GetById(unit.Action->SkillId);
  if (unit.IsActor()) {
    static_cast<TVekgPlayerItem&>(unit).Ranged = false;
    BeginActorAnimation(unit);
  }
  ShowActionName(skill.Name);
  // For an actor only the motion and the name are started here; neither the SP cost nor the effect
  // happens in this call.
  if (unit.IsActor()) {
    return;
  }
  // UseItem leaves the action's Kind at akItem, and this is how a skill cast through an item comes
  // to cost no SP.
  if (unit.Action->Kind != TActionKind::akItem) {
    unit.LoseSp(unit.GetSkillSpCost(skill));
  }
  ApplySkill(unit);
}

void TVekBattleScene::ApplySkill(TVekgUnitItem& unit) {
  TVekgUnitActItem& action = *unit.Action;
  const TVekSkillItem& skill = VekSkill->GetById(action.SkillId);
  const int32_t mirror = unit.GetAnimationMirror(unit.IsActor());
  // A switch skill needs no target and shows no animation.
  if (skill.Kind == skSwitch) {
    VekgSystem->PlaySound(skill.Sound);
    VekgSystem->SetSwitch(skill.SwitchId, true);
    return;
  }
  // Other kinds below skSwitch do nothing here, while a kind above it is handled like a normal
  // skill. This relies on the order of the enum.
  if (skill.Kind != skNormal && skill.Kind <= skSwitch) {
    return;
  }
  const bool allyScope = skill.Scope >= ssSelf && skill.Scope <= ssAllAllies;
  // An ally skill that contains status 1 may be meant for a fallen member, and CheckTarget would
  // move it to a living one, so the check is left out for it.
  if (!(allyScope && skill.StatusSet.Get(1, 0) != 0) && !CheckTarget(unit)) {
    return;
  }
  switch (action.TargetKind) {
    case tkPlayer:
      VekgPlayer->StartAnimation(skill.BattleAnimation, mirror, action.TargetIndex);
      break;
    case tkAllPlayers:
      VekgPlayer->StartAnimation(skill.BattleAnimation, mirror, kAnimationAllTargets);
      break;
    case tkMonster:
      VekgMonster->StartAnimation(skill.BattleAnimation, mirror, action.TargetIndex);
      break;
    case tkAllMonsters:
      VekgMonster->StartAnimation(skill.BattleAnimation, mirror, kAnimationAllTargets);
      break;
    default:
      if (unit.IsActor()) {
        VekgPlayer->StartAnimation(skill.BattleAnimation, mirror, kAnimationScreen);
      } else {
        VekgMonster->StartAnimation(skill.BattleAnimation, mirror, kAnimationScreen);
      }
      break;
  }
  ReflectCaster = nullptr;
  // Reflection is possible only in the first pass. It is set to 0 before the second, so a
  // reflected skill cannot bounce again.
  FirstPass = 1;
  // Index matters only for the two single-target kinds, and an index without a unit is passed
  // over.
  const auto applyAll = [&](TVekgUnitItem& caster, uint8_t kind, int32_t index) {
    if (kind == tkPlayer) {
      if (TVekgPlayerItem* hero = MemberAt(index)) {
        ApplySkillEffect(caster, *hero);
      }
    } else if (kind == tkAllPlayers) {
      for (int32_t i = 0; i < PartySize(); ++i) {
        ApplySkillEffect(caster, *VekgPartyInfo->GetMember(i));
      }
    } else if (kind == tkMonster) {
      if (TVekgMonsterItem* monster = VekgMonster->Member(index)) {
        ApplySkillEffect(caster, *monster);
      }
    } else if (kind == tkAllMonsters) {
      for (int32_t i = 0; i < TroopSize(); ++i) {
        ApplySkillEffect(caster, *VekgMonster->Member(i));
      }
    }
  };
  applyAll(unit, action.TargetKind, action.TargetIndex);
  // ApplySkillEffect sets ReflectCaster when a target reflects. One reflecting target of three is
  // enough to send the skill back once to the caster's whole side, while the other two still take
  // it normally.
  if (ReflectCaster == nullptr) {
    return;
  }
  TVekgUnitItem& caster = *ReflectCaster;
  // The reflected skill keeps its width: one target turns into one, a group into the opposite
  // group.
  switch (action.TargetKind) {
    case tkPlayer:
      ReflectSide = tkMonster;
      break;
    case tkAllPlayers:
      ReflectSide = tkAllMonsters;
      break;
    case tkMonster:
      ReflectSide = tkPlayer;
      break;
    default:
      ReflectSide = tkAllPlayers;
      break;
  }
  const bool single = ReflectSide == tkMonster || ReflectSide == tkPlayer;
  const int32_t at = single ? PositionOf(caster) : kAnimationAllTargets;
  if (caster.IsActor()) {
    VekgPlayer->StartAnimation(skill.BattleAnimation, mirror, at);
  } else {
    VekgMonster->StartAnimation(skill.BattleAnimation, mirror, at);
  }
  FirstPass = 0;
  if (single) {
    // A single reflected skill hits the caster, who is both the user and the target.
    ApplySkillEffect(caster, caster);
  } else if (caster.IsActor()) {
    applyAll(caster, tkAllPlayers, 0);
  } else {
    applyAll(caster, tkAllMonsters, 0);
  }
}

void TVekBattleScene::ApplySkillEffect(TVekgUnitItem& caster, TVekgUnitItem& target) {
  if (!target.Present) {
    return;
  }
  const TVekSkillItem& skill = VekSkill->GetById(caster.Action->SkillId);
  const int32_t v = caster.GetSkillDamage(skill.Id, target);
  int32_t p = skill.SuccessRate;
  bool effect = false;
  const bool evadable = skill.HitType == 3;
  const bool enemyScope = skill.Scope == ssEnemy || skill.Scope == ssAllEnemies;
  if (evadable && enemyScope) {
    // The same rule as AttackMissChance but without the row bonus. A success rate of 80 at ratio
    // 100 leaves a miss of 20; twice the caster's agility makes it 30, so p becomes 70.
    const int32_t hit = p * caster.GetStatusHitRatio() / 100;
    double m = 100.0 - hit;
    if (!caster.HasIgnoreEvasion()) {
      const int32_t a = caster.GetAgility();
      const int32_t t = target.GetAgility();
      m = a >= 1 ? m * (1.0 + (static_cast<double>(t) / a - 1.0) * 0.5) : m * (1.0 + (t - 1.0) * 0.5);
      if (target.HasRaiseEvasion()) {
        m += 25;
      }
    }
    if (!target.CanAct()) {
      m = 0;
    }
    // p may end up below 0 or above 100; the rolls treat that as certain failure or success.
    p = 100 - static_cast<int32_t>(m);
  }
  bool revived = false;
  if (enemyScope) {
    if (!target.IsAlive()) {
      return;
    }
    // Does not return: a chance of 0 makes the rolls below fail for this target, while
    // ReflectCaster tells ApplySkill to run the second pass.
    if (FirstPass != 0 && target.GetTopStatus() > 0 && target.HasReflectStatus()) {
      ReflectCaster = &caster;
      p = 0;
    }
    ClearMessageLines();
    if (skill.AffectsHp != 0 && skill.Absorb != 0) {
      // The call stands before the || on purpose. The other way round, an earlier success would
      // skip it. The same holds for the lines of this shape below.
      effect = AbsorbHp(caster, target, v, p) || effect;
      // A target brought to 0 HP gets none of the remaining effects or statuses.
      if (target.Hp <= 0) {
        return;
      }
    }
    if (skill.AffectsSp != 0 && skill.Absorb != 0) {
      effect = AbsorbSp(caster, target, v, p) || effect;
    }
    if (skill.AffectsHp != 0 && skill.Absorb == 0) {
      // PhysicalRate serves as tenths: 3 gives a 30 percent chance that the blow lets the target
      // roll for release from its statuses.
      effect = DealDamage(target, v, p, skill.PhysicalRate) || effect;
      if (target.Hp <= 0) {
        return;
      }
    }
    if (skill.AffectsSp != 0 && skill.Absorb == 0) {
      effect = LowerStat(target, 1, v, p) || effect;
    }
    // When the skill has an HP or SP part, stat and attribute changes follow only if that part
    // took effect; without one they are tried directly.
    if (effect || (skill.AffectsHp == 0 && skill.AffectsSp == 0)) {
      const uint8_t flags[4] = {skill.AffectsAttack, skill.AffectsDefense, skill.AffectsSpirit,
                                skill.AffectsAgility};
      for (int32_t k = 0; k < 4; ++k) {
        if (flags[k] != 0) {
          // Kind 1 is SP, so the four stats start at 2.
          effect = LowerStat(target, k + 2, v, p) || effect;
        }
      }
      if (target.Hp <= 0) {
        return;
      }
      if (skill.ChangesAttribResistance != 0) {
        for (int32_t a = 1; a <= skill.AttribSet.Count; ++a) {
          if (skill.AttribSet.Get(a, 0) != 0) {
            effect = LowerAttribute(target, a, p) || effect;
          }
        }
      }
    }
  } else {
    // The fallen can be reached only by ally skills that contain status 1.
    if (!target.IsAlive() && skill.StatusSet.Get(1, 0) == 0) {
      return;
    }
    ClearMessageLines();
    // Remembered now because the status loop below may bring the target back. Heal refuses a
    // target with 0 HP, so its HP has to follow at the end.
    revived = target.Hp == 0;
    if (skill.AffectsHp != 0) {
      effect = Heal(target, v, p) || effect;
    }
    const uint8_t flags[5] = {skill.AffectsSp, skill.AffectsAttack, skill.AffectsDefense, skill.AffectsSpirit,
                              skill.AffectsAgility};
    for (int32_t k = 0; k < 5; ++k) {
      if (flags[k] != 0) {
        effect = RaiseStat(target, k + 1, v, p) || effect;
      }
    }
    if (skill.ChangesAttribResistance != 0) {
      for (int32_t a = 1; a <= skill.AttribSet.Count; ++a) {
        if (skill.AttribSet.Get(a, 0) != 0) {
          effect = RaiseAttribute(target, a, p) || effect;
        }
      }
    }
  }
  const bool onAllies =
      skill.Scope == ssAlly || skill.Scope == ssAllAllies || (skill.Scope == ssSelf && caster.IsActor());
  // Mode 0 inflicts on enemies and cures allies, any other mode the reverse. A monster's skill on
  // itself does not count as onAllies, so mode 0 inflicts there.
  const bool adds = (skill.StatusMode == 0) != onAllies;
  for (int32_t s = 1; s <= skill.StatusSet.Count; ++s) {
    if (skill.StatusSet.Get(s, 0) == 0) {
      continue;
    }
    effect = (adds ? AddStatus(target, s, p) : RemoveStatus(target, s, p)) || effect;
  }
  if (!adds && revived && target.Hp > 0) {
    // The 1 taken off is the HP of a target that came back with 1: v 50 adds 49 and ends at 50.
    // Without an HP part v is a percentage, so 25 of 200 max HP also adds 49.
    target.GainHp(skill.AffectsHp != 0 ? v - 1 : target.GetMaxHp() * v / 100 - 1);
  }
  if (!effect) {
    ClearMessageLines();
    // Only a skill that can be evaded makes the evasion sound when it fails.
    if (evadable) {
      VekgSystem->PlaySound(VekgSystem->GetEvasionSound());
    }
  }
}

void TVekBattleScene::UseItem(TVekgUnitItem& unit) {
  unit.ActionCategory = 2;
  if (unit.IsActor()) {
    unit.Motion = bmItem;
    unit.MotionFrame = 0;
  }
  TVekgUnitActItem& action = *unit.Action;
  // The item is used before its effect is known, so one that achieves nothing is still spent.
  VekgPartyInfo->UseItem(action.ItemId);
  const TVekItemItem& item = VekItem->GetById(action.ItemId);
  // UseSkill will show the skill's name in this case, so the item's name is left out.
  if (!(item.Kind == ikSkillInvoking && item.UseSkillMessage != 0)) {
    ShowActionName(item.Name);
  }
  if ((item.Kind >= ikWeapon && item.Kind <= ikAccessory) || item.Kind == ikSkillInvoking) {
    // Only the skill id is added and Kind stays akItem, which UseSkill relies on for the SP cost.
    action.SkillId = item.SkillId;
    if (item.UseSkillMessage != 0) {
      UseSkill(unit);
    } else {
      // Without the skill message the effect comes at once, with no motion of its own for an
      // actor.
      ApplySkill(unit);
    }
  } else if (item.Kind == ikRecovery) {
    VekgSystem->PlaySound(VekgSystem->GetItemSound());
    if (action.TargetKind == tkAllPlayers) {
      for (int32_t i = 0; i < PartySize(); ++i) {
        ApplyItemEffect(unit, *VekgPartyInfo->GetMember(i));
      }
    } else if (TVekgPlayerItem* hero = MemberAt(action.TargetIndex)) {
      ApplyItemEffect(unit, *hero);
    }
  } else if (item.Kind == ikSwitch) {
    VekgSystem->PlaySound(VekgSystem->GetItemSound());
    VekgSystem->SetSwitch(item.SwitchId, true);
  }
}

void TVekBattleScene::ApplyItemEffect(TVekgUnitItem& user, TVekgUnitItem& target) {
  (void)user;
  ClearMessageLines();
  const TVekItemItem& item = VekItem->GetById(user.Action->ItemId);
  if (item.DeadOnly != 0 && target.Hp > 0) {
    return;
  }
  const auto* hero = dynamic_cast<const TVekgPlayerItem*>(&target);
  if (hero != nullptr) {
    const bool byClass = VekSystem != nullptr && VekSystem->ClassEquipment != 0;
    // Either the class or the hero decides, depending on the database option. The class list is
    // read one entry further on, so class 0 uses entry 1. Units that are not heroes skip the test.
    if (byClass ? item.AllowsJob(hero->GetClassId() + 1) == 0 : item.AllowsHero(hero->Id) == 0) {
      return;
    }
  }
  const bool wasDead = target.Hp <= 0;
  const int32_t hp = target.GetMaxHp() * item.HpPercent / 100 + item.HpPoints;
  if (item.HpPercent > 0 || item.HpPoints > 0) {
    // Has no effect on a target with 0 HP. The fallen get their HP after the status loop, once a
    // removal has brought them back.
    Heal(target, hp, 100);
  }
  if (item.SpPercent > 0 || item.SpPoints > 0) {
    RaiseStat(target, 1, target.GetMaxSp() * item.SpPercent / 100 + item.SpPoints, 100);
  }
  for (int32_t s = 1; s <= item.StatusSet.Count; ++s) {
    if (item.StatusSet.Get(s, 0) != 0) {
      RemoveStatus(target, s, 100);
    }
  }
  if (wasDead && target.Hp > 0) {
    // Of 300 max HP, 10 percent plus 20 points is 50, so 49 are added to the HP the target came
    // back with. The lower bound is for items that restore no HP.
    target.GainHp(std::max(0, hp - 1));
  }
}

// ---- Effect primitives ----

bool TVekBattleScene::DealDamage(TVekgUnitItem& target, int32_t amount, int32_t chance,
                                 int32_t releaseTenths) {
  if (!Roll(chance)) {
    return false;
  }
  ClearMessageLines();
  amount = DefendedDamage(amount, Defending(target), target.HasStrongDefense());
  // A monster blinks and sounds even at 0 damage, whereas an actor shows the hurt motion only for
  // a real loss.
  if (!target.IsActor()) {
    VekgSystem->PlaySound(VekgSystem->GetEnemyDamagedSound());
    static_cast<TVekgMonsterItem&>(target).StartBlink(20);
  } else {
    if (amount > 0) {
      target.Motion = bmDamaged;
      target.MotionFrame = 0;
    }
    VekgSystem->PlaySound(VekgSystem->GetAllyDamagedSound());
  }
  if (amount > 0) {
    target.DamageHp(amount, true);
  } else if (amount < 0) {
    // Negative damage heals; Heal rolls the chance again.
    Heal(target, -amount, chance);
  }
  if (target.Hp == 0) {
    KillUnit(target);
  } else if (BattleRandom(10) < releaseTenths) {
    // Only for survivors: 10 tenths recover on every hit, 3 on about three hits in ten.
    RecoverStatuses(target);
  }
  return true;
}

bool TVekBattleScene::Heal(TVekgUnitItem& target, int32_t amount, int32_t chance) {
  if (!Roll(chance)) {
    return false;
  }
  ClearMessageLines();
  amount = std::min(9999, amount);
  // HP cannot bring anyone back; the caller has to remove the status first and then add HP itself.
  if (target.Hp == 0 || amount == 0) {
    return false;
  }
  target.GainHp(amount);
  return true;
}

bool TVekBattleScene::LowerStat(TVekgUnitItem& target, int32_t kind, int32_t amount, int32_t chance) {
  if (!Roll(chance)) {
    return false;
  }
  amount = std::min(999, amount);
  // Kind 1 is SP, the others are parameter changes. A change of 0, such as a value already at its
  // limit, counts as no effect.
  const int32_t changed = kind == 1 ? target.LoseSp(amount) : target.SubParameterMod(kind, amount);
  if (changed == 0) {
    return false;
  }
  ClearMessageLines();
  return true;
}

bool TVekBattleScene::RaiseStat(TVekgUnitItem& target, int32_t kind, int32_t amount, int32_t chance) {
  if (!Roll(chance)) {
    return false;
  }
  amount = std::min(999, amount);
  if (kind == 1) {
    // Gaining SP counts as an effect without looking at the amount gained, unlike the parameters
    // below.
    target.GainSp(amount);
    ClearMessageLines();
    return true;
  }
  if (target.AddParameterMod(kind, amount) == 0) {
    return false;
  }
  ClearMessageLines();
  return true;
}

bool TVekBattleScene::AbsorbHp(TVekgUnitItem& caster, TVekgUnitItem& target, int32_t amount, int32_t chance) {
  if (!Roll(chance)) {
    return false;
  }
  amount = DefendedDamage(amount, Defending(target), target.HasStrongDefense());
  // The caster gains no more than the target has: 80 against 30 HP moves 30.
  const int32_t n = std::min(target.Hp, amount);
  if (n == 0) {
    return false;
  }
  ClearMessageLines();
  if (n > 0) {
    target.DamageHp(n, true);
    caster.GainHp(n);
  }
  if (target.Hp == 0) {
    KillUnit(target);
  }
  return true;
}

bool TVekBattleScene::AbsorbSp(TVekgUnitItem& caster, TVekgUnitItem& target, int32_t amount, int32_t chance) {
  if (!Roll(chance)) {
    return false;
  }
  // Limited by the target's SP and by 999, and an empty target counts as no effect.
  const int32_t n = std::min(target.Sp, std::min(999, amount));
  if (n == 0) {
    return false;
  }
  target.LoseSp(n);
  caster.GainSp(n);
  ClearMessageLines();
  return true;
}

bool TVekBattleScene::AddStatus(TVekgUnitItem& target, int32_t statusId, int32_t chance) {
  // A status already present counts as success without a roll, which keeps the skill from being
  // treated as failed.
  if (target.HasStatus(statusId)) {
    ClearMessageLines();
    return true;
  }
  const TVekStatusItem& status = VekStatus->GetById(statusId);
  // Keeps the rank within the five entries of RankRates.
  const int32_t rank = std::clamp(target.GetStatusRank(statusId), 0, 4);
  // Chance 80 at a rank rate of 50 gives 40, and a protection of 25 leaves 30. Each division
  // truncates, so the order of the factors matters.
  const int64_t scaled = static_cast<int64_t>(chance) * status.RankRates[rank] / 100 *
                         (100 - target.GetStatusProtection(statusId)) / 100;
  if (BattleRandom(100) >= scaled) {
    return false;
  }
  target.AddStatus(statusId);
  // The unit itself may refuse the status, so the result is read back before it counts.
  if (!target.HasStatus(statusId)) {
    return false;
  }
  ClearMessageLines();
  // A status can take the last HP, and the death has to be shown here as it is after damage.
  if (target.Hp == 0) {
    KillUnit(target);
  }
  return true;
}

bool TVekBattleScene::RemoveStatus(TVekgUnitItem& target, int32_t statusId, int32_t chance) {
  // The roll comes first, so a number is drawn even when the status is absent.
  if (!Roll(chance) || !target.HasStatus(statusId)) {
    return false;
  }
  target.RemoveStatus(statusId);
  ClearMessageLines();
  return true;
}

bool TVekBattleScene::LowerAttribute(TVekgUnitItem& target, int32_t attributeId, int32_t chance) {
  // The rank is lowered inside the condition, and only when the roll has succeeded.
  if (!Roll(chance) || !target.LowerAttributeRank(attributeId)) {
    return false;
  }
  ClearMessageLines();
  return true;
}

bool TVekBattleScene::RaiseAttribute(TVekgUnitItem& target, int32_t attributeId, int32_t chance) {
  if (!Roll(chance) || !target.RaiseAttributeRank(attributeId)) {
    return false;
  }
  ClearMessageLines();
  return true;
}

void TVekBattleScene::RecoverStatuses(TVekgUnitItem& target) {
  for (int32_t id = 1; id <= StatusCountInDb(); ++id) {
    // Each status held is rolled on its own, so one blow can end several. Statuses the target
    // lacks use no random number.
    if (target.HasStatus(id) && Roll(VekStatus->GetById(id).DamageReleaseChance)) {
      target.RemoveStatus(id);
    }
  }
}

// Plays the end of a monster and does nothing for an actor. It changes neither HP nor statuses
// itself; the effect functions above call it once HP is 0.
void TVekBattleScene::KillUnit(TVekgUnitItem& target) {
  if (!target.IsActor()) {
    VekgSystem->PlaySound(VekgSystem->GetEnemyDeathSound());
    static_cast<TVekgMonsterItem&>(target).StartFadeOut();
  }
}

}  // namespace qw
