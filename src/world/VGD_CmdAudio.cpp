// Music, sound effects and movies.
// Not built yet: every handler here does nothing.
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdPlayMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdFadeOutMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdMemorizeMusic(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdPlayMemorizedMusic(TVekgScriptData& /*frame*/,
                                              const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdPlaySound(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdPlayMovie(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

}  // namespace qw
