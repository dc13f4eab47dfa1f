// The screen: erasing and showing it, tint, flash, shake, pan, weather, pictures and map animations.
// Not built yet: every handler here does nothing.
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdEraseScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdTintScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdFlashScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShakeScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdPanScreen(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetWeather(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowPicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdMovePicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdErasePicture(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdShowAnimation(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

}  // namespace qw
