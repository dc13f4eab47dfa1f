// Battle-only commands: forced escape, monsters' HP, SP and conditions, hidden monsters, the backdrop, battle
// animations, the battle branch and the end of a battle. They act on the battle scene's state whatever
// interpreter runs them, and do nothing outside a battle.
#include <algorithm>
#include <limits>

#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "world/ScriptBattle.h"
#include "world/ScriptCommandArgs.h"
#include "world/ScriptWorld.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Player.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/VGD_Unit.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// The battle scene while a battle runs, else nullptr.
IScriptBattle* RunningBattle() {
  // The pointer and the scene id must agree: a battle object that is set while another scene is
  // current still counts as no battle.
  if (ScriptBattle == nullptr || VekgSystem == nullptr || VekgSystem->SceneId != scBattle) {
    return nullptr;
  }
  return ScriptBattle;
}

// The monster at a 0-based troop position (the missing-monster message when the troop has none).
TVekgMonsterItem& TroopMonster(int32_t position) {
  // The return below dereferences VekgMonster, so this relies on RaiseMessage not coming back.
  if (VekgMonster == nullptr) {
    RaiseMessage(SMissingMonster);
  }
  return VekgMonster->GetByIndex(position);
}

// Without a troop the count is 0, so loops over it do not run and the check target >= TroopCount()
// turns down every position from 0 up.
int32_t TroopCount() {
  return VekgMonster != nullptr ? VekgMonster->Count() : 0;
}

}  // namespace

// Argument 0 picks who flees: 0 the heroes, 1 the whole troop, 2 the monster at the position in
// argument 1. A battle that forbids escape stops all three before anything is changed.
void TVekgBaseScripter::CmdForceEscape(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  IScriptBattle* battle = RunningBattle();
  if (battle == nullptr || !battle->EscapeAllowed()) {
    return;
  }
  // Lines with fewer than three arguments count as flag 0, which skips the formation checks of
  // cases 0 and 1.
  const int32_t flag = line.ArgCount > 2 ? line.GetArg(2) : 0;
  switch (line.GetArg(0)) {
    case 0: {
      if (flag == 1 && battle->Condition() == bcPincer) {
        return;
      }
      battle->SetEscapeChance(100);
      for (int32_t i = 0; i < WorldPartySize(); ++i) {
        TVekgPlayerItem& hero = WorldPartyMember(i);
        if (!hero.IsIncapacitated()) {
          battle->Flee(hero);
        }
      }
      break;
    }
    case 1:
      if (flag == 1 && battle->Condition() == bcSurround) {
        return;
      }
      battle->SetEscapeChance(100);
      for (int32_t i = 0; i < TroopCount(); ++i) {
        TVekgMonsterItem& monster = TroopMonster(i);
        if (monster.IsAlive()) {
          battle->Flee(monster);
        }
      }
      break;
    case 2: {
      // A single monster is held back by a surround whatever the flag says, unlike the whole troop
      // in case 1.
      if (battle->Condition() == bcSurround) {
        return;
      }
      battle->SetEscapeChance(100);
      TVekgMonsterItem& monster = TroopMonster(line.GetArg(1));
      if (monster.IsAlive()) {
        battle->Flee(monster);
      }
      break;
    }
    default:
      break;
  }
}

void TVekgBaseScripter::CmdChangeMonsterHp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgMonsterItem& monster = TroopMonster(line.GetArg(0));
  // Taken before the change, so that the death sound and fade run when HP drops from above 0 to 0
  // and not again for a monster that was already down.
  const bool wasAlive = monster.Hp > 0;
  int32_t amount = 0;
  switch (line.GetArg(2)) {
    case 0:
      amount = line.GetArg(3);
      break;
    case 1:
      amount = WorldGetVariable(line.GetArg(3));
      break;
    case 2: {
      // The percentage is of current HP and has a floor of 1: 30 percent of 250 gives 75, while 10
      // percent of 3 gives 0 and becomes 1. The 64-bit product keeps large values from overflowing
      // before the division.
      const int64_t share = int64_t{line.GetArg(3)} * monster.Hp / 100;
      amount = static_cast<int32_t>(
          std::clamp<int64_t>(std::max<int64_t>(1, share), 1, std::numeric_limits<int32_t>::max()));
      break;
    }
    default:
      break;
  }
  switch (line.GetArg(1)) {
    case 0:
      // A monster at 0 HP gains nothing, so this command does not bring it back.
      if (monster.Hp > 0) {
        monster.GainHp(amount);
      }
      break;
    case 1:
      monster.LoseHp(amount, FlagArg(line, 4));
      break;
    default:
      break;
  }
  if (wasAlive && monster.Hp == 0) {
    VekgSystem->PlaySound(VekgSystem->GetEnemyDeathSound());
    monster.StartFadeOut();
  }
}

// The arguments are laid out as in CmdChangeMonsterHp but without a percentage source: a value
// other than 0 or 1 in argument 2 leaves the amount at 0.
void TVekgBaseScripter::CmdChangeMonsterSp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgMonsterItem& monster = TroopMonster(line.GetArg(0));
  int32_t amount = 0;
  if (line.GetArg(2) == 0) {
    amount = line.GetArg(3);
  } else if (line.GetArg(2) == 1) {
    amount = WorldGetVariable(line.GetArg(3));
  }
  if (line.GetArg(1) == 0) {
    monster.GainSp(amount);
  } else if (line.GetArg(1) == 1) {
    monster.LoseSp(amount);
  }
}

void TVekgBaseScripter::CmdChangeMonsterCondition(TVekgScriptData& /*frame*/,
                                                  const TVekEventScriptLine& line) {
  TVekgMonsterItem& monster = TroopMonster(line.GetArg(0));
  if (line.GetArg(1) == 0) {
    monster.AddStatus(line.GetArg(2));
  } else if (line.GetArg(1) == 1) {
    monster.RemoveStatus(line.GetArg(2));
  }
}

void TVekgBaseScripter::CmdShowMonster(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TroopMonster(line.GetArg(0)).Present = true;
}

void TVekgBaseScripter::CmdChangeBattleBackground(TVekgScriptData& /*frame*/,
                                                  const TVekEventScriptLine& line) {
  if (IScriptBattle* battle = RunningBattle()) {
    battle->ChangeBackdrop(line.Text);
  }
}

void TVekgBaseScripter::CmdShowBattleAnimation(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  // Targets from 0 up are troop positions. With no troop the count is 0, yet -1 and -2 would still
  // pass the range check, hence the separate test for a missing VekgMonster.
  const int32_t target = line.GetArg(1);
  // A monster position the troop does not have, or a target below the two special ones: nothing.
  if (target < -2 || target >= TroopCount() || VekgMonster == nullptr) {
    return;
  }
  VekgMonster->StartAnimation(line.GetArg(0), 0, target);
  if (FlagArg(line, 2)) {
    const int64_t count = VekAnimation != nullptr ? VekAnimation->GetById(line.GetArg(0)).PatternCount() : 0;
    // The wait is two frames per pattern, so 15 patterns hold the script for 30 frames. Without
    // animation data it is 0.
    WaitFrames = static_cast<int32_t>(std::min<int64_t>(count * 2, std::numeric_limits<int32_t>::max()));
  }
}

// The outcome is kept as a byte at the line's indent: 255 when the test holds, 1 when it fails.
// CmdBattleElse asks EnterCase for 1, so the else part goes with a failed test. An unknown kind of
// test counts as failed.
void TVekgBaseScripter::CmdBattleConditionalBranch(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  bool holds = false;
  switch (line.GetArg(0)) {
    case 0:
      holds = WorldGetSwitch(line.GetArg(1)) == (line.GetArg(2) == 0);
      break;
    case 1: {
      const int32_t operand = line.GetArg(2) != 0 ? WorldGetVariable(line.GetArg(3)) : line.GetArg(3);
      holds = ScriptCompare(WorldGetVariable(line.GetArg(1)), operand, line.GetArg(4));
      break;
    }
    case 2:
      holds = WorldHero(line.GetArg(1)).ActsNormally();
      break;
    case 3:
      holds = TroopMonster(line.GetArg(1)).ActsNormally();
      break;
    case 4:
      if (ScriptBattle != nullptr) {
        const TScriptLastTarget last = ScriptBattle->LastTarget();
        holds = (last.Kind == tkMonster || last.Kind == tkAllMonsters) && last.Index == line.GetArg(1);
      }
      break;
    case 5:
      if (ScriptBattle != nullptr) {
        holds = ScriptBattle->LastTarget().ActorId == line.GetArg(1) &&
                WorldHero(line.GetArg(1)).LastCommand == line.GetArg(2);
      }
      break;
    default:
      break;
  }
  // The frame needs room for this indent before SetBranchByte writes to it.
  frame.GrowForIndent(line.Indent);
  if (holds) {
    frame.SetBranchByte(line.Indent, 255);
  } else {
    frame.SetBranchByte(line.Indent, 1);
    SkipToNextBranch(frame, line);
  }
}

void TVekgBaseScripter::CmdBattleElse(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  EnterCase(frame, line, 1);
}

void TVekgBaseScripter::CmdEndBattle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  // Outside a battle it does nothing: raised on the field, the battle's end would end the game.
  if (IScriptBattle* battle = RunningBattle()) {
    battle->Abort();
  }
}

}  // namespace qw
