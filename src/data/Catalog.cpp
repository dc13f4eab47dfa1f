#include "data/Catalog.h"

#include <algorithm>
#include <cstring>

#include "data/StreamUtils.h"

namespace qw {

// TCatalogVarData

void TCatalogVarData::SetKind(TCatalogDataKind kind, void* data, int32_t size) {
  Kind = kind;
  Data = data;
  Size = size;
  IntDefault = 2147483647;
}

void TCatalogVarData::SetByte(uint8_t* data, uint8_t defaultValue) {
  Kind = dkByte;
  Data = data;
  Size = 1;
  ByteDefault = defaultValue;
  IntIsBool = false;
}

void TCatalogVarData::SetByte(bool* data, bool defaultValue) {
  SetByte(reinterpret_cast<uint8_t*>(data), defaultValue ? 1 : 0);
  IntIsBool = true;
}

void TCatalogVarData::SetDouble(double* data, double defaultValue) {
  Kind = dkDouble;
  Data = data;
  Size = 8;
  DoubleDefault = defaultValue;
}

void TCatalogVarData::SetString(std::string* data, bool omitIfEmpty) {
  Kind = dkString;
  Data = data;
  Size = 0;
  OmitIfEmpty = omitIfEmpty;
}

int32_t TCatalogVarData::IntValue() const {
  if (IntIsBool) {
    return *static_cast<const bool*>(Data) ? 1 : 0;
  }
  switch (IntWidth) {
    case 1:
      return IntSigned ? *static_cast<const int8_t*>(Data) : *static_cast<const uint8_t*>(Data);
    case 2:
      return IntSigned ? *static_cast<const int16_t*>(Data) : *static_cast<const uint16_t*>(Data);
    default:
      return static_cast<int32_t>(*static_cast<const uint32_t*>(Data));
  }
}

void TCatalogVarData::StoreInt(int32_t value) const {
  if (IntIsBool) {
    *static_cast<bool*>(Data) = static_cast<uint8_t>(value) != 0;
    return;
  }
  switch (IntWidth) {
    case 1:
      *static_cast<uint8_t*>(Data) = static_cast<uint8_t>(value);
      break;
    case 2:
      *static_cast<uint16_t*>(Data) = static_cast<uint16_t>(value);
      break;
    default:
      *static_cast<uint32_t*>(Data) = static_cast<uint32_t>(value);
      break;
  }
}

namespace {

// Reads a byte or fixed-size chunk only when its length matches the member.
void ReadFixed(TStream& stream, const TCatalogVarData& d, uint32_t length) {
  if (static_cast<int64_t>(length) != d.Size) {
    return;
  }
  if (d.Kind == dkByte && d.IntIsBool) {
    *static_cast<bool*>(d.Data) = stream.ReadByte() != 0;
    return;
  }
  stream.ReadBuffer(d.Data, length);
}

void ReadNested(TStream& chunk, const TCatalogVarData& d) {
  if (d.Kind == dkCatalog) {
    static_cast<TCatalog*>(d.Data)->LoadFromStream(chunk);
  } else {
    static_cast<TCatalogBaseItem*>(d.Data)->LoadFromStream(chunk);
  }
}

// Reads the value from `stream`, the view of its chunk's bytes.
void ReadValue(TStream& stream, const TCatalogVarData& d, uint32_t length) {
  switch (d.Kind) {
    case dkInteger:
      d.StoreInt(static_cast<int32_t>(ReadVarUInt(stream)));
      break;
    case dkBlock:
    case dkByte:
    case dkDouble:
      ReadFixed(stream, d, length);
      break;
    case dkHeapBlock: {
      stream.RequireBytes(length);
      auto& block = *static_cast<THeapBlock*>(d.Data);
      block.assign(length, 0);
      stream.ReadBuffer(block.data(), length);
      break;
    }
    case dkString: {
      stream.RequireBytes(length);
      auto& text = *static_cast<std::string*>(d.Data);
      text.assign(length, '\0');
      stream.ReadBuffer(text.data(), length);
      break;
    }
    case dkCatalog:
    case dkRecord:
      ReadNested(stream, d);
      break;
    case dkNone:
      break;
  }
}

// An integer read from its chunk's bytes only: one whose groups run past the chunk's end keeps the
// member's value. Reading straight from the stream keeps the common chunk fast.
void ReadIntegerChunk(TStream& stream, const TCatalogVarData& d, uint32_t length, int64_t start) {
  const int64_t end = start + length;
  uint32_t result = 0;
  for (;;) {
    if (stream.Position() >= end) {
      return;
    }
    const uint8_t byte = stream.ReadByte();
    result = (result << 7) | (byte & 0x7F);
    if ((byte & 0x80) == 0) {
      break;
    }
  }
  d.StoreInt(static_cast<int32_t>(result));
}

// Every value is read from its chunk's bytes only. A value that would read past the chunk's end is cut
// back there: an integer keeps what it had, a nested list or record keeps what it read (a list ends
// empty), and the outer record goes on after the chunk. Only data that really ends inside the chunk is
// an error of the outer record. Blocks, strings and heap blocks read exactly the chunk's length or
// nothing, so they need no bounded view.
void ReadChunk(TStream& stream, const TCatalogVarData& d, uint32_t length, int64_t start) {
  switch (d.Kind) {
    case dkNone:
      return;
    case dkInteger:
      ReadIntegerChunk(stream, d, length, start);
      return;
    case dkCatalog:
    case dkRecord:
      break;
    default:
      ReadValue(stream, d, length);
      return;
  }
  TStreamView view(stream, start, length);
  try {
    ReadValue(view, d, length);
  } catch (const EReadError&) {
    if (length > stream.Size() - start) {
      throw;
    }
  }
}

bool IsOmitted(const TCatalogVarData& d) {
  switch (d.Kind) {
    case dkNone:
      return true;
    case dkInteger:
      return d.IntValue() == d.IntDefault;
    case dkByte:
      return *static_cast<const uint8_t*>(d.Data) == d.ByteDefault;
    case dkDouble:
      return *static_cast<const double*>(d.Data) == d.DoubleDefault;
    case dkString:
      return d.OmitIfEmpty && static_cast<const std::string*>(d.Data)->empty();
    default:
      return false;
  }
}

// Writes size bytes of a block that may hold fewer: the missing bytes are written as zeros.
void WritePadded(TStream& stream, const uint8_t* bytes, int64_t held, int64_t size) {
  const int64_t copied = std::min(held, size);
  stream.WriteBuffer(bytes, copied);
  static const uint8_t zeros[256] = {};
  for (int64_t left = size - copied; left > 0; left -= static_cast<int64_t>(sizeof zeros)) {
    stream.WriteBuffer(zeros, std::min<int64_t>(left, sizeof zeros));
  }
}

void WriteChunkData(TStream& stream, const TCatalogVarData& d, TMemoryStream& scratch) {
  const int64_t size = std::max<int32_t>(d.Size, 0);
  switch (d.Kind) {
    case dkInteger:
      WriteVarUInt(stream, static_cast<uint32_t>(d.IntValue()), true);
      break;
    case dkBlock:
    case dkByte:
    case dkDouble:
      WriteVarUInt(stream, static_cast<uint32_t>(size));
      stream.WriteBuffer(d.Data, size);
      break;
    case dkHeapBlock: {
      const auto& block = *static_cast<const THeapBlock*>(d.Data);
      WriteVarUInt(stream, static_cast<uint32_t>(size));
      WritePadded(stream, block.data(), static_cast<int64_t>(block.size()), size);
      break;
    }
    case dkString:
      WriteVarString(stream, *static_cast<const std::string*>(d.Data));
      break;
    case dkCatalog:
    case dkRecord:
      scratch.Clear();
      if (d.Kind == dkCatalog) {
        static_cast<TCatalog*>(d.Data)->SaveToStream(scratch);
      } else {
        static_cast<TCatalogBaseItem*>(d.Data)->SaveToStream(scratch);
      }
      WriteVarUInt(stream, static_cast<uint32_t>(scratch.Size()));
      stream.WriteBuffer(scratch.Memory(), scratch.Size());
      break;
    case dkNone:
      break;
  }
}

// The first item whose id is not below id, in a list sorted by id.
auto LowerBound(const std::vector<std::unique_ptr<TCatalogItem>>& items, int32_t id) {
  return std::lower_bound(
      items.begin(), items.end(), id,
      [](const std::unique_ptr<TCatalogItem>& item, int32_t key) { return item->Id < key; });
}

}  // namespace

// TCatalogBaseItem

void TCatalogBaseItem::LoadFromStream(TStream& stream) {
  SetDefaults();
  TCatalogVarData descriptor;
  for (;;) {
    const uint32_t id = ReadVarUInt(stream);
    if (id == 0) {
      return;
    }
    const uint32_t length = ReadVarUInt(stream);
    descriptor.Kind = dkNone;
    DescribeField(static_cast<int32_t>(id), descriptor, true);
    const int64_t start = stream.Position();
    ReadChunk(stream, descriptor, length, start);
    stream.SetPosition(start + length);
  }
}

void TCatalogBaseItem::SaveToStream(TStream& stream) {
  TCatalogVarData descriptor;
  TMemoryStream scratch;
  // The field list's ids, or every id from 1 to 999.
  const std::vector<int32_t>* ids = SavedIds();
  const size_t count = ids != nullptr ? ids->size() : 999;
  for (size_t i = 0; i < count; ++i) {
    const int32_t id = ids != nullptr ? (*ids)[i] : static_cast<int32_t>(i + 1);
    if (id < 1 || id > 999) {
      continue;
    }
    descriptor.Kind = dkNone;
    DescribeField(id, descriptor, false);
    if (IsOmitted(descriptor)) {
      continue;
    }
    WriteVarUInt(stream, static_cast<uint32_t>(id));
    WriteChunkData(stream, descriptor, scratch);
  }
  WriteVarUInt(stream, 0);
}

void TCatalogBaseItem::Assign(const TCatalogBaseItem& source) {
  // Resetting first would wipe the source too.
  if (&source == this) {
    return;
  }
  SetDefaults();
  TMemoryStream scratch;
  // Saving only reads the source's members; the descriptor interface is shared with loading.
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-const-cast)
  const_cast<TCatalogBaseItem&>(source).SaveToStream(scratch);
  scratch.SetPosition(0);
  LoadFromStream(scratch);
}

// TCatalog

TCatalogItem* TCatalog::ItemByIndex(int32_t index) const {
  if (index < 0) {
    throw EListError(index);
  }
  return index < Count() ? FItems[static_cast<size_t>(index)].get() : nullptr;
}

TCatalogItem* TCatalog::FindById(int32_t id) const {
  if (FItems.empty() || id > FItems.back()->Id) {
    return nullptr;
  }
  if (id >= 1 && id <= Count() && FItems[static_cast<size_t>(id - 1)]->Id == id) {
    return FItems[static_cast<size_t>(id - 1)].get();
  }
  // The list is sorted, so the first item with this id is where a binary search lands.
  const auto it = LowerBound(FItems, id);
  return it != FItems.end() && (*it)->Id == id ? it->get() : nullptr;
}

TCatalogItem& TCatalog::GetOrCreate(int32_t id) {
  if (FItems.empty() || id > FItems.back()->Id) {
    FItems.push_back(FItemClass(id));
    return *FItems.back();
  }
  const auto it = LowerBound(FItems, id);
  if ((*it)->Id == id) {
    return **it;
  }
  return **FItems.insert(it, FItemClass(id));
}

TCatalogItem& TCatalog::Add() {
  // An id read from a file may be the largest there is; the next one wraps as a 32-bit sum does.
  const int32_t id = FItems.empty() ? 1 : static_cast<int32_t>(static_cast<uint32_t>(FItems.back()->Id) + 1u);
  FItems.push_back(FItemClass(id));
  return *FItems.back();
}

void TCatalog::Delete(int32_t id) {
  auto it = std::find_if(FItems.begin(), FItems.end(), [id](const auto& item) { return item->Id == id; });
  if (it == FItems.end()) {
    return;
  }
  it = FItems.erase(it);
  for (; it != FItems.end(); ++it) {
    (*it)->SetId((*it)->Id - 1);
  }
}

void TCatalog::Reset(int32_t count) {
  Clear();
  FItems.reserve(static_cast<size_t>(std::max(count, 0)));
  for (int32_t id = 1; id <= count; ++id) {
    FItems.push_back(FItemClass(id));
  }
}

void TCatalog::LoadItem(int32_t index, TStream& stream) {
  if (TCatalogItem* item = ItemByIndex(index)) {
    item->LoadFromStream(stream);
  }
}

void TCatalog::SaveItem(int32_t index, TStream& stream) {
  if (TCatalogItem* item = ItemByIndex(index)) {
    item->SaveToStream(stream);
  }
}

void TCatalog::Assign(const TCatalog& source) {
  if (&source == this) {
    return;
  }
  Clear();
  for (const auto& item : source.FItems) {
    GetOrCreate(item->Id).Assign(*item);
  }
}

void TCatalog::LoadFromStream(TStream& stream) {
  Clear();
  try {
    const uint32_t count = ReadVarUInt(stream);
    // Every entry takes at least two bytes (its id and its record's terminator).
    if (count > stream.Remaining() / 2) {
      throw EReadError();
    }
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t id = static_cast<int32_t>(ReadVarUInt(stream));
      GetOrCreate(id).LoadFromStream(stream);
    }
  } catch (...) {
    Clear();
    throw;
  }
}

void TCatalog::SaveToStream(TStream& stream) {
  WriteVarUInt(stream, static_cast<uint32_t>(Count()));
  for (const auto& item : FItems) {
    WriteVarUInt(stream, static_cast<uint32_t>(item->Id));
    item->SaveToStream(stream);
  }
}

}  // namespace qw
