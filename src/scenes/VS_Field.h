// The map screen: each frame it moves every map character, runs the parallel common events, the message
// window, the timers, screen effects, pictures, the map interpreter and the panorama, and carries out a
// pending teleport; it draws the tile layers in two passes around the characters, then weather, the map's
// battle animation, pictures, the message window, the timers and the screen frame. It also leaves the map
// for a battle, rests the party at an inn, ends the game for a dead party, and teleports.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "scenes/VS_Base.h"
#include "world/MapHost.h"

namespace qw {

class TVekgCharacter;

class TVekFieldScene : public TVekScene, public IMapHost {
 public:
  TVekFieldScene();

  void Reset() override;
  void Update();
  void Draw() override;

  // One update step of every map event and every parallel common event.
  void UpdateEvents();
  // The drawing order: true when a is drawn before b (layer, foot y, the party last, screen x).
  static bool CompareCharacters(TVekgCharacter* a, TVekgCharacter* b);
  // Leaves the field for the battle scene, whose fields the caller has filled.
  void EnterBattle();
  // The inn's fade, music and full recovery.
  void InnRest();
  // Game over when the party has members and none is alive.
  void CheckPartyDefeated();
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing);
  void PerformTeleport();

  // IMapHost: what the map world asks of the field.
  bool IsMessageVisible() const override;
  bool IsMapInterpreterRunning() const override;
  int32_t InputDirection() const override;
  bool IsDecisionPressed() const override;
  bool IsCancelPressed() const override;
  bool IsWalkThroughHeld() const override;
  void EnterBattle(const TMapBattleRequest& request) override;

  uint8_t Entered = 0;
  uint8_t TeleportPending = 0;
  int32_t TeleportMapId = 0;
  int32_t TeleportX = 0;
  int32_t TeleportY = 0;
  // Draw the coming frame even when lagging.
  bool ForceDraw = false;
  // 0 keep, 1 up, 2 right, 3 down, 4 left.
  int32_t TeleportFacing = 0;

  // Asked once a frame in a test play: the debug key is held (the frame loop wires the key state).
  std::function<bool()> DebugKeyHeld;

 protected:
  TPoint ZoomCentre() override;

 private:
  // Where the screen's tile grid lies and which of its tiles are drawn above the characters.
  struct TCell {
    int32_t Lower = -1;
    int32_t Upper = -1;
    bool LowerAbove = false;
    bool UpperAbove = false;
  };
  void CollectCharacters();
  void DrawTilePass(bool above, bool withPanorama);
  void DrawTimers();

  int32_t FOriginColumn = 0;
  int32_t FOriginRow = 0;
  int32_t FOffsetX = 0;
  int32_t FOffsetY = 0;
  std::vector<TCell> FCells;
  std::vector<TVekgCharacter*> FBelow;
  std::vector<TVekgCharacter*> FLevel;
  std::vector<TVekgCharacter*> FAbove;
};

extern TVekFieldScene* VekFieldScene;

// The tile grid's first column or row and pixel offset for a scroll position in 1/16 pixel (division
// toward zero, the remainder with the sign of the dividend).
void FieldTileOrigin(int32_t scroll, int32_t& first, int32_t& offset);
// The hero-layer band (0 for b = -1 ... 17 for b = 16) whose range (16b - oy, 16b - oy + 16] holds the
// foot y; -1 outside every band.
int32_t FieldBandOf(int32_t footY, int32_t offsetY);
// The special opening of a random battle on terrain terrainId, or the caller's condition when it is set.
int32_t FieldBattleCondition(int32_t given, int32_t terrainId);

}  // namespace qw
