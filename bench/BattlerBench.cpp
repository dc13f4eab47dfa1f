// The battlers' per-frame work: one battle frame of a party of four and a troop of eight (motions,
// timers, animations), and the effective-parameter query that walks every condition of the database.
#include <benchmark/benchmark.h>

#include "data/DataBaseObj.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Status.h"
#include "fixtures/SystemGraphicFixture.h"
#include "world/SaveData.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"

namespace {

using namespace qw;

// A database of 60 conditions, four heroes and a troop of eight, with a battle set up.
struct TBattle {
  TBattle() : Save(Glyphs) {
    VekStatus->Clear();
    for (int32_t i = 0; i < 60; ++i) {
      TVekStatusItem& status = VekStatus->Add();
      status.AffectsAttack = i % 7 == 6;
    }
    VekPlayer->Clear();
    for (int32_t i = 0; i < 4; ++i) {
      VekPlayer->Add().Name = "hero";
    }
    VekMonster->Clear();
    VekMonster->Add().MaxHp = 100;
    VekMonGroup->Clear();
    TVekMonGroupItem& troop = VekMonGroup->Add();
    for (int32_t i = 0; i < 8; ++i) {
      troop.Monsters.Add().MonsterId = 1;
    }
    VekgPlayer->Reset();
    for (int32_t id = 1; id <= 4; ++id) {
      VekgPartyInfo->AddMember(id);
    }
    VekgSystem->SceneId = scBattle;
    VekgMonster->SetupTroop(1);
    VekgPlayer->SetupBattle();
    for (int32_t id = 1; id <= 4; ++id) {
      VekgPlayer->GetById(id).SetStatusTurns(55, 1);
    }
  }
  TVekDataBase DataBase;
  fixture::TTestGlyphSource Glyphs;
  TVekgSaveData Save;
};

void BattleFrame(benchmark::State& state) {
  TBattle battle;
  for (auto _ : state) {
    VekgPlayer->UpdateBattle();
    VekgMonster->UpdateBattle();
  }
}
BENCHMARK(BattleFrame);

void EffectiveAttack(benchmark::State& state) {
  TBattle battle;
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  for (auto _ : state) {
    benchmark::DoNotOptimize(hero.GetAttack());
  }
}
BENCHMARK(EffectiveAttack);

}  // namespace
