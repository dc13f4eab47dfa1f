/*
 * Keeps a catalog of map destinations whose item 0 is the escape point, and carries the party to
 * one of them. Clearing, loading and GetEscapePoint all go through GetOrCreate(0), so that item is
 * there again after each of them. Teleport reads its own item's fields and then changes the shared
 * party, system and map objects.
 */
#include "world/VGD_Teleport.h"

#include <algorithm>

#include "data/VD_MapTree.h"
#include "world/VGD_Character.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

void TVekgTeleportItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetInteger(&MapId, 0);
      break;
    case 2:
      d.SetInteger(&X, 0);
      break;
    case 3:
      d.SetInteger(&Y, 0);
      break;
    case 4:
      d.SetByte(&SwitchOn, 0);
      break;
    case 5:
      d.SetInteger(&SwitchId, 0);
      break;
  }
}

void TVekgTeleportItem::SetDefaults() {
  MapId = 0;
  X = 0;
  Y = 0;
  SwitchOn = 0;
  SwitchId = 0;
}

void TVekgTeleportItem::Teleport() {
  if (VekgParty == nullptr) {
    return;
  }
  VekgParty->LeaveVehicle();
  int32_t mapId = MapId;
  // Without a map tree or a matching node the stored id is used as it is.
  if (VekMapTree != nullptr) {
    const TVekMapTreeItem* node = VekMapTree->FindById(MapId);
    if (node != nullptr && node->IsArea()) {
      mapId = node->ParentId;
    }
  }
  VekgParty->SetPosition(mapId, X, Y);
  VekgParty->MoveDirection = cdDown;
  VekgParty->Facing = cdDown;
  if (SwitchOn != 0 && VekgSystem != nullptr) {
    VekgSystem->SetSwitch(SwitchId, true);
  }
  // Comes after the switch is set, so event pages that depend on it are chosen by its new value.
  if (VekgMap != nullptr && VekgMap->Events != nullptr) {
    VekgMap->Events->RefreshAll();
  }
}

void TVekgTeleport::Clear() {
  TCatalog::Clear();
  GetOrCreate(0);
}

void TVekgTeleport::LoadFromStream(TStream& stream) {
  try {
    TCatalog::LoadFromStream(stream);
  } catch (...) {
    // Item 0 is put back even when the read fails, and the error still reaches the caller.
    GetOrCreate(0);
    throw;
  }
  // No map has a negative id; dropping such items keeps the escape point at position 0.
  std::erase_if(FItems, [](const auto& item) { return item->Id < 0; });
  GetOrCreate(0);
}

TVekgTeleportItem& TVekgTeleport::GetEscapePoint() {
  return GetOrCreate(0);
}

void TVekgTeleport::AddPoint(int32_t mapId, int32_t x, int32_t y, bool switchOn, int32_t switchId) {
  // A second call for the same map overwrites its item, and map id 0 rewrites the escape point.
  TVekgTeleportItem& item = GetOrCreate(mapId);
  item.MapId = mapId;
  item.X = x;
  item.Y = y;
  item.SwitchOn = switchOn ? 1 : 0;
  item.SwitchId = switchId;
}

void TVekgTeleport::RemovePoint(int32_t mapId) {
  // The escape point always exists: removing it clears it.
  if (mapId == 0) {
    GetEscapePoint().SetDefaults();
    return;
  }
  // Not TCatalog::Delete, which would renumber the items after it.
  const auto it =
      std::find_if(FItems.begin(), FItems.end(), [mapId](const auto& item) { return item->Id == mapId; });
  if (it != FItems.end()) {
    FItems.erase(it);
  }
}

}  // namespace qw
