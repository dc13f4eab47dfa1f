// The map and its characters: teleports, places, vehicles, move routes, key input, the tile set and panorama,
// the encounter rate, tile substitution and the allowed flags. Not built yet: every handler here does
// nothing.
#include "world/VGD_Scripter.h"

namespace qw {

void TVekgBaseScripter::CmdTeleport(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdMemorizePlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdRecallToPlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdRideVehicle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetVehiclePlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetEventPlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSwapEventPlaces(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdGetTerrainId(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdGetEventId(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetHeroVisibility(TVekgScriptData& /*frame*/,
                                             const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdFlashSprite(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetMoveRoute(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdWaitForAllMoves(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdHaltAllMoves(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdKeyInput(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeTileset(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangePanorama(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeEncounterRate(TVekgScriptData& /*frame*/,
                                               const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSubstituteTile(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdChangeTeleportTargets(TVekgScriptData& /*frame*/,
                                                 const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEnableTeleport(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdSetEscapeTarget(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEnableEscape(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEnableSave(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

void TVekgBaseScripter::CmdEnableMenu(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {}

}  // namespace qw
