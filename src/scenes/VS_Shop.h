// The shop scene that a script opens: buy from the goods list or sell from the inventory, with
// quantities; the party's sprites show who could equip the item under the cursor and whether it would
// make them stronger. The script's result byte tells whether anything was traded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "scenes/GameWindows.h"
#include "scenes/VS_Base.h"
#include "scenes/VS_StdWindows.h"
#include "world/ScriptHost.h"

namespace qw {

enum TShopState : uint8_t {
  ssMenu = 0,
  ssBuyList = 1,
  ssBuyQuantity = 2,
  ssBought = 3,
  ssSellList = 4,
  ssSellQuantity = 5,
  ssSold = 6,
};

// The price of an item, 0 for an id the database lacks.
int32_t ShopPrice(int32_t itemId);
// At most this many of an item can be bought: min(gold div price (99 when the price is below 1),
// 99 - held), never below 0.
int32_t ShopBuyMaximum(int32_t gold, int32_t price, int32_t held);
// The first maxBytes bytes of text, cut before a double-byte character that would be split.
std::string CutText(const std::string& text, size_t maxBytes);

class TVekShopBuyItemWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  // 0 past the end of the goods.
  int32_t CurrentItemId() const;

  std::vector<int32_t> Goods;
};

class TVekShopSellItemWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
  void DrawItem(int32_t x, int32_t y, int32_t index) override;
  // 0 with an empty inventory.
  int32_t CurrentItemId() const;
};

class TVekShopItemNumberWindow : public TVekWindow {
 public:
  void Setup();
  using TVekWindow::Setup;
  void Refresh() override;
  void Update() override;

  int32_t ItemId = 0;
  int32_t Quantity = 1;
  int32_t Maximum = 1;
  bool Selling = false;
};

class TVekShopScene : public TVekScene {
 public:
  TVekShopScene();
  void Reset() override;
  void Update();
  void Draw() override;

  uint8_t Prepared = 0;
  TShopState State = ssMenu;
  TVekWindow MenuWindow;
  TVekWindow TalkWindow;
  TVekHelpWindow HelpWindow;
  TVekShopBuyItemWindow BuyList;
  TVekShopSellItemWindow SellList;
  TVekShopItemNumberWindow QuantityWindow;
  TVekWindow PartyWindow;
  TVekWindow CountWindow;
  TVekGoldWindow GoldWindow;
  int32_t ShopKind = 0;
  int32_t MessageSet = 0;
  TScriptResultHandle TradedPtr;
  std::vector<int32_t> Goods;
  int32_t MessageTimer = 0;
  int32_t SoldItem = 0;
  int32_t TextX = 8;
  int32_t MaxTextBytes = 50;

 private:
  void Setup();
  void Leave();
  void BackOutOfList();
  bool MessageTimeUp();
  void ShowMenu(bool greeting);
  void ShowPossessed(int32_t itemId);
  void ShowPartyCompare(int32_t itemId);
  void Talk(int32_t field);
  void OpenBuyList();
  void OpenBuyQuantity();
  void Buy();
  void OpenSellList();
  void OpenSellQuantity();
  void Sell();
};

extern TVekShopScene* VekShopScene;

}  // namespace qw
