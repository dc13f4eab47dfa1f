// Stand-ins for the scenes whose own units come later: each counts the frames it runs and draws black,
// and carries the fields that the rest of the game already writes.
#pragma once

#include <cstdint>
#include <string>

#include "scenes/VS_Base.h"

namespace qw {

class TVekStubScene : public TVekScene {
 public:
  void Update() { ++Frames; }
  void Reset() override;
  void Draw() override;

  // Updates since the last Reset.
  int64_t Frames = 0;
};

}  // namespace qw
