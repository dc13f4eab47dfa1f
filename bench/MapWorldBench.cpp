// The map world's share of a field frame on a busy map: 100 events on routes and moving by themselves,
// the party on a route and the three vehicles. Budget: 0.3 ms a frame on one core.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "data/RandomUtils.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"
#include "fixtures/MapWorldFixture.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/SaveDataGuard.h"
#include "support/TempFolder.h"
#include "world/MapWorld.h"
#include "world/VGD_Map.h"
#include "world/VGD_Party.h"
#include "world/VGD_Ship.h"

namespace qw {
namespace {

using namespace fixture;

class TBusyMap {
 public:
  TBusyMap() {
    std::filesystem::create_directories(FTemp.Path() + "/game");
    FillWorldChipSet(VekChipSet->GetOrCreate(1));
    FillWorldTerrains(*VekGround);
    FillWorldMapTree(FTree);
    VekMapTree = &FTree;
    VekMap = &FMap;
    // Built here rather than with the other members, so that the chip set, terrains, map tree and
    // current map are in place first.
    FSave = std::make_unique<test::TSaveDataGuard>();
    TVekMap map(1);
    FillPlainMap(map, 40, 30, ltBoth);
    for (int32_t i = 0; i < 100; ++i) {
      // Positions repeat every 40 events: i = 0, 40 and 80 all land on (0, 0).
      TVekEventItem& event = AddEvent(*map.Events, i + 1, "Npc", (i * 7) % 40, (i * 3) % 30);
      TVekEventPageItem& page = AddPage(event, 1, "Npc", ptDecisionKey, {{10110, 0, "Hi"}});
      page.Layer = 1;
      page.MoveSpeed = 3 + i % 4;
      page.MoveFrequency = 5 + i % 4;
      // Even i get type 6; odd i spread evenly over 1 to 5, as i = 1, 3, 5, 7, 9 give 2, 4, 1, 3,
      // 5.
      page.MoveType = static_cast<uint8_t>(i % 2 == 0 ? 6 : 1 + i % 5);
      SetMoves(page.MoveRoute, {mcMoveRight, mcMoveDown, mcTurnLeft, mcMoveLeft, mcMoveUp, mcBeginJump,
                                mcMoveRight, mcEndJump, mcMoveRandom, mcFaceHero});
    }
    // The local map reaches the world through this file, so it must be written before the teleport
    // to map 1.
    WriteMap(FTemp.Path() + "/game", map);
    VekgMap->RequestTeleport(1, 20, 15, 0);
    VekgMap->PerformTeleport();
    for (TVekgCharacter* character :
         {static_cast<TVekgCharacter*>(VekgParty), static_cast<TVekgCharacter*>(VekgShip1),
          static_cast<TVekgCharacter*>(VekgShip2), static_cast<TVekgCharacter*>(VekgShip3)}) {
      TVekMoveRoute route;
      // The moves cancel out (two right, one down, two left, one up), so an unblocked character
      // ends where it began.
      SetMoves(route, {mcMoveRight, mcMoveRight, mcMoveDown, mcMoveLeft, mcMoveLeft, mcMoveUp});
      const std::vector<uint8_t> bytes = PackRoute(route);
      character->StartMoveRoute(bytes.data(), static_cast<int32_t>(bytes.size()), 7, true, true);
    }
    // Seeded last, so that random numbers drawn during set-up cannot shift the measured frames.
    Randomize(1);
  }
  // The save data goes first, while the globals still point at live objects; they are cleared
  // before FMap and FTree are destroyed.
  ~TBusyMap() {
    FSave.reset();
    VekMap = nullptr;
    VekMapTree = nullptr;
  }

 private:
  // Must stay the first member: the guards below take its path when they are initialised, and it
  // is destroyed after them.
  test::TTempFolder FTemp;
  test::TUserFoldersGuard FUsers{FTemp.Path()};
  test::TGameFolderGuard FGame{FTemp.Path() + "/game/"};
  test::TDataBaseGuard FDataBase;
  TVekMapTree FTree;
  TVekMap FMap{0};
  std::unique_ptr<test::TSaveDataGuard> FSave;
};

void BM_BusyMapFrame(benchmark::State& state) {
  TBusyMap busy;
  for (auto _ : state) {
    // The world is not reset between passes, so each one continues from the positions the last one
    // left.
    UpdateMapCharacters();
    benchmark::ClobberMemory();
  }
  state.SetLabel("budget 0.3 ms a frame");
}
BENCHMARK(BM_BusyMapFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
