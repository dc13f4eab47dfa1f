// The common events of the database (section 25): scripts that any event can call, and that can start by
// themselves, as auto-start or parallel scripts, while their switch is on.
#pragma once

#include "data/EventScript.h"

namespace qw {

// Chunks: 1 Name, 11 Trigger (1-byte block), 12 SwitchCondition, 13 SwitchId, 21 ScriptSize,
// 22 ScriptData. A trigger other than ptAutoStart and ptParallel runs the event only when a script calls
// it.
class TVekCommonEventItem : public TVekBaseEventPageItem {
 public:
  explicit TVekCommonEventItem(int32_t id) : TVekBaseEventPageItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  uint8_t Trigger = ptNone;     // a TPageTrigger
  uint8_t SwitchCondition = 0;  // when not 0 the event starts by itself only while SwitchId is on
  int32_t SwitchId = 1;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

// GetById and GetByIndex raise the missing-common-event message.
class TVekCommonEvent : public TCheckedCatalog<TVekCommonEventItem, TMessageId::SMissingCommonEvent> {};

// The database's common events; owned by the database object, which sets it.
extern TVekCommonEvent* VekCommonEvent;

}  // namespace qw
