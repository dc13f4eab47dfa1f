/*
 * Checks that a saved game goes on exactly as if it had never been saved, and that edited maps,
 * odd values and damaged bytes are dealt with on loading. The usual path is to play to an awkward
 * moment, take a Snapshot, run on with Continue, then Load the snapshot and run the same frames
 * again. The two final snapshots must match byte for byte, which works because the clock is fixed
 * and the random sequence restarts in both runs. Other tests feed hand-made records straight into
 * the live objects.
 */
#include <gtest/gtest.h>

#include "data/RandomUtils.h"
#include "fixtures/Fixture.h"
#include "unit/world/MapWorldTest.h"
#include "world/SaveData.h"

namespace qw {
namespace {

using namespace fixture;
using test::RecordOf;
using test::VarBytes;

class TMapSaves : public test::TMapWorldTest {
 protected:
  void SetUp() override {
    Start();
    // A fixed time, because snapshots are compared byte by byte and a running clock could make two
    // equal states differ.
    SaveData().SetClock([] { return 46000.5; });
    TVekMap map(1);
    FillWorldMap1(map);
    TVekEventPageItem& walker = AddPage(AddEvent(*map.Events, 1, "Walker", 12, 2), 1, "Man");
    walker.MoveType = 6;
    walker.MoveFrequency = 6;
    walker.MoveSpeed = 4;
    // Mixes steps, a jump, a turn and a wait, so that a save can fall into quite different states
    // of a route.
    SetMoves(walker.MoveRoute, {mcMoveRight, mcMoveRight, mcMoveDown, mcBeginJump, mcMoveLeft, mcMoveLeft,
                                mcEndJump, mcMoveUp, mcTurnLeft, mcWait});
    TVekEventPageItem& pacer = AddPage(AddEvent(*map.Events, 2, "Pacer", 15, 6), 1, "Dog");
    pacer.MoveType = 3;
    pacer.MoveFrequency = 7;
    pacer.MoveSpeed = 5;
    Write(map);
    WritePlain(2, 10, 8);
  }

  std::vector<uint8_t> Snapshot() {
    TMemoryStream stream;
    SaveData().SaveToStream(stream);
    return stream.Bytes();
  }
  void Load(const std::vector<uint8_t>& bytes) {
    // Clears the running game first, so a value that the save fails to restore shows up as a
    // difference and is not hidden by what was there before.
    SaveData().ResetAll();
    TMemoryStream stream(bytes);
    SaveData().LoadFromStream(stream);
  }
  // The state after more frames from a save, with the shared random sequence restarted.
  std::vector<uint8_t> Continue(int32_t frames) {
    // Both the uninterrupted and the loaded run come through here. Without the same seed, the
    // draws made by the first run would shift the second one.
    Randomize(4);
    Frames(frames);
    return Snapshot();
  }
};

TEST_F(TMapSaves, MidRouteAndMidVoyageResumeAsAnUninterruptedRun) {
  Enter(1, 6, 8, 3);
  VekgShip2->SetPosition(1, 6, 9);
  // The decision key is held for a single frame to board the ship next to the party; the 12 frames
  // that follow let the boarding finish.
  FHost.Decision = true;
  Frames(1);
  FHost.Decision = false;
  Frames(12);
  ASSERT_EQ(VekgParty->Aboard, 1);
  Route(*VekgParty, {mcMoveRight, mcMoveDown, mcMoveLeft, mcMoveUp}, 6, true);
  Route(*VekgShip1, {mcTurnLeft}, 3, true);
  Frames(23);
  // Makes sure that at least one of the three is between two cells, or the test would no longer
  // cover a save within a step.
  ASSERT_GT(VekgParty->StepLeft + Event(1).StepLeft + Event(2).StepLeft, 0) << "saved in mid-step";
  const std::vector<uint8_t> saved = Snapshot();
  // The live game runs on first, and Load then goes back to the saved moment for the second run.
  const std::vector<uint8_t> uninterrupted = Continue(97);
  Load(saved);
  EXPECT_EQ(VekgParty->Aboard, 1);
  EXPECT_EQ(Continue(97), uninterrupted);
}

TEST_F(TMapSaves, MidLiftResumesAsAnUninterruptedRun) {
  Enter(1, 10, 3);
  FHost.Decision = true;
  Frames(1);
  FHost.Decision = false;
  Frames(9);
  // Ascent is still counting, so the airship has been boarded but has not reached its height.
  ASSERT_GT(VekgShip3->Ascent, 0);
  const std::vector<uint8_t> saved = Snapshot();
  // Set after the save and left alone, so both runs get the same held direction. It is down, which
  // is why the party ends below row 3 once the airship has risen.
  FHost.Direction = 2;
  const std::vector<uint8_t> uninterrupted = Continue(60);
  Load(saved);
  EXPECT_EQ(Continue(60), uninterrupted);
  EXPECT_EQ(VekgParty->Airborne, 1);
  EXPECT_GT(VekgParty->Y, 3);
}

TEST_F(TMapSaves, MidPanResumesAsAnUninterruptedRun) {
  TVekMap big(3);
  // Larger than the 20 by 15 cells of the screen, so that the camera has room to pan.
  FillPlainMap(big, 60, 40, ltNone);
  Write(big);
  Enter(3, 30, 20);
  VekgParty->StartPan(3, 5, 2);
  Frames(30);
  ASSERT_NE(VekgParty->PanX, VekgParty->PanTargetX);
  const std::vector<uint8_t> saved = Snapshot();
  const std::vector<uint8_t> uninterrupted = Continue(200);
  Load(saved);
  EXPECT_EQ(Continue(200), uninterrupted);
  // The pan covers five cells of 256 units each, and the 200 frames are enough to finish it.
  EXPECT_EQ(VekgParty->PanX, kDefaultPanX + 5 * 256);
}

TEST_F(TMapSaves, LoadedEventsKeepWhatTheirRoutesChangedAndSaveTheSameBytes) {
  TVekMap map(3);
  FillPlainMap(map, 20, 15, ltNone);
  TVekEventPageItem& ghost = AddPage(AddEvent(*map.Events, 1, "Ghost", 5, 5), 1, "Ghost");
  ghost.Transparent = 1;
  ghost.MoveFrequency = 5;
  ghost.AnimType = atFixedFacing;
  TVekEventPageItem& cat = AddPage(AddEvent(*map.Events, 2, "Cat", 8, 8), 1, "Cat");
  cat.MoveType = 1;
  cat.MoveFrequency = 8;
  Write(map);
  Enter(3, 1, 1);
  // The ghost starts at level 3 because its page is transparent, and three steps down take it to 0
  // within one frame. The route also replaces the page's frequency 5 by 2. Had the load fallen
  // back on the page, levels 3 and 5 would show up below.
  Route(Event(1), {mcTransparencyDown, mcTransparencyDown, mcTransparencyDown, mcWait}, 2);
  Frames(1);
  ASSERT_EQ(Event(1).Transparency, 0);
  ASSERT_EQ(Event(1).MoveFrequency, 2);
  const std::vector<uint8_t> saved = Snapshot();
  Load(saved);
  EXPECT_EQ(Event(1).Transparency, 0);
  EXPECT_EQ(Event(1).MoveFrequency, 2);
  EXPECT_EQ(Event(1).FacingLocked, 1);
  EXPECT_EQ(Event(1).SpriteName, "Ghost");
  EXPECT_EQ(Event(2).MoveWaitLimit, 0);
  // Saving straight after the load must give the same bytes, so loading neither drops a field nor
  // fills one in.
  EXPECT_EQ(Snapshot(), saved);
}

TEST_F(TMapSaves, EditedMapStartsItsEventsAtTheirDefaults) {
  Enter(1, 0, 0);
  Frames(40);
  const int32_t movedX = Event(1).X;
  // The walker must have left column 12 before the save, or the check at the end could not tell a
  // reset from a restored position.
  ASSERT_NE(movedX, 12);
  const std::vector<uint8_t> saved = Snapshot();
  TVekMap edited(1);
  FillWorldMap1(edited);
  AddPage(AddEvent(*edited.Events, 1, "Walker", 12, 2), 1, "Man");
  // The party's save carries the count of the map it was made on. A different count marks the map
  // as edited, so the saved event positions are dropped while the party stays on its map.
  edited.SaveCount = 3;
  Write(edited);
  Load(saved);
  EXPECT_EQ(Event(1).X, 12);
  EXPECT_EQ(VekgParty->MapId, 1);
}

TEST_F(TMapSaves, OutOfRangeValuesFromASaveAreBroughtIntoRange) {
  Enter(1, 0, 0);
  // Each pair is a field id and its bytes. The values include the largest and smallest 32-bit
  // numbers and negative ones, which are cast because VarBytes takes them unsigned.
  const std::vector<uint8_t> party = RecordOf({
      {11, VarBytes(1)},
      {12, VarBytes(3)},
      {13, VarBytes(3)},
      {21, {200}},
      {22, {9}},
      {23, VarBytes(0x7FFFFFFF)},
      {24, VarBytes(100)},
      {31, VarBytes(5000)},
      {32, VarBytes(static_cast<uint32_t>(-5))},
      {35, {77}},
      {37, VarBytes(99)},
      {42, {1}},
      {43, VarBytes(static_cast<uint32_t>(-7))},
      {52, VarBytes(0x7FFFFFFF)},
      {53, VarBytes(0x7FFFFFFF)},
      {61, {1}},
      {62, VarBytes(0x7FFFFFFF)},
      {63, VarBytes(0x80000000)},
      {85, VarBytes(static_cast<uint32_t>(-3))},
      {103, VarBytes(9)},
      {105, VarBytes(0)},
      {112, VarBytes(0x7FFFFFFF)},
      {121, VarBytes(0)},
      {124, VarBytes(0x7FFFFFF0)},
  });
  test::LoadRecord(*VekgParty, party);
  EXPECT_GE(VekgParty->MoveSpeed, 1);
  EXPECT_LE(VekgParty->MoveSpeed, 6);
  EXPECT_GE(VekgParty->MoveFrequency, 1);
  EXPECT_LE(VekgParty->MoveFrequency, 8);
  EXPECT_LE(VekgParty->Facing, 3);
  EXPECT_LE(VekgParty->MoveDirection, 7);
  EXPECT_LE(VekgParty->Transparency, 7);
  // A step is one cell of 256 units, so more than that could never be left to walk.
  EXPECT_LE(VekgParty->StepLeft, 256);
  EXPECT_GE(VekgParty->PanSpeed, 1);
  EXPECT_EQ(VekgParty->Vehicle, 0);
  const std::vector<uint8_t> ship = RecordOf({{11, VarBytes(1)},
                                              {12, VarBytes(4)},
                                              {13, VarBytes(4)},
                                              {37, VarBytes(0)},
                                              {101, VarBytes(9)},
                                              {106, VarBytes(static_cast<uint32_t>(-100))},
                                              {107, VarBytes(99999)}});
  test::LoadRecord(*VekgShip2, ship);
  EXPECT_EQ(VekgShip2->Kind, vkShip);
  // Both counters are held within 0 to 256: the negative one becomes 0 and the oversized one 256.
  EXPECT_EQ(VekgShip2->Ascent, 0);
  EXPECT_EQ(VekgShip2->Descent, 256);
  EXPECT_EQ(VekgShip2->MoveSpeed, 1);
  // The list starts with the number of events, here 1, followed by the id of the event, also 1,
  // and then its record.
  std::vector<uint8_t> events = VarBytes(1);
  for (uint8_t byte : VarBytes(1)) {
    events.push_back(byte);
  }
  const std::vector<uint8_t> event = RecordOf({{32, VarBytes(99)},
                                               {37, VarBytes(0)},
                                               {22, {250}},
                                               {102, VarBytes(static_cast<uint32_t>(-3))},
                                               {54, VarBytes(static_cast<uint32_t>(-9))}});
  events.insert(events.end(), event.begin(), event.end());
  const std::vector<uint8_t> map = RecordOf({{1, VarBytes(0x7FFFFFFF)},
                                             {2, VarBytes(0x80000000)},
                                             {11, events},
                                             {21, std::vector<uint8_t>(144, 0xFF)},
                                             {22, std::vector<uint8_t>(144, 0x90)}});
  test::LoadRecord(*VekgMap, map);
  EXPECT_EQ(Event(1).MoveFrequency, 8);
  EXPECT_EQ(Event(1).MoveSpeed, 1);
  EXPECT_EQ(Event(1).RouteIndex, 0);
  // Both substitution tables hold values of 144 or more for 144 entries, so none of them points to
  // a tile and the map's own grass must come back.
  EXPECT_EQ(VekgMap->GetLowerTile(0, 0), kGrassTile);
  FHost.Direction = 6;
  // Plays on with the corrected values, because a bad one might do its harm only once the party
  // and the events move.
  Frames(200);
  EXPECT_LE(VekgParty->StepLeft, 256);
}

TEST_F(TMapSaves, DamagedSavesLoadOrFailWithAnErrorAndTheWorldGoesOn) {
  Enter(1, 6, 8, 3);
  Route(*VekgParty, {mcMoveRight, mcMoveDown, mcBeginJump, mcMoveLeft, mcEndJump}, 6, true);
  Frames(17);
  const std::vector<uint8_t> saved = Snapshot();
  int32_t loaded = 0;
  // Leaves the first 14 bytes as they are and then tries every third byte with four values, which
  // keeps the number of loads bearable. Where the saved byte already has that value, the save is
  // in fact intact.
  for (size_t at = 14; at < saved.size(); at += 3) {
    for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t{0x7F}, uint8_t{0x80}}) {
      std::vector<uint8_t> damaged = saved;
      damaged[at] = value;
      try {
        Load(damaged);
        // Counted before the frames run, so a save that loads and then raises while playing still
        // counts as loaded.
        ++loaded;
        Frames(3);
      } catch (const Exception&) {
        // A clear error is as good as a load; what matters is that nothing faults.
      }
    }
  }
  EXPECT_GT(loaded, 0);
  // The intact save must still load after all the failed attempts, so none of them may leave the
  // world in a state that ResetAll cannot clear.
  Load(saved);
  EXPECT_EQ(VekgParty->MapId, 1);
}

// Writes the fuzz corpus of saves on the world maps: a walk, a voyage, a flight and a custom route.
TEST_F(TMapSaves, DISABLED_WriteFuzzCorpus) {
  WriteWorldMaps(GamePath());
  const std::string folder = std::string(QW_SOURCE_DIR) + "/tests/fuzz/corpus/map_world_save/";
  const auto write = [&](const std::string& name) { WriteBytes(folder + name, Snapshot()); };
  Enter(2, 4, 4);
  Route(*VekgParty, {mcMoveRight, mcMoveDown}, 6, true);
  Frames(9);
  write("walking_on_map2");
  Enter(1, 6, 8, 3);
  VekgShip2->SetPosition(1, 6, 9);
  FHost.Decision = true;
  Frames(1);
  FHost.Decision = false;
  Frames(12);
  Route(*VekgParty, {mcMoveRight, mcMoveLeft}, 6, true);
  Frames(5);
  write("aboard_the_ship");
  // The party has to leave the ship before it can board the airship for the last save.
  VekgParty->LeaveVehicle();
  Enter(1, 10, 3);
  FHost.Decision = true;
  Frames(1);
  FHost.Decision = false;
  Frames(5);
  write("airship_rising");
}

TEST_F(TMapSaves, SaveStampsTheLoadedMapAndTheDatabase) {
  Enter(1, 0, 0);
  // Set on the loaded objects after entering, so the bytes in chunks 131 and 132 must come from
  // memory at the moment of saving.
  VekMap->SaveCount = 12;
  VekSystem->SaveCount = 34;
  const auto chunks = test::Chunks(*VekgParty);
  EXPECT_EQ(chunks.at(131), VarBytes(12));
  EXPECT_EQ(chunks.at(132), VarBytes(34));
}

TEST_F(TMapSaves, NewGameStandsThePartyAtTheStartWithItsEvents) {
  TVekMap map(2);
  FillWorldMap2(map);
  AddPage(AddEvent(*map.Events, 1, "Welcome", 1, 1), 1, "", ptAutoStart, {{10110, 0, "Hi"}});
  // Replaces the plain map 2 written by SetUp, and must happen before NewGame enters the map.
  Write(map);
  SaveData().NewGame();
  EXPECT_EQ(VekgParty->MapId, 2);
  EXPECT_EQ(VekgParty->X, 4);
  EXPECT_EQ(VekgParty->Y, 4);
  EXPECT_EQ(VekgMap->Events->Count(), 1);
  EXPECT_EQ(Event(1).Started, 1) << "the events took their first step";
  EXPECT_EQ(VekgShip1->MapId, 1);
}

}  // namespace
}  // namespace qw
