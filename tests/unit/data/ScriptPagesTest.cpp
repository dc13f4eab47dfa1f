// The three records that carry a script, each under its own chunk ids: common events (21, 22), map event
// pages (51, 52) and battle event pages (11, 12).
#include <algorithm>

#include <gtest/gtest.h>

#include "data/VD_CmnEvent.h"
#include "data/VD_Event.h"
#include "data/VD_MonGroup.h"
#include "fixtures/EventFixture.h"
#include "fixtures/Fixture.h"
#include "unit/data/EventRecordTestSupport.h"

namespace qw {
namespace {

using test::Load;
using test::TBytes;

// The primary template is declared but not defined, so adding a page type to the suite without a
// specialization that names its two chunk ids fails to compile.
template <class TPage>
struct TScriptChunks;
template <>
struct TScriptChunks<TVekCommonEventItem> {
  static constexpr uint8_t Size = 21;
  static constexpr uint8_t Data = 22;
};
template <>
struct TScriptChunks<TVekEventPageItem> {
  static constexpr uint8_t Size = 51;
  static constexpr uint8_t Data = 52;
};
template <>
struct TScriptChunks<TVekBattleEventPageItem> {
  static constexpr uint8_t Size = 11;
  static constexpr uint8_t Data = 12;
};

// The ids are copied into the fixture so that a test body can reach them as this->kSize and
// this->kData; the this-> is needed because the base class depends on the type parameter.
template <class TPage>
class ScriptPage : public testing::Test {
 protected:
  static constexpr uint8_t kSize = TScriptChunks<TPage>::Size;
  static constexpr uint8_t kData = TScriptChunks<TPage>::Data;
};

using TScriptPages = testing::Types<TVekCommonEventItem, TVekEventPageItem, TVekBattleEventPageItem>;
TYPED_TEST_SUITE(ScriptPage, TScriptPages);

TYPED_TEST(ScriptPage, EmptyScriptSavedAndReloadedReadsBackEmpty) {
  TypeParam page(1);
  page.Script.Clear();
  const TBytes saved = fixture::RecordBytes(page);
  // An empty script is still written, as its data chunk id followed by a length of 0. The pair is
  // searched for in the whole record because other chunks surround it.
  const TBytes emptyBlock{this->kData, 0};
  EXPECT_NE(std::search(saved.begin(), saved.end(), emptyBlock.begin(), emptyBlock.end()), saved.end());
  TypeParam copy(1);
  Load(copy, saved);
  EXPECT_EQ(copy.Script.Count(), 0);
  EXPECT_EQ(fixture::RecordBytes(copy), saved);
}

TYPED_TEST(ScriptPage, ScriptChunksLoadIntoTheScript) {
  TypeParam page(1);
  const TBytes packed = fixture::PackScript({{.Code = 10110, .Text = "Hi", .Args = {-1}}, {}});
  // Layout: size chunk (id, length 1, value), data chunk (id, length, bytes), then the 0 that ends
  // the record. Writing the size as one byte works while the packed script stays under 128 bytes,
  // since larger numbers take two.
  TBytes record{this->kSize, 1, static_cast<uint8_t>(packed.size()), this->kData,
                static_cast<uint8_t>(packed.size())};
  record.insert(record.end(), packed.begin(), packed.end());
  record.push_back(0);
  Load(page, record);
  ASSERT_EQ(page.Script.Count(), 2);
  EXPECT_EQ(page.Script.GetLine(0).Text, "Hi");
  EXPECT_EQ(page.Script.GetLine(0).GetArg(0), -1);
}

TYPED_TEST(ScriptPage, SizeBeyondTheDataDecodesOnlyTheData) {
  TypeParam page(1);
  // The size chunk claims 0x87 0xFF 0x7F, which is 7 * 16384 + 127 * 128 + 127 = 131071 bytes,
  // while the data chunk holds 4. Those four zeros decode to one line with code 0, and the fifth
  // zero ends the record.
  Load(page, {this->kSize, 3, 0x87, 0xFF, 0x7F, this->kData, 4, 0, 0, 0, 0, 0});
  ASSERT_EQ(page.Script.Count(), 1);
  EXPECT_EQ(page.Script.GetLine(0).Code, 0);
}

TYPED_TEST(ScriptPage, AssignCopiesTheScript) {
  TypeParam source(1);
  fixture::SetScript(source, {{.Code = 10110, .Text = "copied"}});
  TypeParam copy(1);
  copy.Assign(source);
  ASSERT_EQ(copy.Script.Count(), 2);
  EXPECT_EQ(copy.Script.GetLine(0).Text, "copied");
  // The copy must own its lines: a shared script would let this edit show up in the source.
  copy.Script.GetLine(0).Text = "changed";
  EXPECT_EQ(source.Script.GetLine(0).Text, "copied");
}

}  // namespace
}  // namespace qw
