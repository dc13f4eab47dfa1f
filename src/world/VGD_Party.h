// The party's character on the map.
#pragma once

#include <cstdint>

#include "world/VGD_Character.h"

namespace qw {

class TVekgParty : public TVekgCharacter {
 public:
  TVekgParty() : TVekgCharacter(0) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Stamps the save with the save counters of the map file and the database, then writes.
  void SaveToStream(TStream& stream) override;

  void UpdateMovement() override;
  void SetPosition(int32_t mapId, int32_t x, int32_t y) override;
  // The sprite of party member 1 becomes the character's.
  void RefreshGraphic();
  // Leaves any vehicle at once.
  void LeaveVehicle();

  uint8_t Aboard = 0;
  int32_t Vehicle = 0;
  uint8_t Leaving = 0;
  uint8_t Boarding = 0;
  int32_t MapStamp = 0;
  int32_t DatabaseStamp = 0;
};

}  // namespace qw
