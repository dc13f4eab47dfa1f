// The codes of the stored event script lines the sample game's events use, with the argument layouts the
// interpreter reads. Closing lines of blocks carry codes without a handler: the interpreter passes over
// them, and they end the scan of a block's cases.
#pragma once

#include <cstdint>

namespace qw::sample {

enum TSampleEventCode : int32_t {
  ecEndOfScript = 0,
  ecShowMessage = 10110,       // text: first line
  ecMessageLine = 20110,       // text: a further line
  ecSetFace = 10130,           // text: face file; 0 index, 1 right side, 2 mirrored
  ecShowChoices = 10140,       // 0 cancel type (5: the cancel case)
  ecChoiceCase = 20140,        // text: choice; 0 case index (4: cancel)
  ecChoicesEnd = 20141,        // closes the choice block
  ecControlSwitches = 10210,   // 0 kind, 1 id, 2 last id, 3 operation (0 on, 1 off, 2 toggle)
  ecControlVariables = 10220,  // 0 kind, 1 id, 2 last id, 3 operation (0 set, 1 add), 4 operand kind, 5, 6
  ecChangeGold = 10310,        // 0 action (0 add), 1 operand kind, 2 amount
  ecStartBattle = 10710,       // 0 troop source, 1 troop, 2 background, 3 escape, 4 defeat, 5 first strike
  ecVictoryCase = 20710,
  ecEscapeCase = 20711,
  ecDefeatCase = 20712,
  ecBattleEnd = 20713,  // closes the battle result block
  ecOpenShop = 10720,   // 0 shop kind, 1 message set, 2 and 3 unread, 4.. item ids
  ecShopTradedCase = 20720,
  ecShopNoTradeCase = 20721,
  ecShopEnd = 20722,  // closes the shop result block
  ecShowInn = 10730,  // 0 message set, 1 price
  ecInnStayCase = 20730,
  ecInnNoStayCase = 20731,
  ecInnEnd = 20732,    // closes the inn result block
  ecTeleport = 10810,  // 0 map, 1 x, 2 y, 3 facing
  ecEraseEvent = 12320,
  ecPlaySound = 11550,  // text: sound file; 0 volume, 1 tempo, 2 balance
};

}  // namespace qw::sample
