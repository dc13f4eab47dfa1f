#include "data/VD_Event.h"

#include "data/CatalogFields.h"

namespace qw {

// TVekEventCondition

namespace {

const TFieldList<TVekEventCondition>& EventConditionFields() {
  static const auto fields = TFieldList<TVekEventCondition>()
                                 .Block(1, &TVekEventCondition::Flags, uint8_t{0})
                                 .Integer(2, &TVekEventCondition::SwitchAId, 1)
                                 .Integer(3, &TVekEventCondition::SwitchBId, 1)
                                 .Integer(4, &TVekEventCondition::VariableId, 1)
                                 .Integer(5, &TVekEventCondition::VariableValue, 0)
                                 .Integer(6, &TVekEventCondition::ItemId, 1)
                                 .Integer(7, &TVekEventCondition::HeroId, 1, 0)
                                 .Integer(8, &TVekEventCondition::Timer1Seconds, 0)
                                 .Integer(9, &TVekEventCondition::Timer2Seconds, 0)
                                 .Integer(10, &TVekEventCondition::VariableCompare, 1);
  return fields;
}

}  // namespace

void TVekEventCondition::DescribeField(int32_t id, TCatalogVarData& d, bool reading) {
  EventConditionFields().Describe(*this, id, d, reading);
}

void TVekEventCondition::SetDefaults() {
  EventConditionFields().SetDefaults(*this);
}

const std::vector<int32_t>* TVekEventCondition::SavedIds() const {
  return &EventConditionFields().Ids();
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
