// Helpers of the record tests: bytes in, bytes out.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/Catalog.h"
#include "data/StreamUtils.h"

namespace qw::test {

using TBytes = std::vector<uint8_t>;

inline TBytes Saved(TCatalogBaseItem& record) {
  TMemoryStream stream;
  record.SaveToStream(stream);
  return stream.Bytes();
}

inline TBytes Saved(TCatalog& list) {
  TMemoryStream stream;
  list.SaveToStream(stream);
  return stream.Bytes();
}

template <class TTarget>
void Load(TTarget& target, const TBytes& bytes) {
  TMemoryStream stream(bytes);
  target.LoadFromStream(stream);
}

// Saves, loads the bytes into a fresh object of the same class and saves that; both saves must match.
template <class TTarget, class... TArgs>
void ExpectRoundTrip(TTarget& original, TArgs... args) {
  const TBytes first = Saved(original);
  TTarget copy(args...);
  Load(copy, first);
  EXPECT_EQ(Saved(copy), first);
}

// Hand-made chunks: an integer chunk as the writer encodes it, a chunk of raw data bytes, a string chunk.
inline TBytes IntChunk(uint32_t id, int32_t value) {
  TMemoryStream stream;
  WriteVarUInt(stream, id);
  WriteVarUInt(stream, static_cast<uint32_t>(value), true);
  return stream.Bytes();
}

inline TBytes DataChunk(uint32_t id, const TBytes& data) {
  TMemoryStream stream;
  WriteVarUInt(stream, id);
  WriteVarUInt(stream, static_cast<uint32_t>(data.size()));
  stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  return stream.Bytes();
}

inline TBytes StringChunk(uint32_t id, const std::string& text) {
  return DataChunk(id, TBytes(text.begin(), text.end()));
}

// The chunks in the order given, then the terminator.
inline TBytes Record(std::initializer_list<TBytes> chunks) {
  TBytes bytes;
  for (const TBytes& chunk : chunks) {
    bytes.insert(bytes.end(), chunk.begin(), chunk.end());
  }
  bytes.push_back(0);
  return bytes;
}

// The bytes a default sound setting saves as: its name "(OFF)" and the terminator.
inline const TBytes kSoundOffRecord{1, 5, '(', 'O', 'F', 'F', ')', 0};

// Expects a call to raise a plain Exception whose message is the text of id.
template <class TCall>
void ExpectMessage(TCall call, TMessageId id) {
  try {
    call();
    ADD_FAILURE() << "no exception";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(), LoadResString(id));
  }
}

}  // namespace qw::test
