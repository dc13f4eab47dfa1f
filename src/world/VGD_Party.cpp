#include "world/VGD_Party.h"

#include "data/VD_Map.h"
#include "data/VD_System.h"

namespace qw {

void TVekgParty::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  switch (id) {
    case 131:
      d.SetInteger(&MapStamp, 0);
      break;
    case 132:
      d.SetInteger(&DatabaseStamp, 0);
      break;
    default:
      TVekgCharacter::DescribeField(id, d, reading);
      break;
  }
}

void TVekgParty::SetDefaults() {
  TVekgCharacter::SetDefaults();
  Aboard = 0;
  Vehicle = 0;
  Leaving = 0;
  Boarding = 0;
  MapStamp = 0;
  DatabaseStamp = 0;
}

void TVekgParty::SaveToStream(TStream& stream) {
  MapStamp = VekMap != nullptr ? VekMap->SaveCount : 0;
  DatabaseStamp = VekSystem != nullptr ? VekSystem->SaveCount : 0;
  TVekgCharacter::SaveToStream(stream);
}

void TVekgParty::UpdateMovement() {}

void TVekgParty::SetPosition(int32_t mapId, int32_t x, int32_t y) {
  TVekgCharacter::SetPosition(mapId, x, y);
}

void TVekgParty::RefreshGraphic() {}

void TVekgParty::LeaveVehicle() {}

}  // namespace qw
