/*
 * Takes the boat, ship and airship through boarding, travel and leaving frame by frame, and checks
 * the state of the party and the vehicles along the way. The fixture starts a game, writes the
 * world maps and gives each vehicle a music name of its own. Calls to play music land in a log
 * instead of the player, so a test can tell which tune was asked for. Keys are fed through the
 * fixture's host and take effect only when frames run.
 */
#include <gtest/gtest.h>

#include "media/Sonvara.h"
#include "unit/world/MapWorldTest.h"

namespace qw {
namespace {

using namespace fixture;

// At file scope because the music hook takes a plain function, which cannot reach the fixture's
// members.
std::vector<std::string> MusicLog;

void LogMusic(const char* fileName) {
  MusicLog.push_back(fileName);
}

void SetMusic(void (TVekgSystem::*setter)(const TVekMusic&), const std::string& name) {
  TVekMusic music;
  music.Name = name;
  (VekgSystem->*setter)(music);
}

class TVehicles : public test::TMapWorldTest {
 protected:
  void SetUp() override {
    FSavedMusic = SonvaraPlayMusic;
    SonvaraPlayMusic = &LogMusic;
    MusicLog.clear();
    // Must come before the SetMusic calls, since VekgSystem belongs to the run-time state created
    // here.
    Start();
    WriteWorldMaps(GamePath());
    SetMusic(&TVekgSystem::SetBoatMusic, "Sail");
    SetMusic(&TVekgSystem::SetShipMusic, "Voyage");
    SetMusic(&TVekgSystem::SetAirshipMusic, "Sky");
  }
  void TearDown() override { SonvaraPlayMusic = FSavedMusic; }

  // One frame with the decision key pressed.
  void Decide() {
    FHost.Decision = true;
    Frames(1);
    FHost.Decision = false;
  }
  // Walks in a direction (2, 4, 6, 8) until the party stands again.
  void Walk(int32_t direction) {
    FHost.Direction = direction;
    Frames(1);
    // Released after one frame, so that the frames below finish one step instead of starting more.
    FHost.Direction = 0;
    Frames(40);
  }
  bool Played(const std::string& name) const {
    for (const std::string& path : MusicLog) {
      if (path.find(name) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  TSonvaraFileProc FSavedMusic = nullptr;
};

TEST_F(TVehicles, VehiclesStartAtTheTreesPositionsFacingLeft) {
  EXPECT_EQ(VekgShip1->Kind, vkBoat);
  EXPECT_EQ(VekgShip1->MapId, 1);
  EXPECT_EQ(VekgShip1->X, 5);
  EXPECT_EQ(VekgShip1->Y, 10);
  EXPECT_EQ(VekgShip1->MoveSpeed, 4);
  EXPECT_EQ(VekgShip3->MoveSpeed, 5);
  EXPECT_EQ(VekgShip3->Facing, cdLeft);
}

TEST_F(TVehicles, BoatIsBoardedSailsTheLakeAndIsLeftOnTheShore) {
  Enter(1, 5, 8, 3);
  VekgShip1->SetPosition(1, 5, 9);
  // Moves the ship out of reach, because it would be chosen over the boat if both stood ahead.
  VekgShip2->SetPosition(1, 0, 0);
  Decide();
  EXPECT_EQ(VekgParty->Vehicle, vkBoat);
  EXPECT_EQ(VekgParty->Boarding, 1);
  EXPECT_EQ(VekgSystem->VehicleMapMusic.Name, "Field");
  EXPECT_TRUE(Played("Sail"));
  Frames(10);
  EXPECT_EQ(VekgParty->Aboard, 1);
  EXPECT_EQ(VekgParty->Boarding, 0);
  EXPECT_EQ(VekgParty->Facing, cdLeft);
  Walk(2);
  EXPECT_EQ(VekgParty->Y, 10);
  EXPECT_EQ(VekgShip1->Y, 10) << "the boat goes with the party";
  // From x 5 the first three steps reach 8; the fourth is refused.
  Walk(6);
  Walk(6);
  Walk(6);
  Walk(6);
  EXPECT_EQ(VekgParty->X, 8) << "the boat cannot enter the deep sea";
  Walk(8);
  EXPECT_EQ(VekgParty->Y, 9);
  // Emptied so that "Field" below can only come from leaving the boat, not from entering the map.
  MusicLog.clear();
  FHost.Direction = 8;
  Frames(1);
  FHost.Direction = 0;
  // Sets the heading by hand, so that leaving aims at the shore tile (8, 8) above the boat.
  VekgParty->MoveDirection = cdUp;
  VekgParty->Facing = cdUp;
  Decide();
  EXPECT_EQ(VekgParty->Leaving, 1);
  EXPECT_EQ(VekgParty->Vehicle, 0);
  EXPECT_TRUE(Played("Field"));
  Frames(10);
  EXPECT_EQ(VekgParty->Y, 8);
  EXPECT_EQ(VekgParty->Leaving, 0);
  EXPECT_EQ(VekgShip1->Y, 9);
  EXPECT_EQ(VekgShip1->Facing, cdLeft);
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
}

TEST_F(TVehicles, ShipIsChosenWhenBothStandAhead) {
  Enter(1, 5, 8, 3);
  VekgShip1->SetPosition(1, 5, 9);
  // Both vehicles share one tile, so only the order of choice decides.
  VekgShip2->SetPosition(1, 5, 9);
  Decide();
  EXPECT_EQ(VekgParty->Vehicle, vkShip);
  EXPECT_TRUE(Played("Voyage"));
}

TEST_F(TVehicles, LeavingTowardASameLevelEventFails) {
  TVekMap map(1);
  FillWorldMap1(map);
  AddPage(AddEvent(*map.Events, 1, "Guard", 5, 8), 1, "Guard").Layer = 1;
  Write(map);
  Enter(1, 5, 9);
  // Puts the party aboard directly, without the boarding frames, to test the refusal alone.
  VekgParty->Vehicle = vkBoat;
  VekgParty->Aboard = 1;
  VekgParty->MoveDirection = cdUp;
  VekgParty->Facing = cdUp;
  EXPECT_FALSE(VekgParty->BoardOrLeaveVehicle());
  EXPECT_EQ(VekgParty->Aboard, 1);
}

TEST_F(TVehicles, AirshipRisesFor32FramesFliesAndLands) {
  Enter(1, 10, 3);
  Decide();
  EXPECT_EQ(VekgParty->Vehicle, vkAirship);
  EXPECT_EQ(VekgParty->Airborne, 1);
  EXPECT_EQ(VekgShip3->Airborne, 1);
  EXPECT_EQ(VekgShip3->Ascent, 256);
  EXPECT_TRUE(Played("Sky"));
  // Ascent falls by 8 a frame, so 256 takes 32 frames to reach 0.
  for (int32_t frame = 1; frame <= 32; ++frame) {
    Decide();
    EXPECT_EQ(VekgShip3->Descent, 0) << "the decision key does nothing while it rises, frame " << frame;
  }
  EXPECT_EQ(VekgShip3->Ascent, 0);
  // Two steps left and seven down lead from (10, 3) to (8, 10).
  Walk(4);
  Walk(4);
  Walk(2);
  Walk(2);
  Walk(2);
  Walk(2);
  Walk(2);
  Walk(2);
  Walk(2);
  EXPECT_EQ(VekgParty->Y, 10) << "over the lake";
  EXPECT_EQ(VekgParty->EncounterCounter, 0);
  // A landing on the water is refused: it rises again.
  Decide();
  EXPECT_EQ(VekgShip3->Descent, 256);
  // 256 less 31 times 8 leaves 8; the next frame reaches 0, where the water turns the descent into
  // a new ascent.
  Frames(31);
  EXPECT_EQ(VekgShip3->Descent, 8);
  Frames(1);
  EXPECT_EQ(VekgShip3->Descent, 0);
  EXPECT_EQ(VekgShip3->Ascent, 256);
  EXPECT_EQ(VekgParty->Airborne, 1);
  Frames(32);
  Walk(8);
  Walk(8);
  Walk(8);
  EXPECT_EQ(VekgParty->Y, 7);
  MusicLog.clear();
  Decide();
  Frames(32);
  EXPECT_EQ(VekgParty->Airborne, 0);
  EXPECT_EQ(VekgParty->Aboard, 0);
  EXPECT_EQ(VekgParty->Vehicle, 0);
  EXPECT_EQ(VekgParty->Facing, cdDown);
  EXPECT_EQ(VekgShip3->X, 8);
  EXPECT_EQ(VekgShip3->Y, 7);
  EXPECT_TRUE(Played("Field"));
}

TEST_F(TVehicles, SandForbidsLandingAndEventsBlockIt) {
  TVekMap map(1);
  FillWorldMap1(map);
  map.LowerLayer->SetTile(10, 3, kSandTile);
  Write(map);
  Enter(1, 10, 3);
  EXPECT_FALSE(VekgParty->CanLandHere());
  Enter(1, 11, 3);
  EXPECT_TRUE(VekgParty->CanLandHere());
  // The same tile could be landed on a moment ago, so the parked boat alone makes the difference.
  VekgShip1->SetPosition(1, 11, 3);
  EXPECT_FALSE(VekgParty->CanLandHere());
}

TEST_F(TVehicles, LeaveVehicleLeavesAtOnce) {
  Enter(1, 10, 3);
  Decide();
  VekgParty->LeaveVehicle();
  EXPECT_EQ(VekgParty->Aboard, 0);
  EXPECT_EQ(VekgParty->Airborne, 0);
  EXPECT_EQ(VekgShip3->Airborne, 0);
  // The airship's own speed is 5, so 4 shows that the walking speed is back.
  EXPECT_EQ(VekgParty->MoveSpeed, 4);
}

TEST_F(TVehicles, SpriteOverrideEqualToTheDatabasesIsNone) {
  VekSystem->ShipSprite = "Galleon";
  VekSystem->ShipSpriteIndex = 2;
  VekgShip2->SetSpriteOverride("Clipper", 1);
  VekgShip2->RefreshSprite();
  EXPECT_EQ(VekgShip2->SpriteName, "Clipper");
  // Naming the database's own sprite and index clears the override, and the written record then
  // lacks chunk 111.
  VekgShip2->SetSpriteOverride("Galleon", 2);
  EXPECT_EQ(VekgShip2->SpriteNameOverride, "");
  EXPECT_EQ(test::Chunks(*VekgShip2).count(111), 0u);
  VekgShip2->RefreshSprite();
  EXPECT_EQ(VekgShip2->SpriteName, "Galleon");
  EXPECT_EQ(VekgShip2->SpriteIndex, 2);
}

}  // namespace
}  // namespace qw
