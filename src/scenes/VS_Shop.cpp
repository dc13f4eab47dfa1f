/*
 * Runs a shop as a state machine: menu, item list, quantity, then a short message before the list
 * returns. The first Update calls Setup, which reads Goods, ShopKind and TradedPtr, so they must
 * be filled in before it. Update handles input for the present state, and the Open methods set the
 * next state and refresh its windows. Buy and Sell change the party's gold and items, then redraw
 * the windows that show them. Draw picks the windows by state and has ShowPartyCompare try the
 * item on each shown hero for a moment.
 */
#include "scenes/VS_Shop.h"

#include <algorithm>
#include <cstdio>

#include "data/VD_Item.h"
#include "data/VD_Map.h"
#include "data/VD_Vocabulary.h"
#include "media/GR_CharSet.h"
#include "media/MultiInput.h"
#include "media/TavlenDraw.h"
#include "platform/Glyphs.h"
#include "scenes/VS_World.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

TVekShopScene* VekShopScene = nullptr;

namespace {

constexpr int32_t kMaxHeld = 99;
// Buy and Sell load this into MessageTimer, which MessageTimeUp counts down.
constexpr int32_t kTradeTextFrames = 30;

// Fields of a shop message set, in their stored order.
enum TShopText : int32_t {
  // The numbers are passed to Field as they are, so the order of this list must not change;
  // counting from 1, stSold is 11.
  stGreeting = 1,
  stFollowUp,
  stBuyWord,
  stSellWord,
  stLeaveWord,
  stBuyPrompt,
  stBuyQuantityPrompt,
  stBought,
  stSellPrompt,
  stSellQuantityPrompt,
  stSold,
};

// Null for an id of 0 or less, when no item data is loaded, or when the id is not found, so
// callers have to test the result.
const TVekItemItem* Item(int32_t itemId) {
  return itemId > 0 && VekItem != nullptr ? VekItem->FindById(itemId) : nullptr;
}

std::string ItemName(int32_t itemId) {
  const TVekItemItem* item = Item(itemId);
  return item != nullptr ? item->Name : std::string();
}

int32_t Held(int32_t itemId) {
  return VekgPartyInfo != nullptr && itemId > 0 ? VekgPartyInfo->GetItemCount(itemId) : 0;
}

std::string Formatted(const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string Term(int32_t chunk) {
  return VekVocabulary != nullptr ? VekVocabulary->Term(chunk) : std::string();
}

// The cast gives null when the map's graphic is of another class; callers then do without the
// sprites.
TVekCharSetGraphic* Sprites() {
  return VekMap != nullptr ? dynamic_cast<TVekCharSetGraphic*>(&VekMap->CharSetGraphic()) : nullptr;
}

}  // namespace

// An item that is not found costs 0, which the sell list treats as not for sale.
int32_t ShopPrice(int32_t itemId) {
  const TVekItemItem* item = Item(itemId);
  return item != nullptr ? item->Price : 0;
}

// The smaller of what the gold pays for and what still fits under 99. Gold 500, price 120 and 97
// held give min(4, 2) = 2. A price below 1 skips the division, so the space left alone decides.
int32_t ShopBuyMaximum(int32_t gold, int32_t price, int32_t held) {
  const int32_t affordable = price < 1 ? kMaxHeld : gold / price;
  return std::max(0, std::min(affordable, kMaxHeld - held));
}

// Steps over whole characters so that a double-byte one is not split: three of them cut to 5 bytes
// keep 4. A lead byte at the very end of the text counts as a single byte.
std::string CutText(const std::string& text, size_t maxBytes) {
  size_t end = 0;
  while (end < text.size()) {
    const size_t width = IsLeadByte(static_cast<uint8_t>(text[end])) && end + 1 < text.size() ? 2 : 1;
    if (end + width > maxBytes) {
      break;
    }
    end += width;
  }
  return text.substr(0, end);
}

void TVekShopBuyItemWindow::Setup() {
  Columns = 1;
  TVekWindow::Setup(0, 32, 184, 128, false);
}

void TVekShopBuyItemWindow::Refresh() {
  ActivateCursor(true);
  // At least one cell, so the cursor has a place even with no goods; DrawItem then draws nothing
  // and CurrentItemId gives 0.
  Count = std::max<int32_t>(1, static_cast<int32_t>(Goods.size()));
  TVekWindow::Refresh();
}

void TVekShopBuyItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Goods.size())) {
    return;
  }
  const int32_t itemId = Goods[static_cast<size_t>(index)];
  const int32_t price = ShopPrice(itemId);
  // Colour 3 marks what cannot be bought. The test mirrors the one Update makes on a decision, so
  // the two must change together.
  const int32_t color = PartyGold() < price || Held(itemId) > kMaxHeld - 1 ? 3 : 0;
  DrawText(x, y, ItemName(itemId), color, false);
  DrawText(x + 132, y, Formatted("%6d", price), color, false);
}

int32_t TVekShopBuyItemWindow::CurrentItemId() const {
  return Index >= 0 && Index < static_cast<int32_t>(Goods.size()) ? Goods[static_cast<size_t>(Index)] : 0;
}

void TVekShopSellItemWindow::Setup() {
  Columns = 2;
  TVekWindow::Setup(0, 32, 320, 128, false);
}

void TVekShopSellItemWindow::Refresh() {
  ActivateCursor(true);
  Count = VekgPartyInfo != nullptr ? VekgPartyInfo->ItemCount : 0;
  // Selling out a stack shortens the list: with the cursor at index 4 and Count down from 5 to 4,
  // it moves to 3. This comes before the base Refresh so that it works with a valid index.
  if (Index >= Count && Index > 0) {
    Index = std::max(0, Count - 1);
  }
  TVekWindow::Refresh();
}

// index is a position in the party's item list, not an item id. Items priced 0 or less get colour
// 3, since Update refuses to sell them.
void TVekShopSellItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  if (VekgPartyInfo == nullptr || index < 0 || index >= VekgPartyInfo->ItemCount) {
    return;
  }
  const int32_t itemId = VekgPartyInfo->GetItemId(index);
  const int32_t color = ShopPrice(itemId) <= 0 ? 3 : 0;
  DrawText(x, y, ItemName(itemId), color, false);
  DrawText(x + 120, y, Formatted(": %2d", VekgPartyInfo->GetItemCountAt(index)), color, false);
}

// Checks the index against the party's present list, because a sale can shrink it before Refresh
// has corrected the cursor.
int32_t TVekShopSellItemWindow::CurrentItemId() const {
  if (VekgPartyInfo == nullptr || Index < 0 || Index >= VekgPartyInfo->ItemCount) {
    return 0;
  }
  return VekgPartyInfo->GetItemId(Index);
}

void TVekShopItemNumberWindow::Setup() {
  TVekWindow::Setup(0, 32, 184, 128, false);
  ActivateCursor(true);
  // The cursor covers the two quantity digits, which Refresh draws at (158, 40).
  MarginLeft = 158;
  MarginTop = 40;
  CursorWidth = 12;
  Count = 1;
}

void TVekShopItemNumberWindow::Refresh() {
  TVekWindow::Refresh();
  // Buy and Sell set ItemId to 0 and refresh to leave the window blank behind their message.
  if (ItemId <= 0) {
    return;
  }
  DrawCell(0, true);
  const std::string currency = Term(vtCurrency);
  const int32_t price = ShopPrice(ItemId);
  // The selling price is halved per piece before multiplying, as in Sell: three pieces priced 15
  // bring 3 x 7 = 21, not 22. The product is 64-bit so that a large price cannot overflow it.
  const int64_t total = int64_t{Quantity} * (Selling ? price / 2 : price);
  const auto wordWidth = static_cast<int32_t>(6 * currency.size());
  DrawText(8, 40, ItemName(ItemId), 0, true);
  DrawText(140, 40, "x ", 0, true);
  DrawText(158, 40, Formatted("%2d", Quantity), 0, true);
  char amount[32];
  std::snprintf(amount, sizeof amount, "%8lld", static_cast<long long>(total));
  // Right-aligned: eight characters of 6 pixels end where the currency word begins, and that word
  // ends at 176. A one-byte currency puts the amount at 122 and the word at 170.
  DrawText(176 - wordWidth - 48, 72, amount, 0, true);
  DrawText(176 - wordWidth, 72, currency, 1, true);
}

// Changes the quantity by 1 or 10 and holds it between 1 and Maximum: 3 with a maximum of 7 goes
// up to 7, not 13, and down to 1. At a limit nothing changes, so there is no sound or redraw.
void TVekShopItemNumberWindow::Update() {
  TVekWindow::Update();
  int32_t quantity = Quantity;
  if (Input->IsRepeated(ibRight)) {
    quantity += 1;
  } else if (Input->IsRepeated(ibLeft)) {
    quantity -= 1;
  } else if (Input->IsRepeated(ibUp)) {
    quantity += 10;
  } else if (Input->IsRepeated(ibDown)) {
    quantity -= 10;
  }
  quantity = std::max(1, std::min(quantity, Maximum));
  if (quantity != Quantity) {
    Quantity = quantity;
    PlaySystemSound(seCursor);
    Refresh();
  }
}

TVekShopScene::TVekShopScene() {
  TVekShopScene::Reset();
}

void TVekShopScene::Reset() {
  TVekScene::Reset();
  Prepared = 0;
  // The braced list needs one common pointer type, so the windows of derived classes are cast to
  // the base.
  for (TVekWindow* window :
       {&MenuWindow, &TalkWindow, static_cast<TVekWindow*>(&HelpWindow), static_cast<TVekWindow*>(&BuyList),
        static_cast<TVekWindow*>(&SellList), static_cast<TVekWindow*>(&QuantityWindow), &PartyWindow,
        &CountWindow, static_cast<TVekWindow*>(&GoldWindow)}) {
    window->Hide();
  }
}

void TVekShopScene::Setup() {
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MenuWindow.Setup(0, 32, 320, 128, false);
  TalkWindow.Setup(0, 160, 320, 80, false);
  HelpWindow.Setup(0, 0, 320, 32, false);
  BuyList.Goods = Goods;
  BuyList.Setup();
  SellList.Setup();
  QuantityWindow.Setup();
  PartyWindow.Setup(184, 32, 136, 48, false);
  CountWindow.Setup(184, 80, 136, 48, false);
  GoldWindow.SetupAndRefresh(184, 128, 136, 32, false);
  const bool face = VekgSystem->IsFaceActive();
  // Text starts at 80 to clear a face on the left. Both line lengths suit the 320-pixel window at
  // 6 pixels a byte: 80 + 38 x 6 and 8 + 50 x 6 are each 308.
  TextX = face && VekgSystem->FaceRight == 0 ? 80 : 8;
  MaxTextBytes = face ? 38 : 50;
  Prepared = 1;
  // Kind 1 only sells to the player and kind 2 only buys from the player; other kinds start at the
  // menu with the greeting.
  switch (ShopKind) {
    case 1:
      OpenBuyList();
      break;
    case 2:
      OpenSellList();
      break;
    default:
      ShowMenu(true);
      break;
  }
  // Starts the result at 1, meaning no trade so far; Buy and Sell overwrite it with 0.
  TradedPtr.Write(1);
  if (TVekCharSetGraphic* sprites = Sprites(); sprites != nullptr && VekgPartyInfo != nullptr) {
    for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
      // Makes the same Acquire call that ShowPartyCompare repeats while drawing, so loading it may
      // need comes before the fade-in.
      if (const TVekgPlayerItem* hero = VekgPlayer->FindById(VekgPartyInfo->GetMemberId(i))) {
        std::string sprite;
        hero->GetSpriteName(sprite);
        sprites->Acquire(sprite);
      }
    }
  }
  FadeIn(20);
}

// Clears the talk window and writes one line at its top, empty when the message set or field is
// missing. Whatever else belongs in the window must be drawn afterwards, as ShowMenu does.
void TVekShopScene::Talk(int32_t field) {
  TalkWindow.Refresh();
  TVekVocabularyShop* texts = VekVocabulary != nullptr ? VekVocabulary->GetShop(MessageSet) : nullptr;
  const std::string* text = texts != nullptr ? texts->Field(field) : nullptr;
  TalkWindow.DrawText(
      TextX, 8, CutText(text != nullptr ? *text : std::string(), static_cast<size_t>(MaxTextBytes)), 0, true);
}

void TVekShopScene::ShowMenu(bool greeting) {
  State = ssMenu;
  HelpWindow.SetText("");
  Talk(greeting ? stGreeting : stFollowUp);
  TVekVocabularyShop* texts = VekVocabulary != nullptr ? VekVocabulary->GetShop(MessageSet) : nullptr;
  // This order must match the Index values 0, 1 and 2 that Update tests in the menu state.
  const int32_t words[3] = {stBuyWord, stSellWord, stLeaveWord};
  for (int32_t i = 0; i < 3; ++i) {
    const std::string* word = texts != nullptr ? texts->Field(words[i]) : nullptr;
    TalkWindow.DrawText(
        TextX, 24 + 16 * i,
        CutText("  " + (word != nullptr ? *word : std::string()), static_cast<size_t>(MaxTextBytes)), 0,
        true);
  }
  const bool face = VekgSystem->IsFaceActive();
  TalkWindow.MarginLeft = TextX + 6;
  // Either way the cursor ends at the same x when the face is on the left: 80 + 6 + 220 and 8 + 6
  // + 292 are both 306.
  TalkWindow.CursorWidth = face ? 220 : 292;
  // One row down, so that the cursor skips the prompt and starts at the first word.
  TalkWindow.MarginTop = TalkWindow.CursorHeight + 8;
  TalkWindow.Count = 3;
  TalkWindow.ActivateCursor(true);
}

// Fills the help line and the two counts for an item. An id of 0, from an empty list, gives an
// empty help line and two zeros.
void TVekShopScene::ShowPossessed(int32_t itemId) {
  const TVekItemItem* item = Item(itemId);
  HelpWindow.SetText(item != nullptr ? item->Description : std::string());
  CountWindow.Refresh();
  CountWindow.DrawText(8, 8, Term(vtPossessed), 1, true);
  CountWindow.DrawText(8, 24, Term(vtEquipped), 1, true);
  const int32_t held = itemId > 0 ? Held(itemId) : 0;
  const int32_t equipped =
      itemId > 0 && VekgPartyInfo != nullptr ? VekgPartyInfo->GetEquippedCount(itemId) : 0;
  CountWindow.DrawText(116, 8, Formatted("%2d", held), 0, true);
  CountWindow.DrawText(116, 24, Formatted("%2d", equipped), 0, true);
}

// Draws up to four members and, for equipment they can use, an icon comparing it with what they
// wear. To learn the effect it really changes the hero's equipment, reads the parameter total and
// puts everything back before the next hero. Draw calls this each frame, so no path may leave the
// tried item on.
void TVekShopScene::ShowPartyCompare(int32_t itemId) {
  TVekCharSetGraphic* sprites = Sprites();
  if (sprites == nullptr || VekgPartyInfo == nullptr || VekgPlayer == nullptr) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  const int32_t frame = VekgSystem->FrameCount;
  const TVekItemItem* item = Item(itemId);
  for (int32_t i = 0; i < std::min(VekgPartyInfo->MemberCount, 4); ++i) {
    TVekgPlayerItem* hero = VekgPlayer->FindById(VekgPartyInfo->GetMemberId(i));
    if (hero == nullptr) {
      continue;
    }
    bool canEquip = true;
    if (item != nullptr) {
      // A hero with two weapons cannot take a shield: slot 1 holds the second weapon, as the
      // second try below shows.
      canEquip = hero->AllowsItem(*item) && !(item->Kind == ikShield && hero->TwoWeapons != 0);
    }
    std::string spriteName;
    hero->GetSpriteName(spriteName);
    const int32_t sheetIndex = sprites->Acquire(spriteName);
    if (TTavlenSheet* sheet = sprites->GetSheet(sheetIndex)) {
      sheet->ScreenColor.Reset(true);
    }
    sprites->Transparency = hero->GetSpriteTransparency();
    sprites->Grayscale = item != nullptr && !canEquip;
    // A greyed hero stands still in pattern 1; the others step every 12 frames, so frame 30 shows
    // pattern 2.
    const int32_t pattern = sprites->Grayscale ? 1 : (frame / 12) % 4;
    sprites->DrawCharacter(board, 32 * i + 200, 68, sheetIndex, hero->GetSpriteIndex(), 2, pattern, 0, 0);
    if (item == nullptr || !canEquip || item->Kind < ikWeapon || item->Kind > ikAccessory) {
      continue;
    }
    // The mark for an unchanged total: 3 when the hero already wears the item, 1 when not.
    int32_t mark = hero->IsEquipped(itemId) ? 3 : 1;
    const int32_t slot = item->GetEquipSlot();
    // Keeps all five slots, not just the tried one, so that putBack restores the whole set
    // whatever SetEquipment touched.
    int32_t saved[5];
    for (int32_t s = 0; s < 5; ++s) {
      saved[s] = hero->GetEquipment(s);
    }
    const int32_t total = hero->GetParameterTotal();
    auto putBack = [&] {
      for (int32_t s = 0; s < 5; ++s) {
        hero->SetEquipment(s, saved[s]);
      }
    };
    hero->SetEquipment(slot, itemId);
    const int32_t tried = hero->GetParameterTotal();
    // With a total of 120 now, 126 gives mark 0, 114 gives 2, and 120 keeps the mark chosen above.
    mark = tried > total ? 0 : tried < total ? 2 : mark;
    // Must come before the second try, which has to start from the original equipment.
    putBack();
    if (item->Kind == ikWeapon && hero->TwoWeapons != 0) {
      // A weapon may also go in the second hand. Only a gain changes the mark here, so being
      // better in either hand is enough for 0.
      hero->SetEquipment(1, itemId);
      if (hero->GetParameterTotal() > total) {
        mark = 0;
      }
      putBack();
    }
    VekgSystem->SystemGraphic->DrawIcon(board, 32 * i + 208, 60, mark, (frame / 8) % 4);
  }
  // The graphic is the map's own, so grey must not stay switched on for whoever draws with it
  // next.
  sprites->Grayscale = false;
}

// Also the way back from the quantity window and after a purchase, so the list is redrawn to bring
// its colours in line with the gold and items now held.
void TVekShopScene::OpenBuyList() {
  State = ssBuyList;
  Talk(stBuyPrompt);
  BuyList.Refresh();
  ShowPossessed(BuyList.CurrentItemId());
}

void TVekShopScene::OpenBuyQuantity() {
  State = ssBuyQuantity;
  Talk(stBuyQuantityPrompt);
  QuantityWindow.Selling = false;
  QuantityWindow.ItemId = BuyList.CurrentItemId();
  QuantityWindow.Quantity = 1;
  // At least 1 here, because Update opens this state only with enough gold for one and fewer than
  // 99 held.
  QuantityWindow.Maximum =
      ShopBuyMaximum(PartyGold(), ShopPrice(QuantityWindow.ItemId), Held(QuantityWindow.ItemId));
  QuantityWindow.Refresh();
}

// Gold and items change first, since the gold, count and list windows redrawn below read them. The
// cost stays within the party's gold because Maximum was worked out from it.
void TVekShopScene::Buy() {
  const int32_t itemId = QuantityWindow.ItemId;
  VekgPartyInfo->RemoveGold(QuantityWindow.Quantity * ShopPrice(itemId));
  VekgPartyInfo->AddItem(itemId, QuantityWindow.Quantity);
  State = ssBought;
  Talk(stBought);
  GoldWindow.Refresh();
  ShowPossessed(itemId);
  BuyList.Refresh();
  TradedPtr.Write(0);
  // itemId was copied at the top because the window's own id is cleared here to blank it.
  QuantityWindow.ItemId = 0;
  QuantityWindow.Refresh();
  MessageTimer = kTradeTextFrames;
}

void TVekShopScene::OpenSellList() {
  State = ssSellList;
  Talk(stSellPrompt);
  SellList.Refresh();
  ShowPossessed(SellList.CurrentItemId());
}

void TVekShopScene::OpenSellQuantity() {
  State = ssSellQuantity;
  Talk(stSellQuantityPrompt);
  QuantityWindow.Selling = true;
  QuantityWindow.ItemId = SellList.CurrentItemId();
  QuantityWindow.Quantity = 1;
  QuantityWindow.Maximum = Held(QuantityWindow.ItemId);
  QuantityWindow.Refresh();
  // Kept apart from the quantity window, whose id Sell clears, so that Draw can go on comparing
  // the item while the message shows.
  SoldItem = QuantityWindow.ItemId;
}

void TVekShopScene::Sell() {
  const int32_t itemId = QuantityWindow.ItemId;
  // Halved per piece like the total shown to the player; a price of 1 can be sold but brings 0.
  VekgPartyInfo->AddGold(QuantityWindow.Quantity * (ShopPrice(itemId) / 2));
  VekgPartyInfo->RemoveItem(itemId, QuantityWindow.Quantity);
  State = ssSold;
  Talk(stSold);
  GoldWindow.Refresh();
  TradedPtr.Write(0);
  ShowPossessed(itemId);
  SellList.Refresh();
  QuantityWindow.ItemId = 0;
  QuantityWindow.Refresh();
  MessageTimer = kTradeTextFrames;
}

// Reset clears Prepared, so the next Update of this scene would run Setup again.
void TVekShopScene::Leave() {
  FadeOut(20);
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  MainDraw->Present();
  Reset();
  SetSceneId(scField);
}

// Leaving a list returns to the buy/sell menu, or leaves outright when the shop offers only one of them.
void TVekShopScene::BackOutOfList() {
  PlaySystemSound(seCancel);
  if (ShopKind != 0) {
    Leave();
  } else {
    ShowMenu(false);
  }
}

// Counts the bought/sold message down one frame; true once it has been shown long enough.
bool TVekShopScene::MessageTimeUp() {
  // Starting from 30, the thirtieth call reaches 0 and returns true; at 0 it stays true.
  if (MessageTimer > 0) {
    --MessageTimer;
  }
  return MessageTimer == 0;
}

void TVekShopScene::Update() {
  if (!Prepared) {
    Setup();
  }
  // Both buttons are read once, and the switch handles only the state it began with, so one press
  // cannot also act in the state it opens.
  const bool decision = Input->IsPressed(ibDecision);
  const bool cancel = Input->IsPressed(ibCancel);
  switch (State) {
    case ssMenu:
      TalkWindow.Update();
      if (decision) {
        PlaySystemSound(seDecision);
        if (TalkWindow.Index == 0) {
          OpenBuyList();
        } else if (TalkWindow.Index == 1) {
          OpenSellList();
        } else {
          Leave();
        }
      } else if (cancel) {
        PlaySystemSound(seCancel);
        Leave();
      }
      break;
    case ssBuyList: {
      const int32_t before = BuyList.CurrentItemId();
      BuyList.Update();
      const int32_t itemId = BuyList.CurrentItemId();
      // The help line and counts are redrawn only when the cursor has reached another item.
      if (itemId != before) {
        ShowPossessed(itemId);
      }
      if (decision) {
        // Nothing is looked up for an empty selection; an item priced 0 or less is given away.
        if (itemId > 0 && PartyGold() >= ShopPrice(itemId) && Held(itemId) < kMaxHeld) {
          PlaySystemSound(seDecision);
          OpenBuyQuantity();
        } else {
          PlaySystemSound(seBuzzer);
        }
      } else if (cancel) {
        BackOutOfList();
      }
      break;
    }
    case ssBuyQuantity:
      QuantityWindow.Update();
      if (decision) {
        PlaySystemSound(seDecision);
        Buy();
      } else if (cancel) {
        PlaySystemSound(seCancel);
        OpenBuyList();
      }
      break;
    case ssBought:
      if (MessageTimeUp()) {
        OpenBuyList();
      }
      break;
    case ssSellList: {
      const int32_t before = SellList.CurrentItemId();
      SellList.Update();
      const int32_t itemId = SellList.CurrentItemId();
      if (itemId != before) {
        ShowPossessed(itemId);
      }
      if (decision) {
        // Matches the colour test in the sell list: items priced 0 or less, and an empty
        // selection, get the buzzer.
        if (itemId > 0 && ShopPrice(itemId) > 0) {
          PlaySystemSound(seDecision);
          OpenSellQuantity();
        } else {
          PlaySystemSound(seBuzzer);
        }
      } else if (cancel) {
        BackOutOfList();
      }
      break;
    }
    case ssSellQuantity:
      QuantityWindow.Update();
      if (decision) {
        PlaySystemSound(seDecision);
        Sell();
      } else if (cancel) {
        PlaySystemSound(seCancel);
        OpenSellList();
      }
      break;
    case ssSold:
      if (MessageTimeUp()) {
        OpenSellList();
      }
      break;
  }
}

void TVekShopScene::Draw() {
  if (!Prepared) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  HelpWindow.Draw();
  if (State == ssMenu) {
    MenuWindow.Draw();
    TalkWindow.Draw();
  } else {
    TalkWindow.Draw();
    if (State == ssBuyList) {
      BuyList.Draw();
    } else if (State == ssSellList) {
      SellList.Draw();
    } else {
      QuantityWindow.Draw();
    }
    // The sell list is the full 320 pixels wide and takes the place of the panels that start at x
    // 184.
    if (State != ssSellList) {
      PartyWindow.Draw();
      CountWindow.Draw();
      GoldWindow.Draw();
      // In the selling states the item comes from SoldItem, as the buy list's cursor has nothing
      // to do with the sale.
      ShowPartyCompare(State == ssSellQuantity || State == ssSold ? SoldItem : BuyList.CurrentItemId());
    }
  }
  if (VekgSystem->IsFaceActive()) {
    TTavlenSheet& face = VekgSystem->FaceSheet;
    // Drawn last so that it lies on top of the talk window, on the side that Setup left free of
    // text.
    board.Draw(VekgSystem->FaceRight ? 256 : 16, 176, face, face.BoundsRect());
  }
}

}  // namespace qw
