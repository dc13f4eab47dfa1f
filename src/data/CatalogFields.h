// A record's fields described once. A field list gives, per chunk, its id, the member, its kind, its
// default (what SetDefaults gives it) and when the writer leaves it out; DescribeField, SetDefaults and
// SaveToStream all walk the one list:
//
//   const TFieldList<TVekItemItem>& ItemFields() {
//     static const auto fields = TFieldList<TVekItemItem>()
//                                    .String(1, &TVekItemItem::Name)
//                                    .Integer(5, &TVekItemItem::Price, 0);
//     return fields;
//   }
//   void TVekItemItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
//     ItemFields().Describe(*this, id, d, reading);
//   }
//   void TVekItemItem::SetDefaults() { ItemFields().SetDefaults(*this); }
//   const std::vector<int32_t>* TVekItemItem::SavedIds() const { return SavedIdsOf(*this, ItemFields()); }
//
// Records that still describe their fields with a switch keep working, and so does a class derived from
// a record with a field list that describes more chunks (it is saved by asking for ids 1 to 999).
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "data/Catalog.h"

namespace qw {

template <class TRecord>
class TFieldList {
 public:
  using TDescribe = std::function<void(TRecord&, TCatalogVarData&, bool reading)>;
  using TReset = std::function<void(TRecord&)>;

  // An integer chunk (a member of up to 32 bits); omitted when it equals omitted (the default unless
  // given).
  template <class TMember>
  TFieldList& Integer(int32_t id, TMember member, int32_t defaultValue) {
    return Integer(id, member, defaultValue, defaultValue);
  }
  template <class TMember>
  TFieldList& Integer(int32_t id, TMember member, int32_t defaultValue, int32_t omitted) {
    using TValue = std::remove_reference_t<decltype(std::declval<TRecord&>().*member)>;
    return Add(
        id, [member, omitted](TRecord& r, TCatalogVarData& d, bool) { d.SetInteger(&(r.*member), omitted); },
        [member, defaultValue](TRecord& r) { r.*member = static_cast<TValue>(defaultValue); });
  }
  // A one-byte chunk, omitted at its default.
  template <class TMember>
  TFieldList& Byte(int32_t id, TMember member, uint8_t defaultValue) {
    using TValue = std::remove_reference_t<decltype(std::declval<TRecord&>().*member)>;
    return Add(
        id,
        [member, defaultValue](TRecord& r, TCatalogVarData& d, bool) {
          d.SetByte(&(r.*member), static_cast<TValue>(defaultValue));
        },
        [member, defaultValue](TRecord& r) { r.*member = static_cast<TValue>(defaultValue); });
  }
  template <class TMember>
  TFieldList& Double(int32_t id, TMember member, double defaultValue) {
    return Add(
        id,
        [member, defaultValue](TRecord& r, TCatalogVarData& d, bool) {
          d.SetDouble(&(r.*member), defaultValue);
        },
        [member, defaultValue](TRecord& r) { r.*member = defaultValue; });
  }
  // A string chunk; with omitIfEmpty an empty string is left out. Its default is defaultValue.
  template <class TMember>
  TFieldList& String(int32_t id, TMember member, bool omitIfEmpty = true, const char* defaultValue = "") {
    return Add(
        id,
        [member, omitIfEmpty](TRecord& r, TCatalogVarData& d, bool) {
          d.SetString(&(r.*member), omitIfEmpty);
        },
        [member, defaultValue](TRecord& r) { r.*member = defaultValue; });
  }
  // A fixed block holding the whole member (never omitted); its default is defaultValue.
  template <class TMember, class TValue>
  TFieldList& Block(int32_t id, TMember member, TValue defaultValue) {
    return Add(
        id,
        [member](TRecord& r, TCatalogVarData& d, bool) {
          d.SetBlock(&(r.*member), static_cast<int32_t>(sizeof(r.*member)));
        },
        [member, defaultValue](TRecord& r) { r.*member = defaultValue; });
  }
  // A byte set (data/VD_ByteSet.h): its count chunk, its bytes chunk; its default is empty.
  template <class TMember>
  TFieldList& ByteSet(int32_t countId, int32_t bytesId, TMember member) {
    Add(
        countId, [member](TRecord& r, TCatalogVarData& d, bool) { (r.*member).DescribeCount(d); },
        [member](TRecord& r) { (r.*member).Clear(); });
    return Add(
        bytesId, [member](TRecord& r, TCatalogVarData& d, bool) { (r.*member).DescribeBytes(d); }, nullptr);
  }
  // A nested list (a TCatalog member, or a pointer to one) and the default it gets: empty, or count
  // items with their defaults.
  template <class TMember>
  TFieldList& Catalog(int32_t id, TMember member, int32_t count = 0) {
    return Add(
        id, [member](TRecord& r, TCatalogVarData& d, bool) { d.SetCatalog(&Deref(r.*member)); },
        [member, count](TRecord& r) { Deref(r.*member).Reset(count); });
  }
  // A nested record (a member, or a pointer to one), at its own defaults.
  template <class TMember>
  TFieldList& Record(int32_t id, TMember member) {
    return Add(
        id, [member](TRecord& r, TCatalogVarData& d, bool) { d.SetRecord(&Deref(r.*member)); },
        [member](TRecord& r) { Deref(r.*member).SetDefaults(); });
  }
  // Any other chunk: its description and the default it gives (nothing when reset is empty).
  TFieldList& Custom(int32_t id, TDescribe describe, TReset reset = nullptr) {
    return Add(id, std::move(describe), std::move(reset));
  }
  // A default of members that no chunk of their own describes, set in list order with the others.
  TFieldList& Default(TReset reset) { return Add(0, nullptr, std::move(reset)); }

  // DescribeField: fills the descriptor of chunk id, or leaves it at dkNone.
  void Describe(TRecord& record, int32_t id, TCatalogVarData& d, bool reading) const {
    const auto it = std::lower_bound(FByIds.begin(), FByIds.end(), id,
                                     [this](size_t index, int32_t key) { return FFields[index].Id < key; });
    if (it != FByIds.end() && FFields[*it].Id == id) {
      FFields[*it].Describe(record, d, reading);
    }
  }
  // SetDefaults: every field's default, in list order.
  void SetDefaults(TRecord& record) const {
    for (const TField& field : FFields) {
      if (field.Reset) {
        field.Reset(record);
      }
    }
  }
  // The chunk ids of the list, ascending: the ids that saving asks for.
  const std::vector<int32_t>& Ids() const { return FIds; }

 private:
  template <class T>
  static T& Deref(T& object) {
    return object;
  }
  template <class T>
  static T& Deref(std::unique_ptr<T>& object) {
    return *object;
  }

  struct TField {
    int32_t Id;
    TDescribe Describe;
    TReset Reset;
  };

  TFieldList& Add(int32_t id, TDescribe describe, TReset reset) {
    FFields.push_back({id, std::move(describe), std::move(reset)});
    if (id > 0) {
      const size_t index = FFields.size() - 1;
      const auto at = std::lower_bound(FByIds.begin(), FByIds.end(), id,
                                       [this](size_t i, int32_t key) { return FFields[i].Id < key; });
      FByIds.insert(at, index);
      FIds.insert(std::lower_bound(FIds.begin(), FIds.end(), id), id);
    }
    return *this;
  }

  std::vector<TField> FFields;
  std::vector<size_t> FByIds;  // indexes into FFields, by ascending id
  std::vector<int32_t> FIds;
};

// What a record's SavedIds gives: the list's ids for the record's own class. A class derived from it
// may describe chunks of its own in DescribeField, so it is saved by asking for every id.
template <class TRecord>
const std::vector<int32_t>* SavedIdsOf(const TRecord& record, const TFieldList<TRecord>& fields) {
  return typeid(record) == typeid(TRecord) ? &fields.Ids() : nullptr;
}

}  // namespace qw
