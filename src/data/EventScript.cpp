/*
 * Converts event scripts and move routes between packed bytes and lists of objects. A record first
 * loads its size and data fields, then decodes the bytes both cover; saving runs the other way,
 * packing the list before the fields are written. Edits to a decoded list therefore reach the
 * packed fields only through an encode step. The packed forms carry no total count, so the readers
 * run until the stream ends and must consume exactly what the writers produce.
 */
#include "data/EventScript.h"

#include <algorithm>

#include "data/CatalogFields.h"
#include "data/StreamUtils.h"

namespace qw {

namespace {

// Keeps the 32 bits and changes only the type, so -1, written by WriteVarInt as 4294967295, comes
// back as -1.
int32_t ReadVarInt(TStream& stream) {
  return static_cast<int32_t>(ReadVarUInt(stream));
}

void WriteVarInt(TStream& stream, int32_t value) {
  WriteVarUInt(stream, static_cast<uint32_t>(value));
}

// The bytes of a packed block that its size field and its data both cover: a damaged record may hold a
// size that differs from the length of the data chunk, and decoding must stay inside what was loaded.
TMemoryStream CoveredBytes(const THeapBlock& data, int32_t size) {
  // The negative case is removed before the cast, which would otherwise turn it into a huge size.
  // Size 10 with 6 bytes of data gives 6, and size -3 gives 0.
  const size_t covered = std::min(static_cast<size_t>(std::max(size, 0)), data.size());
  return TMemoryStream(std::vector<uint8_t>(data.begin(), data.begin() + static_cast<ptrdiff_t>(covered)));
}

}  // namespace

// TVekEventScriptLine

void TVekEventScriptLine::SetArgCount(int32_t n) {
  ArgCount = std::max(n, 0);
  Args.resize(static_cast<size_t>(ArgCount));
}

int32_t TVekEventScriptLine::GetArg(int32_t index) const {
  // ArgCount and Args are public and can be changed separately, so the index is checked against
  // both.
  if (index < 0 || index >= ArgCount || static_cast<size_t>(index) >= Args.size()) {
    return 0;
  }
  return Args[static_cast<size_t>(index)];
}

void TVekEventScriptLine::SetArg(int32_t index, int32_t value) {
  if (index < 0 || index >= ArgCount || static_cast<size_t>(index) >= Args.size()) {
    return;
  }
  Args[static_cast<size_t>(index)] = value;
}

// TVekEventScriptList

TVekEventScriptLine& TVekEventScriptList::GetLine(int32_t index) const {
  if (index < 0 || index >= Count()) {
    throw EListError(index);
  }
  return *FLines[static_cast<size_t>(index)];
}

// The lines are held by pointer, so the returned reference survives later additions and ends when
// the line is removed.
TVekEventScriptLine& TVekEventScriptList::Add(std::unique_ptr<TVekEventScriptLine> line) {
  FLines.push_back(std::move(line));
  return *FLines.back();
}

void TVekEventScriptList::LoadFromStream(TStream& stream) {
  Clear();
  while (stream.Position() < stream.Size()) {
    auto line = std::make_unique<TVekEventScriptLine>();
    line->Code = ReadVarInt(stream);
    line->Indent = ReadVarInt(stream);
    ReadVarString(stream, line->Text);
    const uint32_t count = ReadVarUInt(stream);
    // Every argument takes at least one byte, so a count beyond the bytes left cannot be right.
    if (count > static_cast<uint64_t>(stream.Remaining())) {
      throw EReadError();
    }
    line->SetArgCount(static_cast<int32_t>(count));
    for (int32_t& arg : line->Args) {
      arg = ReadVarInt(stream);
    }
    // A line joins the list only once it is complete, so a read error never leaves half a line
    // behind.
    FLines.push_back(std::move(line));
  }
}

void TVekEventScriptList::SaveToStream(TStream& stream) const {
  for (const auto& line : FLines) {
    WriteVarInt(stream, line->Code);
    WriteVarInt(stream, line->Indent);
    WriteVarString(stream, line->Text);
    // The count written always matches the arguments that follow. With ArgCount 3 and only two
    // entries in Args, GetArg supplies 0 for the third.
    const int32_t count = std::max(line->ArgCount, 0);
    WriteVarInt(stream, count);
    for (int32_t i = 0; i < count; ++i) {
      WriteVarInt(stream, line->GetArg(i));
    }
  }
}

void TVekEventScriptList::Assign(const TVekEventScriptList& source) {
  TMemoryStream packed;
  source.SaveToStream(packed);
  // Writing leaves the position at the end, where LoadFromStream would find nothing to decode. The
  // source is fully packed before this list is cleared, so assigning a list to itself also works.
  packed.SetPosition(0);
  LoadFromStream(packed);
}

// TVekBaseEventPageItem

void TVekBaseEventPageItem::SetDefaults() {
  ScriptSize = 4;
  // The four zeros read as code 0, indent 0, a text of length 0 and an argument count of 0.
  ScriptData.assign(4, 0);
  DecodeScript();
}

void TVekBaseEventPageItem::DecodeScript() {
  TMemoryStream packed = CoveredBytes(ScriptData, ScriptSize);
  Script.LoadFromStream(packed);
}

void TVekBaseEventPageItem::EncodeScript() {
  TMemoryStream packed;
  Script.SaveToStream(packed);
  // Size and data are replaced together, because DecodeScript uses only the smaller of the two
  // lengths.
  ScriptSize = static_cast<int32_t>(packed.Size());
  ScriptData = packed.Bytes();
}

void TVekBaseEventPageItem::LoadFromStream(TStream& stream) {
  TCatalogItem::LoadFromStream(stream);
  // Decoding waits until the base class has read all fields, since it needs both the size and the
  // data.
  DecodeScript();
}

void TVekBaseEventPageItem::SaveToStream(TStream& stream) {
  EncodeScript();
  TCatalogItem::SaveToStream(stream);
}

// TVekMoveRouteItem

void TVekMoveRouteItem::Clear() {
  *this = TVekMoveRouteItem();
}

void TVekMoveRouteItem::LoadFromStream(TStream& stream) {
  // Removes the parameters of an earlier command, as the code read next fills only its own fields.
  Clear();
  Code = ReadVarInt(stream);
  // The cases must match those in SaveToStream in fields and order. Commands have no length of
  // their own, so one value too many or too few would shift every command after it. The values 32,
  // 7, 0 read as switch 7 on, then a move up.
  switch (Code) {
    case mcSwitchOn:
    case mcSwitchOff:
      SwitchId = ReadVarInt(stream);
      break;
    case mcChangeSprite:
      ReadVarString(stream, SpriteName);
      SpriteIndex = ReadVarInt(stream);
      break;
    case mcPlaySound:
      ReadVarString(stream, SoundName);
      SoundVolume = ReadVarInt(stream);
      SoundTempo = ReadVarInt(stream);
      SoundBalance = ReadVarInt(stream);
      break;
    default:
      break;
  }
}

void TVekMoveRouteItem::SaveToStream(TStream& stream) const {
  WriteVarInt(stream, Code);
  switch (Code) {
    case mcSwitchOn:
    case mcSwitchOff:
      WriteVarInt(stream, SwitchId);
      break;
    case mcChangeSprite:
      WriteVarString(stream, SpriteName);
      WriteVarInt(stream, SpriteIndex);
      break;
    case mcPlaySound:
      WriteVarString(stream, SoundName);
      WriteVarInt(stream, SoundVolume);
      WriteVarInt(stream, SoundTempo);
      WriteVarInt(stream, SoundBalance);
      break;
    default:
      break;
  }
}

// TVekMoveRoute

namespace {

const TFieldList<TVekMoveRoute>& MoveRouteFields() {
  using T = TVekMoveRoute;
  // Built on the first call and shared by all routes. Field 12 passes on the CommandSize the route
  // holds at that moment, which is the value of field 11.
  static const auto fields =
      TFieldList<T>()
          .Integer(11, &T::CommandSize, 0)
          .Custom(
              12, [](T& r, TCatalogVarData& d, bool) { d.SetHeapBlock(&r.CommandData, r.CommandSize); },
              [](T& r) { r.CommandData.clear(); })
          .Byte(21, &T::Repeat, 1)
          .Byte(22, &T::Skippable, 0);
  return fields;
}

}  // namespace

void TVekMoveRoute::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MoveRouteFields().Describe(*this, id, d, reading);
}

void TVekMoveRoute::SetDefaults() {
  MoveRouteFields().SetDefaults(*this);
  // The decoded commands are not in the field table, so they are cleared separately.
  FCommands.clear();
}

const std::vector<int32_t>* TVekMoveRoute::SavedIds() const {
  return SavedIdsOf(*this, MoveRouteFields());
}

void TVekMoveRoute::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  DecodeCommands();
}

void TVekMoveRoute::SaveToStream(TStream& stream) {
  // Refreshes CommandSize and CommandData, which are what the base class writes.
  EncodeCommands();
  TCatalogBaseItem::SaveToStream(stream);
}

TVekMoveRouteItem& TVekMoveRoute::AddCommand(std::unique_ptr<TVekMoveRouteItem> item) {
  FCommands.push_back(std::move(item));
  return *FCommands.back();
}

TVekMoveRouteItem& TVekMoveRoute::GetCommand(int32_t index) const {
  if (index < 0 || index >= Count()) {
    throw EListError(index);
  }
  return *FCommands[static_cast<size_t>(index)];
}

// Does not empty the list first, so calling it twice on the same bytes doubles the commands.
void TVekMoveRoute::DecodeCommands() {
  TMemoryStream packed = CoveredBytes(CommandData, CommandSize);
  while (packed.Position() < packed.Size()) {
    auto item = std::make_unique<TVekMoveRouteItem>();
    item->LoadFromStream(packed);
    FCommands.push_back(std::move(item));
  }
}

void TVekMoveRoute::EncodeCommands() {
  TMemoryStream packed;
  for (const auto& item : FCommands) {
    item->SaveToStream(packed);
  }
  CommandSize = static_cast<int32_t>(packed.Size());
  CommandData = packed.Bytes();
}

void TVekMoveRoute::SetCommandData(const void* data, int32_t size) {
  // Needed because DecodeCommands appends.
  FCommands.clear();
  // A negative size would put the end of the range below before its start. The data must cover
  // size bytes and must not lie inside this route's own CommandData, which is being overwritten.
  CommandSize = std::max(size, 0);
  const auto* bytes = static_cast<const uint8_t*>(data);
  CommandData.assign(bytes, bytes + CommandSize);
  DecodeCommands();
}

bool TVekMoveRoute::SameCommands(const TVekMoveRoute& other) const {
  // Passing both ends makes lists of different length unequal. Two routes that each hold one
  // mcSwitchOn command compare equal even when their switch ids differ.
  return std::equal(FCommands.begin(), FCommands.end(), other.FCommands.begin(), other.FCommands.end(),
                    [](const auto& a, const auto& b) { return a->Code == b->Code; });
}

}  // namespace qw
