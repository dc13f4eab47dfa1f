// What the interpreter's machinery and its flow and message commands read and change in the rest of the
// world, in one place: the system state, the party, the map and its events, the common events. Each
// function is one operation of those units (or a short sequence the interpreter repeats).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/EventScript.h"

namespace qw {

class TVekgBaseScripter;
class TVekgCharacter;
class TVekgPlayerItem;
class TVekItemItem;
class TVekMusic;
class TVekSound;

int32_t WorldSceneId();
bool WorldGetSwitch(int32_t id);
int32_t WorldGetVariable(int32_t id);
void WorldSetVariable(int32_t id, int32_t value);
// TVekgEvent.RefreshAll of the current map, coalesced: consecutive commands that change only what pages
// test (and do not look at pages themselves) share one refresh, which WorldFlushEventRefresh makes. The
// interpreter flushes before any other command, before it looks for a script to start and at the end of
// every driver's frame, so nothing outside those commands ever sees a page left unrefreshed.
void WorldRefreshEvents();
void WorldFlushEventRefresh();

void WorldSetFaceInMessage(bool value);
// The four message options of the system state.
void WorldSetMessageOptions(int32_t transparent, int32_t position, int32_t avoidParty, int32_t eventsMove);
// Face name, index, side and mirroring, then the face is loaded.
void WorldSetFace(const std::string& name, int32_t index, int32_t right, uint8_t flipped);
// No face: the name is emptied and the face cleared.
void WorldClearFace();

int64_t WorldGold();
void WorldRemoveGold(int32_t amount);
// Remaining seconds of timer 0 (timer 1) or 1 (timer 2).
int32_t WorldTimerSeconds(int32_t timer);
bool WorldHasItem(int32_t itemId);
// The hero tests of a conditional branch (kind 5); a missing hero raises.
bool WorldHeroCondition(int32_t heroId, int32_t test, int32_t value, const std::string& text);
// 0 up, 1 right, 2 down, 3 left, 4-7 diagonal.
int32_t WorldCharacterFacing(const TVekgCharacter& character);
// The party's Vehicle: 0 on foot, 1-3 boarding or aboard a vehicle.
int32_t WorldPartyVehicle();
bool WorldMusicLooped();
void WorldInputUpdate();

// The party character, the vehicles (1..3) and the current map's events, as GetCharacter resolves them.
TVekgCharacter& WorldPartyCharacter();
TVekgCharacter& WorldVehicle(int32_t vehicle);
// SMissingEvent when the current map has no such event.
TVekgCharacter& WorldMapEvent(int32_t eventId);
bool WorldEventActive(int32_t eventId);
// Clears the event's Active flag (a missing event is skipped).
void WorldEraseEvent(int32_t eventId);
// The event turns back to its move direction and is no longer busy (a missing event is skipped).
void WorldReleaseEvent(int32_t eventId);
// Some map character runs a forced move route that has not finished.
bool WorldAnyForcedRouteRunning();
// The party boards or leaves a vehicle, or the airship rises or lands.
bool WorldVehicleMoving();
void WorldStopPartyRoute();
// The party's MapStamp equals the save count of the loaded map file.
bool WorldMapStampMatches();

// The database common event's script (SMissingCommonEvent when missing).
const TVekEventScriptList& WorldCommonEventScript(int32_t commonEventId);
// The script of a page of an event of the current map file (SMissingEvent, SMissingEventPage).
const TVekEventScriptList& WorldMapEventPageScript(int32_t eventId, int32_t pageId);
// The script of the first auto-start common event that is due, or nullptr.
const TVekEventScriptList* WorldDueAutorunScript();
// The first started map event: its flag is cleared; an active one gives its page's script, its id and
// whether the decision key started it. Inactive ones are only cleared. nullptr when none is left.
const TVekEventScriptList* WorldTakeStartedEvent(int32_t& eventId, uint8_t& startedByDecision);
void WorldForEachCommonEventScripter(const std::function<void(TVekgBaseScripter*)>& visit);

// Switches and variables: ids above the ceiling are ignored by the state.
int32_t WorldSwitchCeiling();
int32_t WorldVariableCeiling();
void WorldSetSwitch(int32_t id, bool value);
// 0..n-1 from the shared generator, also for n beyond 32 bits; 0 for n <= 0.
int64_t WorldRandom64(int64_t n);
// Operand sources of ecControlVariables.
int32_t WorldItemCount(int32_t itemId);
int32_t WorldEquippedCount(int32_t itemId);
int32_t WorldHeroValue(int32_t heroId, int32_t what);
int32_t WorldCharacterValue(const TVekgCharacter& character, int32_t what);
int32_t WorldOtherValue(int32_t what);
int32_t WorldMonsterValue(int32_t troopPosition, int32_t what);

// Timers 0 and 1.
void WorldSetTimer(int32_t timer, int32_t seconds);
void WorldStartTimer(int32_t timer, bool visible, bool runsInBattle);
void WorldStopTimer(int32_t timer);
void WorldAddGold(int32_t amount);
bool WorldItemExists(int32_t itemId);
void WorldAddItem(int32_t itemId, int32_t count);
void WorldRemoveItem(int32_t itemId, int32_t count);

// Vehicle 1 boat, 2 ship, 3 airship.
void WorldSetVehicleSprite(int32_t vehicle, const std::string& name, int32_t index);
// By the command's "which" argument; other values do nothing.
void WorldSetSystemMusic(int32_t which, const TVekMusic& music);
void WorldSetSystemSound(int32_t which, const TVekSound& sound);
void WorldSetSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font);
void WorldSetTransition(int32_t which, uint8_t transition);

// The party and the heroes.
int32_t WorldPartySize();
std::vector<int32_t> WorldPartyMemberIds();
TVekgPlayerItem& WorldPartyMember(int32_t index);
// SMissingHero when missing.
TVekgPlayerItem& WorldHero(int32_t heroId);
int32_t WorldHeroCount();
void WorldAddMember(int32_t heroId);
void WorldRemoveMember(int32_t heroId);
void WorldRepositionParty();
void WorldRefreshPartyGraphic();
// Every party position holding the hero reloads its face sheet.
void WorldReloadMemberFaces(int32_t heroId);
// The database item, or nullptr outside the database.
const TVekItemItem* WorldFindItem(int32_t itemId);

}  // namespace qw
