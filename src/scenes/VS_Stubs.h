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
extern TVekShopScene* VekShopScene;
extern TVekNameScene* VekNameScene;
extern TVekSaveFileScene* VekSaveFileScene;
extern TVekDebugScene* VekDebugScene;

}  // namespace qw
