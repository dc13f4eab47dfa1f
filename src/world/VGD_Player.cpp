#include "world/VGD_Player.h"

#include "data/VD_Player.h"

namespace qw {

void TVekgPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  TVekgUnitItem::DescribeField(id, d, reading);
}

void TVekgPlayerItem::SetDefaults() {
  TVekgUnitItem::SetDefaults();
}

void TVekgPlayerItem::GetName(std::string& name) {
  name.clear();
}

int32_t TVekgPlayerItem::GetMaxHp() {
  return 0;
}

int32_t TVekgPlayerItem::GetMaxSp() {
  return 0;
}

int32_t TVekgPlayerItem::GetLevel() {
  return 0;
}

void TVekgPlayerItem::GetFaceName(std::string& name) {
  name.clear();
}

int32_t TVekgPlayerItem::GetFaceIndex() {
  return 0;
}

int32_t TVekgPlayerItem::GetEquipment(int32_t) {
  return 0;
}

void TVekgPlayer::Reset() {
  TCatalog::Reset(VekPlayer != nullptr ? VekPlayer->Count() : 0);
}

}  // namespace qw
