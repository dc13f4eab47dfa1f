// Loading a large map file and generating random dungeons, the two costs of entering a map.
#include <benchmark/benchmark.h>

#include "data/RandomUtils.h"
#include "data/VD_Map.h"

namespace {

// A map of side x side cells with some of every kind of tile and a hundred events.
std::vector<uint8_t> LargeMapBytes(int32_t side) {
  qw::TVekMap map(1);
  map.Width = side;
  map.Height = side;
  map.LowerLayer->Resize(side, side);
  map.UpperLayer->Resize(side, side);
  for (int32_t y = 0; y < side; ++y) {
    for (int32_t x = 0; x < side; ++x) {
      // Ids run from 0 to 5143: cell (3, 2) gets 3 * 7 + 2 * 13 = 47. Of the sizes used here, just
      // the 500 map has sums large enough to wrap.
      map.LowerLayer->SetTile(x, y, (x * 7 + y * 13) % 5144);
      map.UpperLayer->SetTile(x, y, 10000 + (x + y) % 144);
    }
  }
  // On the 20 map both coordinates repeat every 20 ids, so five events share each occupied cell.
  for (int32_t i = 1; i <= 100; ++i) {
    qw::TVekEventItem& event = map.Events->GetOrCreate(i);
    event.X = i % side;
    event.Y = (i * 3) % side;
    // Relies on a newly created event already holding a page.
    event.Pages.ItemByIndex(0)->SpriteName = "Sheet" + std::to_string(i % 10);
  }
  qw::TMemoryStream stream;
  map.SaveUnitToStream(stream);
  return stream.Bytes();
}

void BM_LoadMap(benchmark::State& state) {
  const std::vector<uint8_t> bytes = LargeMapBytes(static_cast<int32_t>(state.range(0)));
  qw::TVekMap map(1);
  for (auto _ : state) {
    // Each pass needs a fresh stream to read from the start, so building it is timed too. The map
    // is reused from pass to pass.
    qw::TMemoryStream stream(bytes);
    map.LoadUnitFromStream(stream);
    benchmark::DoNotOptimize(map.LowerLayer->Cells.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_LoadMap)->Arg(20)->Arg(100)->Arg(500);

void BM_GenerateDungeon(benchmark::State& state) {
  qw::TVekMap map(1);
  const int32_t side = 100;
  map.Width = map.Height = side;
  map.LowerLayer->Resize(side, side);
  map.UpperLayer->Resize(side, side);
  map.GeneratorMode = static_cast<int32_t>(state.range(0));
  map.GeneratorTiles = {4000,  5001,  5002,  5003,  5004,  5005,  10006, 10007, 10008,
                        10009, 10010, 10011, 10012, 10013, 10014, 10015, 10016, 10017};
  // Seeded once, before the loop: a run always starts from the same random state, while its passes
  // go on drawing from one sequence.
  qw::Randomize(1);
  for (auto _ : state) {
    map.GenerateRandomLayers(nullptr, side / 2, side / 2);
    benchmark::DoNotOptimize(map.LowerLayer->Cells.data());
  }
}
BENCHMARK(BM_GenerateDungeon)->DenseRange(0, 3);

}  // namespace
