/*
 * Tests how characters on a map move, turn, jump, animate and draw, by running the game frame by
 * frame and reading the state of the party, events and airship. A test usually enters a map, hands
 * the party a route of commands, runs some frames and checks tile, facing and route fields. Tests
 * that need other events or looping edges build and write their own map and enter that instead of
 * the shared one. The frame counts are part of the expectations, so a change in timing shows up
 * here as well as a change in the result.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "fixtures/WorldFixture.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "media/TavlenBoard.h"
#include "unit/world/MapWorldTest.h"

namespace qw {
namespace {

using namespace fixture;

// Puts the party at (5, 5) on map 5, a plain 30x20 map that does not loop. The two rocks are the
// only obstacles placed, and the tests about refused moves start right beside them.
class TCharacters : public test::TMapWorldTest {
 protected:
  // The order matters: the map has to be filled and written before Enter can load it.
  void SetUp() override {
    Start();
    TVekMap map(5);
    FillPlainMap(map, 30, 20, ltNone);
    map.LowerLayer->SetTile(10, 4, kRockTile);  // above the diagonal walker
    map.LowerLayer->SetTile(20, 5, kRockTile);
    Write(map);
    Enter(5, 5, 5);
  }

  // Frames until the party stands again.
  int32_t FramesOfStep() {
    // The body runs before the test because StepLeft is still 0 until the first frame starts the
    // step. The limit of 1000 frames ends the loop if the party never comes to rest.
    int32_t frames = 0;
    do {
      Frames(1);
      ++frames;
    } while (VekgParty->StepLeft > 0 && frames < 1000);
    return frames;
  }
};

// One row for a move speed: the frames expected for a step of one tile and for a jump of one tile.
struct TSpeedCase {
  int32_t Speed;
  int32_t WalkFrames;
  int32_t JumpFrames;
};

class TCharacterSpeeds : public TCharacters, public testing::WithParamInterface<TSpeedCase> {};

// The jump starts where the walk ended, so X goes from 5 to 6 and then to 7. A jump needs its own
// count because its duration follows another scale than a step.
TEST_P(TCharacterSpeeds, WalkAndJumpTakeTheFramesOfTheirSpeed) {
  VekgParty->SetMoveSpeed(GetParam().Speed);
  Route(*VekgParty, {mcMoveRight});
  EXPECT_EQ(FramesOfStep(), GetParam().WalkFrames);
  EXPECT_EQ(VekgParty->X, 6);
  Route(*VekgParty, {mcBeginJump, mcMoveRight, mcEndJump});
  EXPECT_EQ(FramesOfStep(), GetParam().JumpFrames);
  EXPECT_EQ(VekgParty->X, 7);
}

// Each speed halves the walk, from 64 frames down to 2. Jumps shrink less evenly, from 32 to 22 to
// 16 at first, and at speeds 4 to 6 they take longer than a step.
INSTANTIATE_TEST_SUITE_P(Speeds, TCharacterSpeeds,
                         testing::Values(TSpeedCase{1, 64, 32}, TSpeedCase{2, 32, 22}, TSpeedCase{3, 16, 16},
                                         TSpeedCase{4, 8, 11}, TSpeedCase{5, 4, 8}, TSpeedCase{6, 2, 4}));

// At speed 4 a 16 pixel step takes 8 frames, so the sprite moves 2 pixels a frame. X changes to
// the new tile in the first frame already, which is why the offsets begin at -14 and run to 0
// instead of starting from 0.
TEST_F(TCharacters, StepOffsetsShiftTheSpriteBackTowardItsOrigin) {
  VekgParty->SetMoveSpeed(4);
  std::vector<int32_t> right;
  std::vector<int32_t> left;
  // The camera follows the party, so the offsets are read against the tile's own screen place.
  Route(*VekgParty, {mcMoveRight});
  for (int32_t i = 0; i < 8; ++i) {
    Frames(1);
    // CameraX counts sixteenths of a pixel, hence the division. The 8 added at the end moves from
    // the tile's left edge to its middle, where the sprite's place lies.
    const int32_t tileX = VekgParty->X * 16 - VekgMap->CameraX / 16 + 8;
    right.push_back(VekgParty->GetScreenX() - tileX);
  }
  EXPECT_EQ(right, (std::vector<int32_t>{-14, -12, -10, -8, -6, -4, -2, 0}));
  Route(*VekgParty, {mcMoveLeft});
  for (int32_t i = 0; i < 8; ++i) {
    Frames(1);
    const int32_t tileX = VekgParty->X * 16 - VekgMap->CameraX / 16 + 8;
    left.push_back(VekgParty->GetScreenX() - tileX);
  }
  EXPECT_EQ(left, (std::vector<int32_t>{14, 12, 10, 8, 6, 4, 2, 0}));
}

// From (10, 5) the way up is blocked by the rock at (10, 4), but the way through (11, 5) is open,
// and one free side is enough to reach (11, 4).
TEST_F(TCharacters, DiagonalMoveGoesThroughTheFreeSide) {
  Enter(5, 10, 5);  // the rock is above, the right neighbour is free
  Route(*VekgParty, {mcMoveUpRight});
  Frames(1);
  EXPECT_EQ(VekgParty->X, 11);
  EXPECT_EQ(VekgParty->Y, 4);
  EXPECT_EQ(VekgParty->Facing, cdUp) << "facing down flips to up";
  Enter(5, 19, 6);  // the rock at (20, 5) is the target itself
  // Turned away from the target first, so that the change to right can only come from the refused
  // move.
  VekgParty->Facing = cdLeft;
  Route(*VekgParty, {mcMoveUpRight});
  Frames(1);
  EXPECT_EQ(VekgParty->X, 19);
  EXPECT_EQ(VekgParty->Y, 6);
  EXPECT_EQ(VekgParty->Facing, cdRight) << "a blocked move still turns";
}

// A refused step in a normal route holds the index at 0 and is tried again, so the route stays
// active and the move down is never reached.
TEST_F(TCharacters, BlockedRouteRetriesAndSkippableRouteAdvances) {
  Enter(5, 19, 5);  // rock on the right
  Route(*VekgParty, {mcMoveRight, mcMoveDown});
  Frames(30);
  EXPECT_EQ(VekgParty->X, 19);
  EXPECT_EQ(VekgParty->Y, 5);
  EXPECT_EQ(VekgParty->ForcedRouteIndex, 0);
  EXPECT_EQ(VekgParty->RouteActive, 1);
  EXPECT_EQ(VekgParty->RouteDone, 0);
  EXPECT_EQ(VekgParty->Facing, cdRight);
  // The last argument makes the route skippable. The refused step and the move down are then both
  // handled within a single frame, so Y is already 6.
  Route(*VekgParty, {mcMoveRight, mcMoveDown}, 8, false, true);
  Frames(1);
  EXPECT_EQ(VekgParty->Y, 6);
  EXPECT_EQ(VekgParty->Facing, cdDown);
  Frames(10);
  EXPECT_EQ(VekgParty->RouteActive, 0);
}

// The party starts facing down and turns in frames 1, 9 and 17, to left, up and right. The third
// turn is the first command again, so RouteDone is set although the repeating route stays active.
TEST_F(TCharacters, RepeatingTurnsRunOnePerWaitAndNeverTwiceInACall) {
  Route(*VekgParty, {mcTurnRight, mcTurnRight}, 5, true);
  // Frequency 5 waits 16 frames between moves, half that between turns.
  EXPECT_EQ(VekgParty->Facing, cdDown);
  Frames(1);
  EXPECT_EQ(VekgParty->Facing, cdLeft);
  Frames(7);
  EXPECT_EQ(VekgParty->Facing, cdLeft);
  Frames(1);
  EXPECT_EQ(VekgParty->Facing, cdUp);
  Frames(8);
  EXPECT_EQ(VekgParty->Facing, cdRight);
  EXPECT_EQ(VekgParty->RouteDone, 1);
  EXPECT_EQ(VekgParty->RouteActive, 1);
}

// All four commands run in the one frame, so only the last facing remains, and it is the one that
// gets locked.
TEST_F(TCharacters, FrequencyEightRunsTurnsWithoutPause) {
  Route(*VekgParty, {mcFaceUp, mcFaceLeft, mcFaceRight, mcLockFacing}, 8);
  Frames(1);
  EXPECT_EQ(VekgParty->Facing, cdRight);
  EXPECT_EQ(VekgParty->FacingLocked, 1);
}

// The moves between begin and end are added up into one landing place: two right and one down from
// (5, 5) give (7, 6). The position changes in the first frame while JumpOriginX keeps the start,
// and the turn after the block waits for the landing.
TEST_F(TCharacters, JumpBlockLandsWhereItsMovesLead) {
  Route(*VekgParty, {mcBeginJump, mcMoveRight, mcMoveRight, mcMoveDown, mcEndJump, mcFaceUp});
  Frames(1);
  EXPECT_EQ(VekgParty->Jumping, 1);
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgParty->Y, 6);
  EXPECT_EQ(VekgParty->JumpOriginX, 5);
  Frames(5);
  // Works out to 16: the middle term is 0, and 16 * 16 / 1024 is 0 in integer division. This is
  // the sixth frame of the jump.
  EXPECT_EQ(VekgParty->GetJumpHeight(), 16 - 4 * 4 * 0 - (128 - 112) * (128 - 112) / 1024);
  Frames(10);
  EXPECT_EQ(VekgParty->Jumping, 0);
  EXPECT_EQ(VekgParty->Facing, cdUp);
}

// Without the end command the moves are not carried out even as plain steps: X stays 5 and the
// route is over.
TEST_F(TCharacters, JumpBlockWithoutEndStopsTheRouteWithoutJumping) {
  Route(*VekgParty, {mcBeginJump, mcMoveRight, mcMoveRight});
  Frames(3);
  EXPECT_EQ(VekgParty->Jumping, 0);
  EXPECT_EQ(VekgParty->X, 5);
  EXPECT_EQ(VekgParty->RouteActive, 0);
}

// The landing place (20, 5) is a rock. A normal route keeps its index at the block's start and
// tries again, while a skippable one passes over the whole block and runs the move up in the same
// frame.
TEST_F(TCharacters, RefusedJumpRetriesUnlessTheRouteSkips) {
  Enter(5, 19, 5);
  Route(*VekgParty, {mcBeginJump, mcMoveRight, mcEndJump});
  Frames(5);
  EXPECT_EQ(VekgParty->X, 19);
  EXPECT_EQ(VekgParty->ForcedRouteIndex, 0);
  EXPECT_EQ(VekgParty->RouteActive, 1);
  Route(*VekgParty, {mcBeginJump, mcMoveRight, mcEndJump, mcMoveUp}, 8, false, true);
  Frames(1);
  EXPECT_EQ(VekgParty->Y, 4);
  EXPECT_EQ(VekgParty->X, 19);
}

// The unlock command is refused while the animation type itself fixes the facing. The lock left by
// the first route is still set when the type changes, so the second unlock has something to
// release.
TEST_F(TCharacters, UnlockFacingKeepsFixedFacingTypesLocked) {
  VekgParty->AnimType = atFixedFacingStepping;
  Route(*VekgParty, {mcLockFacing, mcUnlockFacing});
  Frames(1);
  EXPECT_EQ(VekgParty->FacingLocked, 1);
  VekgParty->AnimType = atStandard;
  Route(*VekgParty, {mcUnlockFacing});
  Frames(1);
  EXPECT_EQ(VekgParty->FacingLocked, 0);
}

TEST_F(TCharacters, SpeedFrequencyAndTransparencyCommandsStayInRange) {
  VekgParty->SetMoveSpeed(5);
  // Two speed-ups from 5 would give 7, but the speed stops at 6. Transparency goes down first to
  // show that it stops at 0: without that limit, down and then up would end at 0 instead of 1. The
  // closing wait keeps the route running, so its own frequency can still be read after one frame.
  Route(*VekgParty, {mcSpeedUp, mcSpeedUp, mcTransparencyDown, mcTransparencyUp, mcFrequencyUp, mcWait});
  Frames(1);
  EXPECT_EQ(VekgParty->MoveSpeed, 6);
  EXPECT_EQ(VekgParty->Transparency, 1);
  EXPECT_EQ(VekgParty->MoveFrequency, 8);
  Frames(21);
  EXPECT_EQ(VekgParty->RouteActive, 0);
  EXPECT_EQ(VekgParty->MoveFrequency, 2) << "the frequency before the route comes back";
}

// Page 2 asks for switch 4, so the lamp shows page 1 until the party's route turns that switch on.
// The page and its sprite must change within the same frame.
TEST_F(TCharacters, SwitchCommandsRefreshThePages) {
  TVekMap map(6);
  FillPlainMap(map, 10, 8, ltNone);
  TVekEventItem& lamp = AddEvent(*map.Events, 1, "Lamp", 3, 3);
  AddPage(lamp, 2, "Lit").Condition.Flags = ecSwitchA;
  lamp.Pages.GetById(2).Condition.SwitchAId = 4;
  Write(map);
  Enter(6, 1, 1);
  EXPECT_EQ(Event(1).GetPageId(), 1);
  TVekMoveRoute route;
  route.AddCommand(SwitchCommand(mcSwitchOn, 4));
  const std::vector<uint8_t> bytes = PackRoute(route);
  VekgParty->StartMoveRoute(bytes.data(), static_cast<int32_t>(bytes.size()), 8, false, false);
  Frames(1);
  EXPECT_TRUE(VekgSystem->GetSwitch(4));
  EXPECT_EQ(Event(1).GetPageId(), 2);
  EXPECT_EQ(Event(1).SpriteName, "Lit");
}

TEST_F(TCharacters, EventsOfOneLayerCollideAndNoOverlapCollidesAcrossLayers) {
  TVekMap map(6);
  FillPlainMap(map, 10, 8, ltNone);
  AddPage(AddEvent(*map.Events, 1, "Below", 3, 3), 1, "Rat").Layer = 0;
  AddPage(AddEvent(*map.Events, 2, "Walker", 2, 3), 1, "Man").Layer = 2;
  Write(map);
  Enter(6, 7, 7);
  // The fields are changed one at a time and put back, so each check tests a single rule.
  // Different layers do not collide, NoOverlap makes them collide, a shared layer collides, and
  // Through lifts that again. The party stands at (7, 7), out of the way.
  TVekgEventItem& walker = Event(2);
  EXPECT_TRUE(walker.CanMove(2, 3, 3, 3));
  walker.NoOverlap = 1;
  EXPECT_FALSE(walker.CanMove(2, 3, 3, 3));
  walker.NoOverlap = 0;
  walker.Layer = 0;
  EXPECT_FALSE(walker.CanMove(2, 3, 3, 3));
  walker.Through = 1;
  EXPECT_TRUE(walker.CanMove(2, 3, 3, 3));
  EXPECT_FALSE(walker.CanMove(2, 3, -1, 3)) << "off the map even when passing through";
}

// Both steps leave the 20x15 map at its first column and row, so they come out at 19 and 14. From
// there column 1 is 2 steps to the right across the seam but 18 to the left.
TEST_F(TCharacters, LoopingMapWrapsStepsAndTheScreenPlace) {
  WritePlain(7, 20, 15, ltBoth);
  Enter(7, 0, 0);
  Route(*VekgParty, {mcMoveLeft, mcMoveUp});
  Frames(20);
  EXPECT_EQ(VekgParty->X, 19);
  EXPECT_EQ(VekgParty->Y, 14);
  const int32_t x = VekgParty->GetScreenX();
  EXPECT_GE(x, -8);
  EXPECT_LE(x, 20 * 16 + 7);
  VekgParty->SetDirectionToward(1, 14);
  EXPECT_EQ(VekgParty->MoveDirection, cdRight) << "across the seam is nearer";
}

// Odd frames are the resting ones, so after 200 frames of standing the party must still show one.
// The stepping type keeps moving its legs while it stands, and 40 frames are enough to see both
// even frames, 0 and 2.
TEST_F(TCharacters, StandingCharacterRestsOnAnOddFrame) {
  VekgParty->AnimFrame = 1;
  Frames(200);
  EXPECT_EQ(VekgParty->AnimFrame % 2, 1);
  VekgParty->AnimType = atStepping;
  std::vector<int32_t> seen;
  for (int32_t i = 0; i < 40; ++i) {
    Frames(1);
    seen.push_back(VekgParty->AnimFrame);
  }
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), 2), seen.end());
}

// At speed 4 a quarter turn comes every 8 frames, so up becomes right and then down.
TEST_F(TCharacters, SpinningTypeTurnsClockwiseAtItsPeriod) {
  VekgParty->AnimType = atSpin;
  VekgParty->SetMoveSpeed(4);
  VekgParty->Facing = cdUp;
  Frames(8);
  EXPECT_EQ(VekgParty->Facing, cdRight);
  Frames(8);
  EXPECT_EQ(VekgParty->Facing, cdDown);
}

TEST_F(TCharacters, SpriteCutByTheLeftEdgeOfASmallLoopingMapAlsoShowsAtTheRight) {
  std::filesystem::create_directories(GamePath() + "CharSet");
  WriteCellsPicture(GamePath() + "CharSet/Man.png", 32, 9, 8);
  FMap.SetCharSetGraphic(std::make_unique<TVekCharSetGraphic>());
  TVekMap map(7);
  FillPlainMap(map, 20, 15, ltHorizontal);
  AddPage(AddEvent(*map.Events, 1, "Man", 0, 5), 1, "Man").Layer = 1;
  Write(map);
  Enter(7, 10, 7);
  // A camera at 256 is 16 pixels in, which puts the event in column 0 at 0 - 16 + 8 = -8. These
  // checks come first because the pixel columns below only make sense with this layout.
  ASSERT_EQ(VekgMap->CameraX, 256);
  ASSERT_EQ(Event(1).GetScreenX(), -8);
  TTavlenBoard board;
  board.SetSize(320, 240);
  board.Clear();
  Event(1).Draw(board);
  EXPECT_NE(board.ScanLine(80)[2], 0) << "the sprite itself, cut by the left edge";
  // The map is 320 pixels wide, so the copy stands at -8 + 320 = 312, and column 310 falls inside
  // it.
  EXPECT_NE(board.ScanLine(80)[310], 0) << "its copy one map width to the right";
  EXPECT_EQ(board.ScanLine(80)[150], 0);
  EXPECT_EQ(board.ScanLine(20)[2], 0) << "above the cell";
}

// Columns of the party and the event, and the screen X expected for the event. The party's column
// decides where the camera stands.
struct TLoopScreenCase {
  int32_t PartyX;
  int32_t EventX;
  int32_t ScreenX;
};

class TLoopScreenPlaces : public TCharacters, public testing::WithParamInterface<TLoopScreenCase> {};

// On a looping map 20 tiles wide a place within -8 .. 327 stays; only places outside move by 320.
TEST_P(TLoopScreenPlaces, ScreenXMovesOnlyWhenOutsideTheLoopRange) {
  TVekMap map(7);
  FillPlainMap(map, 20, 15, ltHorizontal);
  AddPage(AddEvent(*map.Events, 1, "Man", GetParam().EventX, 3), 1).Layer = 1;
  Write(map);
  Enter(7, GetParam().PartyX, 7);
  EXPECT_EQ(Event(1).GetScreenX(), GetParam().ScreenX);
}

// With the party in column 9 the camera is at 0, so columns 19 and 0 give 312 and 8. In column 10
// it is 16 pixels in and -8 still counts as inside. In column 12 it is 48 pixels in, and 8 - 48 =
// -40 is outside, so it moves by 320 to 280.
INSTANTIATE_TEST_SUITE_P(Places, TLoopScreenPlaces,
                         testing::Values(TLoopScreenCase{9, 19, 312}, TLoopScreenCase{9, 0, 8},
                                         TLoopScreenCase{10, 0, -8}, TLoopScreenCase{12, 0, 280}));

TEST_F(TCharacters, EveryKindOfCharacterDrawsOnTheBoard) {
  std::filesystem::create_directories(GamePath() + "CharSet");
  std::filesystem::create_directories(GamePath() + "ChipSet");
  WriteCellsPicture(GamePath() + "CharSet/Man.png", 32, 9, 8);
  WriteCellsPicture(GamePath() + "ChipSet/World.png", 16, 30, 16);
  VekChipSet->GetById(1).GraphicName = "World";
  FMap.SetCharSetGraphic(std::make_unique<TVekCharSetGraphic>());
  FMap.SetChipSetGraphic(std::make_unique<TVekChipSetGraphic>());
  VekSystem->AirshipSprite = "Man";
  TVekMap map(7);
  FillPlainMap(map, 20, 15, ltBoth);
  // This event has no sprite name, only an index, so it is drawn as a tile from the chip set
  // rather than from the character picture.
  AddEvent(*map.Events, 1, "Crate", 3, 3).Pages.GetById(1).SpriteIndex = 5;
  AddPage(AddEvent(*map.Events, 2, "Man", 4, 3), 1, "Man").Layer = 1;
  Write(map);
  Enter(7, 10, 7);
  VekgShip3->SetPosition(7, 10, 7);
  VekgShip3->RefreshSprite();
  // The airship stands on the party's tile, so one frame with the decision key held boards it and
  // lifts it off. The key is released afterwards so that later frames would not act on it again.
  FHost.Decision = true;
  Frames(1);
  FHost.Decision = false;
  ASSERT_EQ(VekgShip3->Airborne, 1);
  TTavlenBoard board;
  board.SetSize(320, 240);
  board.Clear();
  // Goes through the map's own list of characters, so the tile event, the sprite event and the
  // airship are all drawn by the same call.
  for (int32_t i = 0; i < VekgMap->GetCharacterCount(); ++i) {
    VekgMap->GetCharacter(i)->Draw(board);
  }
  const int32_t tileX = Event(1).GetScreenX();
  const int32_t tileY = Event(1).GetScreenY();
  EXPECT_NE(board.ScanLine(tileY - 8)[tileX], 0) << "the tile-showing event";
  EXPECT_NE(board.ScanLine(Event(2).GetScreenY() - 8)[Event(2).GetScreenX()], 0);
  EXPECT_NE(board.ScanLine(VekgShip3->GetScreenY() - 8)[VekgShip3->GetScreenX()], 0) << "the airship";
}

}  // namespace
}  // namespace qw
