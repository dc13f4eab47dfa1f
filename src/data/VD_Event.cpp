#include "data/VD_Event.h"

namespace qw {

// TVekEventCondition

void TVekEventCondition::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetBlock(&Flags, 1);
      break;
    case 2:
      d.SetInteger(&SwitchAId, 1);
      break;
    case 3:
      d.SetInteger(&SwitchBId, 1);
      break;
    case 4:
      d.SetInteger(&VariableId, 1);
      break;
    case 5:
      d.SetInteger(&VariableValue, 0);
      break;
    case 6:
      d.SetInteger(&ItemId, 1);
      break;
    case 7:
      d.SetInteger(&HeroId, 0);
      break;
    case 8:
      d.SetInteger(&Timer1Seconds, 0);
      break;
    case 9:
      d.SetInteger(&Timer2Seconds, 0);
      break;
    case 10:
      d.SetInteger(&VariableCompare, 1);
      break;
  }
}

void TVekEventCondition::SetDefaults() {
  Flags = 0;
  SwitchAId = 1;
  SwitchBId = 1;
  VariableId = 1;
  VariableValue = 0;
  ItemId = 1;
  HeroId = 1;
  Timer1Seconds = 0;
  Timer2Seconds = 0;
  VariableCompare = 1;
}

// TVekEventPageItem

void TVekEventPageItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 2:
      d.SetRecord(&Condition);
      break;
    case 21:
      d.SetString(&SpriteName, true);
      break;
    case 22:
      d.SetInteger(&SpriteIndex, 0);
      break;
    case 23:
      d.SetBlock(&Direction, 1);
      break;
    case 24:
      d.SetInteger(&Frame, 1);
      break;
    case 25:
      d.SetBlock(&Transparent, 1);
      break;
    case 31:
      d.SetBlock(&MoveType, 1);
      break;
    case 32:
      d.SetInteger(&MoveFrequency, 3);
      break;
    case 33:
      d.SetBlock(&Trigger, 1);
      break;
    case 34:
      d.SetBlock(&Layer, 1);
      break;
    case 35:
      d.SetBlock(&NoOverlap, 1);
      break;
    case 36:
      d.SetBlock(&AnimType, 1);
      break;
    case 37:
      d.SetInteger(&MoveSpeed, 3);
      break;
    case 41:
      d.SetRecord(&MoveRoute);
      break;
    case 51:
      d.SetInteger(&ScriptSize, 0);
      break;
    case 52:
      d.SetHeapBlock(&ScriptData, ScriptSize);
      break;
  }
}

void TVekEventPageItem::SetDefaults() {
  Condition.SetDefaults();
  MoveRoute.SetDefaults();
  SpriteName.clear();
  SpriteIndex = 0;
  Direction = 2;
  Frame = 1;
  Transparent = 0;
  MoveType = 0;
  MoveFrequency = 3;
  Trigger = ptDecisionKey;
  Layer = 0;
  NoOverlap = 0;
  AnimType = 0;
  MoveSpeed = 3;
  TVekBaseEventPageItem::SetDefaults();
}

// TVekEventItem

void TVekEventItem::DescribeField(int32_t id, TCatalogVarData& d, bool) {
  switch (id) {
    case 1:
      d.SetString(&Name, true);
      break;
    case 2:
      d.SetInteger(&X, 0);
      break;
    case 3:
      d.SetInteger(&Y, 0);
      break;
    case 5:
      d.SetCatalog(&Pages);
      break;
  }
}

void TVekEventItem::SetDefaults() {
  Name.clear();
  X = 0;
  Y = 0;
  Pages.Reset(1);
}

}  // namespace qw
