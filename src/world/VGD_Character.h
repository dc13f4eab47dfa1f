// Characters on the map: the party, the map events and the vehicles all stand, step, jump, turn and
// animate by the rules here, and any of them can be given a forced move route by a script.
//
// Positions are whole tiles; the step in hand is counted in 1/256 of a tile. Directions: 0 up, 1 right,
// 2 down, 3 left, 4 up-right, 5 down-right, 6 down-left, 7 up-left.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"
#include "data/EventScript.h"
#include "world/WorldGlobals.h"

namespace qw {

class TTavlenBoard;

enum TCharacterDirection : uint8_t {
  cdUp = 0,
  cdRight = 1,
  cdDown = 2,
  cdLeft = 3,
  cdUpRight = 4,
  cdDownRight = 5,
  cdDownLeft = 6,
  cdUpLeft = 7,
};

// Animation types.
enum TCharacterAnimType : uint8_t {
  atStandard = 0,
  atStepping = 1,
  atFixedFacing = 2,
  atFixedFacingStepping = 3,
  atFixedFrame = 4,
  atSpin = 5,
};

// The origin CanMove is given for a jump, which has none.
inline constexpr int32_t kJumpMark = 2147483647;
// A whole step or jump, in 1/256 of a tile.
inline constexpr int32_t kStepLength = 256;

// Speed and timing tables, index 1..6 (speed) or 1..8 (frequency); entry 0 repeats entry 1.
inline constexpr std::array<int32_t, 7> StepDistances{4, 4, 8, 16, 32, 64, 128};
inline constexpr std::array<int32_t, 7> JumpDistances{8, 8, 12, 16, 24, 32, 64};
inline constexpr std::array<int32_t, 9> MoveFrequencyWaits{256, 256, 128, 64, 32, 16, 8, 4, 0};
inline constexpr std::array<int32_t, 7> WalkAnimPeriods{12, 12, 10, 8, 6, 5, 4};
inline constexpr std::array<int32_t, 7> IdleAnimPeriods{16, 16, 12, 10, 8, 7, 6};
inline constexpr std::array<int32_t, 7> SpinPeriods{24, 24, 16, 12, 8, 6, 4};

// Table lookups that keep any index inside its table.
int32_t StepDistanceOf(int32_t speed);
int32_t JumpDistanceOf(int32_t speed);
int32_t MoveFrequencyWaitOf(int32_t frequency);
int32_t WalkAnimPeriodOf(int32_t speed);
int32_t IdleAnimPeriodOf(int32_t speed);
int32_t SpinPeriodOf(int32_t speed);

// The tile one step from (x, y) in a direction (diagonals on both axes), not wrapped.
int32_t StepX(int32_t x, int32_t direction);
int32_t StepY(int32_t y, int32_t direction);
// Whether the walled autotile pattern (0..49) is one whose top can be walked on.
bool IsWallTopPattern(int32_t pattern);

class TVekgCharacter : public TCatalogItem {
 public:
  explicit TVekgCharacter(int32_t id);
  ~TVekgCharacter() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The reset values of every character field.
  void SetDefaults() override;
  // The saved chunks, then every value used as an index or divisor brought into its range.
  void LoadFromStream(TStream& stream) override;

  virtual bool IsOnScreen();
  virtual bool CollidesWith(TVekgCharacter& other, bool solid);
  virtual bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY);
  virtual void Move(int32_t direction);
  virtual void AdvanceStep(int32_t amount);
  virtual void UpdateAnimation();
  virtual void UpdateMovement() = 0;
  virtual void UpdateFacing();
  virtual void SetSprite(const std::string& name, int32_t index);
  virtual void SetPosition(int32_t mapId, int32_t x, int32_t y);
  virtual void Update();
  // Draws onto a board (the field scene's screen board).
  virtual void Draw(TTavlenBoard& board);
  // Draws onto the main display's board, when there is one.
  void Draw();

  bool Jump(int32_t x, int32_t y);
  void SetHidden(bool value);
  void StartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames);
  // commands/count: the packed command bytes of a route.
  void StartMoveRoute(const void* commands, int32_t count, int32_t frequency, bool repeat, bool skip);
  void StopMoveRoute();
  void ExecuteMoveRoute(TVekMoveRoute& route, int32_t& index, bool forced);

  void TurnLeft();
  void TurnRight();
  void TurnAround();
  void TurnLeftOrRight();
  void SetRandomDirection();
  void SetDirectionToward(int32_t x, int32_t y);
  void SetDirectionToHero();
  void SetDirectionAwayFromHero();

  int32_t GetScreenX() const;
  int32_t GetScreenY() const;
  int32_t GetTerrainId() const;
  int32_t GetJumpHeight() const;
  int32_t GetBushDepth() const;
  bool IsOnSameTile(const TVekgCharacter& other) const;
  int32_t GetPassDirection(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) const;
  bool IsMoving() const { return StepLeft > 0; }

  // Field setters that keep values used as indexes or divisors in range.
  void SetMoveSpeed(int32_t speed);
  void SetMoveFrequency(int32_t frequency);
  void SetTransparency(int32_t value);
  void SetFacing(int32_t direction);
  void SetMoveDirection(int32_t direction);
  // Brings every field used as an index or divisor into its range.
  virtual void ClampState();

  uint8_t Active = 1;
  int32_t MapId = 0;
  int32_t X = 0;
  int32_t Y = 0;
  uint8_t MoveDirection = cdDown;
  uint8_t Facing = cdDown;
  int32_t AnimFrame = 1;
  int32_t Transparency = 0;
  int32_t StepLeft = 0;
  int32_t MoveFrequency = 2;
  int32_t SavedFrequency = 2;
  uint8_t Layer = 1;
  uint8_t NoOverlap = 0;
  uint8_t AnimType = atStandard;
  uint8_t FacingLocked = 0;
  int32_t MoveSpeed = 3;
  std::unique_ptr<TVekMoveRoute> ForcedRoute;
  uint8_t RouteActive = 0;
  int32_t ForcedRouteIndex = 0;
  uint8_t RouteDone = 0;
  uint8_t Hidden = 0;
  uint8_t RouteThrough = 0;
  uint8_t AnimStopped = 0;
  uint8_t Through = 0;
  int32_t MoveWaitCount = 0;
  int32_t AnimCount = 0;
  int32_t MoveWaitLimit = 0;
  uint8_t Jumping = 0;
  int32_t JumpOriginX = 0;
  int32_t JumpOriginY = 0;
  uint8_t Busy = 0;
  uint8_t Airborne = 0;
  std::string SpriteName;
  int32_t SpriteIndex = 0;
  uint8_t Updated = 0;
  int32_t FlashRed = 100;
  int32_t FlashGreen = 100;
  int32_t FlashBlue = 100;
  double FlashStrength = 0;
  int32_t FlashFrames = 0;

 protected:
  // The sprite cell drawn at a screen position (the foot point), with the character's own flash.
  void DrawSpriteAt(TTavlenBoard& board, int32_t x, int32_t y, int32_t bushDepth, bool ownFlash);
  // The character's Move without any subclass's additions.
  void MoveCharacter(int32_t direction);

 private:
  void RunMoveCommand(const TVekMoveRouteItem& command, TVekMoveRoute& route, int32_t& index);
  void RunTurnCommand(int32_t code, int32_t& index);
  // The jump block at index (an mcBeginJump); false when execution stops.
  bool RunJumpBlock(TVekMoveRoute& route, int32_t& index, uint8_t notedDirection, uint8_t notedFacing);
};

}  // namespace qw
