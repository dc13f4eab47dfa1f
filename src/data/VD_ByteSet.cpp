/*
 * Keeps one byte per entry id beside a separately stored count; reads go by the smaller of the two
 * lengths, and changes make them equal.
 */
#include "data/VD_ByteSet.h"

#include <algorithm>

#include "data/VD_Attrib.h"
#include "data/VD_Status.h"

namespace qw {

int32_t TVekByteSet::HeldCount() const {
  if (Count <= 0) {
    return 0;
  }
  return static_cast<int32_t>(std::min<int64_t>(Count, static_cast<int64_t>(Bytes.size())));
}

uint8_t TVekByteSet::Get(int32_t id, uint8_t outside) const {
  if (id < 1 || id > HeldCount()) {
    return outside;
  }
  return Bytes[static_cast<size_t>(id - 1)];
}

void TVekByteSet::SetCount(int32_t count, uint8_t fill) {
  Count = std::max(count, 0);
  Bytes.resize(static_cast<size_t>(Count), fill);
}

void TVekByteSet::Set(int32_t id, uint8_t value, uint8_t fill) {
  if (id < 1) {
    return;
  }
  // With Count 5 but 3 bytes, setting id 5 would otherwise skip the growth below and write past
  // the block.
  Normalize();
  if (id > Count) {
    SetCount(id, fill);
  }
  Bytes[static_cast<size_t>(id - 1)] = value;
}

void TVekByteSet::Clear() {
  Count = 0;
  Bytes.clear();
}

void TVekByteSet::Normalize() {
  SetCount(HeldCount(), 0);
}

void TVekByteSet::Shorten(uint8_t outside, int32_t limit) {
  int32_t used = HeldCount();
  // Dropped entries still read as outside through Get. Bytes 1, 0, 2, 0, 0 with outside 0 keep
  // three entries, or two under limit 2.
  while (used > 0 && Bytes[static_cast<size_t>(used - 1)] == outside) {
    --used;
  }
  if (limit >= 0) {
    used = std::min(used, limit);
  }
  SetCount(used, outside);
}

int32_t ConditionListSize() {
  return VekStatus != nullptr ? VekStatus->Count() : -1;
}

int32_t AttributeListSize() {
  return VekAttrib != nullptr ? VekAttrib->Count() : -1;
}

}  // namespace qw
