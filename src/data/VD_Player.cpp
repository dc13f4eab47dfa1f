#include "data/VD_Player.h"

namespace qw {

TVekPlayer* VekPlayer = nullptr;

void TVekPlayerItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  if (DescribeTraitField(id, d)) {
    return;
  }
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetString(&Title, true);
      break;
    case 3:
      d.SetString(&SpriteName, true);
      break;
    case 4:
      d.SetInteger(&SpriteIndex, 0);
      break;
    case 5:
      d.SetByte(&SpriteTransparent, 0);
      break;
    case 7:
      d.SetInteger(&InitialLevel, 1);
      break;
    case 8:
      d.SetInteger(&MaxLevel, 99);
      break;
    case 9:
      d.SetByte(&CanCritical, 1);
      break;
    case 10:
      d.SetInteger(&CriticalRate, 30);
      break;
    case 15:
      d.SetString(&FaceName, true);
      break;
    case 16:
      d.SetInteger(&FaceIndex, 0);
      break;
    case 51:
      d.SetBlock(InitialEquipment, sizeof InitialEquipment);
      break;
    case 56:
      d.SetInteger(&UnarmedAnimation, 1);
      break;
    case 57:
      d.SetInteger(&JobId, 0);
      break;
    case 58:
      d.SetInteger(&Int58, 0);
      break;
    case 59:
      d.SetInteger(&BattleX, 220);
      break;
    case 60:
      d.SetInteger(&BattleY, 120);
      break;
    case 63:
      d.SetCatalog(&Skills);
      break;
    case 66:
      d.SetByte(&Byte66, 0);
      break;
    case 67:
      d.SetString(&Text67, true);
      break;
  }
}

void TVekPlayerItem::SetDefaults() {
  Name.clear();
  Title.clear();
  SpriteName.clear();
  SpriteIndex = 0;
  SpriteTransparent = 0;
  InitialLevel = 1;
  MaxLevel = 99;
  CanCritical = 1;
  CriticalRate = 30;
  FaceName.clear();
  FaceIndex = 0;
  for (int32_t slot = 0; slot < kEquipSlots; ++slot) {
    SetInitialEquipment(slot, 0);
  }
  UnarmedAnimation = 1;
  JobId = 0;
  Int58 = 0;
  BattleX = 220;
  BattleY = 120;
  Skills.Clear();
  Byte66 = 0;
  Text67.clear();
  SetTraitDefaults(TVekBattleCommandBlock::kEntries);
}

void TVekPlayerItem::SaveToStream(TStream& stream) {
  ShortenRanks();
  TCatalogItem::SaveToStream(stream);
}

int32_t TVekPlayerItem::GetInitialEquipment(int32_t slot) const {
  if (slot < 0 || slot >= kEquipSlots) {
    return 0;
  }
  return InitialEquipment[slot];
}

void TVekPlayerItem::SetInitialEquipment(int32_t slot, int32_t itemId) {
  if (slot < 0 || slot >= kEquipSlots) {
    return;
  }
  InitialEquipment[slot] = static_cast<uint16_t>(itemId);
}

double TVekPlayerItem::GetCriticalChance() const {
  return CriticalChanceOf(CanCritical != 0, CriticalRate);
}

double CriticalChanceOf(bool canCritical, int32_t rate) {
  if (!canCritical || rate < 1) {
    return 0;
  }
  return 100.0 / rate;
}

}  // namespace qw
