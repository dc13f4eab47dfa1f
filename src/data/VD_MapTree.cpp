/*
 * Reads and writes the map tree file, which holds a signature, the nodes, their order as a list of
 * ids, one stored map id and the start positions, in that sequence. In memory the order is a list
 * of plain pointers to nodes the tree owns, so it is emptied before the nodes are replaced and
 * rebuilt from the ids afterwards. Both ways of loading from a file first delete the temporary map
 * files of the nodes held until then. Nodes and encounter entries are described by field tables,
 * while start positions compute their member from the field id.
 */
#include "data/VD_MapTree.h"

#include "data/CatalogFields.h"
#include "data/MapEditUtils.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"

namespace qw {

TVekMapTree* VekMapTree = nullptr;

namespace {

const TFieldList<TVekEncountItem>& EncountFields() {
  // Omitted at 0 although the default is troop 1: an entry stored without its troop reads as troop 1.
  static const auto fields = TFieldList<TVekEncountItem>().Integer(1, &TVekEncountItem::TroopId, 1, 0);
  return fields;
}

// The node's name, its place in the tree and its area have no default: SetDefaults leaves them as they
// are and resets only the node's settings.
const TFieldList<TVekMapTreeItem>& MapTreeItemFields() {
  using T = TVekMapTreeItem;
  // Field 51 hands over AreaRect as raw memory, so the layout of that member is the layout in the
  // file, and changing its type would break existing trees.
  static const auto fields =
      TFieldList<T>()
          .Custom(1, [](T& r, TCatalogVarData& d, bool) { d.SetString(&r.Name, true); })
          .Custom(2, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.ParentId, 0); })
          .Custom(3, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Int3, 0); })
          .Custom(4, [](T& r, TCatalogVarData& d, bool) { d.SetBlock(&r.NodeType, 1); })
          .Custom(5, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Int5, 0); })
          .Custom(6, [](T& r, TCatalogVarData& d, bool) { d.SetInteger(&r.Int6, 0); })
          .Custom(7, [](T& r, TCatalogVarData& d, bool) { d.SetByte(&r.Byte7, 0); })
          .Block(11, &T::MusicMode, uint8_t{0})
          .Record(12, &T::Music)
          .Block(21, &T::BattleBackMode, uint8_t{0})
          .String(22, &T::BattleBackName)
          .Block(31, &T::TeleportMode, uint8_t{0})
          .Block(32, &T::EscapeMode, uint8_t{0})
          .Block(33, &T::SaveMode, uint8_t{0})
          .Catalog(41, &T::Encounters)
          .Integer(44, &T::EncounterSteps, 25)
          .Custom(51, [](T& r, TCatalogVarData& d, bool) { d.SetBlock(&r.AreaRect, sizeof r.AreaRect); });
  return fields;
}

}  // namespace

// TVekEncountItem

void TVekEncountItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  EncountFields().Describe(*this, id, d, reading);
}

void TVekEncountItem::SetDefaults() {
  EncountFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekEncountItem::SavedIds() const {
  return SavedIdsOf(*this, EncountFields());
}

// TVekMapTreeItem

TVekMapTreeItem::TVekMapTreeItem(int32_t id)
    : TCatalogItem(id), Music(std::make_unique<TVekMusic>()), Encounters(std::make_unique<TVekEncount>()) {
  // Runs after the initialiser list has created Music and Encounters, both of which the field
  // table covers.
  SetDefaults();
}

void TVekMapTreeItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  MapTreeItemFields().Describe(*this, id, d, reading);
}

void TVekMapTreeItem::SetDefaults() {
  MapTreeItemFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekMapTreeItem::SavedIds() const {
  return SavedIdsOf(*this, MapTreeItemFields());
}

// TVekMapStartPosition

void TVekMapStartPosition::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  // Chunk 10 k + 1, 10 k + 2, 10 k + 3: map id, x and y of kind k.
  if (id >= 1 && id <= 33) {
    // Id 12 gives kind 1 and index 1, the boat's x; id 33 gives kind 3 and index 2, the airship's
    // y. Ids between the groups, such as 10 (index -1) or 14 (index 3), yield null and are left
    // undescribed.
    if (int32_t* field = Field(id / 10, id % 10 - 1)) {
      d.SetInteger(field, 0);
    }
  }
}

void TVekMapStartPosition::SetDefaults() {
  // Map id 0 means no start position, and GetMapId returns the same value for an unknown kind.
  PartyMapId = PartyX = PartyY = 0;
  BoatMapId = BoatX = BoatY = 0;
  ShipMapId = ShipX = ShipY = 0;
  AirshipMapId = AirshipX = AirshipY = 0;
}

// A template over the object type, so that one switch serves const and non-const access: the
// return type becomes a pointer to const when self is const.
template <class TSelf>
auto TVekMapStartPosition::FieldOf(TSelf& self, int32_t kind, int32_t index) -> decltype(&self.PartyMapId) {
  // Needed before the switch, whose last branch would otherwise take an index such as 3 for y.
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

// Works from the nodes now in memory, so it has to run before a load replaces them. An empty tree
// deletes nothing.
void TVekMapTree::DeleteTempFiles() const {
  for (const auto& item : Items()) {
    DeleteTempMapFile(item->Id);
  }
}

void TVekMapTree::Load() {
  DeleteTempFiles();
  const std::string path = GameFolder + kFileName;
  const std::string file = ResolveGameFile(path);
  // When no matching file is found, the plain path is opened, so that the failure refers to the
  // expected name.
  TFileStream stream(file.empty() ? path : file, GameFileCeiling(gfMapTree));
  LoadTreeFromStream(stream);
}

void TVekMapTree::LoadFromFile(const std::string& path) {
  // Done before the file is opened, so the temporary maps are gone even if loading then fails.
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
  // Each id takes at least one byte, so a count above the bytes left cannot be right: 1000 ids
  // with 200 bytes remaining are refused. Checking first keeps a wrong count from reserving a huge
  // list.
  if (count > stream.Remaining()) {
    throw EReadError();
  }
  Order.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    // Needs the nodes loaded above. The pointers hold only as long as those nodes stay in the
    // tree, so removing a node means removing it from Order as well.
    Order.push_back(&GetById(static_cast<int32_t>(ReadVarUInt(stream))));
  }
  StoredMapId = static_cast<int32_t>(ReadVarUInt(stream));
  StartPosition->LoadFromStream(stream);
}

// Must write the same parts in the same sequence as LoadTreeFromStream reads them; change the two
// together.
void TVekMapTree::SaveTreeToStream(TStream& stream) {
  WriteVarString(stream, kSignature);
  SaveToStream(stream);
  WriteVarUInt(stream, static_cast<uint32_t>(Order.size()));
  for (const TVekMapTreeItem* item : Order) {
    WriteVarUInt(stream, static_cast<uint32_t>(item->Id));
  }
  // The unsigned cast is undone on loading, so a negative id survives: -1 is written as 4294967295
  // and read back as -1.
  WriteVarUInt(stream, static_cast<uint32_t>(StoredMapId));
  StartPosition->SaveToStream(stream);
}

// A node with no positive parent id, or one that names itself as parent, counts as a root, so a
// climb through the parents ends there instead of staying on the same node.
TVekMapTreeItem* TVekMapTree::ParentOf(const TVekMapTreeItem& item) const {
  if (item.ParentId <= 0 || item.ParentId == item.Id) {
    return nullptr;
  }
  return FindById(item.ParentId);
}

}  // namespace qw
