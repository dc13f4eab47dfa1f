// Catalog records: objects that describe their fields by chunk id and so read and write themselves as
// chunked records, and catalogs, the owning lists of such records kept in ascending id order.
//
// A record is a sequence of chunks (id, length, data), ids ascending from 1 to 999 when written, ended by
// the id 0. A list is a count, then per item its id and its record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "data/ErrorMessage.h"
#include "platform/Streams.h"

namespace qw {

enum TCatalogDataKind : uint8_t {
  dkInteger = 0,
  dkBlock = 1,
  dkHeapBlock = 2,
  dkString = 3,
  dkCatalog = 4,
  dkRecord = 5,
  dkByte = 6,
  dkDouble = 7,
  dkNone = 8,
};

// The bytes of a heap block member; empty when the block is freed.
using THeapBlock = std::vector<uint8_t>;

class TCatalog;
class TCatalogBaseItem;

// Describes one chunk of a record: what kind of member it is and where the member lives.
class TCatalogVarData {
 public:
  TCatalogDataKind Kind = dkNone;
  void* Data = nullptr;
  int32_t Size = 0;
  int32_t IntDefault = 0;
  uint8_t ByteDefault = 0;
  double DoubleDefault = 0;
  bool OmitIfEmpty = false;
  // Width in bytes and signedness of a dkInteger member; most are 32-bit, a few records keep narrower
  // members, which then receive the value truncated to their width.
  uint8_t IntWidth = 4;
  bool IntSigned = true;
  bool IntIsBool = false;

  // dkBlock (data of size bytes), dkHeapBlock (a THeapBlock, size bytes written), dkCatalog and dkRecord
  // (size 0). Prefer the typed forms below.
  void SetKind(TCatalogDataKind kind, void* data, int32_t size);
  void SetBlock(void* data, int32_t size) { SetKind(dkBlock, data, size); }
  void SetHeapBlock(THeapBlock* block, int32_t size) { SetKind(dkHeapBlock, block, size); }
  void SetCatalog(TCatalog* list) { SetKind(dkCatalog, list, 0); }
  void SetRecord(TCatalogBaseItem* record) { SetKind(dkRecord, record, 0); }

  template <class TInt>
  void SetInteger(TInt* data, int32_t defaultValue) {
    static_assert(std::is_integral_v<TInt> && sizeof(TInt) <= 4, "integer chunks hold up to 32 bits");
    Kind = dkInteger;
    Data = data;
    Size = 0;
    IntDefault = defaultValue;
    IntWidth = sizeof(TInt);
    IntSigned = std::is_signed_v<TInt>;
    IntIsBool = std::is_same_v<TInt, bool>;
  }
  void SetByte(uint8_t* data, uint8_t defaultValue);
  void SetByte(bool* data, bool defaultValue);
  void SetDouble(double* data, double defaultValue);
  void SetString(std::string* data, bool omitIfEmpty);

  // The dkInteger member's value, widened to 32 bits, and its store (truncating to the member's width).
  int32_t IntValue() const;
  void StoreInt(int32_t value) const;
};

// Base of every stored record.
class TCatalogBaseItem {
 public:
  TCatalogBaseItem() = default;
  TCatalogBaseItem(const TCatalogBaseItem&) = delete;
  TCatalogBaseItem& operator=(const TCatalogBaseItem&) = delete;
  virtual ~TCatalogBaseItem() = default;

  // Fills the descriptor for chunk id, or leaves its Kind at dkNone when the record has no such chunk.
  // reading is true while loading and false while saving.
  virtual void DescribeField(int32_t id, TCatalogVarData& descriptor, bool reading) = 0;
  // Puts every field at its default. Each concrete record's constructor calls it last.
  virtual void SetDefaults() {}
  // A deep copy through the chunk format: only the chunks this record describes take effect.
  virtual void Assign(const TCatalogBaseItem& source);
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream);

 protected:
  // The chunk ids of the record's field list (data/CatalogFields.h), ascending: saving asks
  // DescribeField for these only. nullptr (the default): saving asks for every id from 1 to 999.
  virtual const std::vector<int32_t>* SavedIds() const { return nullptr; }
};

// A record that is an element of a catalog.
class TCatalogItem : public TCatalogBaseItem {
 public:
  explicit TCatalogItem(int32_t id) : Id(id) {}
  virtual void SetId(int32_t id) { Id = id; }

  int32_t Id = 0;    // the key in the catalog; written by the catalog, not a chunk
  std::string Name;  // most kinds describe it as chunk 1
};

// Stands for the item class's virtual constructor: makes an item with its id and its defaults.
using TCatalogItemClass = std::unique_ptr<TCatalogItem> (*)(int32_t id);

template <class TItem>
std::unique_ptr<TCatalogItem> CreateItem(int32_t id) {
  return std::make_unique<TItem>(id);
}

// An owning list of items of one class, ascending by Id; ids may have gaps.
class TCatalog {
 public:
  explicit TCatalog(TCatalogItemClass itemClass) : FItemClass(itemClass) {}
  TCatalog(const TCatalog&) = delete;
  TCatalog& operator=(const TCatalog&) = delete;
  virtual ~TCatalog() = default;

  TCatalogItemClass ItemClass() const { return FItemClass; }
  const std::vector<std::unique_ptr<TCatalogItem>>& Items() const { return FItems; }
  void Clear() { FItems.clear(); }
  int32_t Count() const { return static_cast<int32_t>(FItems.size()); }
  // nullptr when index >= Count; a negative index raises EListError.
  TCatalogItem* ItemByIndex(int32_t index) const;
  // nullptr when no item has this id. Constant time for consecutive ids from 1.
  TCatalogItem* FindById(int32_t id) const;
  // The item with this id, created and inserted in order when missing.
  TCatalogItem& GetOrCreate(int32_t id);
  // Appends an item whose id follows the last one (1 in an empty list).
  TCatalogItem& Add();
  // Removes the item with this id and lowers the id of every item after it by one.
  void Delete(int32_t id);
  // Clear, then items 1 to count with their defaults.
  void Reset(int32_t count);

  virtual void LoadItem(int32_t index, TStream& stream);
  virtual void SaveItem(int32_t index, TStream& stream);
  // Clear, then a copy of every item of source under its own id.
  virtual void Assign(const TCatalog& source);
  // Either loads the whole list or, when reading fails, ends empty and raises again.
  virtual void LoadFromStream(TStream& stream);
  virtual void SaveToStream(TStream& stream);

 protected:
  TCatalogItemClass FItemClass;
  std::vector<std::unique_ptr<TCatalogItem>> FItems;
};

// A catalog whose getters are typed to its item class.
template <class TItem>
class TCatalogOf : public TCatalog {
 public:
  TCatalogOf() : TCatalog(&CreateItem<TItem>) {}

  TItem* ItemByIndex(int32_t index) const { return static_cast<TItem*>(TCatalog::ItemByIndex(index)); }
  TItem* FindById(int32_t id) const { return static_cast<TItem*>(TCatalog::FindById(id)); }
  TItem& GetOrCreate(int32_t id) { return static_cast<TItem&>(TCatalog::GetOrCreate(id)); }
  TItem& Add() { return static_cast<TItem&>(TCatalog::Add()); }
};

// A typed catalog whose checked getters raise the missing-entry message of its kind of entry.
template <class TItem, TMessageId Missing>
class TCheckedCatalog : public TCatalogOf<TItem> {
 public:
  TItem& GetById(int32_t id) const {
    if (TItem* item = this->FindById(id)) {
      return *item;
    }
    RaiseMessage(Missing);
  }
  TItem& GetByIndex(int32_t index) const {
    if (TItem* item = this->ItemByIndex(index)) {
      return *item;
    }
    RaiseMessage(Missing);
  }
};

}  // namespace qw
