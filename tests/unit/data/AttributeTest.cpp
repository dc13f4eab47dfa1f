/*
 * Checks how an attribute record loads, resets and saves its chunks, and how a rank selects a
 * rate. Single tests pin defaults and exact bytes, while the table at the end sends one field at a
 * time through CheckChunk.
 */
#include <gtest/gtest.h>

#include "data/VD_Attrib.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

TEST(TVekAttribItem, EmptyRecordLoadsTheDefaults) {
  TVekAttribItem attribute(2);
  // Both fields start away from their defaults, so the load has to reset them.
  attribute.RateA = 1;
  attribute.Kind = 1;
  Load(attribute, {0});
  EXPECT_EQ(attribute.Name, "");
  EXPECT_EQ(attribute.Kind, 0);
  EXPECT_EQ(attribute.RateA, 300);
  EXPECT_EQ(attribute.RateB, 200);
  EXPECT_EQ(attribute.RateC, 100);
  EXPECT_EQ(attribute.RateD, 50);
  EXPECT_EQ(attribute.RateE, 0);
}

TEST(TVekAttribItem, DefaultsSaveOnlyTheKind) {
  TVekAttribItem attribute(1);
  // Kind is written as chunk 2, length 1, value 0 even at its default; the empty name and default
  // rates are left out.
  EXPECT_EQ(Saved(attribute), (TBytes{2, 1, 0, 0}));
}

TEST(TVekAttribItem, KindOfAnotherLengthIsIgnored) {
  TVekAttribItem attribute(1);
  // A Kind of two bytes is skipped by its length, so chunk 15 behind it is still read.
  Load(attribute, Record({DataChunk(2, {1, 1}), IntChunk(15, 20)}));
  EXPECT_EQ(attribute.Kind, 0);
  EXPECT_EQ(attribute.RateE, 20);
}

struct TRateCase {
  int32_t Rank;
  int32_t Rate;
};

class TVekAttribItemRate : public ::testing::TestWithParam<TRateCase> {};

TEST_P(TVekAttribItemRate, GivesTheRateOfTheRank) {
  TVekAttribItem attribute(1);
  // Five different rates make a mix-up of neighbouring ranks visible.
  Load(attribute,
       Record({IntChunk(11, 1), IntChunk(12, 2), IntChunk(13, 3), IntChunk(14, 4), IntChunk(15, 5)}));
  EXPECT_EQ(attribute.GetRate(GetParam().Rank), GetParam().Rate);
}

// Ranks 0 to 4 select chunks 11 to 15; ranks outside, such as 5 and -1, give 0.
INSTANTIATE_TEST_SUITE_P(Ranks, TVekAttribItemRate,
                         ::testing::Values(TRateCase{0, 1}, TRateCase{1, 2}, TRateCase{2, 3}, TRateCase{3, 4},
                                           TRateCase{4, 5}, TRateCase{5, 0}, TRateCase{-1, 0},
                                           TRateCase{INT32_MIN, 0}));

TEST(TVekAttrib, SampleListRoundTripsAndMissingIdsRaiseTheirMessage) {
  TVekAttrib list;
  fixture::FillAttrib(list);
  ExpectRoundTrip(list);
  EXPECT_EQ(list.GetById(2).Kind, 1);
  ExpectMessage([&] { list.GetById(3); }, TMessageId::SMissingAttribute);
}

class TVekAttribItemChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TVekAttribItemChunks, FollowTheAttributeTable) {
  CheckChunk(GetParam());
}

using A = TVekAttribItem;

INSTANTIATE_TEST_SUITE_P(
    Table, TVekAttribItemChunks,
    testing::Values(Text<A>("Name", 1, &A::Name, true), BlockOf<A>("Kind", 2, &A::Kind, 0),
                    IntAt<A>("RateA", 11, &A::RateA, 300), IntAt<A>("RateB", 12, &A::RateB, 200),
                    IntAt<A>("RateC", 13, &A::RateC, 100), IntAt<A>("RateD", 14, &A::RateD, 50),
                    IntAt<A>("RateE", 15, &A::RateE, 0)),
    ChunkCaseName);

}  // namespace
}  // namespace qw
