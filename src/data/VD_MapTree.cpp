#include "data/VD_MapTree.h"

#include "data/MapEditUtils.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"

namespace qw {

TVekMapTree* VekMapTree = nullptr;

// TVekEncountItem

void TVekEncountItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (id == 1) {
    d.SetInteger(&TroopId, 0);
  }
}

// TVekMapTreeItem

TVekMapTreeItem::TVekMapTreeItem(int32_t id)
    : TCatalogItem(id), Music(std::make_unique<TVekMusic>()), Encounters(std::make_unique<TVekEncount>()) {
  SetDefaults();
}

void TVekMapTreeItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetInteger(&ParentId, 0);
      break;
    case 3:
      d.SetInteger(&Int3, 0);
      break;
    case 4:
      d.SetBlock(&NodeType, 1);
      break;
    case 5:
      d.SetInteger(&Int5, 0);
      break;
    case 6:
      d.SetInteger(&Int6, 0);
      break;
    case 7:
      d.SetByte(&Byte7, 0);
      break;
    case 11:
      d.SetBlock(&MusicMode, 1);
      break;
    case 12:
      d.SetRecord(Music.get());
      break;
    case 21:
      d.SetBlock(&BattleBackMode, 1);
      break;
    case 22:
      d.SetString(&BattleBackName, true);
      break;
    case 31:
      d.SetBlock(&TeleportMode, 1);
      break;
    case 32:
      d.SetBlock(&EscapeMode, 1);
      break;
    case 33:
      d.SetBlock(&SaveMode, 1);
      break;
    case 41:
      d.SetCatalog(Encounters.get());
      break;
    case 44:
      d.SetInteger(&EncounterSteps, 25);
      break;
    case 51:
      d.SetBlock(&AreaRect, sizeof AreaRect);
      break;
  }
}

void TVekMapTreeItem::SetDefaults() {
  MusicMode = 0;
  Music->SetDefaults();
  BattleBackMode = 0;
  BattleBackName.clear();
  TeleportMode = 0;
  EscapeMode = 0;
  SaveMode = 0;
  Encounters->Clear();
  EncounterSteps = 25;
}

// TVekMapStartPosition

void TVekMapStartPosition::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  // Chunk 10 k + 1, 10 k + 2, 10 k + 3: map id, x and y of kind k.
  if (id >= 1 && id <= 33) {
    if (int32_t* field = Field(id / 10, id % 10 - 1)) {
      d.SetInteger(field, 0);
    }
  }
}

void TVekMapStartPosition::SetDefaults() {
  PartyMapId = PartyX = PartyY = 0;
  BoatMapId = BoatX = BoatY = 0;
  ShipMapId = ShipX = ShipY = 0;
  AirshipMapId = AirshipX = AirshipY = 0;
}

template <class TSelf>
auto TVekMapStartPosition::FieldOf(TSelf& self, int32_t kind, int32_t index) -> decltype(&self.PartyMapId) {
  if (index < 0 || index > 2) {
    return nullptr;
  }
  switch (kind) {
    case skParty:
      return index == 0 ? &self.PartyMapId : index == 1 ? &self.PartyX : &self.PartyY;
    case skBoat:
      return index == 0 ? &self.BoatMapId : index == 1 ? &self.BoatX : &self.BoatY;
    case skShip:
      return index == 0 ? &self.ShipMapId : index == 1 ? &self.ShipX : &self.ShipY;
    case skAirship:
      return index == 0 ? &self.AirshipMapId : index == 1 ? &self.AirshipX : &self.AirshipY;
    default:
      return nullptr;
  }
}

int32_t TVekMapStartPosition::GetMapId(int32_t kind) const {
  const int32_t* field = Field(kind, 0);
  return field ? *field : 0;
}

int32_t TVekMapStartPosition::GetX(int32_t kind) const {
  const int32_t* field = Field(kind, 1);
  return field ? *field : 0;
}

int32_t TVekMapStartPosition::GetY(int32_t kind) const {
  const int32_t* field = Field(kind, 2);
  return field ? *field : 0;
}

// TVekMapTree

TVekMapTree::TVekMapTree() : StartPosition(std::make_unique<TVekMapStartPosition>()) {}

void TVekMapTree::DeleteTempFiles() const {
  for (const auto& item : Items()) {
    DeleteTempMapFile(item->Id);
  }
}

void TVekMapTree::Load() {
  DeleteTempFiles();
  const std::string path = GameFolder + kFileName;
  const std::string file = ResolveGameFile(path);
  TFileStream stream(file.empty() ? path : file, GameFileCeiling(gfMapTree));
  LoadTreeFromStream(stream);
}

void TVekMapTree::LoadFromFile(const std::string& path) {
  DeleteTempFiles();
  TFileStream stream(path, GameFileCeiling(gfMapTree));
  LoadTreeFromStream(stream);
}

void TVekMapTree::LoadTreeFromStream(TStream& stream) {
  std::string signature;
  ReadVarString(stream, signature);
  if (signature != kSignature) {
    RaiseBadSignature();
  }
  // The order refers to the nodes about to be replaced.
  Order.clear();
  LoadFromStream(stream);
  const uint32_t count = ReadVarUInt(stream);
  if (count > stream.Remaining()) {
    throw EReadError();
  }
  Order.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Order.push_back(&GetById(static_cast<int32_t>(ReadVarUInt(stream))));
  }
  StoredMapId = static_cast<int32_t>(ReadVarUInt(stream));
  StartPosition->LoadFromStream(stream);
}

void TVekMapTree::SaveTreeToStream(TStream& stream) {
  WriteVarString(stream, kSignature);
  SaveToStream(stream);
  WriteVarUInt(stream, static_cast<uint32_t>(Order.size()));
  for (const TVekMapTreeItem* item : Order) {
    WriteVarUInt(stream, static_cast<uint32_t>(item->Id));
  }
  WriteVarUInt(stream, static_cast<uint32_t>(StoredMapId));
  StartPosition->SaveToStream(stream);
}

TVekMapTreeItem* TVekMapTree::ParentOf(const TVekMapTreeItem& item) const {
  if (item.ParentId <= 0 || item.ParentId == item.Id) {
    return nullptr;
  }
  return FindById(item.ParentId);
}

}  // namespace qw
