/*
 * Checks how switch names, variable names and common events are stored and looked up. Records and
 * lists are built directly or through the fixtures, turned into bytes, compared with hand-written
 * chunk data and loaded back. Malformed or partial input shows which fields fall back to defaults
 * and when a load raises. Lookups of absent ids are checked by their exact message, and a
 * parameterized suite at the end runs each simple field through the shared chunk check.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/VD_CmnEvent.h"
#include "data/VD_Switch.h"
#include "data/VD_Variable.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "unit/data/ChunkTableTesting.h"

namespace qw {
namespace {

using TBytes = std::vector<uint8_t>;

void Load(TCatalogBaseItem& record, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  record.LoadFromStream(stream);
}

// A list's bytes begin with an item count and put an id before each record, so they cannot be
// swapped with the bytes of a single record.
void Load(TCatalog& list, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  list.LoadFromStream(stream);
}

// The message of the plain Exception that call raises, or "" when it raises nothing.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& e) {
    // Returning the text lets one comparison cover both the raising and its wording; a call that
    // raises nothing gives "" and fails against any real message.
    return e.Message();
  }
  return "";
}

TEST(TVekSwitchItem, NameIsChunkOneLeftOutWhenEmpty) {
  TVekSwitchItem item(3);
  EXPECT_EQ(fixture::RecordBytes(item), (TBytes{0}));
  item.Name = "Door open";
  const TBytes saved = fixture::RecordBytes(item);
  EXPECT_EQ(saved, (TBytes{1, 9, 'D', 'o', 'o', 'r', ' ', 'o', 'p', 'e', 'n', 0}));
  TVekSwitchItem copy(3);
  Load(copy, saved);
  EXPECT_EQ(copy.Name, "Door open");
  // Loading the bare end byte must clear the name, since the chunk is left out exactly when the
  // name is empty.
  Load(copy, {0});
  EXPECT_EQ(copy.Name, "");
}

TEST(TVekSwitch, ListWithGapsRoundTripsAndMissingIdsRaise) {
  TVekSwitch switches;
  switches.GetOrCreate(1).Name = "A";
  switches.GetOrCreate(4).Name = "D";
  const TBytes saved = fixture::ListBytes(switches);
  // Count 2, then for each item its id, chunk 1 of length 1 with the letter, and the end byte. Ids
  // are stored explicitly, so the gap between 1 and 4 costs nothing and is not filled on loading.
  EXPECT_EQ(saved, (TBytes{2, 1, 1, 1, 'A', 0, 4, 1, 1, 'D', 0}));
  TVekSwitch copy;
  Load(copy, saved);
  EXPECT_EQ(copy.GetById(4).Name, "D");
  EXPECT_EQ(fixture::ListBytes(copy), saved);
  const std::string missing = "Event script referenced a switch that does not exist.";
  // The absent ids cover a gap, the value below the first id and the one past the last.
  EXPECT_EQ(MessageOf([&] { copy.GetById(2); }), missing);
  EXPECT_EQ(MessageOf([&] { copy.GetById(0); }), missing);
  EXPECT_EQ(MessageOf([&] { copy.GetById(5); }), missing);
}

TEST(TVekVariable, ListRoundTripsAndMissingIdsRaise) {
  TVekVariable variables;
  variables.Reset(3);
  variables.GetById(2).Name = "Gold found";
  const TBytes saved = fixture::ListBytes(variables);
  // Unnamed items still take two bytes each, their id and an end byte, so ids 1 and 3 survive
  // without a name.
  EXPECT_EQ(saved, (TBytes{3, 1, 0, 2, 1, 10, 'G', 'o', 'l', 'd', ' ', 'f', 'o', 'u', 'n', 'd', 0, 3, 0}));
  TVekVariable copy;
  Load(copy, saved);
  EXPECT_EQ(copy.GetById(2).Name, "Gold found");
  EXPECT_EQ(copy.GetById(3).Name, "");
  EXPECT_EQ(MessageOf([&] { copy.GetById(4); }), "Event script referenced a variable that does not exist.");
}

TEST(TVekCommonEventItem, EmptyRecordIsACallOnlyEventWithTheDefaultScript) {
  // Every field is moved off its default first; otherwise a load that failed to reset them would
  // pass unnoticed.
  TVekCommonEventItem event(1);
  event.Name = "old";
  event.Trigger = ptAutoStart;
  event.SwitchCondition = 1;
  event.SwitchId = 9;
  fixture::SetScript(event, {{.Code = 10110, .Text = "Hi"}});
  Load(event, {0});
  EXPECT_EQ(event.Name, "");
  EXPECT_EQ(event.Trigger, ptNone);
  EXPECT_EQ(event.SwitchCondition, 0);
  EXPECT_EQ(event.SwitchId, 1);
  // The default script is a single line with code 0, stored as four zero bytes.
  EXPECT_EQ(event.ScriptSize, 4);
  ASSERT_EQ(event.Script.Count(), 1);
  EXPECT_EQ(event.Script.GetLine(0).Code, 0);
}

TEST(TVekCommonEventItem, DefaultsSaveTriggerAndScript) {
  TVekCommonEventItem event(1);
  // Trigger (11) is written even at its default of 5, followed by the script's byte length (21)
  // and the script itself (22). Name, SwitchCondition and SwitchId are left out at their defaults.
  EXPECT_EQ(fixture::RecordBytes(event), (TBytes{11, 1, 5, 21, 1, 4, 22, 4, 0, 0, 0, 0, 0}));
}

TEST(TVekCommonEventItem, NameOnlyRecordKeepsEveryOtherDefault) {
  TVekCommonEventItem event(2);
  Load(event, {1, 4, 'I', 'n', 'n', '!', 0});
  EXPECT_EQ(event.Name, "Inn!");
  EXPECT_EQ(event.Trigger, ptNone);
  EXPECT_EQ(event.Script.Count(), 1);
}

TEST(TVekCommonEventItem, FilledRecordRoundTripsByteForByte) {
  TVekCommonEvent list;
  TVekCommonEventItem& event =
      fixture::AddCommonEvent(list, 1, "Clock", ptParallel, {{.Code = 11410, .Args = {1, -1, 300}}});
  event.SwitchCondition = 1;
  event.SwitchId = 200;
  const TBytes saved = fixture::RecordBytes(event);
  // SwitchId 200 is 0x81 0x48, or 128 + 72, and the script's code 11410 is 0xD9 0x12, or 89 * 128
  // + 18. The argument count 3 is followed by 1 in one byte, -1 in five and 300 in two. The
  // closing line of four zeros brings the script to 17 bytes, the length given in both chunk 21
  // and chunk 22.
  const TBytes expected{1,    5,    'C',  'l',  'o',  'c',  'k',  11, 1,    4,    12, 1, 1, 13,
                        2,    0x81, 0x48, 21,   1,    17,   22,   17, 0xD9, 0x12, 0,  0, 3, 1,
                        0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x82, 0x2C, 0,  0,    0,    0,  0};
  EXPECT_EQ(saved, expected);
  TVekCommonEventItem copy(1);
  Load(copy, saved);
  EXPECT_EQ(copy.Trigger, ptParallel);
  EXPECT_EQ(copy.SwitchCondition, 1);
  EXPECT_EQ(copy.SwitchId, 200);
  EXPECT_EQ(copy.Script.GetLine(0).GetArg(2), 300);
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TEST(TVekCommonEventItem, TriggerOfTheWrongLengthIsIgnored) {
  TVekCommonEventItem event(1);
  // Chunk 11 has two bytes where the trigger takes one. Its length is still used to step over it,
  // so chunk 12 loads.
  Load(event, {11, 2, 3, 3, 12, 1, 1, 0});
  EXPECT_EQ(event.Trigger, ptNone);
  EXPECT_EQ(event.SwitchCondition, 1);
}

TEST(TVekCommonEventItem, AutoStartWithoutSwitchConditionKeepsItsTrigger) {
  TVekCommonEventItem event(1);
  // SwitchId is taken from the file even though SwitchCondition stays 0; loading does not tie one
  // field to the other.
  Load(event, {11, 1, 3, 13, 1, 7, 0});
  EXPECT_EQ(event.Trigger, ptAutoStart);
  EXPECT_EQ(event.SwitchCondition, 0);
  EXPECT_EQ(event.SwitchId, 7);
}

TEST(TVekCommonEvent, CheckedGettersRaiseTheMissingCommonEventMessage) {
  TVekCommonEvent list;
  fixture::AddCommonEvent(list, 1, "One");
  fixture::AddCommonEvent(list, 3, "Three");
  TVekCommonEvent copy;
  Load(copy, fixture::ListBytes(list));
  EXPECT_EQ(copy.GetById(3).Name, "Three");
  // Index 1 is the second item, whose id is 3: indexes count positions from 0 and ignore gaps in
  // the ids.
  EXPECT_EQ(copy.GetByIndex(1).Name, "Three");
  const std::string missing = "Event script referenced a common event that does not exist.";
  EXPECT_EQ(MessageOf([&] { copy.GetById(2); }), missing);
  EXPECT_EQ(MessageOf([&] { copy.GetByIndex(2); }), missing);
}

TEST(TVekCommonEvent, ListCutShortInAScriptEndsEmpty) {
  TVekCommonEvent list;
  // The first event, id 1 with just an end byte, is complete. The error comes in the second one's
  // script, and the list must drop both.
  EXPECT_THROW(Load(list, {2, 1, 0, 2, 21, 1, 3, 22, 3, 5, 0, 0, 0}), EReadError);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TVekCommonEventItem, AssignCopiesTheScript) {
  TVekCommonEvent list;
  TVekCommonEventItem& source = fixture::AddCommonEvent(list, 1, "Copy me", ptAutoStart, {{.Code = 10110}});
  TVekCommonEventItem copy(1);
  copy.Assign(source);
  EXPECT_EQ(copy.Name, "Copy me");
  EXPECT_EQ(copy.Trigger, ptAutoStart);
  // One line was given, but the script also holds the closing line, as in the filled record above.
  ASSERT_EQ(copy.Script.Count(), 2);
  EXPECT_EQ(copy.Script.GetLine(0).Code, 10110);
}

class TNamesAndCommonEventChunks : public testing::TestWithParam<test::TChunkCase> {};

// CheckChunk loads and saves each field at its default and at a sample value, such as 1 + 300 =
// 301 for SwitchId, which needs two varint groups.
TEST_P(TNamesAndCommonEventChunks, FollowTheirTables) {
  test::CheckChunk(GetParam());
}

using CE = TVekCommonEventItem;

// The helper chosen states the omission rule: BlockOf expects Trigger to be written even at its
// default of 5, while ByteAt expects SwitchCondition to be left out at 0. Names must differ where
// ids repeat, because the test name joins the two.
INSTANTIATE_TEST_SUITE_P(
    Table, TNamesAndCommonEventChunks,
    testing::Values(test::Text<TVekSwitchItem>("SwitchName", 1, &TVekSwitchItem::Name, true),
                    test::Text<TVekVariableItem>("VariableName", 1, &TVekVariableItem::Name, true),
                    test::Text<CE>("Name", 1, &CE::Name, true),
                    test::BlockOf<CE>("Trigger", 11, &CE::Trigger, 5),
                    test::ByteAt<CE>("SwitchCondition", 12, &CE::SwitchCondition, 0),
                    test::IntAt<CE>("SwitchId", 13, &CE::SwitchId, 1)),
    test::ChunkCaseName);

}  // namespace
}  // namespace qw
