#include "data/VD_Ground.h"

namespace qw {

TVekGround* VekGround = nullptr;

void TVekGroundItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetInteger(&Damage, 0);
      break;
    case 3:
      d.SetInteger(&EncounterWeight, 100);
      break;
    case 4:
      d.SetString(&BackdropName, true);
      break;
    case 5:
      d.SetByte(&BoatPass, 0);
      break;
    case 6:
      d.SetByte(&ShipPass, 0);
      break;
    case 7:
      d.SetByte(&AirshipPass, 1);
      break;
    case 9:
      d.SetByte(&AirshipLand, 1);
      break;
    case 11:
      d.SetBlock(&BushDepth, 1);
      break;
    case 15:
      d.SetRecord(&StepSound);
      break;
    case 16:
      d.SetByte(&SoundOnDamageOnly, 0);
      break;
    case 17:
      d.SetInteger(&BackdropMode, 0);
      break;
    case 21:
      d.SetString(&Layer1Name, true);
      break;
    case 22:
      d.SetByte(&Layer1HScroll, 0);
      break;
    case 23:
      d.SetByte(&Layer1VScroll, 0);
      break;
    case 24:
      d.SetInteger(&Layer1HSpeed, 0);
      break;
    case 25:
      d.SetInteger(&Layer1VSpeed, 0);
      break;
    case 30:
      d.SetByte(&Layer2Enabled, 0);
      break;
    case 31:
      d.SetString(&Layer2Name, true);
      break;
    case 32:
      d.SetByte(&Layer2HScroll, 0);
      break;
    case 33:
      d.SetByte(&Layer2VScroll, 0);
      break;
    case 34:
      d.SetInteger(&Layer2HSpeed, 0);
      break;
    case 35:
      d.SetInteger(&Layer2VSpeed, 0);
      break;
    case 40:
      d.SetInteger(&SpecialFlags, 0);
      break;
    case 41:
      d.SetInteger(&InitiativeChance, 15);
      break;
    case 42:
      d.SetInteger(&BackAttackChance, 10);
      break;
    case 43:
      d.SetInteger(&SurroundChance, 10);
      break;
    case 44:
      d.SetInteger(&PincerChance, 5);
      break;
    case 45:
      d.SetInteger(&Setting45, 0);
      break;
    case 46:
      d.SetInteger(&PlacementTop, 120);
      break;
    case 47:
      d.SetInteger(&PlacementSpread, 392);
      break;
    case 48:
      d.SetInteger(&PlacementDepth, 16000);
      break;
  }
}

void TVekGroundItem::SetDefaults() {
  Name.clear();
  Damage = 0;
  EncounterWeight = 100;
  BackdropName.clear();
  BoatPass = 0;
  ShipPass = 0;
  AirshipPass = 1;
  AirshipLand = 1;
  BushDepth = 0;
  StepSound.SetDefaults();
  SoundOnDamageOnly = 0;
  BackdropMode = 0;
  Layer1Name.clear();
  Layer1HScroll = 0;
  Layer1VScroll = 0;
  Layer1HSpeed = 0;
  Layer1VSpeed = 0;
  Layer2Enabled = 0;
  Layer2Name.clear();
  Layer2HScroll = 0;
  Layer2VScroll = 0;
  Layer2HSpeed = 0;
  Layer2VSpeed = 0;
  SpecialFlags = 0;
  InitiativeChance = 15;
  BackAttackChance = 10;
  SurroundChance = 10;
  PincerChance = 5;
  Setting45 = 0;
  PlacementTop = 120;
  PlacementSpread = 392;
  PlacementDepth = 16000;
}

int32_t TVekGroundItem::ChooseSpecialOpening(const std::function<int32_t(int32_t)>& random) const {
  const int32_t chances[] = {InitiativeChance, BackAttackChance, SurroundChance, PincerChance};
  for (int32_t opening = 0; opening < 4; ++opening) {
    if ((SpecialFlags & (1 << opening)) != 0 && random(100) < chances[opening]) {
      return opening + 1;
    }
  }
  return 0;
}

}  // namespace qw
