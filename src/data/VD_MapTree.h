// The map tree "QWGAME.vkt": every map of the game as a node with its inherited settings and random
// encounters, an area node's rectangle, and the start positions of the party and the vehicles.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "data/ErrorMessage.h"
#include "data/VD_System.h"

namespace qw {

// One troop that can be met on a map or area; its Id is the entry's number in the list.
class TVekEncountItem : public TCatalogItem {
 public:
  explicit TVekEncountItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Troop 1: an entry stored without its troop reads as troop 1.
  void SetDefaults() override;

  int32_t TroopId = 1;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekEncount : public TCatalogOf<TVekEncountItem> {
 public:
  // The entry, or nullptr when index is out of range (negative ones included).
  TVekEncountItem* ItemByIndex(int32_t index) const {
    return index < 0 ? nullptr : TCatalogOf<TVekEncountItem>::ItemByIndex(index);
  }
};

// A rectangle in tiles of the parent map; right and bottom are outside it.
struct TVekAreaRect {
  int32_t Left = 0;
  int32_t Top = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;

  bool Contains(int32_t x, int32_t y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
};
static_assert(sizeof(TVekAreaRect) == 16, "the area rectangle is stored as four 32-bit integers");

// Node types: an area is a rectangle of its parent map with encounters of its own.
inline constexpr uint8_t kMapNodeArea = 2;

// Inheritable settings: 0 takes the parent node's setting (the walk up the tree is the map state's).
inline constexpr uint8_t kModeInherit = 0;

// One node of the tree; its Id is the map id.
class TVekMapTreeItem : public TCatalogItem {
 public:
  explicit TVekMapTreeItem(int32_t id);
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The music, battle background, permissions and encounters; the name, parent, node type, area and
  // unused fields keep their values.
  void SetDefaults() override;

  bool IsArea() const { return NodeType == kMapNodeArea; }

  int32_t ParentId = 0;  // 0 at the top of the tree
  int32_t Int3 = 0;
  uint8_t NodeType = 0;
  int32_t Int5 = 0;
  int32_t Int6 = 0;
  uint8_t Byte7 = 0;
  uint8_t MusicMode = 0;  // 0 inherit, 1 keep what plays, 2 play Music
  std::unique_ptr<TVekMusic> Music;
  uint8_t BattleBackMode = 0;  // 0 inherit, 2 BattleBackName, other: the terrain's background
  std::string BattleBackName;
  uint8_t TeleportMode = 0;  // 0 inherit, 1 allowed, other: forbidden
  uint8_t EscapeMode = 0;
  uint8_t SaveMode = 0;
  std::unique_ptr<TVekEncount> Encounters;
  int32_t EncounterSteps = 25;
  TVekAreaRect AreaRect;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// Kinds of start position.
enum TStartKind : int32_t { skParty = 0, skBoat = 1, skShip = 2, skAirship = 3 };

// Where the party and the three vehicles start; a map id of 0 means no start position.
class TVekMapStartPosition : public TCatalogBaseItem {
 public:
  TVekMapStartPosition() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // By kind (TStartKind); any other kind gives 0.
  int32_t GetMapId(int32_t kind) const;
  int32_t GetX(int32_t kind) const;
  int32_t GetY(int32_t kind) const;

  int32_t PartyMapId = 0;
  int32_t PartyX = 0;
  int32_t PartyY = 0;
  int32_t BoatMapId = 0;
  int32_t BoatX = 0;
  int32_t BoatY = 0;
  int32_t ShipMapId = 0;
  int32_t ShipX = 0;
  int32_t ShipY = 0;
  int32_t AirshipMapId = 0;
  int32_t AirshipX = 0;
  int32_t AirshipY = 0;

 private:
  // Field index (0 map id, 1 x, 2 y) of a kind, or nullptr for an unknown kind or index.
  const int32_t* Field(int32_t kind, int32_t index) const { return FieldOf(*this, kind, index); }
  int32_t* Field(int32_t kind, int32_t index) { return FieldOf(*this, kind, index); }
  // The member of a kind's map id (index 0), x (1) or y (2), or nullptr; for both constnesses.
  template <class TSelf>
  static auto FieldOf(TSelf& self, int32_t kind, int32_t index) -> decltype(&self.PartyMapId);
};

class TVekMapTree : public TCheckedCatalog<TVekMapTreeItem, TMessageId::SMissingMap> {
 public:
  static constexpr const char* kFileName = "QWGAME.vkt";
  static constexpr const char* kSignature = "VekMapTree";

  TVekMapTree();

  // Deletes the temporary copies of the maps held now, then reads GameFolder's "QWGAME.vkt" (found
  // without regard to case).
  void Load();
  // The same with the tree file at a real path.
  void LoadFromFile(const std::string& path);
  // The file's contents: signature, nodes, order, stored map id, start positions.
  void LoadTreeFromStream(TStream& stream);
  void SaveTreeToStream(TStream& stream);

  // Deletes the temporary map copy of every map the tree holds, in list order.
  void DeleteTempFiles() const;

  // The parent node of a node, or nullptr at the top of the tree, for an unknown parent and for a node
  // that is its own parent.
  TVekMapTreeItem* ParentOf(const TVekMapTreeItem& item) const;
  // Walks from a node up through its parents to the first one for which accept is true; nullptr when
  // none is. Stops at the top, at a missing parent, and after Count steps, so a loop of parents ends.
  template <class TAccept>
  TVekMapTreeItem* FindUp(TVekMapTreeItem* item, TAccept accept) const {
    for (int32_t steps = 0; item != nullptr && steps <= Count(); ++steps) {
      if (accept(*item)) {
        return item;
      }
      item = ParentOf(*item);
    }
    return nullptr;
  }
  // The first node from item upward whose mode (MusicMode, BattleBackMode, TeleportMode, ...) is not
  // "inherit"; nullptr when there is none.
  TVekMapTreeItem* NodeWithMode(TVekMapTreeItem* item, uint8_t TVekMapTreeItem::*mode) const {
    return FindUp(item, [mode](const TVekMapTreeItem& node) { return node.*mode != kModeInherit; });
  }

  // The nodes in the order stored after the list (not owned; they are items of this tree).
  std::vector<TVekMapTreeItem*> Order;
  int32_t StoredMapId = 0;
  std::unique_ptr<TVekMapStartPosition> StartPosition;
};

// The tree loaded at start-up; owned by the start-up code.
extern TVekMapTree* VekMapTree;

}  // namespace qw
