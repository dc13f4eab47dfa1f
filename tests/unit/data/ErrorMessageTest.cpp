/*
 * Ties the messages for broken event scripts and bad data to their numbers, texts and exception
 * types. LoadResString turns an id into its text, and RaiseMessage and RaiseBadSignature throw
 * such a text. The table checks number, id and text against each other, and the last two tests
 * follow a text into a caught exception.
 */
#include <gtest/gtest.h>

#include "data/ErrorMessage.h"
#include "platform/Exceptions.h"

namespace qw {
namespace {

TEST(ErrorMessage, TextsByteForByte) {
  EXPECT_EQ(LoadResString(TMessageId::SMissingSwitch),
            "Event script referenced a switch that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SMissingTerrain),
            "Event script referenced terrain that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SMissingAttribute),
            "Event script referenced an attribute that does not exist.");
  EXPECT_EQ(LoadResString(TMessageId::SEventStackOverflow), "Event call stack overflow.");
  EXPECT_EQ(LoadResString(TMessageId::SNoStartPosition), "You must set a starting party position.");
  // Two ids share one sentence, so the text alone cannot tell which was raised, and a change to
  // one wording must be made to both.
  EXPECT_EQ(LoadResString(TMessageId::SMissingCbaAnimation),
            LoadResString(TMessageId::SMissingBattleAnimation));
}

struct TMessageCase {
  uint16_t Number;
  TMessageId Id;
  const char* Text;
};

class MessageTable : public ::testing::TestWithParam<TMessageCase> {};

// Every message under its string-table number, byte for byte.
TEST_P(MessageTable, NumberNamesTheText) {
  const TMessageCase& c = GetParam();
  // The number needs its own check because the text cannot prove it. If the ids of 65294 and 65304
  // traded places, both would still load the same battle animation sentence, and this line is what
  // would fail.
  EXPECT_EQ(static_cast<uint16_t>(c.Id), c.Number);
  EXPECT_EQ(LoadResString(static_cast<TMessageId>(c.Number)), c.Text);
}

// The rows form two runs, 65280 to 65294 and 65303 to 65311. Cases are named by number because
// GoogleTest wants unique names of letters, digits and underscores, and the sentences have spaces
// and one repeats.
INSTANTIATE_TEST_SUITE_P(
    EveryMessage, MessageTable,
    ::testing::Values(
        TMessageCase{65280, SMissingJob, "Event script referenced a job class that does not exist."},
        TMessageCase{65281, SMissingMap, "Event script referenced a map that does not exist."},
        TMessageCase{65282, SMissingMonGroup, "Event script referenced a monster group that does not exist."},
        TMessageCase{65283, SMissingMonster, "Event script referenced a monster that does not exist."},
        TMessageCase{65284, SMissingHero, "Event script referenced a hero that does not exist."},
        TMessageCase{65285, SMissingSkill, "Event script referenced a skill that does not exist."},
        TMessageCase{65286, SMissingCondition, "Event script referenced a condition that does not exist."},
        TMessageCase{65287, SMissingSwitch, "Event script referenced a switch that does not exist."},
        TMessageCase{65288, SMissingVariable, "Event script referenced a variable that does not exist."},
        TMessageCase{65289, SEventStackOverflow, "Event call stack overflow."},
        TMessageCase{65290, SBadFileSignature,
                     "Event script referenced a \"shigunichi\" that does not exist."},
        TMessageCase{65291, SMissingWeaponAnimation,
                     "Event script referenced a weapon animation that does not exist."},
        TMessageCase{65292, SMissingBattlePose, "Event script referenced a battle pose that does not exist."},
        TMessageCase{65293, SMissingBattleCommand,
                     "Event script referenced a battle command that does not exist."},
        TMessageCase{65294, SMissingCbaAnimation,
                     "Event script referenced a battle animation that does not exist."},
        TMessageCase{65303, SNoStartPosition, "You must set a starting party position."},
        TMessageCase{65304, SMissingBattleAnimation,
                     "Event script referenced a battle animation that does not exist."},
        TMessageCase{65305, SMissingAttribute, "Event script referenced an attribute that does not exist."},
        TMessageCase{65306, SMissingTileset, "Event script referenced a tileset that does not exist."},
        TMessageCase{65307, SMissingCommonEvent,
                     "Event script referenced a common event that does not exist."},
        TMessageCase{65308, SMissingEvent, "Event script referenced an event that does not exist."},
        TMessageCase{65309, SMissingEventPage, "Event script referenced an event page that does not exist."},
        TMessageCase{65310, SMissingTerrain, "Event script referenced terrain that does not exist."},
        TMessageCase{65311, SMissingItem, "Event script referenced an item that does not exist."}),
    [](const ::testing::TestParamInfo<TMessageCase>& info) { return std::to_string(info.param.Number); });

TEST(ErrorMessage, BadSignatureIsAReadError) {
  try {
    RaiseBadSignature();
    // FAIL records the failure and returns without throwing, so the handler below cannot swallow
    // it.
    FAIL();
  } catch (const EReadError& e) {
    // what() gives a C string, so the characters are compared here; EXPECT_EQ would compare two
    // pointers.
    EXPECT_STREQ(e.what(), "Event script referenced a \"shigunichi\" that does not exist.");
  }
}

TEST(ErrorMessage, MissingEntryIsAPlainException) {
  try {
    // Handlers are tried in order, so EReadError is named before the general Exception. Behind it,
    // a read error derived from Exception would pass as a plain one.
    RaiseMessage(TMessageId::SMissingItem);
    FAIL();
  } catch (const EReadError&) {
    FAIL() << "not a read error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Event script referenced an item that does not exist.");
  }
}

}  // namespace
}  // namespace qw
