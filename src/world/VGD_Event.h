// The run-time states of the current map's events.
#pragma once

#include <cstdint>

#include "data/Catalog.h"
#include "world/VGD_Character.h"

namespace qw {

class TVekgEventItem : public TVekgCharacter {
 public:
  explicit TVekgEventItem(int32_t id) : TVekgCharacter(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  void UpdateMovement() override;
  // The page now shown, 0 for none.
  int32_t GetPageId() const;
  // Turns back to the direction it moves in.
  void UpdateFacing();

  uint8_t Started = 0;            // its script is to run in the map interpreter
  uint8_t StartedByDecision = 0;  // started by the decision key
  uint8_t Busy = 0;               // its script runs: it neither moves nor starts again
};

// GetById and GetByIndex raise the missing-event message.
class TVekgEvent : public TCheckedCatalog<TVekgEventItem, TMessageId::SMissingEvent> {
 public:
  // Chooses the page of every event again, in list order.
  void RefreshAll();
};

}  // namespace qw
