// The program's table of error messages, by string-table id.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

// The values are fixed numbers in two runs, 65280 to 65294 and 65303 to 65311, all within
// uint16_t. Each enumerator has a row in the table of ErrorMessage.cpp. A new one needs a row
// there too, because LoadResString returns an empty text for an id it does not find.
enum class TMessageId : uint16_t {
  SMissingJob = 65280,
  SMissingMap = 65281,
  SMissingMonGroup = 65282,
  SMissingMonster = 65283,
  SMissingHero = 65284,
  SMissingSkill = 65285,
  SMissingCondition = 65286,
  SMissingSwitch = 65287,
  SMissingVariable = 65288,
  SEventStackOverflow = 65289,
  SBadFileSignature = 65290,
  SMissingWeaponAnimation = 65291,
  SMissingBattlePose = 65292,
  SMissingBattleCommand = 65293,
  SMissingCbaAnimation = 65294,
  // The numbering jumps by nine here, so an id minus 65280 is no index into the table: this id
  // would give 23, while its row is at index 15.
  SNoStartPosition = 65303,
  // Has the same text as SMissingCbaAnimation under a different id, so the text alone does not
  // tell which of the two was raised.
  SMissingBattleAnimation = 65304,
  SMissingAttribute = 65305,
  SMissingTileset = 65306,
  SMissingCommonEvent = 65307,
  SMissingEvent = 65308,
  SMissingEventPage = 65309,
  SMissingTerrain = 65310,
  SMissingItem = 65311,
};

// The messages under their own names, for code that names them without the enumeration.
inline constexpr TMessageId SMissingJob = TMessageId::SMissingJob;
// These constants equal the enumerators, so either spelling can be passed to LoadResString or
// RaiseMessage. They are written out by hand, and a new enumerator gets its short name only when a
// line is added here.
inline constexpr TMessageId SMissingMap = TMessageId::SMissingMap;
inline constexpr TMessageId SMissingMonGroup = TMessageId::SMissingMonGroup;
inline constexpr TMessageId SMissingMonster = TMessageId::SMissingMonster;
inline constexpr TMessageId SMissingHero = TMessageId::SMissingHero;
inline constexpr TMessageId SMissingSkill = TMessageId::SMissingSkill;
inline constexpr TMessageId SMissingCondition = TMessageId::SMissingCondition;
inline constexpr TMessageId SMissingSwitch = TMessageId::SMissingSwitch;
inline constexpr TMessageId SMissingVariable = TMessageId::SMissingVariable;
inline constexpr TMessageId SEventStackOverflow = TMessageId::SEventStackOverflow;
inline constexpr TMessageId SBadFileSignature = TMessageId::SBadFileSignature;
inline constexpr TMessageId SMissingWeaponAnimation = TMessageId::SMissingWeaponAnimation;
inline constexpr TMessageId SMissingBattlePose = TMessageId::SMissingBattlePose;
inline constexpr TMessageId SMissingBattleCommand = TMessageId::SMissingBattleCommand;
inline constexpr TMessageId SMissingCbaAnimation = TMessageId::SMissingCbaAnimation;
inline constexpr TMessageId SNoStartPosition = TMessageId::SNoStartPosition;
inline constexpr TMessageId SMissingBattleAnimation = TMessageId::SMissingBattleAnimation;
inline constexpr TMessageId SMissingAttribute = TMessageId::SMissingAttribute;
inline constexpr TMessageId SMissingTileset = TMessageId::SMissingTileset;
inline constexpr TMessageId SMissingCommonEvent = TMessageId::SMissingCommonEvent;
inline constexpr TMessageId SMissingEvent = TMessageId::SMissingEvent;
inline constexpr TMessageId SMissingEventPage = TMessageId::SMissingEventPage;
inline constexpr TMessageId SMissingTerrain = TMessageId::SMissingTerrain;
inline constexpr TMessageId SMissingItem = TMessageId::SMissingItem;

// The text of a message, looked up when it is raised.
const std::string& LoadResString(TMessageId id);

// Raises a plain Exception with the message.
[[noreturn]] void RaiseMessage(TMessageId id);

// Raises EReadError with the bad-signature message.
[[noreturn]] void RaiseBadSignature();

}  // namespace qw
