// Loading and saving a large list of records through the chunk format.
#include <benchmark/benchmark.h>

#include "data/Catalog.h"

namespace {

// Defines a record of one string and three integers and times a catalogue of such records going to
// and from a memory stream. DescribeField ties field ids 1 to 4 to the members, and MakeList
// produces the bytes that both benchmarks start from.
class TBenchItem : public qw::TCatalogItem {
 public:
  explicit TBenchItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void SetDefaults() override {
    Name.clear();
    A = B = C = 0;
  }
  // An unknown id falls through without touching d. Each id must keep its member, or saved values
  // would load into another field.
  void DescribeField(int32_t id, qw::TCatalogVarData& d, bool) override {
    switch (id) {
      case 1:
        d.SetString(&Name, true);
        break;
      case 2:
        d.SetInteger(&A, 0);
        break;
      case 3:
        d.SetInteger(&B, 0);
        break;
      case 4:
        d.SetInteger(&C, 0);
        break;
    }
  }
  int32_t A, B, C;
};

using TBenchList = qw::TCatalogOf<TBenchItem>;

std::vector<uint8_t> MakeList(int count) {
  TBenchList list;
  for (int i = 1; i <= count; ++i) {
    TBenchItem& item = list.GetOrCreate(i);
    item.Name = "Item name";
    item.A = i;
    item.B = -i;
    item.C = 100000;
  }
  qw::TMemoryStream stream;
  list.SaveToStream(stream);
  return stream.Bytes();
}

void BM_LoadList(benchmark::State& state) {
  qw::TMemoryStream stream(MakeList(static_cast<int>(state.range(0))));
  // One list serves all iterations, so from the second on, loading meets a list that is already
  // filled.
  TBenchList list;
  for (auto _ : state) {
    stream.SetPosition(0);
    list.LoadFromStream(stream);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadList)->Arg(1000)->Arg(5000);

void BM_SaveList(benchmark::State& state) {
  qw::TMemoryStream source(MakeList(static_cast<int>(state.range(0))));
  TBenchList list;
  list.LoadFromStream(source);
  for (auto _ : state) {
    // A fresh stream each time, so growing its storage counts towards the saving time.
    qw::TMemoryStream out;
    list.SaveToStream(out);
    benchmark::DoNotOptimize(out.Size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SaveList)->Arg(1000);

}  // namespace
