// Table-driven checks of a record's chunk table: for one chunk id, the field it fills, the kind it is
// stored as, the value it starts at and the value at which the writer leaves it out.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

#include "unit/data/RecordTesting.h"

namespace qw::test {

enum class TChunkKind {
  Integer,  // a variable-length integer of any length
  Byte,     // one byte, read only from a chunk of length 1 (a byte or a 1-byte block)
  Word,     // a 2-byte block, low byte first
  String,
};

struct TChunkCase {
  std::string Name;
  std::function<std::unique_ptr<TCatalogBaseItem>()> Make;
  uint32_t Id;
  TChunkKind Kind;
  // The field's value as text; numbers as decimal.
  std::function<std::string(TCatalogBaseItem&)> Get;
  std::string Default;
  // The value at which the writer leaves the chunk out; nothing when it is always written.
  std::optional<std::string> OmittedAt;
};

inline void PrintTo(const TChunkCase& c, std::ostream* os) {
  *os << c.Name << " chunk " << c.Id;
}

inline std::string ChunkCaseName(const testing::TestParamInfo<TChunkCase>& info) {
  return info.param.Name + "_" + std::to_string(info.param.Id);
}

// The chunk ids of a saved record, in order.
inline std::set<uint32_t> SavedChunkIds(TCatalogBaseItem& record) {
  TMemoryStream stream(Saved(record));
  std::set<uint32_t> ids;
  for (uint32_t id = ReadVarUInt(stream); id != 0; id = ReadVarUInt(stream)) {
    ids.insert(id);
    stream.Seek(ReadVarUInt(stream), soCurrent);
  }
  return ids;
}

// A value other than the default that only a member of the right kind reads back: integers take two
// groups (a byte member ignores them), words use both bytes.
inline int32_t SampleValue(const TChunkCase& c) {
  const int32_t base = std::stoi(c.Default);
  switch (c.Kind) {
    case TChunkKind::Integer:
      return base + 300;
    case TChunkKind::Byte:
      return (base + 1) & 0xFF;
    case TChunkKind::Word:
      return (base + 0x0201) & 0xFFFF;
    case TChunkKind::String:
      break;
  }
  return 0;
}

inline TBytes SampleChunk(const TChunkCase& c, std::string& value) {
  if (c.Kind == TChunkKind::String) {
    value = "sample";
    return StringChunk(c.Id, value);
  }
  const int32_t sample = SampleValue(c);
  value = std::to_string(sample);
  switch (c.Kind) {
    case TChunkKind::Integer:
      return IntChunk(c.Id, sample);
    case TChunkKind::Byte:
      return DataChunk(c.Id, {static_cast<uint8_t>(sample)});
    default:
      return DataChunk(c.Id, {static_cast<uint8_t>(sample & 0xFF), static_cast<uint8_t>(sample >> 8)});
  }
}

inline void CheckChunk(const TChunkCase& c) {
  SCOPED_TRACE(c.Name + " chunk " + std::to_string(c.Id));
  {
    auto loaded = c.Make();
    Load(*loaded, {0});
    EXPECT_EQ(c.Get(*loaded), c.Default) << "default";
    // A fresh record, which has never been read, writes its fields.
    auto fresh = c.Make();
    EXPECT_EQ(c.Get(*fresh), c.Default) << "default when made";
    const bool written = !c.OmittedAt.has_value() || c.Default != *c.OmittedAt;
    EXPECT_EQ(SavedChunkIds(*fresh).count(c.Id), written ? 1u : 0u) << "written at the default";
  }
  {
    auto record = c.Make();
    std::string value;
    Load(*record, Record({SampleChunk(c, value)}));
    EXPECT_EQ(c.Get(*record), value) << "loaded";
    EXPECT_EQ(SavedChunkIds(*record).count(c.Id), 1u) << "written when changed";
  }
  if (c.Kind == TChunkKind::Byte || c.Kind == TChunkKind::Word) {
    // A fixed-size member ignores a chunk of another length; an integer member would read it.
    auto record = c.Make();
    const int32_t sample = SampleValue(c);
    Load(*record, Record({DataChunk(c.Id, {static_cast<uint8_t>(sample & 0x7F), 0, 0})}));
    EXPECT_EQ(c.Get(*record), c.Default) << "chunk of another length";
  }
}

// A maker of a fresh record: list items get itemId.
template <class TRecord>
std::function<std::unique_ptr<TCatalogBaseItem>()> Maker(int32_t itemId = 1) {
  return [itemId]() -> std::unique_ptr<TCatalogBaseItem> {
    if constexpr (std::is_constructible_v<TRecord, int32_t>) {
      return std::make_unique<TRecord>(itemId);
    } else {
      return std::make_unique<TRecord>();
    }
  };
}

template <class TRecord, class TValue>
std::string FieldText(const TValue& value) {
  if constexpr (std::is_same_v<TValue, std::string>) {
    return value;
  } else {
    return std::to_string(static_cast<int64_t>(value));
  }
}

// The case of a named member of TRecord.
template <class TRecord, class TOwner, class TValue>
TChunkCase Chunk(const std::string& name, uint32_t id, TChunkKind kind, TValue TOwner::*member,
                 const std::string& defaultValue, std::optional<std::string> omittedAt, int32_t itemId = 1) {
  return TChunkCase{name,
                    Maker<TRecord>(itemId),
                    id,
                    kind,
                    [member](TCatalogBaseItem& record) {
                      return FieldText<TRecord>(static_cast<TRecord&>(record).*member);
                    },
                    defaultValue,
                    std::move(omittedAt)};
}

// The case of a member reached by a function (array elements).
template <class TRecord, class TGet>
TChunkCase ChunkOf(const std::string& name, uint32_t id, TChunkKind kind, TGet get,
                   const std::string& defaultValue, std::optional<std::string> omittedAt,
                   int32_t itemId = 1) {
  return TChunkCase{
      name,
      Maker<TRecord>(itemId),
      id,
      kind,
      [get](TCatalogBaseItem& record) { return FieldText<TRecord>(get(static_cast<TRecord&>(record))); },
      defaultValue,
      std::move(omittedAt)};
}

// The value of OmittedAt for a chunk that is always written.
inline constexpr std::nullopt_t kNever = std::nullopt;

// The usual forms: an integer or a byte left out at its default, 1- and 2-byte blocks always written,
// strings at their empty default.
template <class TRecord, class TOwner, class TValue>
TChunkCase IntAt(const std::string& name, uint32_t id, TValue TOwner::*member, int32_t defaultValue,
                 int32_t itemId = 1) {
  const std::string text = std::to_string(defaultValue);
  return Chunk<TRecord>(name, id, TChunkKind::Integer, member, text, text, itemId);
}
template <class TRecord, class TOwner, class TValue>
TChunkCase ByteAt(const std::string& name, uint32_t id, TValue TOwner::*member, int32_t defaultValue,
                  int32_t itemId = 1) {
  const std::string text = std::to_string(defaultValue);
  return Chunk<TRecord>(name, id, TChunkKind::Byte, member, text, text, itemId);
}
template <class TRecord, class TOwner, class TValue>
TChunkCase BlockOf(const std::string& name, uint32_t id, TValue TOwner::*member, int32_t defaultValue,
                   int32_t itemId = 1) {
  const TChunkKind kind = sizeof(TValue) == 2 ? TChunkKind::Word : TChunkKind::Byte;
  return Chunk<TRecord>(name, id, kind, member, std::to_string(defaultValue), std::nullopt, itemId);
}
template <class TRecord, class TOwner>
TChunkCase Text(const std::string& name, uint32_t id, std::string TOwner::*member, bool omitIfEmpty,
                int32_t itemId = 1) {
  return Chunk<TRecord>(name, id, TChunkKind::String, member, "",
                        omitIfEmpty ? std::optional<std::string>("") : std::nullopt, itemId);
}

}  // namespace qw::test
