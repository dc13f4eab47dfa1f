// Saves and loads of a long game, the slot list's fifteen header reads, and a screen of panorama pieces.
#include <filesystem>

#include <benchmark/benchmark.h>

#include "fixtures/DatabaseFixture.h"
#include "fixtures/WorldFixture.h"
#include "media/TavlenBoard.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/SaveDataGuard.h"
#include "support/TempFolder.h"
#include "world/SaveData.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace {

// A game far along: thousands of switches and variables, a full inventory, many teleport points.
struct TLongGame {
  TLongGame() : Users(Temp.Path()), Game(Temp.Path()) {
    qw::fixture::FillDataBase();
    Save = std::make_unique<qw::test::TSaveDataGuard>();
    Save->SaveData().SetClock([] { return 45000.0; });
    for (int32_t id = 1; id <= 5000; ++id) {
      qw::VekgSystem->SetSwitch(id, id % 3 == 0);
      qw::VekgSystem->SetVariable(id, id * 7);
    }
    for (int32_t id = 1; id <= 400; ++id) {
      qw::VekgPartyInfo->AddItem(id, id % 99 + 1);
    }
    for (int32_t map = 1; map <= 200; ++map) {
      qw::VekgTeleport->AddPoint(map, map, map, false, 0);
    }
  }
  std::vector<uint8_t> Bytes() {
    qw::TMemoryStream out;
    Save->SaveData().SaveToStream(out);
    return out.Bytes();
  }
  qw::test::TTempFolder Temp;
  qw::test::TUserFoldersGuard Users;
  qw::test::TGameFolderGuard Game;
  qw::test::TDataBaseGuard DataBase;
  std::unique_ptr<qw::test::TSaveDataGuard> Save;
};

void BM_SaveSlot(benchmark::State& state) {
  TLongGame game;
  for (auto _ : state) {
    game.Save->SaveData().SaveSlot(1);
  }
  state.counters["file_bytes"] = static_cast<double>(game.Bytes().size());
}
BENCHMARK(BM_SaveSlot)->Unit(benchmark::kMillisecond);

void BM_LoadSlot(benchmark::State& state) {
  TLongGame game;
  game.Save->SaveData().SaveSlot(1);
  for (auto _ : state) {
    game.Save->SaveData().LoadSlot(1);
  }
}
BENCHMARK(BM_LoadSlot)->Unit(benchmark::kMillisecond);

// What the title and the save scene do: the header of every slot.
void BM_LoadFifteenSlotHeaders(benchmark::State& state) {
  TLongGame game;
  for (int32_t slot = 1; slot <= qw::SaveSlotCount; ++slot) {
    game.Save->SaveData().SaveSlot(slot);
  }
  for (auto _ : state) {
    for (int32_t slot = 1; slot <= qw::SaveSlotCount; ++slot) {
      benchmark::DoNotOptimize(game.Save->SaveData().LoadSlotHeader(slot));
    }
  }
}
BENCHMARK(BM_LoadFifteenSlotHeaders)->Unit(benchmark::kMillisecond);

// The field draws a panorama piece behind every 16x16 cell of the screen, every frame.
void BM_PanoramaScreen(benchmark::State& state) {
  TLongGame game;
  qw::fixture::WritePatternPicture(game.Temp.Path() + "/Panorama/Sky.bmp", 640, 480);
  qw::VekgPanorama->Setup("Sky", true, true, true, true, true, false, false, false, true, -2, 1, 60, 40);
  qw::VekgPanorama->LoadPicture();
  qw::TTavlenBoard board;
  board.SetSize(320, 240);
  for (auto _ : state) {
    qw::VekgPanorama->AutoScroll();
    for (int32_t y = 0; y < 240; y += 16) {
      for (int32_t x = 0; x < 320; x += 16) {
        qw::VekgPanorama->DrawPieceOn(board, x, y, 0, 0);
      }
    }
    benchmark::DoNotOptimize(board.Bits());
  }
}
BENCHMARK(BM_PanoramaScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
