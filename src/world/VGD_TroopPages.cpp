// Troop event pages: which page of the fighting troop the battle interpreter starts next, by the
// page-ran flags, the trigger the battle scene asks with and the page's start conditions.
#include <algorithm>

#include "data/VD_MonGroup.h"
#include "world/TroopPages.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"

namespace qw {

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) {
  return value >= low && value <= high;
}

// The command condition: the unit is the hero and that hero last chose the command.
bool CommandHolds(const TVekBattleEventTrigger& t, const TVekgUnitItem* unit) {
  if (unit == nullptr) {
    return false;
  }
  // The unit is matched by address, not by id, so a monster whose id equals the hero's does not
  // count.
  const TVekgPlayerItem& hero = VekgPlayer->GetById(t.CommandHeroId);
  return &hero == unit && hero.LastCommand == t.CommandId;
}

}  // namespace

// Each flagged condition must hold, and a page without flags never starts. Trigger 1 looks at the
// command condition alone, trigger 2 rejects pages that have one, and other values test
// everything.
bool TroopPageStarts(const TVekBattleEventTrigger& t, int32_t trigger, const TVekgUnitItem* unit) {
  if (t.Flags == 0) {
    return false;
  }
  const bool command = (t.Flags & btCommand) != 0;
  if (trigger == 1) {
    return command && CommandHolds(t, unit);
  }
  if ((t.Flags & btSwitchA) && !VekgSystem->GetSwitch(t.SwitchAId)) {
    return false;
  }
  if ((t.Flags & btSwitchB) && !VekgSystem->GetSwitch(t.SwitchBId)) {
    return false;
  }
  if ((t.Flags & btVariable) && VekgSystem->GetVariable(t.VariableId) < t.VariableValue) {
    return false;
  }
  if ((t.Flags & btTurn) && !VekgPartyInfo->IsTurn(t.TurnEvery, t.TurnFirst)) {
    return false;
  }
  if ((t.Flags & btPartyDamage) && !InRange(VekgPartyInfo->GetDamagePercent(), t.DamageMin, t.DamageMax)) {
    return false;
  }
  // A unit must be given, yet the monster tested is the one at MonsterIndex, whichever unit that
  // is. 33 HP of 200 counts as 16 percent, so it fails a range that starts at 17.
  if (t.Flags & btMonsterHp) {
    if (unit == nullptr) {
      return false;
    }
    const TVekgMonsterItem& monster = VekgMonster->GetByIndex(t.MonsterIndex);
    if (!InRange(PercentOf(monster.Hp, monster.GetMaxHp()), t.MonsterHpMin, t.MonsterHpMax)) {
      return false;
    }
  }
  if (t.Flags & btHeroHp) {
    if (unit == nullptr) {
      return false;
    }
    const TVekgPlayerItem& hero = VekgPlayer->GetById(t.HeroHpId);
    if (!VekgPartyInfo->IsMember(t.HeroHpId) ||
        !InRange(PercentOf(hero.Hp, hero.GetMaxHp()), t.HeroHpMin, t.HeroHpMax)) {
      return false;
    }
  }
  // With no unit the monster's turn count decides alone; with one, it must also be this very
  // monster. The hero turn condition below works the same way.
  if (t.Flags & btMonsterTurn) {
    const TVekgMonsterItem& monster = VekgMonster->GetByIndex(t.MonsterTurnIndex);
    if ((unit != nullptr && &monster != unit) || !monster.IsTurn(t.MonsterTurnEvery, t.MonsterTurnFirst)) {
      return false;
    }
  }
  if (t.Flags & btHeroTurn) {
    const TVekgPlayerItem& hero = VekgPlayer->GetById(t.HeroTurnId);
    if ((unit != nullptr && &hero != unit) || !hero.IsTurn(t.HeroTurnEvery, t.HeroTurnFirst)) {
      return false;
    }
  }
  if (command) {
    return trigger != 2 && CommandHolds(t, unit);
  }
  return true;
}

void TVekgBattleScripter::ClearPageFlags() {
  std::fill(PageRan.begin(), PageRan.end(), 0);
}

// Starts at most one page per call, the first in list order that has not run yet and whose
// conditions hold; false means that no page could start.
bool TVekgBattleScripter::StartTroopPage(int32_t troopId, int32_t trigger, TVekgUnitItem* unit) {
  const TVekMonGroupItem& troop = VekMonGroup->GetById(troopId);
  const int32_t pages = troop.Pages.Count();
  // The array only grows, so flags already set survive; entries beyond this troop's pages are not
  // looked at.
  if (static_cast<int32_t>(PageRan.size()) < pages) {
    PageRan.resize(static_cast<size_t>(pages), 0);
  }
  for (int32_t index = 0; index < pages; ++index) {
    if (PageRan[static_cast<size_t>(index)] != 0) {
      continue;
    }
    const TVekBattleEventPageItem& page = *troop.Pages.ItemByIndex(index);
    if (!TroopPageStarts(page.Trigger, trigger, unit)) {
      continue;
    }
    // The battle interpreter is idle here, so the stack limit is not tested.
    PushFrame(page.Script, 0, false);
    // Marked as soon as it is pushed, so the page cannot start again until ClearPageFlags.
    PageRan[static_cast<size_t>(index)] = 1;
    return true;
  }
  return false;
}

}  // namespace qw
