/*
 * Maps message ids to fixed English texts and throws them as exceptions. The texts sit in a
 * compile-time table of id and text pairs. LoadResString copies them into strings on its first
 * call and searches the table by id, and both raising functions build their exception from the
 * string it returns.
 */
#include "data/ErrorMessage.h"

#include <array>
#include <utility>

#include "platform/Exceptions.h"

namespace qw {

namespace {

using TEntry = std::pair<TMessageId, const char*>;

// The order of the rows does not matter to the lookup, which compares ids. The declared size must
// equal the number of rows: with one row too few, the last entry would hold a null text pointer,
// which cannot be copied into a std::string.
constexpr std::array<TEntry, 24> kMessages{{
    {TMessageId::SMissingJob, "Event script referenced a job class that does not exist."},
    {TMessageId::SMissingMap, "Event script referenced a map that does not exist."},
    {TMessageId::SMissingMonGroup, "Event script referenced a monster group that does not exist."},
    {TMessageId::SMissingMonster, "Event script referenced a monster that does not exist."},
    {TMessageId::SMissingHero, "Event script referenced a hero that does not exist."},
    {TMessageId::SMissingSkill, "Event script referenced a skill that does not exist."},
    {TMessageId::SMissingCondition, "Event script referenced a condition that does not exist."},
    {TMessageId::SMissingSwitch, "Event script referenced a switch that does not exist."},
    {TMessageId::SMissingVariable, "Event script referenced a variable that does not exist."},
    {TMessageId::SEventStackOverflow, "Event call stack overflow."},
    {TMessageId::SBadFileSignature, "Event script referenced a \"shigunichi\" that does not exist."},
    {TMessageId::SMissingWeaponAnimation, "Event script referenced a weapon animation that does not exist."},
    {TMessageId::SMissingBattlePose, "Event script referenced a battle pose that does not exist."},
    {TMessageId::SMissingBattleCommand, "Event script referenced a battle command that does not exist."},
    {TMessageId::SMissingCbaAnimation, "Event script referenced a battle animation that does not exist."},
    {TMessageId::SNoStartPosition, "You must set a starting party position."},
    {TMessageId::SMissingBattleAnimation, "Event script referenced a battle animation that does not exist."},
    {TMessageId::SMissingAttribute, "Event script referenced an attribute that does not exist."},
    {TMessageId::SMissingTileset, "Event script referenced a tileset that does not exist."},
    {TMessageId::SMissingCommonEvent, "Event script referenced a common event that does not exist."},
    {TMessageId::SMissingEvent, "Event script referenced an event that does not exist."},
    {TMessageId::SMissingEventPage, "Event script referenced an event page that does not exist."},
    {TMessageId::SMissingTerrain, "Event script referenced terrain that does not exist."},
    {TMessageId::SMissingItem, "Event script referenced an item that does not exist."},
}};

}  // namespace

// The reference points at a string with static lifetime, so callers may keep it without copying.
const std::string& LoadResString(TMessageId id) {
  // Built once, on the first call, with each text at the index of its table row.
  static const std::array<std::string, kMessages.size()> texts = [] {
    std::array<std::string, kMessages.size()> all;
    for (size_t i = 0; i < kMessages.size(); ++i) {
      all[i] = kMessages[i].second;
    }
    return all;
  }();
  // The index found in the table also selects the string: SMissingMap matches at i = 1 and returns
  // texts[1].
  for (size_t i = 0; i < kMessages.size(); ++i) {
    if (kMessages[i].first == id) {
      return texts[i];
    }
  }
  // An id without a row yields an empty string. It is static because it is returned by reference,
  // and a local would be gone by then.
  static const std::string unknown;
  return unknown;
}

void RaiseMessage(TMessageId id) {
  throw Exception(LoadResString(id));
}

// Throws the same type as a failed read, so a handler for EReadError catches a wrong signature as
// well as data that ends early.
void RaiseBadSignature() {
  throw EReadError(LoadResString(TMessageId::SBadFileSignature));
}

}  // namespace qw
