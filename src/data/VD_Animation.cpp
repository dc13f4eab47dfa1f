/*
 * Ties the animation records (timings, cells, patterns and the animations that hold them) to
 * numbered catalog fields, and loads and saves the animation list. The inner records take their
 * field descriptions, defaults and saved ids from static field lists, while an animation describes
 * its fields in a switch and keeps the encoded bytes of its record in RawRecord. While Dirty is
 * false those bytes stand for the fields: a load that meets the same bytes skips the parsing, and
 * a save copies them out.
 */
#include "data/VD_Animation.h"

#include <vector>

#include "data/CatalogFields.h"
#include "data/StreamUtils.h"

namespace qw {

// Null until other code sets it; nothing here creates or frees the object.
TVekAnimation* VekAnimation = nullptr;

// TVekAnimationTimingItem

namespace {

// The list is built on the first call and then shared by all timing items, so it holds member
// pointers and no item's data.
const TFieldList<TVekAnimationTimingItem>& AnimationTimingFields() {
  static const auto fields = TFieldList<TVekAnimationTimingItem>()
                                 .Integer(1, &TVekAnimationTimingItem::Frame, 0)
                                 .Record(2, &TVekAnimationTimingItem::Sound)
                                 .Block(3, &TVekAnimationTimingItem::FlashScope, uint8_t{0})
                                 .Integer(4, &TVekAnimationTimingItem::FlashRed, 31)
                                 .Integer(5, &TVekAnimationTimingItem::FlashGreen, 31)
                                 .Integer(6, &TVekAnimationTimingItem::FlashBlue, 31)
                                 .Integer(7, &TVekAnimationTimingItem::FlashPower, 31)
                                 .Integer(8, &TVekAnimationTimingItem::Shake, 0);
  return fields;
}

}  // namespace

void TVekAnimationTimingItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  AnimationTimingFields().Describe(*this, id, d, reading);
}

void TVekAnimationTimingItem::SetDefaults() {
  AnimationTimingFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekAnimationTimingItem::SavedIds() const {
  return SavedIdsOf(*this, AnimationTimingFields());
}

// TVekAnimationCellItem

namespace {

const TFieldList<TVekAnimationCellItem>& AnimationCellFields() {
  static const auto fields = TFieldList<TVekAnimationCellItem>()
                                 .Byte(1, &TVekAnimationCellItem::Visible, 1)
                                 .Integer(2, &TVekAnimationCellItem::Pattern, 0)
                                 .Integer(3, &TVekAnimationCellItem::X, 0)
                                 .Integer(4, &TVekAnimationCellItem::Y, 0)
                                 .Integer(5, &TVekAnimationCellItem::Zoom, 100)
                                 .Integer(6, &TVekAnimationCellItem::Red, 100)
                                 .Integer(7, &TVekAnimationCellItem::Green, 100)
                                 .Integer(8, &TVekAnimationCellItem::Blue, 100)
                                 .Integer(9, &TVekAnimationCellItem::Saturation, 100)
                                 .Integer(10, &TVekAnimationCellItem::Transparency, 0);
  return fields;
}

}  // namespace

void TVekAnimationCellItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  AnimationCellFields().Describe(*this, id, d, reading);
}

void TVekAnimationCellItem::SetDefaults() {
  AnimationCellFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekAnimationCellItem::SavedIds() const {
  return SavedIdsOf(*this, AnimationCellFields());
}

// Turns a transparency percentage into an opacity of 0 to 255, truncating: 0 gives 255, 50 gives
// 12750 / 100 = 127, 100 gives 0. Nothing is clamped, so 150 gives -127.
int32_t TVekAnimationCellItem::Opacity() const {
  // In 64 bits so that no stored transparency overflows; the result wraps as a 32-bit rule would.
  return static_cast<int32_t>((100 - static_cast<int64_t>(Transparency)) * 255 / 100);
}

// TVekAnimationPatternItem

namespace {

const TFieldList<TVekAnimationPatternItem>& PatternFields() {
  static const auto fields =
      TFieldList<TVekAnimationPatternItem>().Catalog(1, &TVekAnimationPatternItem::Cells);
  return fields;
}

}  // namespace

void TVekAnimationPatternItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  PatternFields().Describe(*this, id, d, reading);
}

void TVekAnimationPatternItem::SetDefaults() {
  PatternFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekAnimationPatternItem::SavedIds() const {
  return SavedIdsOf(*this, PatternFields());
}

// TVekAnimationItem

void TVekAnimationItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  // One description serves both directions, so the reading flag goes unused. An id without a case
  // leaves d untouched.
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&GraphicName, true);
      break;
    case 3:
      d.SetByte(&Large, 0);
      break;
    case 6:
      d.SetCatalog(&Timings);
      break;
    case 9:
      d.SetBlock(&Scope, 1);
      break;
    case 10:
      d.SetBlock(&Position, 1);
      break;
    case 12:
      d.SetCatalog(&Patterns);
      break;
  }
}

void TVekAnimationItem::SetDefaults() {
  Name.clear();
  GraphicName.clear();
  Timings.Clear();
  Scope = 0;
  Position = 2;
  Patterns.Clear();
  // A reset animation is not empty: it starts with kDefaultFrameCount patterns.
  for (int32_t frame = 0; frame < kDefaultFrameCount; ++frame) {
    Patterns.Add();
  }
  // The old bytes no longer match the fields, so they are dropped, and Dirty makes the next load
  // parse and the next save encode.
  RawRecord.Clear();
  Dirty = true;
  Large = 0;
}

// Compares the bytes ahead with RawRecord and puts the position back, so the caller can step over
// the record or parse it from the same place.
bool TVekAnimationItem::StreamHoldsRawRecord(TStream& stream) const {
  const int64_t size = RawRecord.Size();
  // A stream with fewer bytes left cannot match, and the buffer below is never filled past the
  // end.
  if (size > stream.Remaining()) {
    return false;
  }
  const int64_t start = stream.Position();
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  stream.ReadBuffer(bytes.data(), size);
  stream.SetPosition(start);
  return bytes == RawRecord.Bytes();
}

void TVekAnimationItem::LoadFromStream(TStream& stream) {
  // A record parses the same whenever its bytes are the same, so equal bytes are stepped over. Other
  // bytes (a changed file, the same id twice in one list) are parsed: the cache is never trusted blindly.
  if (!Dirty && StreamHoldsRawRecord(stream)) {
    stream.Seek(RawRecord.Size(), soCurrent);
    return;
  }
  // The record's length is known only once it has been parsed, so the parse finds the end and a
  // second pass from start copies the same bytes into RawRecord.
  const int64_t start = stream.Position();
  TCatalogItem::LoadFromStream(stream);
  const int64_t end = stream.Position();
  stream.SetPosition(start);
  RawRecord.Clear();
  if (end > start) {
    RawRecord.CopyFrom(stream, end - start);
  }
  Dirty = false;
}

// Encodes only when Dirty, so an animation that was loaded and left alone goes out byte for byte
// as it came in. Any change to a field, or to an item inside Timings or Patterns, needs Dirty set
// before the save, or the old bytes are written.
void TVekAnimationItem::SaveToStream(TStream& stream) {
  if (Dirty) {
    RawRecord.Clear();
    // The qualified call encodes the fields into RawRecord; an unqualified one would call this
    // method again.
    TCatalogItem::SaveToStream(RawRecord);
    Dirty = false;
  }
  stream.WriteBuffer(RawRecord.Memory(), RawRecord.Size());
}

// TVekAnimation

void TVekAnimation::LoadFromStream(TStream& stream) {
  try {
    const uint32_t count = ReadVarUInt(stream);
    // Every entry takes at least two bytes (its id and its record's terminator).
    if (count > stream.Remaining() / 2) {
      throw EReadError();
    }
    // By position, not by id: a list whose ids have gaps still shrinks to the count.
    while (static_cast<uint32_t>(Count()) > count) {
      FItems.pop_back();
    }
    for (uint32_t i = 0; i < count; ++i) {
      const int32_t id = static_cast<int32_t>(ReadVarUInt(stream));
      // An item left from an earlier load is found again by its id, so its RawRecord can spare the
      // parsing.
      GetOrCreate(id).LoadFromStream(stream);
    }
  } catch (...) {
    // A failed load leaves an empty list, not a half-filled one, and the caller still gets the
    // exception.
    Clear();
    throw;
  }
}

void TVekAnimation::LoadItem(int32_t index, TStream& stream) {
  TVekAnimationItem& item = GetByIndex(index);
  // Dirty forces a real parse here. It is set again afterwards because the load clears it, so the
  // next save encodes from the fields.
  item.Dirty = true;
  item.LoadFromStream(stream);
  item.Dirty = true;
}

void TVekAnimation::SaveItem(int32_t index, TStream& stream) {
  TVekAnimationItem& item = GetByIndex(index);
  // Encodes from the current fields even if an edit never set Dirty, and marks the item again so
  // that the bytes kept by this save are not reused.
  item.Dirty = true;
  item.SaveToStream(stream);
  item.Dirty = true;
}

}  // namespace qw
