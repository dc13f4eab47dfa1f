// The start rule of a troop event page, as a function of the page's conditions, the trigger and the
// battler concerned; it reads the switches, variables, party and battlers of the game in progress.
#pragma once

#include <cstdint>

namespace qw {

class TVekBattleEventTrigger;
class TVekgUnitItem;

// Trigger 1 (before an action) tests the command condition alone; triggers 2 and 3 test every set
// condition in order, and a page with the command condition then starts only with trigger 3 and the
// command holding. A page without conditions never starts.
bool TroopPageStarts(const TVekBattleEventTrigger& trigger, int32_t triggerKind, const TVekgUnitItem* unit);

}  // namespace qw
