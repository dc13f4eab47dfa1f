// The automatic choice of a hero's action: every learnt skill and the normal attack scored by simple
// expected-effect ratios, the best taken, and the best target picked.
#include <algorithm>
#include <vector>

#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "world/AutoBattle.h"
#include "world/BattleRandom.h"
#include "world/UnitContext.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Player.h"

namespace qw {

// Rates damage as the share of the target's remaining HP it removes, less up to a quarter for SP
// cost, with a bonus for the first living monster. 30 damage on 40 HP at 10 of 50 SP gives 0.75 -
// 0.05 = 0.70, and 0.70 * 1.5 + 0.5 = 1.55 on the first living monster.
double EnemySkillScore(int32_t damage, int32_t targetHp, int32_t cost, int32_t maxSp, bool firstLiving) {
  if (targetHp <= 0) {
    return 0;
  }
  const int32_t v = std::min(damage, targetHp);
  double r = static_cast<double>(v) / targetHp;
  // v is capped at targetHp, and a number divided by itself is exactly 1.0, so this equality
  // catches just the killing blows.
  if (r == 1.0) {
    r = 1.5;
  }
  if (maxSp > 0) {
    r = std::max(r - static_cast<double>(cost) / maxSp * 0.25, 0.0);
  }
  if (firstLiving) {
    r = r * 1.5 + 0.5;
  }
  return r;
}

// Counts just the HP the target is missing: a heal of 50 on 80 of 100 HP rates 20 / 100 = 0.2. The
// cost weighs half as much as in EnemySkillScore.
double AllySkillScore(int32_t heal, int32_t targetHp, int32_t targetMaxHp, int32_t cost, int32_t maxSp) {
  if (targetMaxHp <= 0) {
    return 0;
  }
  // The subtraction runs in 64 bits so that extreme HP values cannot overflow before the smaller
  // value is taken.
  const int32_t v = std::min<int64_t>(heal, int64_t{targetMaxHp} - targetHp);
  double r = static_cast<double>(v) / targetMaxHp;
  if (maxSp > 0) {
    r = std::max(r - static_cast<double>(cost) / maxSp * 0.125, 0.0);
  }
  return r;
}

// RateSkillOn asks for a heal score only above 0 HP, where it stays below 1, so a revival with a
// power of 0 or more outranks a heal on one target. Power 50 gives 1.05.
double ReviveSkillScore(int32_t power) {
  return power / 1000.0 + 1;
}

// Has the base of EnemySkillScore without a cost, then weighs it by 1.5 and adds the draw in
// hundredths. 30 damage on 40 HP with a draw of 20 gives 0.75 * 1.5 + 0.2 = 1.325 on a monster
// that is not the first living one.
double AttackScore(int32_t damage, int32_t targetHp, bool firstLiving, int32_t draw) {
  if (targetHp <= 0) {
    return 0;
  }
  const int32_t v = std::min(damage, targetHp);
  double r = static_cast<double>(v) / targetHp;
  if (r == 1.0) {
    r = 1.5;
  }
  if (firstLiving) {
    r = r * 1.5 + 0.5;
  }
  if (r > 0) {
    r = draw / 100.0 + r * 1.5;
  }
  return r;
}

namespace {

int32_t ListedMonsters() {
  return VekgMonster ? VekgMonster->Count() : 0;
}

// Walks the list in order and compares addresses at the first living monster, so a target further
// back gets false without being looked at.
bool IsFirstLivingMonster(const TVekgUnitItem& target) {
  for (int32_t i = 0; i < ListedMonsters(); ++i) {
    const TVekgMonsterItem* monster = VekgMonster->Member(i);
    if (monster->IsAlive()) {
      return monster == &target;
    }
  }
  return false;
}

// The plain SP cost of a skill: the half-cost armour does not count in the scores.
int32_t PlainCost(const TVekSkillItem& skill, int32_t maxSp) {
  return SkillSpCost(skill.SpPercentMode != 0, skill.SpPercent, skill.SpCost, maxSp, false);
}

}  // namespace

int32_t TVekgPlayerItem::PartyPosition() const {
  const std::vector<int32_t> ids = PartyMemberIds();
  const auto at = std::find(ids.begin(), ids.end(), Id);
  return at == ids.end() ? -1 : static_cast<int32_t>(at - ids.begin());
}

// Rates one target without adding a draw, so ChooseAction can call it again to find the target
// after RateSkill has picked the skill.
double TVekgPlayerItem::RateSkillOn(int32_t skillId, TVekgUnitItem& target) {
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  const int32_t maxSp = GetMaxSp();
  const int32_t cost = PlainCost(skill, maxSp);
  if (skill.Scope == ssEnemy || skill.Scope == ssAllEnemies) {
    if (!target.IsAlive() || !skill.AffectsHp) {
      return 0;
    }
    return EnemySkillScore(GetSkillDamage(skillId, target), target.Hp, cost, maxSp,
                           IsFirstLivingMonster(target));
  }
  if (target.Hp > 0) {
    if (!skill.AffectsHp) {
      return 0;
    }
    return AllySkillScore(GetSkillDamage(skillId, target), target.Hp, target.GetMaxHp(), cost, maxSp);
  }
  // Reached for an ally at 0 HP or less: only a skill that carries the death condition's flag is
  // worth anything there.
  return skill.GetStatusFlag(kDeathConditionId) ? ReviveSkillScore(skill.Power) : 0;
}

// A scope with one target takes the best target's score, a scope with all targets the sum. Scores
// of 0.4 and 0.9 rate 0.9 for ssEnemy but 1.3 for ssAllEnemies.
double TVekgPlayerItem::RateSkill(int32_t skillId) {
  if (!CanUseSkill(skillId)) {
    return 0;
  }
  const TVekSkillItem& skill = VekSkill->GetById(skillId);
  if (!skill.IsNormalKind()) {
    return 0;
  }
  double score = 0;
  switch (skill.Scope) {
    case ssEnemy:
      for (int32_t i = 0; i < ListedMonsters(); ++i) {
        score = std::max(score, RateSkillOn(skillId, *VekgMonster->Member(i)));
      }
      break;
    case ssAllEnemies:
      for (int32_t i = 0; i < ListedMonsters(); ++i) {
        score += RateSkillOn(skillId, *VekgMonster->Member(i));
      }
      break;
    case ssSelf:
      score = RateSkillOn(skillId, *this);
      break;
    case ssAlly:
    case ssAllAllies:
      for (int32_t i = 0; i < (VekgPlayer ? VekgPlayer->MemberCount() : 0); ++i) {
        if (TVekgPlayerItem* member = VekgPlayer->Member(i)) {
          const double one = RateSkillOn(skillId, *member);
          score = skill.Scope == ssAlly ? std::max(score, one) : score + one;
        }
      }
      break;
    default:
      return 0;
  }
  // A skill that achieves nothing stays at 0 and gets no draw, so luck alone cannot make it the
  // choice.
  if (score > 0) {
    score += BattleRandom(100) / 100.0;
  }
  return score;
}

double TVekgPlayerItem::RateAttackOn(TVekgUnitItem& target) {
  if (!target.IsAlive()) {
    return 0;
  }
  const int32_t damage = GetAttackDamage(target);
  const bool first = IsFirstLivingMonster(target);
  // The draw is taken only for a positive score.
  const double plain = AttackScore(damage, target.Hp, first, 0);
  if (plain <= 0) {
    return plain;
  }
  return AttackScore(damage, target.Hp, first, BattleRandom(100));
}

// Takes fresh draws on each call, so a second pass over the same monsters can rank them
// differently.
double TVekgPlayerItem::RateAttack() {
  double best = 0;
  for (int32_t i = 0; i < ListedMonsters(); ++i) {
    best = std::max(best, RateAttackOn(*VekgMonster->Member(i)));
  }
  return best;
}

// A hero who cannot act keeps the cleared action, and the berserk and confused states settle on a
// basic attack before a score is computed. Otherwise the best skill competes with the attack, and
// the target is picked afterwards.
void TVekgPlayerItem::ChooseAction() {
  Action->Clear();
  if (!CanAct()) {
    return;
  }
  if (IsBerserk()) {
    Action->Kind = TActionKind::akBasic;
    Action->BasicKind = TBasicAction::baAttack;
    Action->TargetKind = tkMonster;
    Action->TargetIndex = BattleRandom(ListedMonsters());
    return;
  }
  if (IsConfused()) {
    Action->Kind = TActionKind::akBasic;
    Action->BasicKind = TBasicAction::baAttack;
    Action->TargetKind = tkPlayer;
    Action->TargetIndex = BattleRandom(VekgPlayer ? VekgPlayer->MemberCount() : 0);
    return;
  }
  const std::vector<int32_t> skills = GetSkills();
  // Runs parallel to skills: the index of a score is the index of its skill.
  std::vector<double> scores;
  double best = 0;
  for (int32_t id : skills) {
    scores.push_back(RateSkill(id));
    best = std::max(best, scores.back());
  }
  // Equal scores go to the attack, which also covers a hero without a useful skill. RateAttack is
  // at least 0, so best is above 0 past this test and belongs to a skill in the list.
  if (RateAttack() < best) {
    size_t chosen = 0;
    // best is a copy of one of these scores, so the exact comparison finds it; among equal skills
    // the first one wins.
    while (chosen < scores.size() && scores[chosen] != best) {
      ++chosen;
    }
    const int32_t skillId = skills[chosen];
    const TVekSkillItem& skill = VekSkill->GetById(skillId);
    Action->Kind = TActionKind::akSkill;
    Action->SkillId = skillId;
    // Finds the target by the scores without the draw. The strict comparison keeps the lowest
    // index on a tie, and index 0 stands when no target scores above 0.
    auto bestOf = [&](int32_t count, auto at) {
      double top = 0;
      int32_t index = 0;
      for (int32_t i = 0; i < count; ++i) {
        if (TVekgUnitItem* target = at(i)) {
          const double score = RateSkillOn(skillId, *target);
          if (score > top) {
            top = score;
            index = i;
          }
        }
      }
      return index;
    };
    switch (skill.Scope) {
      case ssEnemy:
        Action->TargetKind = tkMonster;
        Action->TargetIndex =
            bestOf(ListedMonsters(), [](int32_t i) -> TVekgUnitItem* { return VekgMonster->Member(i); });
        break;
      case ssAllEnemies:
        Action->TargetKind = tkAllMonsters;
        break;
      case ssSelf:
        Action->TargetKind = tkPlayer;
        // PartyPosition gives -1 for a hero outside the party, which becomes index 0 here.
        Action->TargetIndex = std::max(0, PartyPosition());
        break;
      case ssAlly:
        Action->TargetKind = tkPlayer;
        Action->TargetIndex = bestOf(VekgPlayer ? VekgPlayer->MemberCount() : 0,
                                     [](int32_t i) -> TVekgUnitItem* { return VekgPlayer->Member(i); });
        break;
      // Only ssAllAllies gets here, since RateSkill returns 0 for scopes it does not list and such
      // a skill is never chosen.
      default:
        Action->TargetKind = tkAllPlayers;
        break;
    }
    return;
  }
  Action->Kind = TActionKind::akBasic;
  Action->BasicKind = TBasicAction::baAttack;
  if (HasAttackAll()) {
    Action->TargetKind = tkAllMonsters;
    return;
  }
  Action->TargetKind = tkMonster;
  // The monsters are rated anew with new draws, so the target may differ from the one behind the
  // score that RateAttack returned.
  double top = 0;
  int32_t index = 0;
  for (int32_t i = 0; i < ListedMonsters(); ++i) {
    const double score = RateAttackOn(*VekgMonster->Member(i));
    if (score > top) {
      top = score;
      index = i;
    }
  }
  Action->TargetIndex = index;
}

}  // namespace qw
