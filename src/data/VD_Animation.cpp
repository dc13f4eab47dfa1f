#include "data/VD_Animation.h"

#include <vector>

#include "data/StreamUtils.h"

namespace qw {

TVekAnimation* VekAnimation = nullptr;

// TVekAnimationTimingItem

void TVekAnimationTimingItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&Frame, 0);
      break;
    case 2:
      d.SetRecord(&Sound);
      break;
    case 3:
      d.SetBlock(&FlashScope, 1);
      break;
    case 4:
      d.SetInteger(&FlashRed, 31);
      break;
    case 5:
      d.SetInteger(&FlashGreen, 31);
      break;
    case 6:
      d.SetInteger(&FlashBlue, 31);
      break;
    case 7:
      d.SetInteger(&FlashPower, 31);
      break;
    case 8:
      d.SetInteger(&Shake, 0);
      break;
  }
}

void TVekAnimationTimingItem::SetDefaults() {
  Frame = 0;
  Sound.SetDefaults();
  FlashScope = 0;
  FlashRed = 31;
  FlashGreen = 31;
  FlashBlue = 31;
  FlashPower = 31;
  Shake = 0;
}

// TVekAnimationCellItem

void TVekAnimationCellItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetByte(&Visible, 1);
      break;
    case 2:
      d.SetInteger(&Pattern, 0);
      break;
    case 3:
      d.SetInteger(&X, 0);
      break;
    case 4:
      d.SetInteger(&Y, 0);
      break;
    case 5:
      d.SetInteger(&Zoom, 100);
      break;
    case 6:
      d.SetInteger(&Red, 100);
      break;
    case 7:
      d.SetInteger(&Green, 100);
      break;
    case 8:
      d.SetInteger(&Blue, 100);
      break;
    case 9:
      d.SetInteger(&Saturation, 100);
      break;
    case 10:
      d.SetInteger(&Transparency, 0);
      break;
  }
}

void TVekAnimationCellItem::SetDefaults() {
  Visible = 1;
  Pattern = 0;
  X = 0;
  Y = 0;
  Zoom = 100;
  Red = 100;
  Green = 100;
  Blue = 100;
  Saturation = 100;
  Transparency = 0;
}

int32_t TVekAnimationCellItem::Opacity() const {
  // In 64 bits so that no stored transparency overflows; the result wraps as a 32-bit rule would.
  return static_cast<int32_t>((100 - static_cast<int64_t>(Transparency)) * 255 / 100);
}

// TVekAnimationPatternItem

void TVekAnimationPatternItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    d.SetCatalog(&Cells);
  }
}

void TVekAnimationPatternItem::SetDefaults() {
  Cells.Clear();
}

// TVekAnimationItem

void TVekAnimationItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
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
  for (int32_t frame = 0; frame < kDefaultFrameCount; ++frame) {
    Patterns.Add();
  }
  RawRecord.Clear();
  Dirty = true;
  Large = 0;
}

bool TVekAnimationItem::StreamHoldsRawRecord(TStream& stream) const {
  const int64_t size = RawRecord.Size();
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

void TVekAnimationItem::SaveToStream(TStream& stream) {
  if (Dirty) {
    RawRecord.Clear();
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
      GetOrCreate(id).LoadFromStream(stream);
    }
  } catch (...) {
    Clear();
    throw;
  }
}

void TVekAnimation::LoadItem(int32_t index, TStream& stream) {
  TVekAnimationItem& item = GetByIndex(index);
  item.Dirty = true;
  item.LoadFromStream(stream);
  item.Dirty = true;
}

void TVekAnimation::SaveItem(int32_t index, TStream& stream) {
  TVekAnimationItem& item = GetByIndex(index);
  item.Dirty = true;
  item.SaveToStream(stream);
  item.Dirty = true;
}

}  // namespace qw
