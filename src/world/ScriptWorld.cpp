// The interpreter's reads and writes of the rest of the world.
#include "world/ScriptWorld.h"

#include <algorithm>

#include "data/ErrorMessage.h"
#include "data/RandomUtils.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_Item.h"
#include "data/VD_Map.h"
#include "data/VD_Player.h"
#include "media/MultiInput.h"
#include "media/Sonvara.h"
#include "world/SaveData.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Monster.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// Dereferences without a test, so the functions built on it may be called only while the system
// state exists. WorldSceneId tests the global first and can be asked earlier.
TVekgSystem& System() {
  return *VekgSystem;
}

TVekgPartyInfo& PartyInfo() {
  return *VekgPartyInfo;
}

// Null both when there is no map state and when the map state has no event list, so callers need
// one test for the two cases.
TVekgEvent* MapEvents() {
  return VekgMap != nullptr ? VekgMap->Events.get() : nullptr;
}

TVekgEventItem* FindMapEvent(int32_t eventId) {
  TVekgEvent* events = MapEvents();
  return events != nullptr ? events->FindById(eventId) : nullptr;
}

// Numeric-pad directions of the facings 0..7: up, right, down, left, then the diagonals.
constexpr std::array<int32_t, 8> kPadDirections = {8, 6, 2, 4, 9, 3, 1, 7};

}  // namespace

int32_t WorldSceneId() {
  return VekgSystem != nullptr ? System().SceneId : 0;
}

bool WorldGetSwitch(int32_t id) {
  return System().GetSwitch(id);
}

int32_t WorldGetVariable(int32_t id) {
  return System().GetVariable(id);
}

void WorldSetVariable(int32_t id, int32_t value) {
  System().SetVariable(id, value);
}

void WorldSetSwitch(int32_t id, bool value) {
  System().SetSwitch(id, value);
}

int32_t WorldSwitchCeiling() {
  return TVekgSystem::kMaxSwitchId;
}

int32_t WorldVariableCeiling() {
  return TVekgSystem::kMaxVariableId;
}

namespace {

// Set by WorldRefreshEvents and consumed by WorldFlushEventRefresh. Ten requests between two
// flushes cost a single pass over the events.
bool GEventRefreshDue = false;

}  // namespace

// Only marks the refresh as due; the events keep their present state until the next
// WorldFlushEventRefresh.
void WorldRefreshEvents() {
  GEventRefreshDue = true;
}

void WorldFlushEventRefresh() {
  if (!GEventRefreshDue) {
    return;
  }
  // Cleared before the pass, so a request raised while RefreshAll runs stays due for the next
  // flush. It is cleared without a map too, which drops the request instead of carrying it over to
  // a map loaded later.
  GEventRefreshDue = false;
  if (TVekgEvent* events = MapEvents()) {
    events->RefreshAll();
  }
}

void WorldSetFaceInMessage(bool value) {
  System().FaceInMessage = value ? 1 : 0;
}

// The first two options are stored whole, the last two by their low byte, so 256 would be stored
// as 0.
void WorldSetMessageOptions(int32_t transparent, int32_t position, int32_t avoidParty, int32_t eventsMove) {
  System().MessageTransparent = transparent;
  System().MessagePosition = position;
  System().MessageAvoidParty = static_cast<uint8_t>(avoidParty);
  System().MessageEventsMove = static_cast<uint8_t>(eventsMove);
}

void WorldSetFace(const std::string& name, int32_t index, int32_t right, uint8_t flipped) {
  System().FaceName = name;
  System().FaceIndex = index;
  System().FaceRight = right;
  System().FaceFlipped = flipped;
  // LoadFace comes after the fields are assigned so that it works from the new face, not the
  // previous one.
  System().LoadFace();
}

// Empties just the name; index, side and flip keep their last values until the next WorldSetFace.
void WorldClearFace() {
  System().FaceName.clear();
  System().LoadFace();
}

int64_t WorldGold() {
  return PartyInfo().Gold;
}

void WorldAddGold(int32_t amount) {
  PartyInfo().AddGold(amount);
}

void WorldRemoveGold(int32_t amount) {
  PartyInfo().RemoveGold(amount);
}

// Timer 0 is the first timer; any other number reads the second.
int32_t WorldTimerSeconds(int32_t timer) {
  return timer == 0 ? PartyInfo().GetTimer1Seconds() : PartyInfo().GetTimer2Seconds();
}

void WorldSetTimer(int32_t timer, int32_t seconds) {
  PartyInfo().SetTimer(timer, seconds);
}

void WorldStartTimer(int32_t timer, bool visible, bool runsInBattle) {
  PartyInfo().StartTimer(timer, visible, runsInBattle);
}

void WorldStopTimer(int32_t timer) {
  PartyInfo().StopTimer(timer);
}

bool WorldHasItem(int32_t itemId) {
  return PartyInfo().HasItem(itemId);
}

int32_t WorldItemCount(int32_t itemId) {
  return PartyInfo().GetItemCount(itemId);
}

int32_t WorldEquippedCount(int32_t itemId) {
  return PartyInfo().GetEquippedCount(itemId);
}

bool WorldItemExists(int32_t itemId) {
  return WorldFindItem(itemId) != nullptr;
}

// Ids of 0 and below, and a database without an item table, give null without a lookup. The item
// stays owned by the database, so the pointer must not outlive it.
const TVekItemItem* WorldFindItem(int32_t itemId) {
  return VekItem != nullptr && itemId > 0 ? VekItem->FindById(itemId) : nullptr;
}

void WorldAddItem(int32_t itemId, int32_t count) {
  PartyInfo().AddItem(itemId, count);
}

void WorldRemoveItem(int32_t itemId, int32_t count) {
  PartyInfo().RemoveItem(itemId, count);
}

// Draws a number below n for ranges that may exceed 32 bits. An n of 0 or less gives 0 and uses up
// no random number, a 32-bit n takes one draw and a larger one takes three.
int64_t WorldRandom64(int64_t n) {
  if (n <= 0) {
    return 0;
  }
  if (n <= INT32_MAX) {
    return Random(static_cast<int32_t>(n));
  }
  // Three 16-bit draws are joined into one 48-bit number, then reduced by the remainder. Parts 1,
  // 2 and 3 make 4294967296 + 131072 + 3 = 4295098371, which for n = 3000000000 gives 1295098371.
  const uint64_t wide = (static_cast<uint64_t>(Random(1 << 16)) << 32) |
                        (static_cast<uint64_t>(Random(1 << 16)) << 16) |
                        static_cast<uint64_t>(Random(1 << 16));
  return static_cast<int64_t>(wide % static_cast<uint64_t>(n));
}

// Needs the hero table to exist; WorldHeroCount, by contrast, answers 0 without one.
TVekgPlayerItem& WorldHero(int32_t heroId) {
  return VekgPlayer->GetById(heroId);
}

int32_t WorldHeroCount() {
  return VekgPlayer != nullptr ? VekgPlayer->Count() : 0;
}

int32_t WorldPartySize() {
  return PartyInfo().MemberCount;
}

// The ids are copied in party order, so a caller can add or remove members while walking the list.
std::vector<int32_t> WorldPartyMemberIds() {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < PartyInfo().MemberCount; ++i) {
    ids.push_back(PartyInfo().GetMemberId(i));
  }
  return ids;
}

// Goes from party position to hero id to hero, so the index is a position and not an id.
TVekgPlayerItem& WorldPartyMember(int32_t index) {
  return WorldHero(PartyInfo().GetMemberId(index));
}

void WorldAddMember(int32_t heroId) {
  PartyInfo().AddMember(heroId);
}

void WorldRemoveMember(int32_t heroId) {
  PartyInfo().RemoveMember(heroId);
}

void WorldRepositionParty() {
  VekgPlayer->RepositionParty();
}

void WorldRefreshPartyGraphic() {
  if (VekgParty != nullptr) {
    VekgParty->RefreshGraphic();
  }
}

// Does nothing for a hero outside the party. The loop compares ids position by position, because
// LoadFace takes a party position.
void WorldReloadMemberFaces(int32_t heroId) {
  for (int32_t i = 0; i < PartyInfo().MemberCount; ++i) {
    if (PartyInfo().GetMemberId(i) == heroId) {
      PartyInfo().LoadFace(i);
    }
  }
}

// Text matters only to the name test (1) and value to tests 2 to 6. Level and HP are "at least"
// tests: level 10 passes a value of 10. The hero is looked up before the switch, so the id goes
// through GetById even for the membership test.
bool WorldHeroCondition(int32_t heroId, int32_t test, int32_t value, const std::string& text) {
  TVekgPlayerItem& hero = WorldHero(heroId);
  switch (test) {
    case 0:
      return PartyInfo().IsMember(heroId);
    case 1: {
      std::string name;
      hero.GetName(name);
      return name == text;
    }
    case 2:
      return hero.GetLevel() >= value;
    case 3:
      return hero.Hp >= value;
    case 4:
      return hero.HasSkill(value);
    case 5:
      return hero.IsEquipped(value);
    case 6:
      return hero.GetStatusTurns(value) > 0;
    default:
      return false;
  }
}

int32_t WorldHeroValue(int32_t heroId, int32_t what) {
  TVekgPlayerItem& hero = WorldHero(heroId);
  switch (what) {
    case 0:
      return hero.GetLevel();
    case 1:
      return hero.GetExp();
    case 2:
      return hero.Hp;
    case 3:
      return hero.Sp;
    case 4:
      return hero.GetMaxHp();
    case 5:
      return hero.GetMaxSp();
    case 6:
      return hero.GetAttack();
    case 7:
      return hero.GetDefense();
    case 8:
      return hero.GetSpirit();
    case 9:
      return hero.GetAgility();
    // Codes 10 to 14 are equipment slots 0 to 4; code 12, for example, reads slot 2.
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
      return hero.GetEquipment(what - 10);
    default:
      return 0;
  }
}

// The codes are not those of WorldHeroValue: 0 is HP here but the level there. The monster is
// fetched before the code is examined, so the troop position must be valid even for a code that
// yields 0.
int32_t WorldMonsterValue(int32_t troopPosition, int32_t what) {
  TVekgMonsterItem& monster = VekgMonster->GetByIndex(troopPosition);
  switch (what) {
    case 0:
      return monster.Hp;
    case 1:
      return monster.Sp;
    case 2:
      return monster.GetMaxHp();
    case 3:
      return monster.GetMaxSp();
    case 4:
      return monster.GetAttack();
    case 5:
      return monster.GetDefense();
    case 6:
      return monster.GetSpirit();
    case 7:
      return monster.GetAgility();
    default:
      return 0;
  }
}

int32_t WorldOtherValue(int32_t what) {
  switch (what) {
    case 0:
      return PartyInfo().Gold;
    case 1:
      return PartyInfo().GetTimer1Seconds();
    case 2:
      return PartyInfo().MemberCount;
    case 3:
      return System().SaveCount;
    case 4:
      return PartyInfo().Battles;
    case 5:
      return PartyInfo().Victories;
    case 6:
      return PartyInfo().Defeats;
    case 7:
      return PartyInfo().Escapes;
    case 8:
      // The sound library's function is reached through a pointer that may be null; the tick then
      // reads as 0.
      return SonvaraGetMidiTick != nullptr ? SonvaraGetMidiTick() : 0;
    case 9:
      return PartyInfo().GetTimer2Seconds();
    default:
      return 0;
  }
}

int32_t WorldCharacterFacing(const TVekgCharacter& character) {
  return character.Facing;
}

int32_t WorldCharacterValue(const TVekgCharacter& character, int32_t what) {
  switch (what) {
    case 0:
      return character.MapId;
    case 1:
      return character.X;
    case 2:
      return character.Y;
    case 3:
      // Facing 1 (right) gives 6 and facing 5 gives 3. The size test keeps a facing of 8 or more
      // from reading past the table and gives 0 instead.
      return character.Facing < kPadDirections.size() ? kPadDirections[character.Facing] : 0;
    case 4:
      return character.GetScreenX();
    case 5:
      return character.GetScreenY();
    default:
      return 0;
  }
}

int32_t WorldPartyVehicle() {
  return VekgParty != nullptr ? VekgParty->Vehicle : 0;
}

bool WorldMusicLooped() {
  return SonvaraGetMusicLooping != nullptr && SonvaraGetMusicLooping() != 0;
}

void WorldInputUpdate() {
  if (Input != nullptr) {
    Input->Update();
  }
}

// Unlike the party functions that skip a null global, this one must return a reference, so the
// party has to exist.
TVekgCharacter& WorldPartyCharacter() {
  return *VekgParty;
}

TVekgCharacter& WorldVehicle(int32_t vehicle) {
  switch (vehicle) {
    case 1:
      return *VekgShip1;
    case 2:
      return *VekgShip2;
    // Every number other than 1 and 2, including 0, ends up at the third vehicle.
    default:
      return *VekgShip3;
  }
}

// For callers that cannot go on without the event: a missing map, event list or id raises the
// missing-event message. WorldEventActive, WorldEraseEvent and WorldReleaseEvent tolerate the same
// cases quietly.
TVekgCharacter& WorldMapEvent(int32_t eventId) {
  if (TVekgEventItem* event = FindMapEvent(eventId)) {
    return *event;
  }
  RaiseMessage(SMissingEvent);
}

bool WorldEventActive(int32_t eventId) {
  const TVekgEventItem* event = FindMapEvent(eventId);
  return event != nullptr && event->Active != 0;
}

void WorldEraseEvent(int32_t eventId) {
  if (TVekgEventItem* event = FindMapEvent(eventId)) {
    // The item stays in the list, so WorldMapEvent still finds an erased event; it is the Active
    // flag that tells them apart.
    event->Active = 0;
  }
}

// An event no longer on the map is passed over without an error.
void WorldReleaseEvent(int32_t eventId) {
  if (TVekgEventItem* event = FindMapEvent(eventId)) {
    event->UpdateFacing();
    event->Busy = 0;
  }
}

bool WorldAnyForcedRouteRunning() {
  if (VekgMap == nullptr) {
    return false;
  }
  for (int32_t i = 0; i < VekgMap->GetCharacterCount(); ++i) {
    const TVekgCharacter* character = VekgMap->GetCharacter(i);
    // A route that is still active but already done does not count, so waiting on this function
    // ends once the routes have run out.
    if (character != nullptr && character->RouteActive != 0 && character->RouteDone == 0) {
      return true;
    }
  }
  return false;
}

// True while the party is boarding or leaving, and also while the third vehicle is still rising or
// descending.
bool WorldVehicleMoving() {
  if (VekgParty != nullptr && (VekgParty->Boarding != 0 || VekgParty->Leaving != 0)) {
    return true;
  }
  return VekgShip3 != nullptr && (VekgShip3->Ascent > 0 || VekgShip3->Descent > 0);
}

void WorldStopPartyRoute() {
  if (VekgParty != nullptr) {
    VekgParty->StopMoveRoute();
  }
}

bool WorldMapStampMatches() {
  return IsMapStampCurrent();
}

const TVekEventScriptList& WorldCommonEventScript(int32_t commonEventId) {
  if (VekCommonEvent == nullptr) {
    RaiseMessage(SMissingCommonEvent);
  }
  return VekCommonEvent->GetById(commonEventId).Script;
}

// Reads the script from the loaded map file (VekMap), not from the run-time map state (VekgMap).
// The returned reference points into that map's data and must not be used after it is replaced.
const TVekEventScriptList& WorldMapEventPageScript(int32_t eventId, int32_t pageId) {
  if (VekMap == nullptr || !VekMap->Events) {
    RaiseMessage(SMissingEvent);
  }
  return VekMap->Events->GetById(eventId).Pages.GetById(pageId).Script;
}

// The first due event in list order wins. One without a definition is skipped, so it cannot block
// those behind it. Nothing is marked as taken here, so the same script comes back while its event
// remains due.
const TVekEventScriptList* WorldDueAutorunScript() {
  if (VekgCommonEvent == nullptr) {
    return nullptr;
  }
  for (const auto& item : VekgCommonEvent->Items()) {
    const auto& common = static_cast<const TVekgCommonEventItem&>(*item);
    if (common.IsAutorunDue()) {
      if (const TVekCommonEventItem* definition = common.FindDefinition()) {
        return &definition->Script;
      }
    }
  }
  return nullptr;
}

// Takes at most one event per call, and sets the two outputs only when a script is returned. With
// events 3, 5 and 7 started and 3 inactive, the call returns 5, forgets the start of 3 and leaves
// 7 for the next call.
const TVekEventScriptList* WorldTakeStartedEvent(int32_t& eventId, uint8_t& startedByDecision) {
  TVekgEvent* events = MapEvents();
  if (events == nullptr || VekMap == nullptr || !VekMap->Events) {
    return nullptr;
  }
  for (const auto& item : events->Items()) {
    auto& event = static_cast<TVekgEventItem&>(*item);
    if (event.Started == 0) {
      continue;
    }
    // Cleared before the Active test, so the start of an inactive event is discarded and cannot
    // fire later if the event becomes active again.
    event.Started = 0;
    if (event.Active == 0) {
      continue;
    }
    eventId = event.Id;
    startedByDecision = event.StartedByDecision;
    // The run-time event supplies the page number, the map file the script of that page.
    return &VekMap->Events->GetById(event.Id).Pages.GetById(event.GetPageId()).Script;
  }
  return nullptr;
}

// Ownership stays with the common events. The pointer is passed on untested, so the visitor must
// allow for null, and it must not add or remove common events during the loop.
void WorldForEachCommonEventScripter(const std::function<void(TVekgBaseScripter*)>& visit) {
  if (VekgCommonEvent == nullptr) {
    return;
  }
  for (const auto& item : VekgCommonEvent->Items()) {
    visit(static_cast<TVekgCommonEventItem&>(*item).Scripter.get());
  }
}

void WorldSetVehicleSprite(int32_t vehicle, const std::string& name, int32_t index) {
  // The cast relies on WorldVehicle returning nothing but the three vehicle globals.
  TVekgShip& ship = static_cast<TVekgShip&>(WorldVehicle(vehicle));
  ship.SetSpriteOverride(name, index);
  ship.RefreshSprite();
}

void WorldSetSystemMusic(int32_t which, const TVekMusic& music) {
  switch (which) {
    case 0:
      System().SetBattleMusic(music);
      break;
    case 1:
      System().SetBattleEndMusic(music);
      break;
    case 2:
      System().SetInnMusic(music);
      break;
    case 3:
      System().SetBoatMusic(music);
      break;
    case 4:
      System().SetShipMusic(music);
      break;
    case 5:
      System().SetAirshipMusic(music);
      break;
    case 6:
      System().SetGameOverMusic(music);
      break;
    default:
      break;
  }
}

// Numbers outside 0 to 11 are dropped before they reach SetSound; WorldSetTransition does the same
// outside 0 to 5.
void WorldSetSystemSound(int32_t which, const TVekSound& sound) {
  if (which >= 0 && which <= 11) {
    System().SetSound(which, sound);
  }
}

void WorldSetSystemGraphic(const std::string& name, int32_t wallpaper, int32_t font) {
  System().SetSystemGraphic(name, wallpaper, font);
}

void WorldSetTransition(int32_t which, uint8_t transition) {
  if (which >= 0 && which <= 5) {
    System().SetTransition(which, transition);
  }
}

}  // namespace qw
