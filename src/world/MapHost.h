// What the map world needs of the scenes and the game shell: whether the message window is up and the
// map interpreter runs, the keys of this frame, and the battle scene to start a random encounter. The
// field scene implements it and the start-up code installs it; without one, a silent stand-in answers
// (no message, no interpreter, no keys) and battles are not started.
#pragma once

#include <cstdint>
#include <string>

namespace qw {

// The fields the battle scene takes from whoever starts a battle.
struct TMapBattleRequest {
  int32_t TroopId = 0;
  std::string BackdropName;
  int32_t TerrainId = 0;
  int32_t Formation = 0;
  int32_t Condition = 0;
  bool EscapeAllowed = true;
  bool DefeatHandled = false;
  bool FirstStrike = false;
  bool StartedByEvent = false;
};

class IMapHost {
 public:
  virtual ~IMapHost() = default;

  virtual bool IsMessageVisible() const = 0;
  // The map's foreground interpreter holds a script.
  virtual bool IsMapInterpreterRunning() const = 0;
  // The direction held this frame: 2 down, 4 left, 6 right, 8 up, 0 none.
  virtual int32_t InputDirection() const = 0;
  // Newly pressed this frame.
  virtual bool IsDecisionPressed() const = 0;
  virtual bool IsCancelPressed() const = 0;
  // The test play's walk-through key is held (no obstacles, no encounters).
  virtual bool IsWalkThroughHeld() const = 0;
  // Fills the battle scene's fields from the request and leaves the field for the battle.
  virtual void EnterBattle(const TMapBattleRequest& request) = 0;
};

// The installed host, or the stand-in when none is.
IMapHost& MapHost();
// Installs a host (not owned; nullptr puts the stand-in back).
void SetMapHost(IMapHost* host);

}  // namespace qw
