// One field frame of parallel common events: 20 interpreters, each running a 50-line script of variable
// operations, switches and branches once, on an empty map and on a map of 50 events. Budget: 0.3 ms per
// frame.
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "data/EventCodes.h"
#include "data/VD_Map.h"
#include "fixtures/EventFixture.h"
#include "fixtures/SystemGraphicFixture.h"
#include "support/DataBaseGuard.h"
#include "world/SaveData.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {
namespace {

using fixture::TLineSpec;

std::vector<TLineSpec> FiftyLines(int32_t base) {
  std::vector<TLineSpec> lines;
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t id = base + i;
    lines.push_back({ecConditionalBranch, 0, "", {1, id, 0, 0, 1}});  // variable >= 0
    lines.push_back({ecControlVariables, 1, "", {0, id, id, 1, 0, 3}});
    lines.push_back({ecBranchEnd, 0});
  }
  for (int32_t i = 0; i < 10; ++i) {
    lines.push_back({ecControlSwitches, 0, "", {0, base + i, base + i, 2}});
  }
  for (int32_t i = 0; i < 9; ++i) {
    lines.push_back({ecControlVariables, 0, "", {0, base + 20 + i, base + 20 + i, 1 + i % 5, 1, base + i}});
  }
  lines.push_back({ecEndOfScript, 0});
  return lines;
}

// A map file of count events, each with three pages conditioned on switches the scripts toggle, linked
// to their run-time states: every switch or variable command then re-chooses their pages.
class TBenchMap {
 public:
  explicit TBenchMap(int32_t count) : FSaved(VekMap), FMap(1) {
    VekMap = &FMap;
    for (int32_t id = 1; id <= count; ++id) {
      TVekEventItem& stored = fixture::AddEvent(*FMap.Events, id, "Event", id % 20, id / 20);
      for (int32_t page = 1; page <= 3; ++page) {
        TVekEventPageItem& item = fixture::AddPage(stored, page, "", ptDecisionKey, {});
        item.Condition.Flags = ecSwitchA;
        item.Condition.SwitchAId = 1 + (id * 3 + page) % 400;
      }
      VekgMap->Events->GetOrCreate(id).MapEvent = &stored;
    }
  }
  ~TBenchMap() {
    VekgMap->Events->Clear();
    VekMap = FSaved;
  }
  TBenchMap(const TBenchMap&) = delete;
  TBenchMap& operator=(const TBenchMap&) = delete;

 private:
  TVekMap* FSaved;
  TVekMap FMap;
};

void BM_ParallelCommonEventsFrame(benchmark::State& state) {
  test::TDataBaseGuard database;
  fixture::TTestGlyphSource glyphs;
  TVekgSaveData saveData(glyphs);
  saveData.ResetAll();
  TBenchMap map(static_cast<int32_t>(state.range(0)));
  std::vector<std::unique_ptr<TVekgRegularScripter>> scripters;
  std::vector<std::unique_ptr<TVekEventScriptList>> scripts;
  for (int32_t i = 0; i < 20; ++i) {
    scripts.push_back(std::make_unique<TVekEventScriptList>());
    fixture::SetLines(*scripts.back(), FiftyLines(1 + i * 40));
    scripters.push_back(std::make_unique<TVekgRegularScripter>());
    scripters.back()->Start(0, *scripts.back());
  }
  int64_t lines = 0;
  for (auto _ : state) {
    for (const auto& scripter : scripters) {
      scripter->Update();
    }
    lines += 20 * 50;
  }
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsRate);
  benchmark::DoNotOptimize(VekgSystem->GetVariable(1));
}
// The argument is the number of map events whose pages every switch and variable command refreshes.
BENCHMARK(BM_ParallelCommonEventsFrame)->Arg(0)->Arg(50)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
