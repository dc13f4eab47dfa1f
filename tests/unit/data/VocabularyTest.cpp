/*
 * Checks the texts of a vocabulary record, which can be reached by number through Term or as named
 * fields of the shop and inn sets. The number is the chunk id, and a set covers a run of
 * consecutive ids, so both ways give the same text. Saving writes a chunk for each text id even
 * when the text is empty, which is why the id list built here describes the whole default record.
 */
#include <gtest/gtest.h>

#include "data/VD_Vocabulary.h"
#include "fixtures/SystemFixture.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

// Every chunk id that holds a text, in order.
std::vector<uint32_t> TextChunkIds() {
  std::vector<uint32_t> ids;
  const auto range = [&ids](uint32_t first, uint32_t last) {
    for (uint32_t id = first; id <= last; ++id) {
      ids.push_back(id);
    }
  };
  // The gaps matter as much as the ranges: ids such as 38, 52 and 109 hold no text and must not be
  // written. The ranges add up to 125 ids.
  range(1, 37);
  range(41, 51);
  range(54, 64);
  range(67, 77);
  range(80, 89);
  range(92, 93);
  range(95, 95);
  range(101, 108);
  range(110, 110);
  range(112, 112);
  range(114, 115);
  range(117, 140);
  range(146, 148);
  range(151, 153);
  return ids;
}

TEST(TVekVocabulary, DefaultsWriteEveryTextEmpty) {
  TVekVocabulary vocabulary;
  TBytes expected;
  for (const uint32_t id : TextChunkIds()) {
    const TBytes chunk = StringChunk(id, "");
    expected.insert(expected.end(), chunk.begin(), chunk.end());
  }
  expected.push_back(0);
  EXPECT_EQ(Saved(vocabulary), expected);
}

TEST(TVekVocabulary, EmptyRecordEmptiesEveryTextAndEverySet) {
  TVekVocabulary vocabulary;
  fixture::FillVocabulary(vocabulary);
  Load(vocabulary, {0});
  for (const uint32_t id : TextChunkIds()) {
    EXPECT_EQ(vocabulary.Term(static_cast<int32_t>(id)), "") << id;
  }
  EXPECT_EQ(vocabulary.GetShop(2)->Sold, "");
  EXPECT_EQ(vocabulary.GetInn(1)->Question, "");
}

TEST(TVekVocabulary, ShopAndInnSetsHoldTheirChunksInOrder) {
  TVekVocabulary vocabulary;
  // Shop sets have 11 texts and start at 41, 54 and 67, so 51 and 77 are the last texts of sets 0
  // and 2. Inn sets have 5 texts and start at 80 and 85, which makes 86 the second text of inn 1.
  Load(vocabulary, Record({StringChunk(41, "hello"), StringChunk(51, "sold"), StringChunk(54, "hi"),
                           StringChunk(77, "gone"), StringChunk(80, "rest"), StringChunk(86, "night"),
                           StringChunk(89, "no")}));
  EXPECT_EQ(vocabulary.GetShop(0)->Greeting, "hello");
  EXPECT_EQ(vocabulary.GetShop(0)->Sold, "sold");
  EXPECT_EQ(vocabulary.GetShop(1)->Greeting, "hi");
  EXPECT_EQ(vocabulary.GetShop(2)->Sold, "gone");
  EXPECT_EQ(vocabulary.GetInn(0)->Greeting, "rest");
  EXPECT_EQ(vocabulary.GetInn(1)->AfterPrice, "night");
  EXPECT_EQ(vocabulary.GetInn(1)->CancelChoice, "no");
  EXPECT_EQ(vocabulary.Term(86), "night");
}

TEST(TVekVocabulary, KindsOutsideTheTablesGiveNothing) {
  TVekVocabulary vocabulary;
  EXPECT_EQ(vocabulary.GetShop(3), nullptr);
  EXPECT_EQ(vocabulary.GetShop(-1), nullptr);
  EXPECT_EQ(vocabulary.GetInn(2), nullptr);
  EXPECT_EQ(vocabulary.GetInn(-1), nullptr);
  EXPECT_NE(vocabulary.GetInn(1), nullptr);
}

TEST(TVekVocabulary, ChunksThatHoldNoTextAreSkipped) {
  TVekVocabulary vocabulary;
  // The one valid chunk comes last, so Gold arrives only if the six before it are stepped over by
  // their length.
  Load(vocabulary,
       Record({StringChunk(38, "a"), StringChunk(52, "b"), StringChunk(90, "c"), StringChunk(109, "d"),
               StringChunk(150, "e"), StringChunk(154, "f"), StringChunk(95, "Gold")}));
  EXPECT_EQ(vocabulary.Term(vtCurrency), "Gold");
  for (const int32_t id : {38, 52, 90, 109, 150, 154, 0, -1}) {
    EXPECT_EQ(vocabulary.Term(id), "") << id;
  }
  vocabulary.SetTerm(38, "ignored");
  EXPECT_EQ(vocabulary.Term(38), "");
  // The four extra bytes are the letters of Gold; its id and its length byte are in the default
  // record too.
  EXPECT_EQ(Saved(vocabulary).size(), Saved(*std::make_unique<TVekVocabulary>()).size() + 4);
}

TEST(TVekVocabulary, SampleRoundTripsByteForByte) {
  TVekVocabulary vocabulary;
  fixture::FillVocabulary(vocabulary);
  ExpectRoundTrip(vocabulary);
  TVekVocabulary copy;
  Load(copy, Saved(vocabulary));
  EXPECT_EQ(copy.Term(vtNormal), "Normal");
  EXPECT_EQ(copy.GetShop(1)->BuyChoice, "Buy");
  // 68 is the second text of shop set 2, which starts at 67.
  EXPECT_EQ(copy.Term(68), "Anything else?");
}

}  // namespace
}  // namespace qw
