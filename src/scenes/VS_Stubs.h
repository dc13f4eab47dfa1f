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

class TVekBattleScene : public TVekStubScene {
 public:
  int32_t TroopId = 0;
  std::string BackdropName;
  int32_t TerrainId = 0;
  int32_t Formation = 0;
  int32_t Condition = 0;
  bool EscapeAllowed = false;
  bool DefeatHandled = false;
  bool FirstStrike = false;
  bool StartedByEvent = false;
  bool DarkAtEntry = false;
};

// The scenes; owned by the start-up code, set while they live.
extern TVekBattleScene* VekBattleScene;

}  // namespace qw
