#include "world/VGD_Map.h"

#include "data/VD_Map.h"

namespace qw {

void TVekgMap::DescribeField(int32_t, TCatalogVarData&, bool) {}

void TVekgMap::SetDefaults() {
  CameraX = 0;
  CameraY = 0;
}

void TVekgMap::LoadMap(bool reset) {
  if (reset) {
    SetDefaults();
  }
}

int32_t TVekgMap::GetWidth() const {
  return VekMap != nullptr ? VekMap->Width : 0;
}

int32_t TVekgMap::GetHeight() const {
  return VekMap != nullptr ? VekMap->Height : 0;
}

void TVekgMap::RequestTeleport(int32_t, int32_t, int32_t, int32_t) {}

void TVekgMap::PerformTeleport() {}

int32_t TVekgMap::GetCharacterCount() const {
  return Events->Count();
}

TVekgCharacter& TVekgMap::GetCharacter(int32_t index) const {
  return *Events->ItemByIndex(index);
}

}  // namespace qw
