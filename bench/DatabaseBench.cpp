// Loading a large game database: every list grown to a few thousand entries from the sample entries.
#include <benchmark/benchmark.h>

#include "data/DataBaseObj.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"
#include "support/DataBaseGuard.h"
#include "support/TempFolder.h"

namespace {

std::vector<uint8_t> LargeDataBase(int32_t entries) {
  qw::test::TDataBaseGuard own;
  qw::fixture::FillDataBase();
  qw::fixture::GrowDataBase(entries);
  return qw::fixture::DataBaseFileBytes(qw::fixture::DataBaseSections());
}

// Parsing alone, from memory, after a reset (as the first load of a file does).
void BM_LoadFromStream(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeDataBase(static_cast<int32_t>(state.range(0)));
  qw::test::TDataBaseGuard guard;
  for (auto _ : state) {
    guard.DataBase().Reset();
    qw::TMemoryStream stream(bytes);
    guard.DataBase().LoadFromStream(stream);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_LoadFromStream)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole load of a file: reading it, and resetting first (changed) or not (unchanged).
void BM_LoadFromFile(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeDataBase(static_cast<int32_t>(state.range(0)));
  qw::test::TTempFolder folder;
  const std::string path = folder.Path() + "/QWGAME.vkd";
  qw::fixture::WriteBytes(path, bytes);
  const bool unchanged = state.range(1) != 0;
  qw::test::TDataBaseGuard guard;
  for (auto _ : state) {
    if (!unchanged) {
      guard.DataBase().CachedFileSize = 0;
    }
    guard.DataBase().LoadFromFile(path);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
}
BENCHMARK(BM_LoadFromFile)
    ->ArgNames({"entries", "unchanged"})
    ->Args({5000, 0})
    ->Args({5000, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace
