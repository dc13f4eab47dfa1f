// The field list against the same chunk table written as a switch: the same bytes, the same defaults,
// and a derived class that describes more chunks is still saved whole.
#include <vector>

#include <gtest/gtest.h>

#include "data/CatalogFields.h"
#include "support/AllKindsRecord.h"

namespace qw {
namespace {

using test::TAllKindsRecord;
using TBytes = std::vector<uint8_t>;

// TAllKindsRecord's chunks and defaults, as a field list.
class TListedRecord : public TAllKindsRecord {
 public:
  // The virtual call made here runs this class's SetDefaults even while a TExtendedRecord is being
  // built, because the derived part does not exist yet. Extra therefore gets its starting value
  // from its own initializer, not from the field list.
  TListedRecord() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override {
    Fields().Describe(*this, id, d, reading);
  }
  void SetDefaults() override { Fields().SetDefaults(*this); }

 protected:
  // TExtendedRecord inherits this override, yet its chunk 500 is not in the table. The object is
  // passed along with the table, and the derived-class test below fails if that chunk is dropped.
  const std::vector<int32_t>* SavedIds() const override { return SavedIdsOf(*this, Fields()); }

 private:
  // The table is built on the first call and shared by every record of the class, so its entries
  // hold member pointers and captureless lambdas that take the record as an argument. Keep
  // per-record state out of it.
  static const TFieldList<TListedRecord>& Fields() {
    static const auto fields =
        TFieldList<TListedRecord>()
            .Integer(1, &TListedRecord::Number, -5)
            .String(2, &TListedRecord::Name)
            .String(3, &TListedRecord::Title, false)
            .Byte(4, &TListedRecord::Flag, 3)
            .Double(5, &TListedRecord::Ratio, 1.5)
            .Custom(
                6, [](TListedRecord& r, TCatalogVarData& d, bool) { d.SetBlock(r.Block, sizeof r.Block); },
                [](TListedRecord& r) { std::fill(std::begin(r.Block), std::end(r.Block), 0); })
            .Custom(
                7, [](TListedRecord& r, TCatalogVarData& d, bool) { d.SetHeapBlock(&r.Heap, r.BlockCount); },
                [](TListedRecord& r) { r.Heap.clear(); })
            .Catalog(8, &TListedRecord::List)
            .Record(9, &TListedRecord::Inner)
            .Integer(10, &TListedRecord::Small, 0)
            .Integer(11, &TListedRecord::Enabled, 0)
            .Integer(12, &TListedRecord::BlockCount, 0);
    return fields;
  }
};

// A class that adds a chunk of its own to a record with a field list.
class TExtendedRecord : public TListedRecord {
 public:
  // Ids other than 500 must go on to the base class, or the inherited chunks would lose their
  // description.
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override {
    if (id == 500) {
      d.SetInteger(&Extra, 0);
    } else {
      TListedRecord::DescribeField(id, d, reading);
    }
  }
  int32_t Extra = 0;
};

TBytes Saved(TCatalogBaseItem& record) {
  TMemoryStream stream;
  record.SaveToStream(stream);
  return stream.Bytes();
}

// Heap holds two bytes while BlockCount says three, so saving has to pad with one zero byte.
void Fill(TAllKindsRecord& r) {
  r.Number = -70000;
  r.Name = "Ralph";
  r.Title = "Knight";
  r.Flag = 9;
  r.Ratio = -0.25;
  r.Block[3] = 4;
  r.BlockCount = 3;
  r.Heap = {0xAA, 0xBB};
  r.List.GetOrCreate(2).Level = 40;
  r.Inner.Value = 300;
  r.Small = -2;
  r.Enabled = true;
}

// The first comparison catches a wrong default or omission rule, the second a wrong member, kind
// or order.
TEST(TFieldList, SavesTheBytesOfTheSameTableWrittenAsASwitch) {
  TAllKindsRecord plain;
  TListedRecord listed;
  EXPECT_EQ(Saved(listed), Saved(plain));
  Fill(plain);
  Fill(listed);
  EXPECT_EQ(Saved(listed), Saved(plain));
}

TEST(TFieldList, SetDefaultsGivesEveryFieldItsDefault) {
  TListedRecord record;
  Fill(record);
  record.SetDefaults();
  TAllKindsRecord fresh;
  // Equal bytes cover the whole table; the checks below pin the actual values, including the
  // nested record's own default of 7.
  EXPECT_EQ(Saved(record), Saved(fresh));
  EXPECT_EQ(record.Number, -5);
  EXPECT_EQ(record.Flag, 3);
  EXPECT_EQ(record.Ratio, 1.5);
  EXPECT_EQ(record.List.Count(), 0);
  EXPECT_EQ(record.Inner.Value, 7);
}

TEST(TFieldList, LoadsWhatTheSwitchFormSaved) {
  TAllKindsRecord plain;
  Fill(plain);
  TMemoryStream stream(Saved(plain));
  TListedRecord listed;
  listed.LoadFromStream(stream);
  EXPECT_EQ(listed.Number, -70000);
  EXPECT_EQ(listed.Heap, (THeapBlock{0xAA, 0xBB, 0}));
  EXPECT_EQ(listed.List.GetById(2).Level, 40);
  EXPECT_EQ(Saved(listed), Saved(plain));
}

TEST(TFieldList, ADerivedClassWithAChunkOfItsOwnIsSavedWhole) {
  TExtendedRecord record;
  record.Extra = 42;
  TMemoryStream stream(Saved(record));
  TExtendedRecord copy;
  copy.LoadFromStream(stream);
  EXPECT_EQ(copy.Extra, 42);
}

TEST(TFieldList, UnknownIdsAreLeftAtNone) {
  TListedRecord record;
  TCatalogVarData d;
  // Id 0 ends a record in the stream, 13 is one past the last listed id, and the other two lie far
  // outside the table.
  for (int32_t id : {0, 13, 999, -1}) {
    d.Kind = dkNone;
    record.DescribeField(id, d, true);
    EXPECT_EQ(d.Kind, dkNone) << id;
  }
}

}  // namespace
}  // namespace qw
