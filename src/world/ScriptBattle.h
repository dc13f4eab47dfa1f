// What the battle-only commands of a troop event need of the battle scene. The battle scene implements
// it, the start-up code wires it, tests fake it. With nothing wired (or outside a battle) the commands
// that need it do nothing.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

class TVekgUnitItem;

// The target of the last action: its TTargetKind, the party or troop position, and the acting hero's id.
struct TScriptLastTarget {
  int32_t Kind = 0;
  int32_t Index = 0;
  int32_t ActorId = 0;
};

class IScriptBattle {
 public:
  virtual ~IScriptBattle() = default;

  virtual bool EscapeAllowed() const = 0;
  // TBattleCondition of the battle.
  virtual int32_t Condition() const = 0;
  virtual void SetEscapeChance(int32_t percent) = 0;
  // The hero's escape then succeeds; a monster leaves the battle with the escape sound.
  virtual void Flee(TVekgUnitItem& unit) = 0;
  // BackdropName := name, TerrainId := 0, and the new picture shows at once.
  virtual void ChangeBackdrop(const std::string& name) = 0;
  virtual TScriptLastTarget LastTarget() const = 0;
  // Ends the battle with brAbort; does not return (raises the battle's end).
  virtual void Abort() = 0;
};

// Wired by the start-up code (and by tests); null outside a wired program.
extern IScriptBattle* ScriptBattle;

}  // namespace qw
