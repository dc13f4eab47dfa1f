// The map and its characters: teleports, places, vehicles, move routes, key input, the tile set and panorama,
// the encounter rate, tile substitution and the allowed flags.
#include <algorithm>
#include <vector>

#include "world/ScriptCommandArgs.h"
#include "world/ScriptHost.h"
#include "world/ScriptMapWorld.h"
#include "world/ScriptWorld.h"
#include "world/VGD_Character.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// The vehicles follow the party's id: 10002 to 10004 are vehicles 1 to 3.
constexpr int32_t kPartyId = 10001;
constexpr int32_t kThisEventId = 10005;

// Script directions 1 up .. 4 left as character directions 0..3; -1 for any other value.
int32_t ScriptDirection(int32_t direction) {
  // 1 becomes 0 and 4 becomes 3, while 0 becomes -1, which callers take as leaving the direction
  // alone.
  return direction >= 1 && direction <= 4 ? direction - 1 : -1;
}

// A map event named by a script, 10005 standing for the frame's own event.
TVekgCharacter& ScriptEvent(const TVekgScriptData& frame, int32_t id) {
  return WorldMapEvent(id == kThisEventId ? frame.EventId : id);
}

// A parallel script only asks: the field carries the teleport out in its own update. The map and the
// battle interpreter carry it out at once.
void ScriptTeleport(TVekgBaseScripter& scripter, int32_t mapId, int32_t x, int32_t y, int32_t facing) {
  // The request is placed for every kind of interpreter; PerformTeleport below then carries out
  // the pending request.
  Scenes().RequestTeleport(mapId, x, y, facing);
  if (dynamic_cast<TVekgRegularScripter*>(&scripter) != nullptr) {
    return;
  }
  // Read before the teleport so that a change of map can be told afterwards. A teleport within the
  // same map leaves the frames' event references in place.
  const int32_t mapBefore = VekgParty != nullptr ? VekgParty->MapId : 0;
  Scenes().PerformTeleport();
  // The rest of the script goes on, on the new map: no frame may refer to an event left behind.
  if (VekgParty != nullptr && VekgParty->MapId != mapBefore) {
    TVekgBaseScripter::ForgetMapEvents();
  }
}

}  // namespace

void TVekgBaseScripter::CmdTeleport(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  ScriptTeleport(*this, line.GetArg(0), line.GetArg(1), line.GetArg(2),
                 line.ArgCount > 3 ? line.GetArg(3) : 0);
}

// Map id, X and Y go to the variables named by arguments 0 to 2, the order in which
// CmdRecallToPlace reads them back, so the two methods must change together.
void TVekgBaseScripter::CmdMemorizePlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetVariable(line.GetArg(0), VekgParty->MapId);
  WorldSetVariable(line.GetArg(1), VekgParty->X);
  WorldSetVariable(line.GetArg(2), VekgParty->Y);
}

// The first three arguments are variable ids, not coordinates, but the optional facing in argument
// 3 is a plain value.
void TVekgBaseScripter::CmdRecallToPlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const int32_t mapId = WorldGetVariable(line.GetArg(0));
  const int32_t x = WorldGetVariable(line.GetArg(1));
  const int32_t y = WorldGetVariable(line.GetArg(2));
  ScriptTeleport(*this, mapId, x, y, line.ArgCount > 3 ? line.GetArg(3) : 0);
}

void TVekgBaseScripter::CmdRideVehicle(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  WorldBoardOrLeaveVehicle();
}

void TVekgBaseScripter::CmdSetVehiclePlace(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  // Script vehicles 0 to 2 are world vehicles 1 to 3, hence the + 1 below. Other numbers stop
  // here, before WorldVehicle is asked for them.
  const int32_t vehicle = line.GetArg(0);
  if (vehicle < 0 || vehicle > 2) {
    return;
  }
  // The party carries the vehicle it rides or boards along.
  TVekgCharacter& target =
      WorldPartyVehicle() == vehicle + 1 ? WorldPartyCharacter() : WorldVehicle(vehicle + 1);
  // With a nonzero argument 1, arguments 2 to 4 name the variables that hold map, X and Y. This
  // form ends here, so the direction argument is read in the constant form alone.
  if (line.GetArg(1) != 0) {
    target.SetPosition(WorldGetVariable(line.GetArg(2)), WorldGetVariable(line.GetArg(3)),
                       WorldGetVariable(line.GetArg(4)));
    return;
  }
  target.SetPosition(line.GetArg(2), line.GetArg(3), line.GetArg(4));
  // A missing direction, or 0, leaves MoveDirection as it was; the facing is updated either way.
  const int32_t direction = line.ArgCount > 5 ? ScriptDirection(line.GetArg(5)) : -1;
  if (direction >= 0) {
    target.MoveDirection = static_cast<uint8_t>(direction);
  }
  WorldUpdateFacing(target);
}

void TVekgBaseScripter::CmdSetEventPlace(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  const TScriptPoint at = ScriptPointArgs(line, 1, 2, 3);
  // Events always belong to the current map.
  ScriptEvent(frame, line.GetArg(0)).SetPosition(0, at.X, at.Y);
  // The direction counts with constant coordinates only, and a value outside 1 to 4 changes
  // nothing.
  if (line.GetArg(1) == 0 && line.ArgCount > 4) {
    const int32_t direction = ScriptDirection(line.GetArg(4));
    if (direction >= 0) {
      // The sprite turns at the event's next facing update.
      ScriptEvent(frame, line.GetArg(0)).MoveDirection = static_cast<uint8_t>(direction);
    }
  }
}

void TVekgBaseScripter::CmdSwapEventPlaces(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  TVekgCharacter& first = ScriptEvent(frame, line.GetArg(0));
  // The first event's place is saved before it moves, or the second would have no place to take.
  // Naming the same event twice leaves it where it stands.
  const int32_t x1 = first.X, y1 = first.Y;
  TVekgCharacter& second = ScriptEvent(frame, line.GetArg(1));
  const int32_t x2 = second.X, y2 = second.Y;
  first.SetPosition(0, x2, y2);
  second.SetPosition(0, x1, y1);
}

// Arguments 0 to 2 give the point. The terrain is found in two steps, first the lower tile there,
// then that tile's terrain, and goes to the variable in argument 3.
void TVekgBaseScripter::CmdGetTerrainId(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const TScriptPoint at = ScriptPointArgs(line, 0, 1, 2);
  WorldSetVariable(line.GetArg(3), WorldTerrainOfTile(WorldLowerTile(at.X, at.Y)));
}

void TVekgBaseScripter::CmdGetEventId(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  const TScriptPoint at = ScriptPointArgs(line, 0, 1, 2);
  WorldSetVariable(line.GetArg(3), WorldEventIdAt(at.X, at.Y));
}

void TVekgBaseScripter::CmdSetHeroVisibility(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetPartyHidden(line.GetArg(0) == 0);
}

void TVekgBaseScripter::CmdFlashSprite(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  // One frame count serves both the flash and the optional wait, so the script is held for as long
  // as the flash was asked to last.
  const int32_t frames = TenthsToFrames(line.GetArg(5));
  WorldFlashCharacter(GetCharacter(line.GetArg(0), frame), line.GetArg(1), line.GetArg(2), line.GetArg(3),
                      line.GetArg(4), frames);
  if (FlagArg(line, 6)) {
    WaitFrames = WaitAtLeastOne(frames);
  }
}

void TVekgBaseScripter::CmdSetMoveRoute(TVekgScriptData& frame, const TVekEventScriptLine& line) {
  // The id is kept beside the character because the vehicle check works on ids: 10003 minus 10001
  // is vehicle 2, and if the party rides that one, the route goes to the party.
  const int32_t id = line.GetArg(0);
  TVekgCharacter* character = &GetCharacter(id, frame);
  // A vehicle that carries the party is moved by moving the party.
  if (id >= kPartyId + 1 && id <= kPartyId + 3 && WorldPartyVehicle() == id - kPartyId) {
    character = &WorldPartyCharacter();
  }
  std::vector<uint8_t> commands;
  // Route bytes start at argument 4 and keep the low eight bits, so 300 becomes 44. A line with
  // four arguments or fewer gives an empty route.
  for (int32_t i = 4; i < line.ArgCount; ++i) {
    commands.push_back(static_cast<uint8_t>(line.GetArg(i) & 0xFF));
  }
  WorldStartMoveRoute(*character, commands, std::clamp(line.GetArg(1), 1, 8), FlagArg(line, 2),
                      FlagArg(line, 3));
}

void TVekgBaseScripter::CmdWaitForAllMoves(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  WaitAllMoves = 1;
}

void TVekgBaseScripter::CmdHaltAllMoves(TVekgScriptData& /*frame*/, const TVekEventScriptLine& /*line*/) {
  if (VekgMap == nullptr) {
    return;
  }
  for (int32_t i = 0; i < VekgMap->GetCharacterCount(); ++i) {
    if (TVekgCharacter* character = VekgMap->GetCharacter(i)) {
      WorldStopMoveRoute(*character);
    }
  }
}

// The settings go into members first. The waiting form then leaves them in place with KeyWait set,
// while the other form reads a key at once and stores its code.
void TVekgBaseScripter::CmdKeyInput(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  KeyVariable = line.GetArg(0);
  KeyDirections = static_cast<uint8_t>(line.GetArg(2));
  KeyDecision = static_cast<uint8_t>(line.GetArg(3));
  KeyCancel = static_cast<uint8_t>(line.GetArg(4));
  // Cleared first, so that a short line does not inherit number keys, operators or timing from an
  // earlier key command.
  KeyNumbers = 0;
  KeyOperators = 0;
  KeyTimeVariable = 0;
  KeyTimed = 0;
  if (line.ArgCount > 5) {
    KeyNumbers = static_cast<uint8_t>(line.GetArg(5));
    KeyOperators = static_cast<uint8_t>(line.GetArg(6));
    KeyTimeVariable = line.GetArg(7);
    KeyTimed = static_cast<uint8_t>(line.GetArg(8));
  }
  if (KeyTimed != 0) {
    KeyElapsed = 0;
  }
  if (FlagArg(line, 1)) {
    // A key already down counts only when pressed anew.
    KeyWait = 1;
    WorldInputUpdate();
    return;
  }
  // The events are refreshed after the variable has its new value, so the refresh sees the key
  // just read.
  WorldSetVariable(KeyVariable, GetKeyCode(false));
  WorldRefreshEvents();
}

void TVekgBaseScripter::CmdChangeTileset(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetChipSet(line.GetArg(0));
}

void TVekgBaseScripter::CmdChangePanorama(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetPanorama(line.GetArg(0), line.GetArg(1), line.GetArg(2), line.GetArg(3), line.GetArg(4),
                   line.GetArg(5), line.Text);
}

void TVekgBaseScripter::CmdChangeEncounterRate(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSetEncounterSteps(line.GetArg(0));
}

void TVekgBaseScripter::CmdSubstituteTile(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  WorldSubstituteTile(line.GetArg(0), line.GetArg(1), line.GetArg(2));
}

// A nonzero argument 0 removes the entry given by argument 1 and ignores the rest of the line; 0
// adds an entry from arguments 1 to 5.
void TVekgBaseScripter::CmdChangeTeleportTargets(TVekgScriptData& /*frame*/,
                                                 const TVekEventScriptLine& line) {
  if (line.GetArg(0) != 0) {
    VekgTeleport->RemovePoint(line.GetArg(1));
    return;
  }
  VekgTeleport->AddPoint(line.GetArg(1), line.GetArg(2), line.GetArg(3), line.GetArg(4) != 0, line.GetArg(5));
}

void TVekgBaseScripter::CmdEnableTeleport(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  // Any nonzero argument is stored as 1; the escape, save and menu flags below follow the same
  // rule.
  VekgSystem->TeleportAllowed = line.GetArg(0) != 0 ? 1 : 0;
}

// There is a single escape point, changed in place through the reference, while teleport targets
// are added and removed one by one. Place and switch settings are replaced together, so none of
// them stays from the earlier target.
void TVekgBaseScripter::CmdSetEscapeTarget(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  TVekgTeleportItem& point = VekgTeleport->GetEscapePoint();
  point.MapId = line.GetArg(0);
  point.X = line.GetArg(1);
  point.Y = line.GetArg(2);
  point.SwitchOn = static_cast<uint8_t>(line.GetArg(3));
  point.SwitchId = line.GetArg(4);
}

void TVekgBaseScripter::CmdEnableEscape(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  VekgSystem->EscapeAllowed = line.GetArg(0) != 0 ? 1 : 0;
}

void TVekgBaseScripter::CmdEnableSave(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  VekgSystem->SaveAllowed = line.GetArg(0) != 0 ? 1 : 0;
}

void TVekgBaseScripter::CmdEnableMenu(TVekgScriptData& /*frame*/, const TVekEventScriptLine& line) {
  VekgSystem->MenuAllowed = line.GetArg(0) != 0 ? 1 : 0;
}

}  // namespace qw
