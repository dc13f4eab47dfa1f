// Commands that open scenes (battle, shop, inn, name entry, save, menu, game over, title), with their result
// cases. Not built yet: every handler here does nothing.
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdStartBattle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdVictoryCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEscapeCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdDefeatCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdOpenShop(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShopTradedCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShopNoTradeCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowInn(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdInnStayCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdInnNoStayCase(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEnterHeroName(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdCallSaveScene(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdCallMenuScene(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdGameOver(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdReturnToTitle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

}  // namespace qw
