/*
 * Fills and paints the gold, help, item and skill windows that several scenes share. A list's
 * Setup picks its place by the current scene, counts its entries, then turns on the cursor,
 * paints, and fills the help line. From then on Update follows the cursor by rewriting the help
 * text while the window is open. Painting and choosing both go through the same index-to-id
 * lookup, so a row and the id it yields agree. A missing hero, party or database entry gives 0, an
 * empty text or an undrawn row.
 */
#include "scenes/VS_StdWindows.h"

#include <cstdio>
#include <string>

#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Vocabulary.h"
#include "platform/Glyphs.h"
#include "scenes/VS_World.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

std::string CurrencyWord() {
  return VekVocabulary != nullptr ? VekVocabulary->Term(vtCurrency) : std::string();
}

// The list window's place in the battle: above or below the battlers by the layout, lower and shorter
// with small windows.
void SetupBattleList(TVekWindow& window) {
  // Layout 2 starts at 64, anything else at 160. Small windows move the top down 12 and lose 12 in
  // height, so the bottom edge stays put: 64 + 80 and 76 + 68 both end at 144.
  const int32_t y = VekBattle != nullptr && VekBattle->Layout == 2 ? 64 : 160;
  if (VekBattle != nullptr && VekBattle->SmallWindows != 0) {
    window.Setup(0, y + 12, 320, 68, false);
  } else {
    window.Setup(0, y, 320, 80, false);
  }
}

TVekgPlayerItem* Hero(int32_t actorId) {
  return VekgPlayer != nullptr ? VekgPlayer->FindById(actorId) : nullptr;
}

// The format must take exactly one int. A result longer than 31 characters is cut, not written
// past the buffer.
std::string Formatted(const char* format, int32_t value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// The two modes round differently when halved: a fixed cost of 7 becomes 4, while 15 percent of
// 250 SP is 37 and becomes 18.
int32_t ShownSkillCost(int32_t fixedCost, bool percentMode, int32_t percent, int32_t maxSp, bool halfCost) {
  if (percentMode) {
    // The product is taken in 64 bits so that a large maximum SP cannot overflow before the
    // division.
    const int32_t cost = static_cast<int32_t>(static_cast<int64_t>(maxSp) * percent / 100);
    return halfCost ? cost / 2 : cost;
  }
  return halfCost ? (fixedCost + 1) / 2 : fixedCost;
}

void TVekGoldWindow::Refresh() {
  TVekWindow::Refresh();
  if (!IsOpen()) {
    return;
  }
  const std::string currency = CurrencyWord();
  char amount[16];
  std::snprintf(amount, sizeof amount, "%6d", PartyGold());
  // Six pixels per byte keep both texts right-aligned. A two-byte word is 12 wide and starts at
  // Width - 20; the six-character amount starts at Width - 56 and its 36 pixels end where the word
  // begins.
  const auto wordWidth = static_cast<int32_t>(6 * currency.size());
  DrawText(Width - wordWidth - 44, 8, amount, 0, true);
  DrawText(Width - wordWidth - 8, 8, currency, 1, true);
}

void TVekGoldWindow::Update() {
  // Read before the base Update, which may change the state; otherwise the change could not be
  // noticed.
  const bool wasOpen = IsOpen();
  TVekWindow::Update();
  if (IsOpen() != wasOpen) {
    Refresh();
  }
}

void TVekHelpWindow::SetText(const std::string& text) {
  std::string result = text;
  for (size_t i = 0; i < result.size(); ++i) {
    const auto byte = static_cast<uint8_t>(result[i]);
    if (IsLeadByte(byte)) {
      ++i;  // the trail byte belongs to its character
    } else if (byte == ' ') {
      result[i] = '\x01';
    }
  }
  // Text holds the converted form, so the comparison must follow the conversion. Comparing the raw
  // text would repaint every frame for any help line with a space, since the lists call this on
  // each Update.
  if (result != Text) {
    Text = result;
    Refresh();
  }
}

void TVekHelpWindow::Refresh() {
  TVekWindow::Refresh();
  DrawText(8, 8, Text, 0, true);
}

void TVekHelpWindow::Hide() {
  // With Text emptied, setting the same non-empty line after hiding counts as a change and is
  // painted again.
  Text.clear();
  TVekWindow::Hide();
}

void TVekItemWindow::Setup(int32_t actorId) {
  ActorId = actorId;
  Columns = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  // The scene decides the place and the count, but ItemIdAt and DrawItem go by ActorId. Callers
  // therefore pass 0 in the menu and a hero's id elsewhere, or the count and the entries would
  // come from different lists.
  if (CurrentSceneId() == scMenu) {
    Setup(0, 32, 320, 208, false);
    ItemCount = VekgPartyInfo != nullptr ? VekgPartyInfo->ItemCount : 0;
  } else {
    SetupBattleList(*this);
    TVekgPlayerItem* hero = Hero(actorId);
    ItemCount = hero != nullptr ? hero->BattleItemCount() : 0;
  }
  // Set before the cursor is activated and the rows are painted, as UpdateHelp also checks Index
  // against it.
  Count = ItemCount;
  ActivateCursor(true);
  Refresh();
  UpdateHelp();
}

int32_t TVekItemWindow::ItemIdAt(int32_t index) {
  if (index < 0 || index >= ItemCount) {
    return 0;
  }
  if (ActorId > 0) {
    TVekgPlayerItem* hero = Hero(ActorId);
    return hero != nullptr ? hero->GetBattleItemId(index) : 0;
  }
  return VekgPartyInfo != nullptr ? VekgPartyInfo->GetItemId(index) : 0;
}

int32_t TVekItemWindow::CurrentItemId() {
  return ItemIdAt(Index);
}

void TVekItemWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  // Rows past the last entry stay blank. An id without a database entry still draws its count,
  // beside an empty name.
  if (index >= ItemCount) {
    return;
  }
  const int32_t id = ItemIdAt(index);
  int32_t count = 0;
  bool usable = false;
  if (ActorId > 0) {
    TVekgPlayerItem* hero = Hero(ActorId);
    if (hero != nullptr) {
      count = hero->GetBattleItemCount(index);
      usable = hero->CanUseItem(id);
    }
  } else if (VekgPartyInfo != nullptr) {
    count = VekgPartyInfo->GetItemCountAt(index);
    usable = VekgPartyInfo->CanUseItem(id);
  }
  const TVekItemItem* item = VekItem != nullptr ? VekItem->FindById(id) : nullptr;
  const int32_t color = usable ? 0 : 3;
  DrawText(x, y, item != nullptr ? item->Name : std::string(), color, false);
  DrawText(x + 120, y, Formatted(": %2d", count), color, false);
}

void TVekItemWindow::UpdateHelp() {
  // In an empty list Index 0 is not below Count 0, so the id becomes 0 and the help line is
  // cleared.
  const int32_t id = Index < Count ? CurrentItemId() : 0;
  const TVekItemItem* item = id > 0 && VekItem != nullptr ? VekItem->FindById(id) : nullptr;
  HelpWindow.SetText(item != nullptr ? item->Description : std::string());
}

void TVekItemWindow::Update() {
  TVekWindow::Update();
  if (IsOpen()) {
    UpdateHelp();
  }
}

void TVekItemWindow::Draw() {
  TVekWindow::Draw();
  HelpWindow.Draw();
}

void TVekItemWindow::Hide() {
  HelpWindow.Hide();
  TVekWindow::Hide();
}

void TVekSkillWindow::Setup(int32_t actorId, int32_t commandId) {
  ActorId = actorId;
  // The window is reused, so a subset left from an earlier command must not filter this list.
  SubsetList.clear();
  SubsetMode = false;
  Columns = 2;
  HelpWindow.Setup(0, 0, 320, 32, false);
  TVekgPlayerItem* hero = Hero(actorId);
  const int32_t learnt = hero != nullptr ? hero->SkillCount() : 0;
  if (CurrentSceneId() == scMenu) {
    StatusWindow.Setup(0, 32, 320, 32, false);
    Setup(0, 64, 320, 176, false);
    // Painted only during Setup; the figures are those of that moment.
    DrawStatusLine();
    Count = learnt;
  } else {
    SetupBattleList(*this);
    Count = learnt;
    const TVekBattleCMDItem* command =
        VekBattle != nullptr ? VekBattle->Commands.FindById(commandId) : nullptr;
    if (command != nullptr && command->Kind == ckSkillSubset) {
      SubsetMode = true;
      // The subset's skill kind: 4 for the first subset command in database order, 5 for the next ...
      int32_t k = 0;
      // Counts the subset commands ahead of the chosen one. With the commands attack, subset,
      // subset, choosing the last gives k = 1, so the list keeps the skills of kind 5.
      for (int32_t i = 0; i < VekBattle->Commands.Count(); ++i) {
        const TVekBattleCMDItem* other = VekBattle->Commands.ItemByIndex(i);
        if (other == command) {
          break;
        }
        k += other->Kind == ckSkillSubset ? 1 : 0;
      }
      // Without a hero learnt is 0, so the loop never touches the null pointer. The skills keep
      // the order in which the hero holds them.
      for (int32_t i = 0; i < learnt; ++i) {
        const int32_t skillId = hero->GetSkill(i);
        const TVekSkillItem* skill = VekSkill != nullptr ? VekSkill->FindById(skillId) : nullptr;
        if (skill != nullptr && skill->Kind == 4 + k) {
          SubsetList.push_back(skillId);
        }
      }
      Count = static_cast<int32_t>(SubsetList.size());
    }
  }
  ActivateCursor(true);
  Refresh();
  UpdateHelp();
}

void TVekSkillWindow::DrawStatusLine() {
  TVekgPlayerItem* hero = Hero(ActorId);
  if (hero == nullptr || VekVocabulary == nullptr) {
    return;
  }
  std::string name;
  hero->GetName(name);
  std::string condition;
  hero->GetStatusName(condition);
  TVekWindow& w = StatusWindow;
  w.DrawText(8, 8, name, 0, true);
  w.DrawText(88, 8, VekVocabulary->Term(vtLevelShort), 1, true);
  w.DrawText(100, 8, Formatted("%2d", hero->GetLevel()), 0, true);
  w.DrawText(132, 8, condition, hero->GetStatusColor(), true);
  w.DrawText(186, 8, VekVocabulary->Term(vtHpShort), 1, true);
  w.DrawText(198, 8, Formatted("%4d", hero->Hp), hero->GetHpColor(), true);
  w.DrawText(222, 8, Formatted("/%4d", hero->GetMaxHp()), 0, true);
  w.DrawText(258, 8, VekVocabulary->Term(vtSpShort), 1, true);
  w.DrawText(270, 8, Formatted("%3d", hero->Sp), hero->GetSpColor(), true);
  w.DrawText(288, 8, Formatted("/%3d", hero->GetMaxSp()), 0, true);
}

int32_t TVekSkillWindow::SkillAt(int32_t index) {
  // In subset mode the index counts within the filtered list, not within the hero's skills, so the
  // two must not be mixed.
  if (SubsetMode) {
    return index >= 0 && index < static_cast<int32_t>(SubsetList.size())
               ? SubsetList[static_cast<size_t>(index)]
               : 0;
  }
  TVekgPlayerItem* hero = Hero(ActorId);
  return hero != nullptr && index >= 0 && index < hero->SkillCount() ? hero->GetSkill(index) : 0;
}

void TVekSkillWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  const int32_t skillId = SkillAt(index);
  TVekgPlayerItem* hero = Hero(ActorId);
  const TVekSkillItem* skill = VekSkill != nullptr ? VekSkill->FindById(skillId) : nullptr;
  if (skill == nullptr || hero == nullptr) {
    return;
  }
  // The cost is worked out for this hero, so the same skill can show different figures for two
  // heroes.
  const int32_t cost = ShownSkillCost(skill->SpCost, skill->SpPercentMode != 0, skill->SpPercent,
                                      hero->GetMaxSp(), hero->HasHalfSpCost());
  const int32_t color = hero->CanUseSkill(skillId) ? 0 : 3;
  DrawText(x, y, skill->Name, color, false);
  DrawText(x + 120, y, Formatted("-%3d", cost), color, false);
}

void TVekSkillWindow::UpdateHelp() {
  const TVekSkillItem* skill =
      Index < Count && VekSkill != nullptr ? VekSkill->FindById(CurrentSkillId()) : nullptr;
  HelpWindow.SetText(skill != nullptr ? skill->Description : std::string());
}

// Moves the cursor to the first entry with this skill; if the list lacks it, the cursor stays
// where it is.
void TVekSkillWindow::SelectSkill(int32_t skillId) {
  for (int32_t i = 0; i < Count; ++i) {
    if (SkillAt(i) == skillId) {
      SetIndex(i);
      return;
    }
  }
}

void TVekSkillWindow::Update() {
  TVekWindow::Update();
  if (IsOpen()) {
    UpdateHelp();
  }
}

void TVekSkillWindow::Draw() {
  TVekWindow::Draw();
  HelpWindow.Draw();
  StatusWindow.Draw();
}

void TVekSkillWindow::Hide() {
  HelpWindow.Hide();
  StatusWindow.Hide();
  TVekWindow::Hide();
}

}  // namespace qw
