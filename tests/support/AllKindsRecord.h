// A test record with a field of every chunk kind, and a catalog of such records.
#pragma once

#include <cstring>

#include "data/Catalog.h"

namespace qw::test {

// A nested record with one integer and one string.
class TInnerRecord : public TCatalogBaseItem {
 public:
  TInnerRecord() { SetDefaults(); }
  void SetDefaults() override {
    Value = 7;
    Text.clear();
  }
  void DescribeField(int32_t id, TCatalogVarData& d, bool) override {
    switch (id) {
      case 1:
        d.SetInteger(&Value, 7);
        break;
      case 2:
        d.SetString(&Text, true);
        break;
    }
  }
  int32_t Value;
  std::string Text;
};

class TInnerItem : public TCatalogItem {
 public:
  explicit TInnerItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void SetDefaults() override {
    Name.clear();
    Level = 1;
  }
  void DescribeField(int32_t id, TCatalogVarData& d, bool) override {
    switch (id) {
      case 1:
        d.SetString(&Name, true);
        break;
      case 2:
        d.SetInteger(&Level, 1);
        break;
    }
  }
  int32_t Level;
};

using TInnerList = TCheckedCatalog<TInnerItem, TMessageId::SMissingSwitch>;

// Chunks: 1 integer, 2 string (omitted when empty), 3 string (always written), 4 byte, 5 double,
// 6 block of 4 bytes, 7 heap block of BlockCount bytes, 8 nested list, 9 nested record, 10 a 16-bit
// integer, 11 a Boolean integer.
class TAllKindsRecord : public TCatalogItem {
 public:
  explicit TAllKindsRecord(int32_t id = 0) : TCatalogItem(id) { SetDefaults(); }
  void SetDefaults() override {
    Number = -5;
    Name.clear();
    Title.clear();
    Flag = 3;
    Ratio = 1.5;
    std::memset(Block, 0, sizeof Block);
    BlockCount = 0;
    Heap.clear();
    List.Clear();
    Inner.SetDefaults();
    Small = 0;
    Enabled = false;
  }
  void DescribeField(int32_t id, TCatalogVarData& d, bool) override {
    switch (id) {
      case 1:
        d.SetInteger(&Number, -5);
        break;
      case 2:
        d.SetString(&Name, true);
        break;
      case 3:
        d.SetString(&Title, false);
        break;
      case 4:
        d.SetByte(&Flag, 3);
        break;
      case 5:
        d.SetDouble(&Ratio, 1.5);
        break;
      case 6:
        d.SetBlock(Block, sizeof Block);
        break;
      case 12:
        d.SetInteger(&BlockCount, 0);
        break;
      case 7:
        d.SetHeapBlock(&Heap, BlockCount);
        break;
      case 8:
        d.SetCatalog(&List);
        break;
      case 9:
        d.SetRecord(&Inner);
        break;
      case 10:
        d.SetInteger(&Small, 0);
        break;
      case 11:
        d.SetInteger(&Enabled, 0);
        break;
    }
  }

  int32_t Number;
  std::string Title;
  uint8_t Flag;
  double Ratio;
  uint8_t Block[4];
  int32_t BlockCount;
  THeapBlock Heap;
  TInnerList List;
  TInnerRecord Inner;
  int16_t Small;
  bool Enabled;
};

using TAllKindsList = TCatalogOf<TAllKindsRecord>;

}  // namespace qw::test
