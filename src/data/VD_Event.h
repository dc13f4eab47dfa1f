// The events of a map as the map file stores them: each event has a name, a tile position and pages;
// each page has start conditions, a look, a way of moving, a trigger and a script. The stored script and
// move-route classes the pages use come with this unit.
#pragma once

#include <string>

#include "data/Catalog.h"
#include "data/EventScript.h"

namespace qw {

// Bits of TVekEventCondition::Flags: which conditions a page has. A page with no bit set always
// qualifies.
enum TEventConditionFlag : uint8_t {
  ecSwitchA = 0x01,
  ecSwitchB = 0x02,
  ecVariable = 0x04,
  ecItem = 0x08,
  ecHero = 0x10,
  ecTimer1 = 0x20,
  ecTimer2 = 0x40,
};

// The start conditions of a page (chunk 2 of the page). Chunks: 1 Flags (1-byte block), 2 SwitchAId,
// 3 SwitchBId, 4 VariableId, 5 VariableValue, 6 ItemId, 7 HeroId, 8 Timer1Seconds, 9 Timer2Seconds,
// 10 VariableCompare.
class TVekEventCondition : public TCatalogBaseItem {
 public:
  TVekEventCondition() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  uint8_t Flags = 0;  // TEventConditionFlag bits
  int32_t SwitchAId = 1;
  int32_t SwitchBId = 1;
  int32_t VariableId = 1;
  int32_t VariableValue = 0;
  int32_t ItemId = 1;
  // Defaults to 1 but is left out when 0, so a stored 0 reads back as 1, as the stored files expect.
  int32_t HeroId = 1;
  int32_t Timer1Seconds = 0;
  int32_t Timer2Seconds = 0;
  // 0 equal, 1 at least, 2 at most, 3 above, 4 below, 5 not equal; any other value always holds.
  int32_t VariableCompare = 1;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// One page of a map event; Id is the page number from 1. Chunks: 2 Condition, 21 SpriteName,
// 22 SpriteIndex, 23 Direction, 24 Frame, 25 Transparent, 31 MoveType, 32 MoveFrequency, 33 Trigger,
// 34 Layer, 35 NoOverlap, 36 AnimType, 37 MoveSpeed, 41 MoveRoute, 51 ScriptSize, 52 ScriptData. The
// 1-byte blocks and the integers used as indexes later are kept as read; their users bound them.
class TVekEventPageItem : public TVekBaseEventPageItem {
 public:
  explicit TVekEventPageItem(int32_t id) : TVekBaseEventPageItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  TVekEventCondition Condition;
  std::string SpriteName;   // a file of folder "CharSet"; empty shows a tile of the upper layer
  int32_t SpriteIndex = 0;  // the sprite within the file, or the upper-layer tile
  uint8_t Direction = 2;    // 0 up, 1 right, 2 down, 3 left
  int32_t Frame = 1;        // walk frame of the fixed-frame and spinning animation types
  uint8_t Transparent = 0;
  // 0 stand still, 1 random, 2 up and down, 3 left and right, 4 toward the party, 5 away from the
  // party, 6 the page's own route
  uint8_t MoveType = 0;
  int32_t MoveFrequency = 3;        // 1..8
  uint8_t Trigger = ptDecisionKey;  // a TPageTrigger
  uint8_t Layer = 0;                // 0 below the party, 1 on the party's level, 2 above the party
  uint8_t NoOverlap = 0;
  // 0 standard, 1 stepping, 2 fixed facing, 3 fixed facing and stepping, 4 fixed frame, 5 spinning
  uint8_t AnimType = 0;
  int32_t MoveSpeed = 3;  // 1..6
  TVekMoveRoute MoveRoute;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The pages of an event. GetById and GetByIndex raise the missing-event-page message.
class TVekEventPage : public TCheckedCatalog<TVekEventPageItem, TMessageId::SMissingEventPage> {};

// One map event; Id is the event id. Chunks: 1 Name, 2 X, 3 Y, 5 Pages.
class TVekEventItem : public TCatalogItem {
 public:
  explicit TVekEventItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // One page, page 1, at its defaults.
  void SetDefaults() override;

  int32_t X = 0;
  int32_t Y = 0;
  TVekEventPage Pages;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// The events of one map. GetById and GetByIndex raise the missing-event message.
class TVekEvent : public TCheckedCatalog<TVekEventItem, TMessageId::SMissingEvent> {};

}  // namespace qw
