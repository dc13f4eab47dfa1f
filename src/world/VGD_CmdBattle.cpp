// Battle-only commands: forced escape, monsters' HP, SP and conditions, hidden monsters, the backdrop, battle
// animations, the battle branch and the end of a battle. Not built yet: every handler here does nothing.
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdForceEscape(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeMonsterHp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeMonsterSp(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeMonsterCondition(TVekgScriptData& /*frame*/,
                                                  const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowMonster(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeBattleBackground(TVekgScriptData& /*frame*/,
                                                  const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowBattleAnimation(TVekgScriptData& /*frame*/,
                                               const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdBattleConditionalBranch(TVekgScriptData& /*frame*/,
                                                   const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdBattleElse(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEndBattle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

}  // namespace qw
