// What the battlers read and call of the battle scene. The battle scene implements it and start-up
// wires it; tests use a fake. While no battle scene is wired, every battler acts as in a plain battle:
// no special condition, no first strike, no escape, no end under way.
#pragma once

#include <cstdint>

namespace qw {

class TVekgUnitItem;

class IBattleHost {
 public:
  virtual ~IBattleHost() = default;

  // TBattleCondition of the running battle (0 none .. 4 pincer); the troop set-up may change it.
  virtual int32_t Condition() const = 0;
  virtual void SetCondition(int32_t condition) = 0;
  virtual int32_t Formation() const = 0;
  virtual int32_t TerrainId() const = 0;
  virtual bool FirstStrike() const = 0;
  virtual bool EscapeAllowed() const = 0;
  // The party's automatic-battle command is on.
  virtual bool PartyAuto() const = 0;
  // 0 while fighting; 2 while the victory is under way.
  virtual int32_t EndState() const = 0;

  // The hit moments of a hero's motion: one normal attack of user on target, and the user's skill
  // on the targets of its action record.
  virtual void AttackTarget(TVekgUnitItem& user, TVekgUnitItem& target) = 0;
  virtual void ApplySkill(TVekgUnitItem& user) = 0;
  // Runs the troop's event pages of trigger (1 before, 2 after an action, 3 party command); unit may be
  // nullptr.
  virtual void RunTroopEvents(TVekgUnitItem* unit, int32_t trigger) = 0;
};

// The battle scene; not owned, nullptr outside a wired program.
extern IBattleHost* VekBattleHost;

// The host's values, or those of a plain battle while none is wired.
int32_t BattleCondition();
int32_t BattleFormation();
int32_t BattleTerrainId();
bool BattleFirstStrike();
bool BattleEscapeAllowed();
bool BattlePartyAuto();
int32_t BattleEndState();

}  // namespace qw
