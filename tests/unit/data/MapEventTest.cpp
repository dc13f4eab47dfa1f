/*
 * Pins down how map events, their pages and the page conditions are saved to bytes and loaded
 * back. A record is a run of chunks, each an id, a length and that many bytes, closed by a 0; a
 * page's chunks hold its condition, route and script, and an event's chunk 5 holds its pages. The
 * default tests first move the fields with MoveEveryField and then load an empty record, so a
 * field that loading fails to reset shows up. Round-trip tests save, load into a fresh object and
 * save again to compare the bytes. Others cover damaged input and lookups of missing entries.
 */
#include <gtest/gtest.h>

#include "data/VD_Event.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/EventRecordTestSupport.h"

namespace qw {
namespace {

using test::FieldName;
using test::Load;
using test::MessageOf;
using test::TBytes;
using test::TFieldDefault;

// Chunk 1 (flags) with the byte 0, chunk 7 (hero) with the byte 1, then the closing 0. The other
// fields are left out while they hold their defaults.
const TBytes kDefaultCondition{1, 1, 0, 7, 1, 1, 0};

TBytes DefaultPageBytes() {
  // Chunk 2 holds the condition record, 7 bytes with its own closing 0. If kDefaultCondition
  // changes length, this 7 and the 47 in DefaultsSaveThePageList must change too.
  TBytes bytes{2, 7};
  bytes.insert(bytes.end(), kDefaultCondition.begin(), kDefaultCondition.end());
  // The seven one-byte fields from 23 to 36 are written even at their defaults. Chunk 41 is the
  // route with its own closing 0, 51 gives the script size of 4, 52 holds those 4 bytes, and the
  // last 0 closes the page.
  const TBytes rest{23, 1, 2, 25, 1, 0,  31, 1, 0,  33, 1, 0,  34, 1, 0, 35, 1, 0,
                    36, 1, 0, 41, 3, 12, 0,  0, 51, 1,  4, 52, 4,  0, 0, 0,  0, 0};
  bytes.insert(bytes.end(), rest.begin(), rest.end());
  return bytes;
}

// Every field away from its default, so that a load from an empty record shows each default coming back.
void MoveEveryField(TVekEventCondition& c) {
  c.Flags = 0x7F;
  c.SwitchAId = 2;
  c.SwitchBId = 3;
  c.VariableId = 4;
  c.VariableValue = 5;
  c.ItemId = 6;
  c.HeroId = 7;
  c.Timer1Seconds = 8;
  c.Timer2Seconds = 9;
  c.VariableCompare = 5;
}

void MoveEveryField(TVekEventPageItem& p) {
  MoveEveryField(p.Condition);
  p.SpriteName = "Hero";
  p.SpriteIndex = 4;
  p.Direction = 3;
  // The default frame is 1, so 0 is the value that counts as moved here. The same goes for
  // MoveRoute.Repeat below.
  p.Frame = 0;
  p.Transparent = 1;
  p.MoveType = 6;
  p.MoveFrequency = 8;
  p.Trigger = ptParallel;
  p.Layer = 2;
  p.NoOverlap = 1;
  p.AnimType = 5;
  p.MoveSpeed = 6;
  p.MoveRoute.AddCommand(fixture::MoveCommand(mcMoveUp));
  p.MoveRoute.Repeat = 0;
  p.MoveRoute.Skippable = 1;
  fixture::SetScript(p, {{.Code = 10110, .Text = "Hi"}});
}

using ConditionDefault = TFieldDefault<TVekEventCondition>;
class EventConditionDefaults : public testing::TestWithParam<ConditionDefault> {};

TEST_P(EventConditionDefaults, EmptyRecordLoadsTheDefault) {
  TVekEventCondition condition;
  MoveEveryField(condition);
  // {0} is a record without chunks, just the closing 0, so whatever the condition holds afterwards
  // was put there by the reset and not by data.
  Load(condition, {0});
  EXPECT_EQ(GetParam().Get(condition), GetParam().Default);
}

INSTANTIATE_TEST_SUITE_P(
    TVekEventCondition, EventConditionDefaults,
    testing::Values(ConditionDefault{"Flags", [](auto& c) { return c.Flags; }, 0},
                    ConditionDefault{"SwitchAId", [](auto& c) { return c.SwitchAId; }, 1},
                    ConditionDefault{"SwitchBId", [](auto& c) { return c.SwitchBId; }, 1},
                    ConditionDefault{"VariableId", [](auto& c) { return c.VariableId; }, 1},
                    ConditionDefault{"VariableValue", [](auto& c) { return c.VariableValue; }, 0},
                    ConditionDefault{"ItemId", [](auto& c) { return c.ItemId; }, 1},
                    ConditionDefault{"HeroId", [](auto& c) { return c.HeroId; }, 1},
                    ConditionDefault{"Timer1Seconds", [](auto& c) { return c.Timer1Seconds; }, 0},
                    ConditionDefault{"Timer2Seconds", [](auto& c) { return c.Timer2Seconds; }, 0},
                    ConditionDefault{"VariableCompare", [](auto& c) { return c.VariableCompare; }, 1}),
    FieldName<TVekEventCondition>);

using PageDefault = TFieldDefault<TVekEventPageItem>;
class EventPageDefaults : public testing::TestWithParam<PageDefault> {};

TEST_P(EventPageDefaults, EmptyRecordLoadsTheDefault) {
  TVekEventPageItem page(1);
  MoveEveryField(page);
  Load(page, {0});
  EXPECT_EQ(GetParam().Get(page), GetParam().Default);
}

// The expected values are numbers, so the sprite name is checked by its length and the route and
// script by their counts. Even an empty record yields a script: 4 bytes forming one line with code
// 0.
INSTANTIATE_TEST_SUITE_P(
    TVekEventPageItem, EventPageDefaults,
    testing::Values(PageDefault{"ConditionFlags", [](auto& p) { return p.Condition.Flags; }, 0},
                    PageDefault{"ConditionHeroId", [](auto& p) { return p.Condition.HeroId; }, 1},
                    PageDefault{"SpriteNameLength",
                                [](auto& p) { return static_cast<int64_t>(p.SpriteName.size()); }, 0},
                    PageDefault{"SpriteIndex", [](auto& p) { return p.SpriteIndex; }, 0},
                    PageDefault{"Direction", [](auto& p) { return p.Direction; }, 2},
                    PageDefault{"Frame", [](auto& p) { return p.Frame; }, 1},
                    PageDefault{"Transparent", [](auto& p) { return p.Transparent; }, 0},
                    PageDefault{"MoveType", [](auto& p) { return p.MoveType; }, 0},
                    PageDefault{"MoveFrequency", [](auto& p) { return p.MoveFrequency; }, 3},
                    PageDefault{"Trigger", [](auto& p) { return p.Trigger; }, ptDecisionKey},
                    PageDefault{"Layer", [](auto& p) { return p.Layer; }, 0},
                    PageDefault{"NoOverlap", [](auto& p) { return p.NoOverlap; }, 0},
                    PageDefault{"AnimType", [](auto& p) { return p.AnimType; }, 0},
                    PageDefault{"MoveSpeed", [](auto& p) { return p.MoveSpeed; }, 3},
                    PageDefault{"RouteCommands", [](auto& p) { return p.MoveRoute.Count(); }, 0},
                    PageDefault{"RouteRepeat", [](auto& p) { return p.MoveRoute.Repeat; }, 1},
                    PageDefault{"RouteSkippable", [](auto& p) { return p.MoveRoute.Skippable; }, 0},
                    PageDefault{"ScriptSize", [](auto& p) { return p.ScriptSize; }, 4},
                    PageDefault{"ScriptLines", [](auto& p) { return p.Script.Count(); }, 1},
                    PageDefault{"FirstLineCode", [](auto& p) { return p.Script.GetLine(0).Code; }, 0}),
    FieldName<TVekEventPageItem>);

TEST(TVekEventCondition, DefaultsSaveFlagsAndHeroOne) {
  TVekEventCondition condition;
  EXPECT_EQ(fixture::RecordBytes(condition), kDefaultCondition);
}

// HeroId defaults to 1 but is left out when it is 0, so a saved 0 looks the same as a missing
// chunk and loads as 1. A hero id of 0 does not survive a save.
TEST(TVekEventCondition, HeroZeroIsLeftOutAndReadsBackAsOne) {
  TVekEventCondition condition;
  condition.Flags = ecHero;
  condition.HeroId = 0;
  const TBytes saved = fixture::RecordBytes(condition);
  EXPECT_EQ(saved, (TBytes{1, 1, ecHero, 0}));
  TVekEventCondition copy;
  Load(copy, saved);
  EXPECT_EQ(copy.HeroId, 1);
}

TEST(TVekEventCondition, EveryFieldRoundTripsByteForByte) {
  TVekEventCondition condition;
  MoveEveryField(condition);
  condition.VariableValue = -3;
  condition.VariableCompare = 7;  // outside the table: always holds, and is kept as stored
  const TBytes saved = fixture::RecordBytes(condition);
  // Numbers are stored seven bits per byte, with the high bit set on all but the last. -3 is
  // 0xFFFFFFFD: the top four bits make 0x80 | 0x0F = 0x8F, three bytes of 0xFF follow, and the low
  // seven bits make 0x7D, so the chunk is 5 bytes long.
  EXPECT_EQ(saved, (TBytes{1,    1, 0x7F, 2, 1, 2, 3, 1, 3, 4, 1, 4, 5, 5,  0x8F, 0xFF, 0xFF, 0xFF,
                           0x7D, 6, 1,    6, 7, 1, 7, 8, 1, 8, 9, 1, 9, 10, 1,    7,    0}));
  TVekEventCondition copy;
  Load(copy, saved);
  EXPECT_EQ(copy.VariableValue, -3);
  EXPECT_EQ(copy.VariableCompare, 7);
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TEST(TVekEventPageItem, DefaultsSaveOnlyTheNeverOmittedChunks) {
  TVekEventPageItem page(1);
  EXPECT_EQ(fixture::RecordBytes(page), DefaultPageBytes());
}

TEST(TVekEventPageItem, EveryFieldRoundTripsByteForByte) {
  TVekEventPageItem page(2);
  MoveEveryField(page);
  const TBytes saved = fixture::RecordBytes(page);
  TVekEventPageItem copy(2);
  Load(copy, saved);
  EXPECT_EQ(copy.SpriteName, "Hero");
  EXPECT_EQ(copy.Direction, 3);
  EXPECT_EQ(copy.Frame, 0);
  EXPECT_EQ(copy.Trigger, ptParallel);
  EXPECT_EQ(copy.AnimType, 5);
  ASSERT_EQ(copy.MoveRoute.Count(), 1);
  EXPECT_EQ(copy.MoveRoute.Repeat, 0);
  EXPECT_EQ(copy.Condition.Timer2Seconds, 9);
  // MoveEveryField set one command, yet the script reads back as two lines. The assertion stops
  // the test before GetLine could ask for a line that is not there.
  ASSERT_EQ(copy.Script.Count(), 2);
  EXPECT_EQ(copy.Script.GetLine(0).Text, "Hi");
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TEST(TVekEventPageItem, BlockOfTheWrongLengthKeepsTheDefault) {
  TVekEventPageItem page(1);
  // Chunk 23 has two bytes and chunk 33 has none where one is needed, so both are passed over by
  // their length and the defaults stay. Chunk 34 must still load, which shows that the reader kept
  // in step.
  Load(page, {23, 2, 1, 1, 33, 0, 34, 1, 2, 0});
  EXPECT_EQ(page.Direction, 2);
  EXPECT_EQ(page.Trigger, ptDecisionKey);
  EXPECT_EQ(page.Layer, 2);
}

// Loading does no range check on these fields, so code that uses them cannot assume a known
// direction, move type or trigger. The five bytes of chunk 37 have all 32 value bits set, which is
// -1.
TEST(TVekEventPageItem, OutOfRangeValuesAreKeptAsRead) {
  TVekEventPageItem page(1);
  Load(page, {23, 1, 9, 31, 1, 200, 33, 1, 7, 32, 1, 99, 37, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0});
  EXPECT_EQ(page.Direction, 9);
  EXPECT_EQ(page.MoveType, 200);
  EXPECT_EQ(page.Trigger, 7);
  EXPECT_EQ(page.MoveFrequency, 99);
  EXPECT_EQ(page.MoveSpeed, -1);
}

TEST(TVekEventPageItem, RouteCutShortIsCutBackAtItsChunk) {
  // The route's record lacks its terminator inside chunk 41: it keeps what it read, and the page loads.
  TVekEventPageItem page(1);
  // Chunk 41 covers 6 bytes: 11 sets the command size to 1 and 12 holds the single data byte 0x20.
  // The last 0 lies beyond them and closes the page; the route must not take it as its own end.
  Load(page, {41, 6, 11, 1, 1, 12, 1, 0x20, 0});
  EXPECT_EQ(page.MoveRoute.CommandSize, 1);
  EXPECT_EQ(page.MoveRoute.CommandData, THeapBlock{0x20});
}

// Loading replaces the old name, position and pages instead of adding to them. Without chunk 5 the
// event gets one fresh page with id 1.
TEST(TVekEventItem, RecordWithoutPagesHasOneDefaultPage) {
  TVekEvent events;
  TVekEventItem& event = fixture::AddEvent(events, 1, "Old", 3, 4);
  fixture::AddPage(event, 2, "Sprite", ptAutoStart, {{.Code = 10110}});
  Load(event, {0});
  EXPECT_EQ(event.Name, "");
  EXPECT_EQ(event.X, 0);
  EXPECT_EQ(event.Y, 0);
  ASSERT_EQ(event.Pages.Count(), 1);
  const TVekEventPageItem& page = event.Pages.GetById(1);
  EXPECT_EQ(page.Condition.Flags, 0);
  EXPECT_EQ(page.MoveType, 0);
  EXPECT_EQ(page.Trigger, ptDecisionKey);
  ASSERT_EQ(page.Script.Count(), 1);
  EXPECT_EQ(page.Script.GetLine(0).Code, 0);
}

TEST(TVekEventItem, DefaultsSaveThePageList) {
  TVekEventItem event(1);
  // Chunk 5 is 47 bytes long: the page count 1, the page id 1 and the 45 bytes of a default page.
  // Name, X and Y are left out at their defaults.
  TBytes expected{5, 47, 1, 1};
  const TBytes page = DefaultPageBytes();
  expected.insert(expected.end(), page.begin(), page.end());
  expected.push_back(0);
  EXPECT_EQ(fixture::RecordBytes(event), expected);
}

// A stored count of 0 is not the same as a missing chunk 5, which would give one default page.
// Code that walks events must therefore cope with an event that has no pages.
TEST(TVekEventItem, StoredEmptyPageListStaysEmpty) {
  TVekEventItem event(1);
  Load(event, {5, 1, 0, 0});
  EXPECT_EQ(event.Pages.Count(), 0);
}

TEST(TVekEvent, ListRoundTripsByteForByte) {
  TVekEvent events;
  TVekEventItem& door = fixture::AddEvent(events, 1, "Door", 10, 7);
  fixture::AddPage(door, 1, "Objects", ptDecisionKey, {{.Code = 10110, .Text = "Locked."}});
  TVekEventPageItem& open = fixture::AddPage(door, 2, "", ptPartyTouch, {{.Code = 10810, .Args = {2, 5, 5}}});
  open.Condition.Flags = ecSwitchA | ecVariable;
  open.Condition.SwitchAId = 12;
  open.Condition.VariableCompare = 0;
  // A new event already has page 1, so its route can be filled without AddPage. -1 and 300 both
  // need more than one byte, and the jump from id 1 to id 4 shows that ids are stored and not
  // counted off.
  fixture::AddEvent(events, 4, "Guard", -1, 300)
      .Pages.GetById(1)
      .MoveRoute.AddCommand(fixture::SwitchCommand(mcSwitchOff, 12));
  const TBytes saved = fixture::ListBytes(events);
  TVekEvent copy;
  Load(copy, saved);
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.GetById(1).Pages.GetById(2).Condition.SwitchAId, 12);
  EXPECT_EQ(copy.GetById(1).Pages.GetById(1).Script.GetLine(0).Text, "Locked.");
  EXPECT_EQ(copy.GetById(4).X, -1);
  EXPECT_EQ(copy.GetById(4).Pages.GetById(1).MoveRoute.GetCommand(0).SwitchId, 12);
  EXPECT_EQ(fixture::ListBytes(copy), saved);
}

// The event starts with page 1, so adding page 3 leaves a gap at 2. Ids and positions then part
// ways: page 3 sits at index 1. A missing id and an index past the end raise the same message.
TEST(TVekEventPage, PagesWithAGapRaiseTheMissingPageMessage) {
  TVekEventItem event(1);
  fixture::AddPage(event, 3, "Chest");
  TVekEventItem copy(1);
  Load(copy, fixture::RecordBytes(event));
  ASSERT_EQ(copy.Pages.Count(), 2);
  EXPECT_EQ(copy.Pages.GetById(3).SpriteName, "Chest");
  EXPECT_EQ(copy.Pages.GetByIndex(1).Id, 3);
  const std::string missing = "Event script referenced an event page that does not exist.";
  EXPECT_EQ(MessageOf([&] { copy.Pages.GetById(2); }), missing);
  EXPECT_EQ(MessageOf([&] { copy.Pages.GetById(0); }), missing);
  EXPECT_EQ(MessageOf([&] { copy.Pages.GetByIndex(2); }), missing);
}

// The only event has id 2 and sits at index 0, so id 1 and index 1 both miss, each in its own kind
// of lookup.
TEST(TVekEvent, MissingEventsRaiseTheMissingEventMessage) {
  TVekEvent events;
  fixture::AddEvent(events, 2, "Only", 0, 0);
  const std::string missing = "Event script referenced an event that does not exist.";
  EXPECT_EQ(MessageOf([&] { events.GetById(1); }), missing);
  EXPECT_EQ(MessageOf([&] { events.GetByIndex(1); }), missing);
  EXPECT_EQ(events.GetByIndex(0).Name, "Only");
}

TEST(TVekEvent, ListCutShortInsideAPageEndsEmpty) {
  TVekEvent events;
  fixture::AddEvent(events, 1, "A", 0, 0);
  TBytes saved = fixture::ListBytes(events);
  // Without its last three bytes the data ends before the event's record is closed. A route cut
  // short inside its chunk is tolerated, but running out of data raises EReadError. The list is
  // then empty: neither the old event nor the half-read one remains.
  saved.resize(saved.size() - 3);
  EXPECT_THROW(Load(events, saved), EReadError);
  EXPECT_EQ(events.Count(), 0);
}

// The three tables below share this one suite although their record types differ, because a
// TChunkCase carries all that CheckChunk needs.
class TMapEventChunks : public testing::TestWithParam<test::TChunkCase> {};

TEST_P(TMapEventChunks, FollowTheirTables) {
  test::CheckChunk(GetParam());
}

using EC = TVekEventCondition;
using EP = TVekEventPageItem;
using EV = TVekEventItem;

// BlockOf stands for a one-byte field that is written even at its default, as Flags is in
// kDefaultCondition. IntAt fields vary in length and are left out at their default.
INSTANTIATE_TEST_SUITE_P(Condition, TMapEventChunks,
                         testing::Values(test::BlockOf<EC>("Flags", 1, &EC::Flags, 0),
                                         test::IntAt<EC>("SwitchAId", 2, &EC::SwitchAId, 1),
                                         test::IntAt<EC>("SwitchBId", 3, &EC::SwitchBId, 1),
                                         test::IntAt<EC>("VariableId", 4, &EC::VariableId, 1),
                                         test::IntAt<EC>("VariableValue", 5, &EC::VariableValue, 0),
                                         test::IntAt<EC>("ItemId", 6, &EC::ItemId, 1),
                                         // Starts at 1 but is left out at 0.
                                         test::Chunk<EC>("HeroId", 7, test::TChunkKind::Integer, &EC::HeroId,
                                                         "1", std::string("0")),
                                         test::IntAt<EC>("Timer1Seconds", 8, &EC::Timer1Seconds, 0),
                                         test::IntAt<EC>("Timer2Seconds", 9, &EC::Timer2Seconds, 0),
                                         test::IntAt<EC>("VariableCompare", 10, &EC::VariableCompare, 1)),
                         test::ChunkCaseName);

// Chunks 2, 41, 51 and 52 hold the nested condition, route and script and are covered by the page
// tests above. Moving a field between IntAt and BlockOf changes the bytes of a default page, so
// DefaultPageBytes must follow.
INSTANTIATE_TEST_SUITE_P(Page, TMapEventChunks,
                         testing::Values(test::Text<EP>("SpriteName", 21, &EP::SpriteName, true),
                                         test::IntAt<EP>("SpriteIndex", 22, &EP::SpriteIndex, 0),
                                         test::BlockOf<EP>("Direction", 23, &EP::Direction, 2),
                                         test::IntAt<EP>("Frame", 24, &EP::Frame, 1),
                                         test::BlockOf<EP>("Transparent", 25, &EP::Transparent, 0),
                                         test::BlockOf<EP>("MoveType", 31, &EP::MoveType, 0),
                                         test::IntAt<EP>("MoveFrequency", 32, &EP::MoveFrequency, 3),
                                         test::BlockOf<EP>("Trigger", 33, &EP::Trigger, 0),
                                         test::BlockOf<EP>("Layer", 34, &EP::Layer, 0),
                                         test::BlockOf<EP>("NoOverlap", 35, &EP::NoOverlap, 0),
                                         test::BlockOf<EP>("AnimType", 36, &EP::AnimType, 0),
                                         test::IntAt<EP>("MoveSpeed", 37, &EP::MoveSpeed, 3)),
                         test::ChunkCaseName);

// Chunk 5, the page list, is left to the TVekEventItem tests because its default is a whole page
// and not a single value.
INSTANTIATE_TEST_SUITE_P(Event, TMapEventChunks,
                         testing::Values(test::Text<EV>("Name", 1, &EV::Name, true),
                                         test::IntAt<EV>("X", 2, &EV::X, 0),
                                         test::IntAt<EV>("Y", 3, &EV::Y, 0)),
                         test::ChunkCaseName);

}  // namespace
}  // namespace qw
