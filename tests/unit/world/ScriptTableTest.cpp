// The dispatch table: every event code once, ascending, with its name, and a handler unless it is one of
// the declared no-ops.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/EventCodes.h"
#include "world/VGD_Scripter.h"

namespace qw {
namespace {

using TEntry = TVekgBaseScripter::TCommandEntry;

// Lines that the command above them consumes, labels and loop heads.
const std::set<int32_t> kDeclaredNoOps = {ecMessageLine, ecCommentLine, ecLabel, ecLoop};

TEST(TScriptTable, CoversEveryCodeOnceInAscendingOrder) {
  const auto& table = TVekgBaseScripter::CommandTable();
  // The sizes must match before the loop, which indexes EventCodes by table position and would
  // read past its end if the table were longer.
  ASSERT_EQ(table.size(), EventCodes.size());
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Code, EventCodes[i]) << "at " << i;
    if (i > 0) {
      // Strictly less rules out a duplicate as well as a wrong order.
      EXPECT_LT(table[i - 1].Code, table[i].Code) << table[i].Name;
    }
  }
}

TEST(TScriptTable, EveryCodeHasAHandlerOrIsADeclaredNoOp) {
  for (const TEntry& entry : TVekgBaseScripter::CommandTable()) {
    const bool hasHandler = entry.Handler != nullptr || entry.HeroHandler != nullptr;
    // Two booleans differ only when exactly one holds: an entry has a handler or is listed as a
    // no-op, not both and not neither.
    EXPECT_NE(hasHandler, kDeclaredNoOps.count(entry.Code) == 1) << entry.Name;
    // An entry with both handlers would pass the check above, so it is ruled out separately.
    EXPECT_FALSE(entry.Handler != nullptr && entry.HeroHandler != nullptr) << entry.Name;
  }
}

TEST(TScriptTable, NamesAreUniqueAndStartWithTheCodePrefix) {
  std::set<std::string> names;
  for (const TEntry& entry : TVekgBaseScripter::CommandTable()) {
    const std::string name = entry.Name;
    // This rfind can match only at position 0, so it gives 0 for the prefix and npos otherwise.
    EXPECT_EQ(name.rfind("ec", 0), 0u) << name;
    EXPECT_TRUE(names.insert(name).second) << name;
  }
}

TEST(TScriptTable, PerHeroCodesGoThroughForEachHero) {
  const std::set<int32_t> perHero = {ecChangeExp,     ecChangeLevel,     ecChangeParameters,
                                     ecChangeSkills,  ecChangeEquipment, ecChangeHp,
                                     ecChangeSp,      ecChangeCondition, ecFullRecovery,
                                     ecInflictDamage, ecChangeHeroClass, ecChangeHeroBattleCommands};
  for (const TEntry& entry : TVekgBaseScripter::CommandTable()) {
    EXPECT_EQ(entry.HeroHandler != nullptr, perHero.count(entry.Code) == 1) << entry.Name;
  }
}

TEST(TScriptTable, FindCommandFindsTableCodesOnly) {
  for (const TEntry& entry : TVekgBaseScripter::CommandTable()) {
    const TEntry* found = TVekgBaseScripter::FindCommand(entry.Code);
    // A null result must end the test here, because the next line reads through the pointer.
    ASSERT_NE(found, nullptr) << entry.Name;
    EXPECT_EQ(found->Code, entry.Code);
  }
  // ecBranchEnd occurs in scripts yet has no table entry, so null is a normal answer for a script
  // line's code.
  for (const int32_t code : std::vector<int32_t>{-1, 1, 999, 10111, ecChoicesEnd, ecBranchEnd,
                                                 ecBattleCasesEnd, 99999, INT32_MAX}) {
    EXPECT_EQ(TVekgBaseScripter::FindCommand(code), nullptr) << code;
  }
}

}  // namespace
}  // namespace qw
