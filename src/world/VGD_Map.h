// The state of the current map: camera, events, overrides of the map file's settings.
#pragma once

#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "world/VGD_Event.h"

namespace qw {

class TVekgMap : public TCatalogBaseItem {
 public:
  TVekgMap() : Events(std::make_unique<TVekgEvent>()) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // Loads the party's map and builds its event list; with reset, SetDefaults first.
  void LoadMap(bool reset);
  // Size of the loaded map file in tiles.
  int32_t GetWidth() const;
  int32_t GetHeight() const;

  // The world half of a teleport: records where the party goes (facing 0 keeps it, 1 to 4 up, right,
  // down, left) and carries it out.
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing);
  void PerformTeleport();
  // The map's characters: its events, then the party and the vehicles on the party's map.
  int32_t GetCharacterCount() const;
  TVekgCharacter& GetCharacter(int32_t index) const;

  int32_t CameraX = 0;  // 1/16 pixel
  int32_t CameraY = 0;
  std::unique_ptr<TVekgEvent> Events;
};

}  // namespace qw
