// The battle scene's budget: the CPU of one battle frame (update and draw) as a share of one core at 60
// frames a second, goal under 2%. The real player runs the battle test headless: four heroes against
// eight monsters, the windows open, the monsters' attack animations playing, Decision every 8 frames.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "SampleGame.h"
#include "app/GameMain.h"
#include "data/VD_Battle.h"
#include "data/VD_MonGroup.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "fixtures/ActorsFixture.h"
#include "fixtures/EventFixture.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

constexpr int64_t kSetupFrames = 200;
constexpr int64_t kBattleFrames = 600;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class TBattleBenchGame {
 public:
  TBattleBenchGame() {
    const std::string folder = Folder();
    sample::WriteSampleGame(folder);
    sample::WriteSampleDataBase(folder, [] {
      VekBattle->Layout = 1;
      std::vector<fixture::TMemberSpec> members;
      for (int32_t i = 0; i < 8; ++i) {
        members.push_back({1, 40 + 30 * i, 60 + 12 * (i % 4), false});
      }
      VekMonster->GetById(1).MaxHp = 9999;
      VekMonster->GetById(1).Attack = 1;  // the party outlasts the measured frames
      fixture::AddTroop(*VekMonGroup, 3, "Eight Slimes", members);
      for (int32_t id = 1; id <= 4; ++id) {
        TVekPlayerItem& hero = VekPlayer->GetById(id);
        hero.BattleCommands.Set(0, 1);
        hero.BattleCommands.Set(1, 4);
      }
    });
    std::filesystem::create_directories(FTemp.Path() + "/config");
    std::ofstream(folder + "/QWGAME.ini") << "[QWGAME]\nGameTitle=Sample Quest\nFullPackageFlag=1\n";
    std::ofstream keys(FTemp.Path() + "/keys.txt");
    for (int64_t f = 150; f < kSetupFrames + kBattleFrames; f += 8) {
      keys << f << " ENTER\n";
    }
    ::setenv("XDG_CONFIG_HOME", (FTemp.Path() + "/config").c_str(), 1);
  }
  std::string Folder() const { return FTemp.Path() + "/game"; }
  int Run(int64_t frames) {
    return RunPlayer(
        {"--game", Folder(), "--headless", "--frames", std::to_string(frames), "--keys",
         FTemp.Path() + "/keys.txt", "--seed", "1", "BattleTest", "x", "Window", "3", "0", "0", "0"},
        "");
  }

 private:
  test::TTempFolder FTemp;
};

TBattleBenchGame& Game() {
  static TBattleBenchGame game;
  return game;
}

// CPU of 600 battle frames: a run 600 frames past the set-up less a run to the set-up alone.
void BM_BattleFrameCpuShare(benchmark::State& state) {
  double share = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    Game().Run(kSetupFrames);
    const double t1 = CpuSeconds();
    Game().Run(kSetupFrames + kBattleFrames);
    const double t2 = CpuSeconds();
    const double perFrame = ((t2 - t1) - (t1 - t0)) / kBattleFrames;
    share = perFrame * 60.0;
    state.SetIterationTime(perFrame);
  }
  state.counters["core_share_percent"] = share * 100.0;
  state.counters["goal_percent"] = 2.0;
}
BENCHMARK(BM_BattleFrameCpuShare)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

}  // namespace
}  // namespace qw
