// The scores of a hero's automatic actions, as functions of their inputs. A score is an expected
// effect ratio; the higher wins.
#pragma once

#include <cstdint>

namespace qw {

// A damaging skill on a living enemy: damage / HP (1.5 when it kills), less a quarter of the SP share,
// then x1.5 + 0.5 on the first living monster.
double EnemySkillScore(int32_t damage, int32_t targetHp, int32_t cost, int32_t maxSp, bool firstLiving);
// A healing skill on a living ally: the healed share of max HP, less an eighth of the SP share.
double AllySkillScore(int32_t heal, int32_t targetHp, int32_t targetMaxHp, int32_t cost, int32_t maxSp);
// A reviving skill on a dead ally.
double ReviveSkillScore(int32_t power);
// The normal attack on a living monster, with the random addition draw (0..99).
double AttackScore(int32_t damage, int32_t targetHp, bool firstLiving, int32_t draw);

}  // namespace qw
