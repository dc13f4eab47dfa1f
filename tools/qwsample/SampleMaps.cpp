// The sample's map tree and its two maps: a meadow with a lake, a village path and people to talk to, and
// a small grove reached through a gate, each painted with the "World" tile set.
#include "SampleGame.h"
#include "data/EventCodes.h"
#include "data/MapEditUtils.h"
#include "fixtures/EventFixture.h"
#include "fixtures/MapFixture.h"

namespace qw::sample {

namespace {

// Tile ids of the "World" tile set that the sample paints with.
constexpr int32_t kWater = 0;
constexpr int32_t kShallowWater = 1000;
constexpr int32_t kDeepWater = 2000;
constexpr int32_t kGrass = kFirstAutoTileId;
constexpr int32_t kMeadow = kFirstAutoTileId + 1 * kTilesPerBlock;  // a lighter green
constexpr int32_t kDirt = kFirstAutoTileId + 10 * kTilesPerBlock;
constexpr int32_t kPath = kFirstAutoTileId + 11 * kTilesPerBlock;  // sand
constexpr int32_t kUpperTree = kFirstUpperTileId + 1;
constexpr int32_t kUpperBigTree = kFirstUpperTileId + 3;
constexpr int32_t kUpperRock = kFirstUpperTileId + 5;

// Sprites of the "People" sheet: the heroes are 0-3, the villagers 4-7.
constexpr const char* kPeople = "People";
constexpr int32_t kElderSprite = 4;
constexpr int32_t kMerchantSprite = 5;
constexpr int32_t kInnkeeperSprite = 6;
constexpr int32_t kScoutSprite = 7;

void Paint(TVekMapLayer& layer, int32_t tileId, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  layer.PenTile = static_cast<uint16_t>(tileId);
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      layer.PaintTile(x, y);
    }
  }
}

void PrepareMap(TVekMap& map, int32_t width, int32_t height) {
  map.SetDefaults();
  map.ChipSetId = 1;
  map.Width = width;
  map.Height = height;
  for (TVekMapLayer* layer : {map.LowerLayer.get(), map.UpperLayer.get()}) {
    layer->Resize(width, height);
  }
  map.LowerLayer->FillTile = 0;
  map.LowerLayer->Fill();
  map.UpperLayer->FillTile = static_cast<uint16_t>(kFirstUpperTileId);
  map.UpperLayer->Fill();
  map.Events->Clear();
}

// People stand on the party's level: they block the way and answer the decision key.
TVekEventPageItem& AddPersonPage(TVekEventItem& event, int32_t id, int32_t sprite, uint8_t trigger,
                                 const std::vector<fixture::TLineSpec>& lines) {
  TVekEventPageItem& page = fixture::AddPage(event, id, kPeople, trigger, lines);
  page.SpriteIndex = sprite;
  page.Layer = 1;
  return page;
}

void PlaceUpper(TVekMap& map, int32_t tileId, std::initializer_list<std::pair<int32_t, int32_t>> cells) {
  for (const auto& [x, y] : cells) {
    map.UpperLayer->SetTile(x, y, tileId);
  }
}

// A villager who talks, asks a question and remembers how often the party came by.
void AddElder(TVekMap& map) {
  TVekEventItem& elder = fixture::AddEvent(*map.Events, 1, "Elder", 6, 5);
  AddPersonPage(elder, 1, kElderSprite, ptDecisionKey,
                {{ecSetFace, 0, "Faces", {4, 0, 0}},
                 {ecShowMessage, 0, "Welcome, travellers!"},
                 {ecMessageLine, 0, "Slimes roam the east meadow."},
                 {ecControlVariables, 0, "", {0, 1, 1, 1, 0, 1}},
                 {ecShowMessage, 0, "Will you help us?"},
                 {ecShowChoices, 0, "", {2}},
                 {ecChoiceCase, 0, "Of course!", {0}},
                 {ecControlVariables, 1, "", {0, 2, 2, 0, 0, 1}},
                 {ecShowMessage, 1, "Thank you! Take this for the road."},
                 {ecChangeGold, 1, "", {0, 0, 50}},
                 {ecChoiceCase, 0, "Not now.", {1}},
                 {ecControlVariables, 1, "", {0, 2, 2, 0, 0, 2}},
                 {ecShowMessage, 1, "Come back when you are ready."},
                 {ecChoicesEnd, 0},
                 {ecSetFace, 0, ""}});
  // Once the slimes are beaten the elder only thanks the party.
  TVekEventPageItem& thanks = AddPersonPage(
      elder, 2, kElderSprite, ptDecisionKey,
      {{ecShowMessage, 0, "The meadow is safe again."}, {ecMessageLine, 0, "You have our thanks, heroes."}});
  thanks.Condition.Flags = ecSwitchA;
  thanks.Condition.SwitchAId = 1;
}

void AddMerchant(TVekMap& map) {
  TVekEventItem& merchant = fixture::AddEvent(*map.Events, 2, "Merchant", 10, 4);
  AddPersonPage(merchant, 1, kMerchantSprite, ptDecisionKey,
                {{ecShowMessage, 0, "Potions and blades, fresh today!"},
                 {ecOpenShop, 0, "", {0, 0, 0, 0, 1, 2, 3, 4, 5, 6}},
                 {ecShopTradedCase, 0},
                 {ecShowMessage, 1, "Pleasure doing business."},
                 {ecShopNoTradeCase, 0},
                 {ecShopCasesEnd, 0}});
}

void AddInnkeeper(TVekMap& map) {
  TVekEventItem& innkeeper = fixture::AddEvent(*map.Events, 3, "Innkeeper", 13, 4);
  AddPersonPage(innkeeper, 1, kInnkeeperSprite, ptDecisionKey,
                {{ecShowInn, 0, "", {0, 10}},
                 {ecInnStayCase, 0},
                 {ecShowMessage, 1, "Good morning! Sleep well?"},
                 {ecInnNoStayCase, 0},
                 {ecInnCasesEnd, 0}});
}

// A scout fighting slimes, who starts a battle when the party comes near; once they are beaten he leaves
// and switch 1 is on.
void AddScout(TVekMap& map) {
  TVekEventItem& scout = fixture::AddEvent(*map.Events, 4, "Scout", 22, 12);
  AddPersonPage(scout, 1, kScoutSprite, ptPartyTouch,
                {{ecShowMessage, 0, "Slimes! Help me drive them off!"},
                 {ecStartBattle, 0, "", {0, 1, 0, 1, 1, 0}},
                 {ecVictoryCase, 0},
                 {ecControlSwitches, 1, "", {0, 1, 1, 0}},
                 {ecShowMessage, 1, "The slimes scatter."},
                 {ecDefeatCase, 0},
                 {ecShowMessage, 1, "You flee back to the village."},
                 {ecBattleCasesEnd, 0}});
  TVekEventPageItem& gone = fixture::AddPage(scout, 2, "", ptDecisionKey, {});
  gone.Condition.Flags = ecSwitchA;
  gone.Condition.SwitchAId = 1;
}

// A gate at the meadow's edge and its counterpart in the grove.
void AddGate(TVekMap& map, int32_t id, int32_t x, int32_t y, int32_t toMap, int32_t toX, int32_t toY) {
  TVekEventItem& gate = fixture::AddEvent(*map.Events, id, "Gate", x, y);
  fixture::AddPage(gate, 1, "", ptPartyTouch,
                   {{ecPlaySound, 0, "Decision", {100, 100, 50}}, {ecTeleport, 0, "", {toMap, toX, toY, 0}}});
}

// A hermit in the grove who gives the party gold once (switch 2), then only wishes them well.
void AddHermit(TVekMap& map) {
  TVekEventItem& hermit = fixture::AddEvent(*map.Events, 2, "Hermit", 10, 5);
  AddPersonPage(hermit, 1, kMerchantSprite, ptDecisionKey,
                {{ecShowMessage, 0, "Few find their way to my grove."},
                 {ecMessageLine, 0, "Take this gold, young ones."},
                 {ecPlaySound, 0, "Item", {100, 100, 50}},
                 {ecChangeGold, 0, "", {0, 0, 100}},
                 {ecControlSwitches, 0, "", {0, 2, 2, 0}}});
  TVekEventPageItem& later = AddPersonPage(hermit, 2, kMerchantSprite, ptDecisionKey,
                                           {{ecShowMessage, 0, "Good luck on your way."}});
  later.Condition.Flags = ecSwitchA;
  later.Condition.SwitchAId = 2;
}

void FillMeadow(TVekMap& map) {
  PrepareMap(map, 30, 20);
  TVekMapLayer& lower = *map.LowerLayer;
  Paint(lower, kGrass, 0, 0, 29, 19);
  Paint(lower, kWater, 2, 10, 9, 17);  // the lake
  Paint(lower, kDeepWater, 4, 12, 7, 15);
  Paint(lower, kShallowWater, 10, 14, 12, 16);
  Paint(lower, kPath, 3, 7, 29, 8);  // the village road, to the gate in the east
  Paint(lower, kPath, 14, 0, 15, 6);
  Paint(lower, kMeadow, 18, 10, 26, 16);  // where the slimes live
  PlaceUpper(map, kUpperTree,
             {{1, 1}, {3, 2}, {1, 4}, {9, 1}, {11, 2}, {20, 18}, {27, 2}, {28, 14}, {16, 17}});
  PlaceUpper(map, kUpperBigTree, {{25, 1}, {0, 18}, {14, 10}, {27, 17}});
  PlaceUpper(map, kUpperRock, {{19, 11}, {25, 15}, {12, 18}});
  AddElder(map);
  AddMerchant(map);
  AddInnkeeper(map);
  AddScout(map);
  AddGate(map, 5, 29, 7, 2, 1, 7);
}

void FillGrove(TVekMap& map) {
  PrepareMap(map, 20, 15);
  map.PanoramaEnabled = 1;
  map.PanoramaName = "Sky";
  map.PanoramaHScroll = 1;
  map.PanoramaHAuto = 1;
  map.PanoramaHSpeed = 1;
  TVekMapLayer& lower = *map.LowerLayer;
  Paint(lower, kGrass, 0, 0, 19, 14);
  Paint(lower, kMeadow, 3, 10, 16, 13);
  Paint(lower, kDirt, 0, 6, 10, 8);
  Paint(lower, kWater, 12, 2, 17, 6);
  Paint(lower, kShallowWater, 14, 3, 15, 4);
  PlaceUpper(map, kUpperBigTree, {{2, 2}, {6, 1}, {18, 10}, {9, 12}, {1, 12}});
  PlaceUpper(map, kUpperTree, {{4, 4}, {9, 3}, {15, 9}, {17, 13}, {11, 10}});
  AddGate(map, 1, 0, 7, 1, 28, 7);
  AddHermit(map);
}

void FillMapTree(TVekMapTree& tree) {
  tree.Clear();
  TVekMapTreeItem& meadow = tree.GetOrCreate(1);
  meadow.Name = "Meadow";
  meadow.ParentId = 0;
  meadow.MusicMode = 2;
  meadow.Music->Name = "Field";
  meadow.BattleBackMode = 2;
  meadow.BattleBackName = "Grassland";
  meadow.EncounterSteps = 30;
  meadow.Encounters->GetOrCreate(1).TroopId = 2;
  TVekMapTreeItem& grove = tree.GetOrCreate(2);
  grove.Name = "Grove";
  grove.ParentId = 1;
  grove.MusicMode = 1;
  grove.EncounterSteps = 0;
  tree.Order = {&tree.GetById(1), &tree.GetById(2)};
  tree.StoredMapId = 1;
  TVekMapStartPosition& start = *tree.StartPosition;
  start.PartyMapId = 1;
  start.PartyX = 8;
  start.PartyY = 7;
}

}  // namespace

void WriteSampleMaps(const std::string& folder) {
  TVekMapTree tree;
  FillMapTree(tree);
  fixture::WriteMapTree(folder, tree);
  TVekMap meadow(1);
  FillMeadow(meadow);
  fixture::WriteMap(folder, meadow);
  TVekMap grove(2);
  FillGrove(grove);
  fixture::WriteMap(folder, grove);
}

}  // namespace qw::sample
