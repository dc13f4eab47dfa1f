/*
 * Checks the terrain record, the list that holds terrains by id, and the rules computed from a
 * terrain's fields. Records are loaded from hand-built chunks and saved back to pin defaults,
 * nested data and exact bytes. The choice of a special battle opening takes its random source as
 * an argument, so a scripted sequence can stand in for chance. A table at the end runs the shared
 * chunk check over the plain fields.
 */
#include <gtest/gtest.h>

#include "data/VD_Ground.h"
#include "fixtures/BattleDefsFixture.h"
#include "unit/data/ChunkTableTesting.h"
#include "unit/data/RecordTesting.h"

namespace qw {
namespace {

using namespace test;

TEST(TVekGroundItem, EmptyRecordLoadsTheDefaults) {
  TVekGroundItem terrain(3);
  terrain.Damage = 9;
  // Changing a field of the nested sound as well shows that loading resets it along with the
  // terrain's own fields.
  terrain.StepSound.Name = "Step";
  Load(terrain, {0});
  EXPECT_EQ(terrain.Name, "");
  EXPECT_EQ(terrain.Damage, 0);
  EXPECT_EQ(terrain.EncounterWeight, 100);
  EXPECT_EQ(terrain.BackdropName, "");
  EXPECT_EQ(terrain.BoatPass, 0);
  EXPECT_EQ(terrain.ShipPass, 0);
  EXPECT_EQ(terrain.AirshipPass, 1);
  EXPECT_EQ(terrain.AirshipLand, 1);
  EXPECT_EQ(terrain.BushDepth, 0);
  EXPECT_EQ(terrain.StepSound.Name, "(OFF)");
  EXPECT_EQ(terrain.SoundOnDamageOnly, 0);
  EXPECT_EQ(terrain.BackdropMode, 0);
  EXPECT_EQ(terrain.Layer1Name, "");
  EXPECT_EQ(terrain.Layer1HScroll + terrain.Layer1VScroll + terrain.Layer1HSpeed + terrain.Layer1VSpeed, 0);
  EXPECT_EQ(terrain.Layer2Enabled, 0);
  EXPECT_EQ(terrain.Layer2Name, "");
  EXPECT_EQ(terrain.Layer2HScroll + terrain.Layer2VScroll + terrain.Layer2HSpeed + terrain.Layer2VSpeed, 0);
  EXPECT_EQ(terrain.SpecialFlags, 0);
  EXPECT_EQ(terrain.InitiativeChance, 15);
  EXPECT_EQ(terrain.BackAttackChance, 10);
  EXPECT_EQ(terrain.SurroundChance, 10);
  EXPECT_EQ(terrain.PincerChance, 5);
  EXPECT_EQ(terrain.Setting45, 0);
  EXPECT_EQ(terrain.PlacementTop, 120);
  EXPECT_EQ(terrain.PlacementSpread, 392);
  EXPECT_EQ(terrain.PlacementDepth, 16000);
}

TEST(TVekGroundItem, DefaultsSaveTheBushDepthAndTheStepSound) {
  TVekGroundItem terrain(1);
  // Chunk 11 holds one byte, the bush depth 0. Chunk 15 holds the step sound as a nested record of
  // 8 bytes: id, length, the five characters of "(OFF)" and its own ending 0. Both are written
  // even at their defaults.
  TBytes expected{11, 1, 0, 15, 8};
  expected.insert(expected.end(), kSoundOffRecord.begin(), kSoundOffRecord.end());
  expected.push_back(0);
  EXPECT_EQ(Saved(terrain), expected);
}

TEST(TVekGroundItem, HandMadeRecordLoadsEveryKindOfChunk) {
  TVekGroundItem terrain(1);
  // The step sound is a complete record inside chunk 15, with its own ids: 1 and 3 there mean the
  // sound's name and volume, not the terrain's name and encounter weight.
  Load(terrain, Record({StringChunk(1, "Lava"), IntChunk(2, -3), DataChunk(7, {0}), DataChunk(11, {2}),
                        DataChunk(15, Record({StringChunk(1, "Hiss"), IntChunk(3, 60)})),
                        IntChunk(40, gsInitiative | gsSurround), IntChunk(48, 9000)}));
  EXPECT_EQ(terrain.Name, "Lava");
  EXPECT_EQ(terrain.Damage, -3);
  EXPECT_EQ(terrain.AirshipPass, 0);
  EXPECT_EQ(terrain.BushDepth, 2);
  EXPECT_EQ(terrain.StepSound.Name, "Hiss");
  EXPECT_EQ(terrain.StepSound.Volume, 60);
  // The two flags are separate bits, 1 and 4 in sum, so they combine to 5.
  EXPECT_EQ(terrain.SpecialFlags, 5);
  EXPECT_EQ(terrain.PlacementDepth, 9000);
}

TEST(TVekGround, SampleListRoundTripsByteForByte) {
  TVekGround list;
  fixture::FillGround(list);
  const TBytes first = Saved(list);
  TVekGround copy;
  Load(copy, first);
  ASSERT_EQ(copy.Count(), 4);
  EXPECT_EQ(copy.GetById(4).StepSound.Name, "Squelch");
  EXPECT_EQ(copy.GetById(2).BushDepth, 1);
  // Saving the loaded copy must give the same bytes; unlike the system record, a terrain list has
  // no counter that changes on saving.
  EXPECT_EQ(Saved(copy), first);
}

TEST(TVekGround, GetByIdOfAMissingTerrainRaisesItsMessage) {
  TVekGround list;
  fixture::FillGround(list);
  EXPECT_EQ(list.GetById(3).Name, "Sea");
  // The sample list has ids 1 to 4, so 5 is just past the end and 0 just before the start. Both
  // must raise the message rather than return a neighbouring terrain.
  ExpectMessage([&] { list.GetById(5); }, TMessageId::SMissingTerrain);
  ExpectMessage([&] { list.GetById(0); }, TMessageId::SMissingTerrain);
}

// Draws from a fixed sequence and counts the draws.
struct TScriptedRandom {
  std::vector<int32_t> Values;
  size_t Draws = 0;
  int32_t operator()(int32_t range) {
    // Chances are percentages, so each draw must ask for a number from 0 to 99.
    EXPECT_EQ(range, 100);
    // A draw beyond the scripted values throws through at(), so an unexpected extra draw fails the
    // test.
    return Values.at(Draws++);
  }
};

TEST(TVekGroundItem, NoSpecialFlagsNeverOpensSpecially) {
  TVekGroundItem terrain(1);
  terrain.InitiativeChance = terrain.BackAttackChance = terrain.SurroundChance = terrain.PincerChance = 100;
  // The script is empty, so even one draw would throw. Chances of 100 show that it is the missing
  // flags, not bad luck, that prevent an opening.
  TScriptedRandom random{{}};
  // std::ref makes the callee use this very object; with a copy, Draws would stay 0 here whatever
  // happened.
  EXPECT_EQ(terrain.ChooseSpecialOpening(std::ref(random)), 0);
  EXPECT_EQ(random.Draws, 0u);
}

TEST(TVekGroundItem, SpecialOpeningsAreTriedInOrderAndTheFirstSuccessWins) {
  TVekGroundItem terrain(1);
  terrain.SpecialFlags = gsInitiative | gsSurround | gsPincer;
  terrain.InitiativeChance = 15;
  terrain.SurroundChance = 10;
  // A draw succeeds when it is below the chance: 15 misses the initiative chance of 15, then 9
  // hits the surround chance of 10 and gives opening 3. Back attack has no flag set and uses up no
  // draw.
  TScriptedRandom missesInitiative{{15, 9}};
  EXPECT_EQ(terrain.ChooseSpecialOpening(std::ref(missesInitiative)), 3);
  EXPECT_EQ(missesInitiative.Draws, 2u);
  // The pincer chance keeps its default of 5, so a draw of 5 just misses and the result is 0;
  // below, 4 just hits and gives opening 4.
  TScriptedRandom missesAll{{99, 99, 5}};
  EXPECT_EQ(terrain.ChooseSpecialOpening(std::ref(missesAll)), 0);
  TScriptedRandom hitsPincer{{99, 99, 4}};
  EXPECT_EQ(terrain.ChooseSpecialOpening(std::ref(hitsPincer)), 4);
}

TEST(TVekGroundItem, SecondLayerShowsOnlyWhenLayersAreUsedAndItIsEnabled) {
  TVekGroundItem terrain(1);
  terrain.BackdropMode = 1;
  EXPECT_TRUE(terrain.UsesBackdropLayers());
  EXPECT_FALSE(terrain.ShowsSecondLayer());
  terrain.Layer2Enabled = 1;
  EXPECT_TRUE(terrain.ShowsSecondLayer());
  // The second layer's own switch is still on, but mode 2 does not use layers, and that takes
  // precedence.
  terrain.BackdropMode = 2;
  EXPECT_FALSE(terrain.UsesBackdropLayers());
  EXPECT_FALSE(terrain.ShowsSecondLayer());
}

class TVekGroundItemChunks : public testing::TestWithParam<TChunkCase> {};

TEST_P(TVekGroundItemChunks, FollowTheTerrainTable) {
  CheckChunk(GetParam());
}

using G = TVekGroundItem;

// Each row gives a chunk id, the field it loads into and its default. BushDepth uses BlockOf
// because it is written even at 0. The step sound in chunk 15 has no row, being a nested record,
// and is checked by the tests above.
INSTANTIATE_TEST_SUITE_P(
    Table, TVekGroundItemChunks,
    testing::Values(
        Text<G>("Name", 1, &G::Name, true), IntAt<G>("Damage", 2, &G::Damage, 0),
        IntAt<G>("EncounterWeight", 3, &G::EncounterWeight, 100),
        Text<G>("BackdropName", 4, &G::BackdropName, true), ByteAt<G>("BoatPass", 5, &G::BoatPass, 0),
        ByteAt<G>("ShipPass", 6, &G::ShipPass, 0), ByteAt<G>("AirshipPass", 7, &G::AirshipPass, 1),
        ByteAt<G>("AirshipLand", 9, &G::AirshipLand, 1), BlockOf<G>("BushDepth", 11, &G::BushDepth, 0),
        ByteAt<G>("SoundOnDamageOnly", 16, &G::SoundOnDamageOnly, 0),
        IntAt<G>("BackdropMode", 17, &G::BackdropMode, 0), Text<G>("Layer1Name", 21, &G::Layer1Name, true),
        ByteAt<G>("Layer1HScroll", 22, &G::Layer1HScroll, 0),
        ByteAt<G>("Layer1VScroll", 23, &G::Layer1VScroll, 0),
        IntAt<G>("Layer1HSpeed", 24, &G::Layer1HSpeed, 0), IntAt<G>("Layer1VSpeed", 25, &G::Layer1VSpeed, 0),
        ByteAt<G>("Layer2Enabled", 30, &G::Layer2Enabled, 0), Text<G>("Layer2Name", 31, &G::Layer2Name, true),
        ByteAt<G>("Layer2HScroll", 32, &G::Layer2HScroll, 0),
        ByteAt<G>("Layer2VScroll", 33, &G::Layer2VScroll, 0),
        IntAt<G>("Layer2HSpeed", 34, &G::Layer2HSpeed, 0), IntAt<G>("Layer2VSpeed", 35, &G::Layer2VSpeed, 0),
        IntAt<G>("SpecialFlags", 40, &G::SpecialFlags, 0),
        IntAt<G>("InitiativeChance", 41, &G::InitiativeChance, 15),
        IntAt<G>("BackAttackChance", 42, &G::BackAttackChance, 10),
        IntAt<G>("SurroundChance", 43, &G::SurroundChance, 10),
        IntAt<G>("PincerChance", 44, &G::PincerChance, 5), IntAt<G>("Setting45", 45, &G::Setting45, 0),
        IntAt<G>("PlacementTop", 46, &G::PlacementTop, 120),
        IntAt<G>("PlacementSpread", 47, &G::PlacementSpread, 392),
        IntAt<G>("PlacementDepth", 48, &G::PlacementDepth, 16000)),
    ChunkCaseName);

}  // namespace
}  // namespace qw
