/*
 * Checks battle animations with their frames, cells and timings, and above all the byte cache that
 * each animation keeps. Loading or saving a list leaves an animation clean, with its record bytes
 * in RawRecord; a clean one is then saved from those bytes, and a load that brings the same bytes
 * leaves it unparsed. Code that edits an animation in memory therefore has to set Dirty before the
 * list is saved. The list tests cover what this means for changed, repeated, shortened and cut-off
 * input, and the tables at the end check single chunks.
 */
#include <gtest/gtest.h>

#include "data/VD_Animation.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

// Joins byte pieces into list data by hand: {{1, 1}, record} gives count 1, id 1 and then the
// record of that item.
TBytes Concat(std::initializer_list<TBytes> parts) {
  TBytes bytes;
  for (const TBytes& part : parts) {
    bytes.insert(bytes.end(), part.begin(), part.end());
  }
  return bytes;
}

TEST(TVekAnimationItem, FreshAnimationHasTwentyEmptyFramesAndIsDirty) {
  TVekAnimationItem animation(1);
  ASSERT_EQ(animation.PatternCount(), 20);
  for (int32_t index = 0; index < 20; ++index) {
    EXPECT_EQ(animation.Patterns.ItemByIndex(index)->Id, index + 1);
    EXPECT_EQ(animation.Patterns.ItemByIndex(index)->Cells.Count(), 0);
  }
  // A new animation has no cached bytes yet, so it must start dirty or its first save would have
  // nothing to write.
  EXPECT_TRUE(animation.Dirty);
  EXPECT_EQ(animation.RawRecord.Size(), 0);
  EXPECT_EQ(animation.Name + animation.GraphicName, "");
  EXPECT_EQ(animation.Large, 0);
  EXPECT_EQ(animation.Timings.Count(), 0);
  EXPECT_EQ(animation.Scope, 0);
  EXPECT_EQ(animation.Position, 2);
}

TEST(TVekAnimationItem, RecordWithoutFramesLoadsTwentyAndKeepsItsBytes) {
  TVekAnimationItem animation(1);
  const TBytes bytes = Record({StringChunk(1, "Spark"), DataChunk(10, {0})});
  Load(animation, bytes);
  EXPECT_EQ(animation.Name, "Spark");
  // Chunk 10 carries Position 0, which differs from the default of 2, so the value must come from
  // the record.
  EXPECT_EQ(animation.Position, 0);
  EXPECT_EQ(animation.PatternCount(), 20);
  EXPECT_FALSE(animation.Dirty);
  // The cache holds the bytes as they were read. The twenty frames added for the absent chunk 12
  // do not appear in it and do not make the animation dirty.
  EXPECT_EQ(animation.RawRecord.Bytes(), bytes);
}

TEST(TVekAnimationItem, DefaultsSaveTheListsAndTheTwoBlocks) {
  TVekAnimationItem animation(1);
  TBytes frames{20};
  for (uint8_t id = 1; id <= 20; ++id) {
    // One empty frame is its id, then chunk 1 of length 1 holding a cell count of 0, then the
    // closing 0. Twenty of them behind the count byte make 1 + 20 * 5 = 101 bytes.
    const TBytes frame{id, 1, 1, 0, 0};
    frames.insert(frames.end(), frame.begin(), frame.end());
  }
  const TBytes expected =
      Record({DataChunk(6, {0}), DataChunk(9, {0}), DataChunk(10, {2}), DataChunk(12, frames)});
  EXPECT_EQ(Saved(animation), expected);
  // Saving also fills the cache and clears Dirty, just as loading does.
  EXPECT_FALSE(animation.Dirty);
  EXPECT_EQ(animation.RawRecord.Bytes(), expected);
}

TEST(TVekAnimationItem, FramesOfTheRecordReplaceTheTwentyDefaults) {
  TVekAnimationItem animation(1);
  // The data reads as count 2, then id 1 with an empty record and id 4 with an empty record. Ids
  // may have gaps, so the second frame is found at index 1 but carries id 4.
  Load(animation, Record({DataChunk(12, {2, 1, 0, 4, 0})}));
  ASSERT_EQ(animation.PatternCount(), 2);
  EXPECT_EQ(animation.Patterns.ItemByIndex(1)->Id, 4);
  EXPECT_EQ(animation.Patterns.ItemByIndex(2), nullptr);
}

TEST(TVekAnimationTimingItem, EmptyRecordLoadsTheDefaults) {
  TVekAnimationTimingItem timing(1);
  timing.FlashRed = 2;
  Load(timing, {0});
  EXPECT_EQ(timing.Frame, 0);
  EXPECT_EQ(timing.Sound.Name, "(OFF)");
  EXPECT_EQ(timing.FlashScope, 0);
  EXPECT_EQ(timing.FlashRed, 31);
  EXPECT_EQ(timing.FlashGreen, 31);
  EXPECT_EQ(timing.FlashBlue, 31);
  EXPECT_EQ(timing.FlashPower, 31);
  EXPECT_EQ(timing.Shake, 0);
  // The sound and the flash scope are written even at their defaults; the other fields are left
  // out.
  EXPECT_EQ(Saved(timing), Record({DataChunk(2, kSoundOffRecord), DataChunk(3, {0})}));
}

TEST(TVekAnimationCellItem, EmptyRecordLoadsTheDefaultsAndSavesAsTheTerminator) {
  TVekAnimationCellItem cell(1);
  // Zoom and Visible start off their defaults to prove that an empty record resets them.
  cell.Zoom = 5;
  cell.Visible = 0;
  Load(cell, {0});
  EXPECT_EQ(cell.Visible, 1);
  EXPECT_EQ(cell.Pattern + cell.X + cell.Y + cell.Transparency, 0);
  EXPECT_EQ(cell.Zoom, 100);
  EXPECT_EQ(cell.Red, 100);
  EXPECT_EQ(cell.Green, 100);
  EXPECT_EQ(cell.Blue, 100);
  EXPECT_EQ(cell.Saturation, 100);
  EXPECT_EQ(Saved(cell), (TBytes{0}));
}

TEST(TVekAnimationCellItem, SheetPlaceAndOpacity) {
  TVekAnimationCellItem cell(1);
  // Five cells make a sheet row, so pattern 13 lies in row 13 / 5 = 2 and column 13 % 5 = 3. A
  // transparency of 50 leaves half of 255, and 127.5 is cut to 127.
  Load(cell, Record({IntChunk(2, 13), IntChunk(10, 50)}));
  EXPECT_EQ(cell.SheetColumn(), 3);
  EXPECT_EQ(cell.SheetRow(), 2);
  EXPECT_EQ(cell.Opacity(), 127);
  cell.Transparency = 0;
  EXPECT_EQ(cell.Opacity(), 255);
  cell.Transparency = INT32_MIN;
  // No value is compared here, only the call is made: 100 minus INT32_MIN does not fit in 32 bits.
  cell.Opacity();
}

TEST(TVekAnimationItem, CleanAnimationSavesItsCachedBytesUntilMarkedChanged) {
  TVekAnimationItem animation(1);
  animation.Name = "Old";
  const TBytes first = Saved(animation);
  animation.Name = "New";
  // The new name is not saved, because the item is still clean and its cached bytes are written
  // instead.
  EXPECT_EQ(Saved(animation), first);
  animation.Dirty = true;
  TVekAnimationItem copy(1);
  Load(copy, Saved(animation));
  EXPECT_EQ(copy.Name, "New");
}

TEST(TVekAnimation, SampleListRoundTripsByteForByte) {
  TVekAnimation list;
  fixture::FillAnimation(list);
  const TBytes first = Saved(list);
  TVekAnimation copy;
  Load(copy, first);
  ASSERT_EQ(copy.Count(), 2);
  const TVekAnimationItem& slash = copy.GetById(1);
  EXPECT_EQ(slash.PatternCount(), 3);
  // Frames are looked up by id, which starts at 1, but cells by position, which starts at 0: this
  // is the second cell of frame 2.
  EXPECT_EQ(slash.Patterns.FindById(2)->Cells.ItemByIndex(1)->Pattern, 6);
  EXPECT_EQ(slash.Patterns.FindById(3)->Cells.ItemByIndex(0)->Transparency, 50);
  EXPECT_EQ(slash.Timings.ItemByIndex(1)->FlashPower, 20);
  EXPECT_EQ(copy.GetById(2).Timings.ItemByIndex(0)->Shake, 2);
  EXPECT_EQ(Saved(copy), first);
  // A second save of clean items writes the same bytes from their caches.
  EXPECT_EQ(Saved(copy), first);
}

TEST(TVekAnimation, SecondLoadOfTheSameBytesSkipsEveryAnimation) {
  TVekAnimation source;
  fixture::FillAnimation(source);
  const TBytes bytes = Saved(source);
  TVekAnimation list;
  Load(list, bytes);
  TVekAnimationItem* slash = &list.GetById(1);
  // These edits leave Dirty unset on purpose. If the second load parsed the record, both would be
  // undone, so their survival proves that the record was skipped.
  slash->Name = "Changed in memory";
  slash->Patterns.Clear();
  TMemoryStream stream(bytes);
  list.LoadFromStream(stream);
  // Skipped records must still be consumed from the stream, or the next id would be read from the
  // wrong place.
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_EQ(&list.GetById(1), slash);
  EXPECT_EQ(slash->Name, "Changed in memory");
  EXPECT_EQ(slash->PatternCount(), 0);
  EXPECT_EQ(list.GetById(2).Name, "Blaze");
}

TEST(TVekAnimation, ChangedBytesAreParsedDespiteTheCache) {
  TVekAnimation list;
  Load(list, Concat({{1, 1}, Record({StringChunk(1, "Old")})}));
  // "Old" and "New" are equally long, so a comparison of record sizes alone would wrongly skip
  // this load.
  Load(list, Concat({{1, 1}, Record({StringChunk(1, "New")})}));
  EXPECT_EQ(list.GetById(1).Name, "New");
  EXPECT_FALSE(list.GetById(1).Dirty);
}

TEST(TVekAnimation, SameIdTwiceInOneListLoadsBothRecordsInTurn) {
  const TBytes bytes =
      Concat({{2, 1}, Record({StringChunk(1, "A")}), {1}, Record({StringChunk(2, "Sheet")})});
  for (int pass = 0; pass < 2; ++pass) {
    TVekAnimation list;
    Load(list, bytes);
    // The cache now holds the second record, so the first one differs from it and is parsed, and
    // then the second differs again. The item must end as after the first load.
    Load(list, bytes);
    ASSERT_EQ(list.Count(), 1);
    // The second record has no name chunk, so loading it resets the name "A" to empty; the two
    // records are not merged.
    EXPECT_EQ(list.GetById(1).Name, "");
    EXPECT_EQ(list.GetById(1).GraphicName, "Sheet");
  }
}

TEST(TVekAnimation, ShorterListDeletesTheLastItemsFirst) {
  TVekAnimation source;
  for (int32_t id = 1; id <= 5; ++id) {
    fixture::AddAnimation(source, "Animation " + std::to_string(id));
  }
  TVekAnimation list;
  Load(list, Saved(source));
  // The addresses are kept to show that the load reuses the first three items and does not build
  // them anew.
  TVekAnimationItem* kept[3] = {&list.GetById(1), &list.GetById(2), &list.GetById(3)};
  source.Delete(5);
  source.Delete(4);
  Load(list, Saved(source));
  ASSERT_EQ(list.Count(), 3);
  for (int32_t index = 0; index < 3; ++index) {
    EXPECT_EQ(list.ItemByIndex(index), kept[index]);
  }
  EXPECT_EQ(list.FindById(4), nullptr);
}

TEST(TVekAnimation, ListWithIdGapsShrinksByPosition) {
  TVekAnimation list;
  list.GetOrCreate(1);
  list.GetOrCreate(3);
  list.GetOrCreate(9);
  // One item is loaded into three with ids 1, 3 and 9. Removing surplus items by number, ids 3 and
  // 2, would leave 9 behind, so the list has to shrink from its end.
  Load(list, Concat({{1, 1}, Record({StringChunk(1, "One")})}));
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.GetById(1).Name, "One");
}

TEST(TVekAnimation, FailedLoadEmptiesTheList) {
  TVekAnimation list;
  fixture::FillAnimation(list);
  TBytes bytes = Saved(list);
  bytes.resize(bytes.size() - 3);
  TVekAnimation target;
  // The target is filled beforehand, so a count of 0 shows that a failed load drops the old items
  // as well as those read so far.
  fixture::FillAnimation(target);
  EXPECT_THROW(Load(target, bytes), EReadError);
  EXPECT_EQ(target.Count(), 0);
}

TEST(TVekAnimation, CleanItemWhoseBytesAreCutShortFailsTheLoad) {
  TVekAnimation list;
  fixture::FillAnimation(list);
  const TBytes bytes = Saved(list);
  TVekAnimation target;
  Load(target, bytes);
  // The target is clean and holds the same animations, so the cut falls in a record that is being
  // matched with its cache. Running out of bytes there must raise too, not count as a match or a
  // mere difference.
  EXPECT_THROW(Load(target, TBytes(bytes.begin(), bytes.end() - 1)), EReadError);
  EXPECT_EQ(target.Count(), 0);
}

TEST(TVekAnimation, LoadItemAndSaveItemNeverTrustTheCache) {
  TVekAnimation list;
  fixture::FillAnimation(list);
  // Saving makes every animation clean, so the rename below is one the cache does not know about.
  Saved(list);
  TVekAnimationItem& blaze = list.GetById(2);
  blaze.Name = "Inferno";
  TMemoryStream out;
  // SaveItem takes a position, so 1 is the animation with id 2. It writes the current fields and
  // leaves the item dirty, unlike a save of the whole list.
  list.SaveItem(1, out);
  EXPECT_TRUE(blaze.Dirty);
  TVekAnimationItem check(2);
  out.SetPosition(0);
  check.LoadFromStream(out);
  EXPECT_EQ(check.Name, "Inferno");

  TMemoryStream in(Record({StringChunk(1, "Reloaded")}));
  list.LoadItem(0, in);
  EXPECT_EQ(list.GetById(1).Name, "Reloaded");
  // An item loaded on its own stays dirty, so the next save of the list builds its bytes from the
  // fields.
  EXPECT_TRUE(list.GetById(1).Dirty);
}

TEST(TVekAnimation, CheckedGettersRaiseTheMissingAnimationMessage) {
  TVekAnimation list;
  fixture::FillAnimation(list);
  EXPECT_EQ(list.GetByIndex(1).Name, "Blaze");
  ExpectMessage([&] { list.GetById(3); }, TMessageId::SMissingBattleAnimation);
  ExpectMessage([&] { list.GetByIndex(2); }, TMessageId::SMissingBattleAnimation);
  TMemoryStream stream;
  // The stream is empty, yet the missing animation is reported and not a read error, so the index
  // has to be checked before reading.
  ExpectMessage([&] { list.LoadItem(5, stream); }, TMessageId::SMissingBattleAnimation);
}

TEST(TVekAnimation, AssignCopiesEveryAnimation) {
  TVekAnimation source;
  fixture::FillAnimation(source);
  TVekAnimation copy;
  copy.Assign(source);
  EXPECT_EQ(Saved(copy), Saved(source));
  EXPECT_EQ(copy.GetById(2).Large, 1);
}

class TVekAnimationChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TVekAnimationChunks, FollowTheAnimationTables) {
  CheckChunk(GetParam());
}

using T = TVekAnimationTimingItem;
using C = TVekAnimationCellItem;
using N = TVekAnimationItem;

// The last value of a row is the field's default. Chunk 2, the sound, has no row here; the
// empty-record test above covers it.
INSTANTIATE_TEST_SUITE_P(
    Timing, TVekAnimationChunks,
    testing::Values(IntAt<T>("Frame", 1, &T::Frame, 0), BlockOf<T>("FlashScope", 3, &T::FlashScope, 0),
                    IntAt<T>("FlashRed", 4, &T::FlashRed, 31), IntAt<T>("FlashGreen", 5, &T::FlashGreen, 31),
                    IntAt<T>("FlashBlue", 6, &T::FlashBlue, 31),
                    IntAt<T>("FlashPower", 7, &T::FlashPower, 31), IntAt<T>("Shake", 8, &T::Shake, 0)),
    ChunkCaseName);

INSTANTIATE_TEST_SUITE_P(Cell, TVekAnimationChunks,
                         testing::Values(ByteAt<C>("Visible", 1, &C::Visible, 1),
                                         IntAt<C>("Pattern", 2, &C::Pattern, 0), IntAt<C>("X", 3, &C::X, 0),
                                         IntAt<C>("Y", 4, &C::Y, 0), IntAt<C>("Zoom", 5, &C::Zoom, 100),
                                         IntAt<C>("Red", 6, &C::Red, 100),
                                         IntAt<C>("Green", 7, &C::Green, 100),
                                         IntAt<C>("Blue", 8, &C::Blue, 100),
                                         IntAt<C>("Saturation", 9, &C::Saturation, 100),
                                         IntAt<C>("Transparency", 10, &C::Transparency, 0)),
                         ChunkCaseName);

// Chunks 6 and 12 hold the lists of timings and frames and are checked by the tests above, not by
// this table.
INSTANTIATE_TEST_SUITE_P(Animation, TVekAnimationChunks,
                         testing::Values(Text<N>("Name", 1, &N::Name, true),
                                         Text<N>("GraphicName", 2, &N::GraphicName, true),
                                         ByteAt<N>("Large", 3, &N::Large, 0),
                                         BlockOf<N>("Scope", 9, &N::Scope, 0),
                                         BlockOf<N>("Position", 10, &N::Position, 2)),
                         ChunkCaseName);

}  // namespace
}  // namespace qw
