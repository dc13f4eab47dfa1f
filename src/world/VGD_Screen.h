// The screen state of a game in progress: tint, flash, shake, weather and the map's battle animation.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

class TVekgScreen : public TCatalogBaseItem {
 public:
  TVekgScreen() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // After a save has been loaded: sets the running map animation's graphic and target up again.
  void RelinkAnimation();
};

}  // namespace qw
