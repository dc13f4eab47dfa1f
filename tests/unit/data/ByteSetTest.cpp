#include <gtest/gtest.h>

#include "data/VD_ByteSet.h"
#include "data/VD_Item.h"
#include "unit/data/ActorsTestSupport.h"

namespace qw {
namespace {

using test::TBytes;

TEST(TVekByteSet, HeldCountIsTheSmallerOfCountAndBytes) {
  TVekByteSet set;
  set.Bytes = {1, 2, 3};
  set.Count = 10;
  EXPECT_EQ(set.HeldCount(), 3);
  set.Count = 2;
  EXPECT_EQ(set.HeldCount(), 2);
  set.Count = -4;
  EXPECT_EQ(set.HeldCount(), 0);
}

TEST(TVekByteSet, GetGivesTheOutsideValueBeyondTheHeldEntries) {
  TVekByteSet set;
  set.Bytes = {7, 8, 9};
  set.Count = 5;  // a file whose count promises more than its block holds
  EXPECT_EQ(set.Get(1, 2), 7);
  EXPECT_EQ(set.Get(3, 2), 9);
  EXPECT_EQ(set.Get(4, 2), 2);
  EXPECT_EQ(set.Get(0, 2), 2);
  EXPECT_EQ(set.Get(-1, 2), 2);
  set.Count = 2;
  EXPECT_EQ(set.Get(3, 1), 1);
}

TEST(TVekByteSet, SetCountFillsNewEntriesAndRefusesNegativeCounts) {
  TVekByteSet set;
  set.SetCount(3, 2);
  EXPECT_EQ(set.Bytes, (THeapBlock{2, 2, 2}));
  set.Bytes[0] = 4;
  set.SetCount(4, 1);
  EXPECT_EQ(set.Bytes, (THeapBlock{4, 2, 2, 1}));
  set.SetCount(-1, 0);
  EXPECT_EQ(set.Count, 0);
  EXPECT_TRUE(set.Bytes.empty());
}

TEST(TVekByteSet, ShortenDropsTrailingOutsideValuesAndKeepsToTheLimit) {
  TVekByteSet set;
  set.Bytes = {2, 0, 2, 2};
  set.Count = 4;
  set.Shorten(2, -1);
  EXPECT_EQ(set.Count, 2);
  EXPECT_EQ(set.Bytes, (THeapBlock{2, 0}));
  set.Shorten(2, 1);
  EXPECT_EQ(set.Count, 1);
  set.Bytes = {2, 2};
  set.Count = 2;
  set.Shorten(2, 5);
  EXPECT_EQ(set.Count, 0);
}

// A count far beyond the block read from a file must neither be written out as padding nor read past
// the block: the writer stores the entries held.
TEST(TVekByteSet, WriterStoresOnlyTheHeldEntries) {
  TVekItemItem item(1);
  item.HeroSet.Count = 2000000000;
  item.HeroSet.Bytes = {0, 1, 0};
  item.JobSet.Count = -7;
  item.JobSet.Bytes = {0, 0};
  TVekItemItem loaded(1);
  test::LoadRecord(loaded, test::SavedRecord(item));
  EXPECT_EQ(loaded.HeroSet.Count, 3);
  EXPECT_EQ(loaded.HeroSet.Bytes, (THeapBlock{0, 1, 0}));
  EXPECT_EQ(loaded.JobSet.Count, 0);
  EXPECT_TRUE(loaded.JobSet.Bytes.empty());
}

}  // namespace
}  // namespace qw
