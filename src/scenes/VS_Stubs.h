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

class TVekFieldScene : public TVekStubScene {
 public:
  // Set on the frame the message window finishes closing: the frame loop then draws even when lagging.
  bool ForceDraw = false;
};

class TVekMenuScene : public TVekStubScene {};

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

class TVekShopScene : public TVekStubScene {};
class TVekNameScene : public TVekStubScene {};

class TVekSaveFileScene : public TVekStubScene {
 public:
  // true: save; false: load.
  bool SaveMode = false;
};

class TVekDebugScene : public TVekStubScene {};

// The scenes; owned by the start-up code, set while they live.
extern TVekFieldScene* VekFieldScene;
extern TVekMenuScene* VekMenuScene;
extern TVekBattleScene* VekBattleScene;
extern TVekShopScene* VekShopScene;
extern TVekNameScene* VekNameScene;
extern TVekSaveFileScene* VekSaveFileScene;
extern TVekDebugScene* VekDebugScene;

}  // namespace qw
