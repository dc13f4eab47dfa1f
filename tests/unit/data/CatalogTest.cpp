/*
 * Pins down the chunk format and the behaviour of id-keyed lists built on it. A record is a run of
 * chunks, each a variable-length id, a length and that many bytes, closed by id 0; a list is a
 * count followed by an id and a record for each item. The record tests go through Saved and Load,
 * often with hand-written bytes, to check defaults, skipping of odd chunks and errors on short
 * data. The list tests then check id order, lookup, renumbering and the state left behind by a
 * failed load.
 */
#include <vector>

#include <gtest/gtest.h>

#include "data/Catalog.h"
#include "data/StreamUtils.h"
#include "support/AllKindsRecord.h"

namespace qw {
namespace {

using test::TAllKindsList;
using test::TAllKindsRecord;
using test::TInnerList;
using TBytes = std::vector<uint8_t>;

TBytes Saved(TCatalogBaseItem& record) {
  TMemoryStream stream;
  record.SaveToStream(stream);
  return stream.Bytes();
}

// Each call wraps the bytes in a new stream, so a second load into the same record starts at the
// first byte again.
void Load(TCatalogBaseItem& record, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  record.LoadFromStream(stream);
}

// Heap has exactly BlockCount bytes, so no padding hides a difference, and list ids 2 and 5 leave
// gaps that must survive saving.
void FillEveryField(TAllKindsRecord& r) {
  r.Number = -70000;
  r.Name = "Ralph";
  r.Title = "Knight";
  r.Flag = 9;
  r.Ratio = -0.25;
  r.Block[0] = 1;
  r.Block[3] = 4;
  r.BlockCount = 3;
  r.Heap = {0xAA, 0xBB, 0xCC};
  r.List.GetOrCreate(2).Level = 40;
  r.List.GetOrCreate(5).Name = "five";
  r.Inner.Value = 300;
  r.Inner.Text = "in";
  r.Small = -2;
  r.Enabled = true;
}

TEST(TCatalogBaseItem, DefaultsSaveOnlyTheNeverOmittedChunks) {
  TAllKindsRecord record;
  // Read as chunks: 3 is an empty string, 6 a block of four zeros, 7 an empty heap block, 8 a list
  // whose count is 0, 9 a record holding just its end byte, then the final 0. The other chunks sit
  // at their defaults and are left out.
  const TBytes expected{3, 0, 6, 4, 0, 0, 0, 0, 7, 0, 8, 1, 0, 9, 1, 0, 0};
  EXPECT_EQ(Saved(record), expected);
}

TEST(TCatalogBaseItem, EveryKindRoundTripsByteForByte) {
  TAllKindsRecord record;
  FillEveryField(record);
  const TBytes first = Saved(record);
  TAllKindsRecord copy;
  Load(copy, first);
  EXPECT_EQ(copy.Number, -70000);
  EXPECT_EQ(copy.Name, "Ralph");
  EXPECT_EQ(copy.Title, "Knight");
  EXPECT_EQ(copy.Flag, 9);
  EXPECT_EQ(copy.Ratio, -0.25);
  EXPECT_EQ(copy.Block[3], 4);
  EXPECT_EQ(copy.Heap, (THeapBlock{0xAA, 0xBB, 0xCC}));
  ASSERT_EQ(copy.List.Count(), 2);
  EXPECT_EQ(copy.List.GetById(2).Level, 40);
  EXPECT_EQ(copy.List.GetById(5).Name, "five");
  EXPECT_EQ(copy.Inner.Value, 300);
  EXPECT_EQ(copy.Inner.Text, "in");
  EXPECT_EQ(copy.Small, -2);
  EXPECT_TRUE(copy.Enabled);
  // Saving the copy again also catches fields that the checks above do not name, such as Block[0]
  // and BlockCount.
  EXPECT_EQ(Saved(copy), first);
}

TEST(TCatalogBaseItem, NegativeIntegerIsAFiveGroupChunk) {
  TAllKindsRecord record;
  record.Number = -1;
  const TBytes bytes = Saved(record);
  // Id 1, length 5, then -1 as 32 one-bits in groups of seven, highest first. The top group has
  // four bits, giving 0x0F with the continuation bit 0x80, and the last group, 0x7F, has no
  // continuation bit.
  const TBytes head{1, 5, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F};
  EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin()));
}

TEST(TCatalogBaseItem, LoadingAgainLeavesNoTraceOfTheFirstLoad) {
  TAllKindsRecord source;
  FillEveryField(source);
  TAllKindsRecord record;
  Load(record, Saved(source));
  // A lone 0 is a complete record without chunks, so every field must return to its default
  // instead of keeping what the first load set.
  Load(record, TBytes{0});
  EXPECT_EQ(record.Number, -5);
  EXPECT_EQ(record.Name, "");
  EXPECT_EQ(record.List.Count(), 0);
  EXPECT_EQ(record.Inner.Value, 7);
}

TEST(TCatalogBaseItem, WrongLengthBlocksAndUnknownIdsAreSkipped) {
  // unknown id 500 (3 bytes), block of 3 bytes (wrong), byte of 2 bytes (wrong), double of 4 bytes
  // (wrong), then a valid integer: everything before it keeps its default.
  const TBytes bytes{0x83, 0x74, 3, 1, 2, 3, 6, 3, 1, 2, 3, 4, 2, 1, 1, 5, 4, 1, 2, 3, 4, 1, 1, 42, 0};
  // Id 500 is stored as 0x83 0x74, which is 3 * 128 + 116. Skipping must follow the stated lengths
  // exactly: one byte off and payload would be taken for ids, and the 42 at the end would not
  // load.
  TAllKindsRecord record;
  Load(record, bytes);
  EXPECT_EQ(record.Block[0], 0);
  EXPECT_EQ(record.Flag, 3);
  EXPECT_EQ(record.Ratio, 1.5);
  EXPECT_EQ(record.Number, 42);
}

TEST(TCatalogBaseItem, SurplusBytesInAChunkAreSkipped) {
  // integer chunk of length 3 holding 1 byte of value and two surplus bytes; nested record with surplus.
  const TBytes bytes{1, 3, 9, 0xEE, 0xEE, 9, 4, 1, 1, 5, 0, 2, 2, 'a', 'b', 0};
  // Chunk 1 takes 9 and steps over both 0xEE bytes. Chunk 9 holds 1 1 5 0, the inner record's
  // chunk 1 with value 5 and its end byte. Name loads only if both chunks end where their lengths
  // say.
  TAllKindsRecord record;
  Load(record, bytes);
  EXPECT_EQ(record.Number, 9);
  EXPECT_EQ(record.Inner.Value, 5);
  EXPECT_EQ(record.Name, "ab");
}

TEST(TCatalogBaseItem, NestedRecordThatReadsPastItsChunkIsCutBack) {
  // chunk 9 holds 2 bytes, but its record (1 1 ...) needs more: it is cut back at the chunk's end, keeps
  // its defaults for the chunk it could not finish, and the outer record goes on (chunk 1 below).
  TAllKindsRecord record;
  Load(record, TBytes{9, 2, 1, 1, 1, 1, 42, 0});
  EXPECT_EQ(record.Inner.Value, 7);
  EXPECT_EQ(record.Number, 42);
  // A nested list likewise: count 2, one entry, then the chunk ends; the list ends empty.
  Load(record, TBytes{8, 3, 2, 1, 0, 1, 1, 43, 0});
  EXPECT_EQ(record.List.Count(), 0);
  EXPECT_EQ(record.Number, 43);
}

// An integer is read from its own chunk only: a varint that runs on past the stated length does not read
// the next chunk's bytes; the member keeps its default and the next chunk loads.
struct TCutIntegerCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* Label;
  TBytes Bytes;
  // The value expected after loading; -5 is the record's default and means the chunk was ignored.
  int32_t Number;
  std::string Name;
};

class CutIntegerTest : public testing::TestWithParam<TCutIntegerCase> {};

TEST_P(CutIntegerTest, IntegerStopsAtItsChunksEnd) {
  TAllKindsRecord record;
  Load(record, GetParam().Bytes);
  EXPECT_EQ(record.Number, GetParam().Number);
  EXPECT_EQ(record.Name, GetParam().Name);
}

// In the whole varint, 0x82 0x2C is 2 * 128 + 44 = 300. In the two-of-five case both bytes carry
// the continuation bit, so the value is still unfinished when the chunk ends.
INSTANTIATE_TEST_SUITE_P(
    Chunks, CutIntegerTest,
    testing::Values(
        // length 1, but the varint's first byte says more follow: the next chunk (2, "ab") still loads.
        TCutIntegerCase{"LengthOneRunsOn", {1, 1, 0x81, 2, 2, 'a', 'b', 0}, -5, "ab"},
        TCutIntegerCase{"LengthZero", {1, 0, 2, 2, 'a', 'b', 0}, -5, "ab"},
        TCutIntegerCase{"LengthTwoOfFive", {1, 2, 0x8F, 0xFF, 2, 1, 'c', 0}, -5, "c"},
        TCutIntegerCase{"WholeVarint", {1, 2, 0x82, 0x2C, 2, 1, 'c', 0}, 300, "c"}),
    [](const testing::TestParamInfo<TCutIntegerCase>& info) { return std::string(info.param.Label); });

TEST(TCatalogBaseItem, NestedChunkLongerThanTheDataRaises) {
  TAllKindsRecord record;
  // The length 10 exceeds the two bytes left in the stream. Cutting back works only when the
  // chunk's end lies within the data, so this has to raise.
  EXPECT_THROW(Load(record, TBytes{9, 10, 1, 1}), EReadError);
}

TEST(TCatalogBaseItem, HeapBlockOrStringLongerThanTheDataRaises) {
  TAllKindsRecord record;
  // The length decodes to 0xFFFFFFF0, which is huge as unsigned and -16 as signed. It must end in
  // a read error, not in an allocation failure or a chunk taken as empty.
  EXPECT_THROW(Load(record, TBytes{7, 0x8F, 0xFF, 0xFF, 0xFF, 0x70, 1, 2}), EReadError);
  EXPECT_THROW(Load(record, TBytes{2, 0x8F, 0xFF, 0xFF, 0xFF, 0x70, 'a'}), EReadError);
}

TEST(TCatalogBaseItem, WriterPadsAHeapBlockShorterThanItsCount) {
  TAllKindsRecord record;
  record.BlockCount = 4;
  record.Heap = {1, 2};
  TAllKindsRecord copy;
  Load(copy, Saved(record));
  EXPECT_EQ(copy.Heap, (THeapBlock{1, 2, 0, 0}));
}

TEST(TCatalogBaseItem, EveryTruncationRaisesReadError) {
  TAllKindsRecord record;
  FillEveryField(record);
  const TBytes whole = Saved(record);
  // The last cut removes just the closing 0, so even a record whose chunks are all complete must
  // raise without its end byte.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    TAllKindsRecord target;
    EXPECT_THROW(Load(target, TBytes(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(cut))), EReadError)
        << cut;
  }
}

TEST(TCatalogBaseItem, AssignCopiesThroughTheChunkFormat) {
  TAllKindsRecord source;
  FillEveryField(source);
  TAllKindsRecord target;
  target.Assign(source);
  EXPECT_EQ(Saved(target), Saved(source));
  // Only the chunks the target describes take effect.
  test::TInnerRecord inner;
  // Chunks are matched by id, not by class: the source's Number and Name are chunks 1 and 2, which
  // the inner record knows as Value and Text.
  inner.Assign(source);
  EXPECT_EQ(inner.Value, -70000);
  EXPECT_EQ(inner.Text, "Ralph");
}

TEST(TCatalogBaseItem, AssignFromItselfKeepsItsFields) {
  TAllKindsRecord record;
  FillEveryField(record);
  const TBytes before = Saved(record);
  // Loading resets the fields first, so the source has to be written out in full before the target
  // is touched.
  record.Assign(record);
  EXPECT_EQ(Saved(record), before);
}

TEST(TCatalogBaseItem, EmptyRecordSavesAsOneZeroByte) {
  // No id is ever given a kind here, which leaves the writer nothing but the end byte.
  class TEmpty : public TCatalogBaseItem {
    void DescribeField(int32_t, TCatalogVarData&, bool) override {}
  } empty;
  EXPECT_EQ(Saved(empty), TBytes{0});
}

std::vector<int32_t> Ids(const TCatalog& list) {
  std::vector<int32_t> ids;
  for (const auto& item : list.Items()) {
    ids.push_back(item->Id);
  }
  return ids;
}

// A list of default items with these ids, made through GetOrCreate.
struct TListWithIds : TInnerList {
  TListWithIds(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) {
      GetOrCreate(id);
    }
  }
};

TEST(TCatalog, GetOrCreateKeepsIdsSorted) {
  TListWithIds list{1, 2, 7};
  TCatalogItem& made = list.GetOrCreate(5);
  EXPECT_EQ(made.Id, 5);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 5, 7}));
  // Comparing addresses shows that an existing id yields the same object, not an equal new one.
  EXPECT_EQ(&list.GetOrCreate(5), &made);
  list.GetOrCreate(-3);
  EXPECT_EQ(Ids(list).front(), -3);
}

// Id 2 sits at index id - 1, but 7 sits at index 2 and needs a search. Id 3 would land on the item
// with id 7, and 0 would land before the first item; both must give null.
TEST(TCatalog, FindByIdFastPathScanAndMiss) {
  TListWithIds list{1, 2, 7};
  EXPECT_EQ(list.FindById(2)->Id, 2);
  EXPECT_EQ(list.FindById(7)->Id, 7);
  EXPECT_EQ(list.FindById(8), nullptr);
  EXPECT_EQ(list.FindById(3), nullptr);
  EXPECT_EQ(list.FindById(0), nullptr);
  EXPECT_EQ(TInnerList().FindById(1), nullptr);
}

TEST(TCatalog, AddFollowsTheLastId) {
  TInnerList empty;
  EXPECT_EQ(empty.Add().Id, 1);
  TListWithIds gapped{1, 2, 7};
  EXPECT_EQ(gapped.Add().Id, 8);
  // The largest id a file can give wraps as a 32-bit sum.
  TListWithIds last{2147483647};
  // Written as a difference because 2147483648 does not fit an int, so its negation cannot be
  // spelled directly as an int literal.
  EXPECT_EQ(last.Add().Id, -2147483647 - 1);
}

TEST(TCatalog, DeleteRenumbersTheItemsAfterIt) {
  TListWithIds list{1, 2, 3, 4};
  list.GetOrCreate(3).Level = 33;
  // Delete takes an id, not an index. Items 3 and 4 become 2 and 3 and keep their contents, so ids
  // remembered from before the call may name another item afterwards. An unknown id, such as 9
  // below, changes nothing.
  list.Delete(2);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.GetById(2).Level, 33);
  list.Delete(9);
  EXPECT_EQ(list.Count(), 3);
}

TEST(TCatalog, ResetMakesItemsWithDefaults) {
  TListWithIds list{4, 9};
  list.GetOrCreate(4).Level = 50;
  list.Reset(3);
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(list.GetById(1).Level, 1);
}

TEST(TCatalog, ItemByIndexBounds) {
  TListWithIds list{3};
  EXPECT_EQ(list.ItemByIndex(0)->Id, 3);
  // One past the end gives null while a negative index raises; GetByIndex, tested below, raises
  // for the former too.
  EXPECT_EQ(list.ItemByIndex(1), nullptr);
  EXPECT_THROW(list.ItemByIndex(-1), EListError);
}

TEST(TCatalog, CheckedGettersRaiseTheKindsMessage) {
  TListWithIds list{1};
  try {
    list.GetById(2);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Event script referenced a switch that does not exist.");
  }
  EXPECT_THROW(list.GetByIndex(1), Exception);
  EXPECT_EQ(list.GetByIndex(0).Id, 1);
}

TEST(TCatalog, AssignCopiesEveryItemUnderItsId) {
  TListWithIds source{2, 6};
  source.GetOrCreate(6).Name = "six";
  TListWithIds target{1};
  target.Assign(source);
  EXPECT_EQ(Ids(target), (std::vector<int32_t>{2, 6}));
  EXPECT_EQ(target.GetById(6).Name, "six");
}

TEST(TCatalog, RoundTripsAndDuplicateIdsLoadTheSameItem) {
  TListWithIds list{1, 3};
  list.GetOrCreate(3).Level = 12;
  TMemoryStream stream;
  list.SaveToStream(stream);
  // Saving leaves the position at the end, so the stream must be rewound before it is read.
  stream.SetPosition(0);
  TInnerList copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(Ids(copy), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(copy.GetById(3).Level, 12);

  // count 2, id 4 with level 5, id 4 again with defaults: the second load wins.
  TMemoryStream twice(TBytes{2, 4, 2, 1, 5, 0, 4, 0});
  copy.LoadFromStream(twice);
  EXPECT_EQ(Ids(copy), (std::vector<int32_t>{4}));
  EXPECT_EQ(copy.GetById(4).Level, 1);
}

TEST(TCatalog, ALoadThatFailsHalfwayEndsEmpty) {
  TListWithIds list{1};
  // Count 3, two empty items with ids 1 and 2, then id 5 with no record after it. The two items
  // already read must go as well.
  TMemoryStream stream(TBytes{3, 1, 0, 2, 0, 5});
  EXPECT_THROW(list.LoadFromStream(stream), EReadError);
  EXPECT_EQ(list.Count(), 0);
  // This count has all 32 bits set, so it reads as -1 when signed; it must neither pass for an
  // empty list nor be trusted as a size to reserve.
  TMemoryStream huge(TBytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1, 0});
  EXPECT_THROW(list.LoadFromStream(huge), EReadError);
  EXPECT_EQ(list.Count(), 0);
}

TEST(TCatalog, ListOfRecordsWithEveryKindRoundTrips) {
  TAllKindsList list;
  FillEveryField(list.GetOrCreate(1));
  list.GetOrCreate(4).Title = "four";
  TMemoryStream stream;
  list.SaveToStream(stream);
  stream.SetPosition(0);
  TAllKindsList copy;
  copy.LoadFromStream(stream);
  TMemoryStream again;
  copy.SaveToStream(again);
  EXPECT_EQ(again.Bytes(), stream.Bytes());
}

}  // namespace
}  // namespace qw
