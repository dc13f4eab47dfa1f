// One field frame (the scene's update and draw) on a stress map: a 100x100 map looping both ways with a
// panorama behind its water, 100 events on routes, 40 pictures, rain at strength 2, a message window
// open and both timers shown. Budget: 2% of a 60 Hz frame, 333 microseconds.
#include <filesystem>
#include <memory>

#include <benchmark/benchmark.h>

#include "data/EventCodes.h"
#include "data/MapEditUtils.h"
#include "data/VD_Map.h"
#include "e2e/FieldRig.h"
#include "e2e/SceneHarness.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Message.h"
#include "world/VGD_Map.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"

namespace qw {
namespace {

constexpr int32_t kSize = 100;

void WriteStressMap(const std::string& folder) {
  TVekMap map(1);
  map.SetDefaults();
  map.ChipSetId = 1;
  map.Width = kSize;
  map.Height = kSize;
  map.LoopType = ltBoth;
  map.PanoramaEnabled = 1;
  map.PanoramaName = "Sky";
  map.PanoramaHScroll = 1;
  map.PanoramaHAuto = 1;
  map.PanoramaHSpeed = 2;
  for (TVekMapLayer* layer : {map.LowerLayer.get(), map.UpperLayer.get()}) {
    layer->Resize(kSize, kSize);
  }
  TVekMapLayer& lower = *map.LowerLayer;
  lower.FillTile = static_cast<uint16_t>(kFirstAutoTileId);
  lower.Fill();
  lower.PenTile = 0;  // water, drawn over the panorama
  for (int32_t y = 0; y < kSize; ++y) {
    for (int32_t x = 0; x < kSize; ++x) {
      if ((x / 4 + y / 4) % 2 == 0) {
        lower.PaintTile(x, y);
      }
    }
  }
  map.UpperLayer->FillTile = static_cast<uint16_t>(kFirstUpperTileId);
  map.UpperLayer->Fill();
  for (int32_t i = 0; i < kSize; i += 3) {
    map.UpperLayer->SetTile(i, (i * 7) % kSize, kFirstUpperTileId + 1);
  }
  map.Events->Clear();
  for (int32_t i = 0; i < 100; ++i) {
    TVekEventItem& event = fixture::AddEvent(*map.Events, i + 1, "Npc", 40 + (i * 7) % 20, 40 + (i * 3) % 15);
    TVekEventPageItem& page = fixture::AddPage(event, 1, "People", ptDecisionKey, {{ecShowMessage, 0, "Hi"}});
    page.SpriteIndex = i % 8;
    page.Layer = static_cast<uint8_t>(i % 3);
    page.MoveSpeed = 3 + i % 4;
    page.MoveFrequency = 8;
    page.MoveType = 6;
    fixture::SetMoves(page.MoveRoute, {mcMoveRight, mcMoveDown, mcMoveLeft, mcMoveUp});
  }
  fixture::WriteMap(folder, map);
}

void BM_FieldFrame(benchmark::State& state) {
  test::TSceneHarness harness;
  const std::string folder = GameFolder;
  WriteStressMap(folder);
  std::filesystem::create_directories(folder + "Picture");
  std::filesystem::copy_file(folder + "Panorama/Sky.bmp", folder + "Picture/Sky.bmp");
  test::TFieldRig rig;
  rig.Start(50, 45);
  TVekFieldScene& field = rig.Field();
  TVekMessageWindow& message = rig.Message();
  for (int32_t n = 1; n <= state.range(0); ++n) {
    VekgPicture->GetPicture(n)->Show("Sky", 8 * n, 6 * n, 0, 50, 30, 30, 1, 100, 100, 100, 100, n % 3, 4);
  }
  VekgScreen->SetWeather(1, 2);
  VekgPartyInfo->SetTimer(0, 600);
  VekgPartyInfo->StartTimer(0, true, false);
  VekgPartyInfo->SetTimer(1, 90);
  VekgPartyInfo->StartTimer(1, true, false);
  message.Open();
  message.AddLine("A message stays open while the frame runs.");
  for (auto _ : state) {
    field.Update();
    field.Draw();
  }
  state.counters["budget_share_percent"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (0.02 / 60.0) / 100.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
// 40 pictures as the budget asks (a third of them turning, a third waving), and none, which leaves the
// field's own share.
BENCHMARK(BM_FieldFrame)->Arg(40)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qw
