// The escape point and the teleport destinations that teleport and escape skills offer.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

// Id is the destination's map id; 0 for the escape point.
class TVekgTeleportItem : public TCatalogItem {
 public:
  explicit TVekgTeleportItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // Puts the party there: off any vehicle, on the parent map of an area node, facing down; turns on the
  // switch; re-chooses the map's event pages.
  void Teleport();

  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t SwitchOn = 0;
  int32_t SwitchId = 0;
};

// Item 0, the escape point, always exists; the destinations follow in ascending map id.
class TVekgTeleport : public TCatalogOf<TVekgTeleportItem> {
 public:
  TVekgTeleport() { Clear(); }
  // Empties the list and makes the escape point (all fields 0).
  void Clear();
  void LoadFromStream(TStream& stream) override;

  TVekgTeleportItem& GetEscapePoint();
  void AddPoint(int32_t mapId, int32_t x, int32_t y, bool switchOn, int32_t switchId);
  // Every other item keeps its id.
  void RemovePoint(int32_t mapId);
};

}  // namespace qw
