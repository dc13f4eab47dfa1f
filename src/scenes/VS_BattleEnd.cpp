// The end of a battle: noticing it, victory with its rewards, defeat, escape, and EndBattle, the one way
// out of every battle, which writes the result and routes to the next scene.
#include <string>
#include <vector>

#include "data/RuntimeData.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/MultiInput.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_World.h"
#include "world/BattleRandom.h"
#include "world/ScriptHost.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

// Notices that a battle is over, hands out the rewards and leaves for the next scene.
// CheckBattleEnd marks a pending defeat or victory and starts a countdown; victory, defeat, escape
// and abort all finish in EndBattle, which writes the result, resets the battle and asks
// RouteBattleEnd where to go. EndBattle leaves by throwing EVekBattleEnd, so nothing placed after
// a call to it runs. Victory texts travel through VekMessagePool, which ShowPooledMessages empties
// window by window.
TBattleRoute RouteBattleEnd(int32_t result, bool battleTest, bool defeatHandled, bool startedByEvent,
                            bool defeatOption) {
  if (battleTest) {
    return rtTestEnd;
  }
  if (result == brDefeat && !defeatHandled && (startedByEvent || !defeatOption)) {
    return rtGameOver;
  }
  return rtField;
}

// The byte 1 separates number and word, and the text ends in the message code \. so 120 and "EXP"
// become 120, byte 1, EXP, then the code.
std::string FormatExperienceLine(int32_t exp, const std::string& word) {
  return std::to_string(exp) + "\001" + word + "\\.";
}

std::string FormatGoldLine(const std::string& before, int32_t gold, const std::string& currency,
                           const std::string& after) {
  return before + "\001" + std::to_string(gold) + currency + after + "\\.";
}

std::string FormatDropLine(const std::string& itemName, const std::string& word) {
  return itemName + word + "\\.";
}

void TVekBattleScene::CheckBattleEnd() {
  // EndBattle throws, so an empty party never reaches the loop below, where allDown would stay
  // true and count as a defeat.
  if (VekgPartyInfo->MemberCount == 0) {
    EndBattle(brEscape);
  }
  bool allDown = true;
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    allDown = allDown && VekgPartyInfo->GetMember(i)->IsIncapacitated();
  }
  // Defeat is tested before victory and returns, so if both sides fall together the battle is
  // lost.
  DefeatPending = allDown ? 1 : 0;
  if (DefeatPending != 0) {
    EndCountdown = 60;
    return;
  }
  bool anyAlive = false;
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    anyAlive = anyAlive || VekgMonster->Member(i)->IsAlive();
  }
  VictoryPending = anyAlive ? 0 : 1;
  if (VictoryPending != 0) {
    EndCountdown = 60;
    MonsterWindow.Setup();
  }
}

// The window must already be open, or this returns at once. Step can close it, so the condition is
// tested again before rendering; a window that has begun to close isn't drawn by this loop.
void TVekBattleScene::RunMessageWindow() {
  TVekMessageWindow& window = *VekMessageWindow;
  while (window.IsVisible() && window.CloseStep == 0) {
    Input->Update();
    Step();
    if (window.IsVisible() && window.CloseStep == 0) {
      RenderFrame();
    }
  }
}

void TVekBattleScene::ShowPooledMessages() {
  MessageLine = 0;
  TVekMessageWindow& window = *VekMessageWindow;
  while (VekMessagePool->Count() > 0) {
    VekgSystem->FaceInMessage = 0;
    window.OpenForBattle();
    // Stops as soon as the window holds a line, so texts aren't gathered into one window. An empty
    // text is taken out and passed over; as every outer pass removes at least one entry, the loop
    // ends.
    while (window.LineCount() < 1 && VekMessagePool->Count() > 0) {
      const std::string text = VekMessagePool->TakeFirst();
      if (text.empty()) {
        break;
      }
      window.AddLine(text);
    }
    if (window.LineCount() == 0) {
      continue;
    }
    RunMessageWindow();
  }
  window.Hide();
}

void TVekBattleScene::Victory() {
  EndState = 2;
  VekgSystem->PlayMusic(VekgSystem->GetBattleEndMusic(), false);
  Wait(30, 30);
  BattleMessageWindow.Hide();
  int32_t exp = 0;
  int32_t gold = 0;
  std::vector<int32_t> drops;
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    const TVekgMonsterItem& monster = *VekgMonster->Member(i);
    if (!monster.Present) {
      continue;
    }
    exp += monster.GetExpReward();
    gold += monster.GetGoldReward();
    const int32_t item = monster.GetDropItem();
    // The random number is drawn only for monsters that have an item, so reordering this test
    // would change the sequence of later draws.
    if (item > 0 && BattleRandom(100) <= monster.GetDropChance()) {
      drops.push_back(item);
    }
  }
  const TVekVocabulary& words = *VekVocabulary;
  VekMessagePool->Clear();
  VekMessagePool->Add(words.Term(vtVictory) + "\\|");
  if (exp > 0) {
    VekMessagePool->Add(FormatExperienceLine(exp, words.Term(vtExperienceGained)));
  }
  if (gold > 0) {
    VekMessagePool->Add(
        FormatGoldLine(words.Term(vtGoldBefore), gold, words.Term(vtCurrency), words.Term(vtGoldAfter)));
  }
  for (const int32_t item : drops) {
    VekMessagePool->Add(FormatDropLine(VekItem->GetById(item).Name, words.Term(vtItemObtained)));
  }
  ShowPooledMessages();
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    // Each member still standing gets the full amount, not a share: 100 points give three such
    // heroes 100 each. Those at 0 HP get none.
    if (hero.Hp > 0) {
      hero.GainExp(exp, true);
    }
  }
  VekgPartyInfo->AddGold(gold);
  for (const int32_t item : drops) {
    VekgPartyInfo->AddItem(item, 1);
  }
  // Shows any text queued while the rewards were handed out; the first call has already emptied
  // the pool.
  ShowPooledMessages();
  EndBattle(brVictory);
}

void TVekBattleScene::Defeat() {
  EndState = 1;
  VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  Wait(60, 60);
  BattleMessageWindow.Hide();
  VekMessageWindow->OpenForBattle();
  VekMessageWindow->AddLine(VekVocabulary->Term(vtDefeat));
  RunMessageWindow();
  VekMessageWindow->Hide();
  EndBattle(brDefeat);
}

void TVekBattleScene::FinishEscape() {
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    VekgPartyInfo->GetMember(i)->Action->Kind = TActionKind::akNone;
  }
  VekgSystem->PlaySound(VekgSystem->GetEscapeSound());
  Wait(30, 30);
  EndBattle(brEscape);
}

void TVekBattleScene::Abort() {
  EndBattle(brAbort);
}

void TVekBattleScene::EndBattle(int32_t result) {
  const auto byte = static_cast<uint8_t>(result);
  // The result goes out before the reset and before any throw, so every route delivers it.
  if (ResultPtr != nullptr) {
    *ResultPtr = byte;
  }
  ResultHandle.Write(byte);
  ResultHandle.Reset();
  // Walks all heroes, not just the current members, so one who left the party during the battle is
  // reset too.
  for (int32_t i = 0; i < VekgPlayer->Count(); ++i) {
    VekgPlayer->ItemByIndex(i)->ResetAfterBattle();
  }
  EraseScreen(VekgSystem->GetBattleEndEraseTransition());
  Reset();
  EndState = 3;
  VekgScreen->StartFlash(0, 0, 0, 0, 0, 0);
  const bool defeatOption = VekBattle != nullptr && VekBattle->DeathHandling != 0;
  const TBattleRoute route = RouteBattleEnd(result, BattleTest, DefeatHandled, StartedByEvent, defeatOption);
  if (route == rtTestEnd) {
    Wait(30, 30);
    SetSceneId(scGameOver);
    throw EVekBattleEnd();
  }
  if (route == rtGameOver) {
    SetSceneId(scGameOver);
    throw EVekBattleEnd();
  }
  TVekgPartyInfo& info = *VekgPartyInfo;
  // Counted only on the way back to the field; a test battle or game over has thrown by now. An
  // abort raises the battle count alone.
  info.IncBattles();
  if (result == brVictory) {
    info.IncVictories();
  } else if (result == brEscape) {
    info.IncEscapes();
  } else if (result == brDefeat) {
    info.IncDefeats();
  }
  if (VekgMap != nullptr && VekgMap->Events != nullptr) {
    VekgMap->Events->RefreshAll();
  }
  SetSceneId(scField);
  // For worn items in slots 1 to 4 with StatusReversed set, takes off the statuses the item lists
  // if their Persistence is 0; others stay on the hero.
  for (int32_t i = 0; i < info.MemberCount; ++i) {
    TVekgPlayerItem& hero = *info.GetMember(i);
    for (int32_t slot = 1; slot <= 4; ++slot) {
      const int32_t itemId = hero.GetEquipment(slot);
      if (itemId <= 0 || itemId > VekItem->Count()) {
        continue;
      }
      const TVekItemItem& item = VekItem->GetById(itemId);
      if (item.Kind < ikShield || item.Kind > ikAccessory || item.StatusReversed != 1) {
        continue;
      }
      for (int32_t s = 1; s <= item.StatusSet.Count; ++s) {
        // The range check has to come before GetById, as an item's set may be longer than the
        // status table.
        if (item.StatusSet.Get(s, 0) != 0 && s <= VekStatus->Count() &&
            VekStatus->GetById(s).Persistence == 0 && hero.HasStatus(s)) {
          hero.RemoveStatus(s);
        }
      }
    }
  }
  // RouteBattleEnd has already sent other defeats to game over, so one arriving here had
  // DefeatHandled or the defeat option set. The teleport is carried out before the common event is
  // pushed.
  if (result == brDefeat && !StartedByEvent) {
    if (VekBattle->DeathTeleport != 0) {
      Scenes().RequestTeleport(VekBattle->DeathMapId, VekBattle->DeathX, VekBattle->DeathY,
                               VekBattle->DeathFacing);
      Scenes().PerformTeleport();
    }
    // Only a real common event is pushed; a missing positive id keeps the missing-entry message.
    if (VekBattle->DeathCommonEvent > 0) {
      VekgScripter->PushCommonEvent(VekBattle->DeathCommonEvent);
    }
  }
  // Works on a separate object, so dropping the fade-in leaves the stored BattleReturnMusic
  // unchanged.
  TVekMusic music;
  music.Assign(VekgSystem->BattleReturnMusic);
  music.FadeIn = 0;
  VekgSystem->PlayMusic(music, false);
  if (!DarkAtEntry && VekFieldScene != nullptr) {
    VekFieldScene->ShowScreen(VekgSystem->GetBattleEndShowTransition());
  }
  throw EVekBattleEnd();
}

}  // namespace qw
