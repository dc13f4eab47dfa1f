// The game shell's budgets: the title scene's CPU time per frame (as a share of one core at 60 frames a
// second, goal under 3%), and start-up to the first presented frame (goal under 0.03 s). Both run the
// real player headless on the sample game; the window's share is measured by bench/title_window.sh.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "SampleGame.h"
#include "app/GameMain.h"
#include "data/RuntimeData.h"
#include "media/Sonvara.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

// The frames before the title's first pass: the reset, the logo and the title's fade-in.
constexpr int64_t kTitleSetupFrames = 164;
constexpr int64_t kTitleFrames = 600;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class TBenchGame {
 public:
  TBenchGame() {
    sample::WriteSampleGame(Folder());
    std::filesystem::create_directories(FTemp.Path() + "/config");
    std::ofstream(Folder() + "/QWGAME.ini") << "[QWGAME]\nGameTitle=Sample Quest\nFullPackageFlag=1\n";
    ::setenv("XDG_CONFIG_HOME", (FTemp.Path() + "/config").c_str(), 1);
  }
  std::string Folder() const { return FTemp.Path() + "/game"; }
  int Run(int64_t frames) {
    return RunPlayer({"--game", Folder(), "--headless", "--frames", std::to_string(frames)}, "");
  }

 private:
  test::TTempFolder FTemp;
};

TBenchGame& Game() {
  static TBenchGame game;
  return game;
}

// CPU of 600 title frames: a run to 600 frames past the title's set-up less a run to the set-up alone.
void BM_TitleSceneCpuShare(benchmark::State& state) {
  double share = 0;
  for (auto _ : state) {
    const double t0 = CpuSeconds();
    Game().Run(kTitleSetupFrames);
    const double t1 = CpuSeconds();
    Game().Run(kTitleSetupFrames + kTitleFrames);
    const double t2 = CpuSeconds();
    const double perFrame = ((t2 - t1) - (t1 - t0)) / kTitleFrames;
    share = perFrame * 60.0;
    state.SetIterationTime(perFrame);
  }
  state.counters["core_share_percent"] = share * 100.0;
}
BENCHMARK(BM_TitleSceneCpuShare)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(3);

// From the program body to the first presented frame: the back ends, the audio output, the main form's
// creation and its first present (the repaint that starts showing it). The game's data is loaded after.
void BM_StartupToFirstPresent(benchmark::State& state) {
  Game();
  const TCommandLine line = ParseCommandLine({"--game", Game().Folder(), "--headless", "--frames", "1"});
  GameFolder = Game().Folder() + "/";
  for (auto _ : state) {
    TBackEnds backEnds = CreateBackEnds(line);
    LoadSonvara();
    SetupAudio(line, backEnds);
    auto form = std::make_unique<TFormVekGameMain>(backEnds, line);
    form->FormCreate();
    form->Draw().Present();
    state.PauseTiming();
    form.reset();
    backEnds.Display->AudioClock = nullptr;
    FreeSonvara();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupToFirstPresent)->Unit(benchmark::kMillisecond)->Iterations(10);

// A whole run of one frame: start-up, the game's data, the first frame of the title, the close.
void BM_StartupToFirstFrame(benchmark::State& state) {
  Game();
  for (auto _ : state) {
    Game().Run(1);
  }
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace qw
