// Sets of one byte per database entry: the flag sets of items and skills and the rank sets of heroes,
// job classes and monsters. Each is stored as a count chunk (omitted when 0) and a heap block chunk of
// that many bytes (always written); byte i - 1 belongs to the entry with id i.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

// Ranks A to E of a rank set; the rate tables of attributes and conditions have one entry per rank.
inline constexpr uint8_t kRankA = 0;
inline constexpr uint8_t kRankB = 1;
inline constexpr uint8_t kRankC = 2;
inline constexpr uint8_t kRankE = 4;

class TVekByteSet {
 public:
  // Entries the set really holds: the count, bounded by the bytes read (a file's count and block may
  // disagree); a negative count holds nothing.
  int32_t HeldCount() const;
  // The byte of entry id, or outside for an id beyond the held entries.
  uint8_t Get(int32_t id, uint8_t outside) const;
  // Resizes the set to count entries (a negative count to none); new entries take fill.
  void SetCount(int32_t count, uint8_t fill);
  // Stores the byte of entry id (1 or above), first growing the set with fill when it is too short.
  void Set(int32_t id, uint8_t value, uint8_t fill);
  void Clear();

  // Before writing: the count becomes the entries held, so that the two chunks agree.
  void Normalize();
  // Before writing: trailing entries equal to outside are dropped, and the count is bounded by limit
  // (the number of entries in the database list the set refers to).
  void Shorten(uint8_t outside, int32_t limit);

  void DescribeCount(TCatalogVarData& d) { d.SetInteger(&Count, 0); }
  void DescribeBytes(TCatalogVarData& d) { d.SetHeapBlock(&Bytes, HeldCount()); }

  int32_t Count = 0;
  THeapBlock Bytes;
};

// Sizes of the database's condition and attribute lists, which bound the sets a record writes; -1 while
// the list does not exist, which leaves the sets unbounded.
int32_t ConditionListSize();
int32_t AttributeListSize();

}  // namespace qw
