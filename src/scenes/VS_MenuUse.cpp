// Item and skill use in the menu: the targets, the effects, the costs, and the teleport and escape
// skills that leave the menu for another place on the field.
#include <algorithm>
#include <string>

#include "data/VD_Animation.h"
#include "data/VD_Item.h"
#include "data/VD_Skill.h"
#include "data/VD_Status.h"
#include "data/VD_System.h"
#include "media/MultiInput.h"
#include "scenes/VS_Field.h"
#include "scenes/VS_Menu.h"
#include "scenes/VS_MenuText.h"
#include "scenes/VS_World.h"
#include "world/UnitContext.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace qw {

using menu::MemberAt;
using menu::PartySize;

namespace {

// An id of 0 or less gives null without a search, so 0 can stand for "no item" in ItemId and
// callers test the pointer instead of the id.
const TVekItemItem* FindItem(int32_t itemId) {
  return itemId > 0 && VekItem != nullptr ? VekItem->FindById(itemId) : nullptr;
}

const TVekSkillItem* FindSkill(int32_t skillId) {
  return skillId > 0 && VekSkill != nullptr ? VekSkill->FindById(skillId) : nullptr;
}

// Calls f with the id of each status in the database, in stored order, or not at all without a
// status database. Callers test the item's or skill's own flag inside f, so f also runs for
// statuses that the item or skill does not touch.
template <class F>
void ForEachStatus(F&& f) {
  if (VekStatus == nullptr) {
    return;
  }
  for (const auto& entry : VekStatus->Items()) {
    f(entry->Id);
  }
}

// Items of kind 9 and items that invoke a skill are used as that skill.
bool UsedAsSkill(const TVekItemItem& item) {
  return item.Kind == ikSkillInvoking || item.InvokesSkill != 0;
}

// The menu's own test of a special skill: a teleport needs a destination, an escape a point on a map.
bool SpecialSkillPossible(const TVekSkillItem& skill) {
  switch (skill.Kind) {
    case skTeleport:
      return FieldTeleportAllowed();
    case skEscape:
      return FieldEscapeAllowed();
    // A switch skill depends on its own field flag. Kinds not named here pass, because whether
    // they do anything is decided when they are applied to a target.
    case skSwitch:
      return skill.FieldUsable != 0;
    default:
      return true;
  }
}

// Call this after a switch has been set, so that the events are refreshed against the new value.
void RefreshMapEvents() {
  if (VekgMap != nullptr && VekgMap->Events != nullptr) {
    VekgMap->Events->RefreshAll();
  }
}

// The sound of the first timing of the skill's battle animation that has one; none for animation 0.
void PlayAnimationSound(const TVekSkillItem& skill) {
  if (skill.BattleAnimation <= 0 || VekAnimation == nullptr || VekgSystem == nullptr) {
    return;
  }
  const TVekAnimationItem* animation = VekAnimation->FindById(skill.BattleAnimation);
  if (animation == nullptr) {
    return;
  }
  for (const auto& entry : animation->Timings.Items()) {
    const auto& timing = static_cast<const TVekAnimationTimingItem&>(*entry);
    // Returning at the first timing with a sound keeps a long animation from playing several
    // sounds at once.
    if (timing.Sound.Name != kSoundOff) {
      VekgSystem->PlaySound(timing.Sound);
      return;
    }
  }
}

// Without an input object no button counts as pressed, so the update methods just wait.
bool Pressed(TInputButton button) {
  return Input != nullptr && Input->IsPressed(button);
}

}  // namespace

// ---- Rules ----

bool MenuUseItemOn(const TVekItemItem& item, TVekgPlayerItem& member) {
  // The result tells UseItem whether something changed, and so whether to consume the item. A
  // member the item does not allow, or a living one for a dead-only item, gives false before a
  // value is touched.
  if (!member.AllowsItem(item)) {
    return false;
  }
  if (item.DeadOnly != 0 && member.Hp != 0) {
    return false;
  }
  // Taken before the gains and cures below, since Hp may no longer be 0 after them.
  const bool wasDead = member.Hp == 0;
  // The product is formed in 64 bits so that it cannot overflow, and the percentage rounds down:
  // 50 percent of 333 plus 10 points is 166 + 10 = 176.
  const int32_t hpAmount =
      static_cast<int32_t>(int64_t{member.GetMaxHp()} * item.HpPercent / 100) + item.HpPoints;
  bool effect = false;
  if (item.HpPercent > 0 || item.HpPoints > 0) {
    effect |= member.GainHp(hpAmount) > 0;
  }
  if (item.SpPercent > 0 || item.SpPoints > 0) {
    const int32_t spAmount =
        static_cast<int32_t>(int64_t{member.GetMaxSp()} * item.SpPercent / 100) + item.SpPoints;
    // The |= still runs GainSp when HP has already been restored; a short-circuiting || would skip
    // the SP part of a mixed item.
    effect |= member.GainSp(spAmount) > 0;
  }
  // A cure counts as an effect by itself, so a status item works on a member whose HP and SP are
  // full.
  ForEachStatus([&](int32_t id) {
    if (item.GetStatusFlag(id) != 0 && member.HasStatus(id)) {
      member.RemoveStatus(id);
      effect = true;
    }
  });
  // A member who began at 0 HP and has some now was revived by the steps above, and gains the
  // amount less 1: 109 for an amount of 110. The max keeps an item that restores no HP from
  // passing -1.
  if (wasDead && member.Hp > 0) {
    member.GainHp(std::max(0, hpAmount - 1));
  }
  return effect;
}

bool MenuApplyBookOrSeed(const TVekItemItem& item, TVekgPlayerItem& member) {
  if (!member.AllowsItem(item) || member.Hp <= 0) {
    return false;
  }
  // A book is refused, and so not consumed, when its skill does not exist or the member knows it
  // already.
  if (item.Kind == ikSkillTeaching) {
    if (FindSkill(item.SkillId) == nullptr || member.HasSkill(item.SkillId)) {
      return false;
    }
    member.LearnSkill(item.SkillId);
    return true;
  }
  if (item.Kind == ikParameterRaising) {
    // The order of this array is the parameter numbering that AddParameterBonus receives, 0 for
    // maximum HP up to 5 for agility, so entries must not be rearranged. A raising item reports
    // success even if its gains are all 0.
    const int32_t gains[6] = {item.MaxHpGain,   item.MaxSpGain,  item.AttackGain,
                              item.DefenseGain, item.SpiritGain, item.AgilityGain};
    for (int32_t kind = 0; kind < 6; ++kind) {
      member.AddParameterBonus(kind, gains[kind]);
    }
    return true;
  }
  return false;
}

bool MenuUseSkillOn(const TVekgUnitItem& caster, TVekgUnitItem& target, const TVekSkillItem& skill) {
  // Worked out once, before the target changes, and then used for HP, SP and the revival below.
  // Caster and target may be the same unit, so a later calculation could see altered values.
  const int32_t v = caster.GetSkillDamage(skill.Id, target);
  const bool wasDead = target.Hp == 0;
  bool effect = false;
  if (skill.AffectsHp != 0) {
    effect |= target.GainHp(v) > 0;
  }
  if (skill.AffectsSp != 0) {
    effect |= target.GainSp(v) > 0;
  }
  ForEachStatus([&](int32_t id) {
    if (skill.GetStatusFlag(id) == 0) {
      return;
    }
    // Mode 0 cures the flagged statuses and mode 1 inflicts them. A status that is already as the
    // skill wants it is no effect, so a cure on a healthy target leads to the buzzer.
    if (skill.StatusMode == 0 && target.HasStatus(id)) {
      target.RemoveStatus(id);
      effect = true;
    } else if (skill.StatusMode == 1 && !target.HasStatus(id)) {
      target.AddStatus(id);
      effect = true;
    }
  });
  if (wasDead && target.Hp > 0) {
    // For a revived target, a skill that affects HP gives v as points. Otherwise v is read as a
    // percentage of maximum HP: with 200 maximum HP and v at 30, the gain is 60 - 1 = 59.
    if (skill.AffectsHp != 0) {
      target.GainHp(v - 1);
    } else {
      target.GainHp(static_cast<int32_t>(int64_t{target.GetMaxHp()} * v / 100) - 1);
    }
  }
  return effect;
}

int32_t MenuSkillItemCaster(const TVekItemItem& item) {
  // Picks the member of the highest level among those who may use the item and can act. The strict
  // comparison lets the earlier position win a tie: levels 5, 9, 9 give position 1. With nobody
  // suitable the result stays -1, which UseSkill answers with the buzzer.
  int32_t best = -1;
  for (int32_t i = 0; i < PartySize(); ++i) {
    const TVekgPlayerItem* member = MemberAt(i);
    if (member == nullptr || !member->AllowsItem(item) || !member->CanAct()) {
      continue;
    }
    if (best < 0 || member->GetLevel() > MemberAt(best)->GetLevel()) {
      best = i;
    }
  }
  return best;
}

// ---- Items ----

void TVekMenuScene::OpenItems() {
  FadeOut(20);
  ClearScreen();
  State = msItem;
  ItemWindow.Setup(0);
  FadeIn(20);
}

void TVekMenuScene::UpdateItems() {
  ItemWindow.Update();
  if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    ItemWindow.Hide();
    BackToMain();
    return;
  }
  if (!Pressed(ibDecision)) {
    return;
  }
  const int32_t itemId = ItemWindow.CurrentItemId();
  const TVekItemItem* item = FindItem(itemId);
  const TVekSkillItem* skill = item != nullptr && UsedAsSkill(*item) ? FindSkill(item->SkillId) : nullptr;
  // The order of these tests matters: the item pointer is checked before it is read, and the skill
  // pointer before SpecialSkillPossible. An item whose skill cannot be found is therefore refused
  // here, and skill is not null further down when the item is used as a skill.
  const bool usable = item != nullptr && ItemWindow.IsValidChoice(itemId) && VekgPartyInfo != nullptr &&
                      VekgPartyInfo->CanUseItem(itemId) &&
                      (!UsedAsSkill(*item) || (skill != nullptr && SpecialSkillPossible(*skill)));
  if (!usable) {
    PlaySystemSound(seBuzzer);
    return;
  }
  // Must be set before the calls below, because the target screen and the cost payment read the
  // item from this field.
  ItemId = itemId;
  PlaySystemSound(seDecision);
  if (!UsedAsSkill(*item)) {
    switch (item->Kind) {
      case ikRecovery:
      case ikSkillTeaching:
      case ikParameterRaising:
        OpenItemTarget();
        break;
      // A switch item needs no target: it is consumed, the switch is turned on, the events are
      // refreshed and the menu closes, in that order.
      case ikSwitch:
        VekgPartyInfo->UseItem(itemId);
        if (VekgSystem != nullptr) {
          VekgSystem->SetSwitch(item->SwitchId, true);
        }
        RefreshMapEvents();
        Leave();
        break;
      default:
        break;
    }
    return;
  }
  SkillId = item->SkillId;
  // Normal skills go straight to the item target screen, which shows the number owned.
  // UseSpecialSkill would send them to the skill target screen, which shows an SP cost.
  if (skill->IsNormalKind()) {
    OpenItemTarget();
  } else {
    UseSpecialSkill();
  }
}

void TVekMenuScene::NarrowTargets(int32_t scope, bool wholeParty) {
  // Other scopes, including the -1 that OpenItemTarget passes for plain items, leave the free
  // choice of one member that TargetWindow.Setup has set.
  if (wholeParty || scope == ssAllAllies) {
    TargetWindow.ChooseWholeParty();
  } else if (scope == ssSelf) {
    TargetWindow.ChooseFixed(Caster());
  }
}

void TVekMenuScene::OpenItemTarget() {
  FadeOut(20);
  ClearScreen();
  State = msItemTarget;
  // Saved so that ReturnToItems can put the list back on the same item after setting it up again.
  ItemTopRow = ItemWindow.TopRow;
  ItemIndex = ItemWindow.Index;
  ItemWindow.Hide();
  TargetWindow.Setup();
  const TVekItemItem* item = FindItem(ItemId);
  if (item != nullptr) {
    const TVekSkillItem* skill = UsedAsSkill(*item) ? FindSkill(item->SkillId) : nullptr;
    const bool wholeParty = !UsedAsSkill(*item) && item->Kind == ikRecovery && item->Scope == 1;
    // The fixed choice of a self-scope skill item stands at its caster's row.
    if (skill != nullptr && skill->Scope == ssSelf) {
      // With no suitable caster the -1 becomes row 0, so the cursor still has a place. UseSkill
      // looks for the caster again and refuses the use.
      TargetWindow.ChooseFixed(std::max(MenuSkillItemCaster(*item), 0));
    } else {
      NarrowTargets(skill != nullptr ? skill->Scope : -1, wholeParty);
    }
  }
  RefreshItemTarget();
  FadeIn(20);
}

void TVekMenuScene::RefreshItemTarget() {
  TargetWindow.Refresh();
  const TVekItemItem* item = FindItem(ItemId);
  TargetWindow.NameWindow.Refresh();
  TargetWindow.NameWindow.DrawText(8, 8, item != nullptr ? item->Name : std::string(), 0, true);
  TargetWindow.CountWindow.Refresh();
  TargetWindow.CountWindow.DrawText(8, 8, menu::Term(vtPossessed), 1, true);
  const int32_t count = VekgPartyInfo != nullptr ? VekgPartyInfo->GetItemCount(ItemId) : 0;
  TargetWindow.CountWindow.DrawText(116, 8, menu::Format("%2d", count), 0, true);
  TargetWindow.ActivateCursor(true);
}

void TVekMenuScene::UpdateItemTarget() {
  TargetWindow.Update();
  if (Pressed(ibDecision)) {
    UseItem();
  } else if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    ReturnToItems();
  }
}

void TVekMenuScene::UseItem() {
  const TVekItemItem* item = FindItem(ItemId);
  // The screen stays open after a use, so the last item may be gone by the next press. This test
  // then gives the buzzer instead of a free use.
  if (item == nullptr || VekgPartyInfo == nullptr || !VekgPartyInfo->HasItem(ItemId)) {
    PlaySystemSound(seBuzzer);
    return;
  }
  if (UsedAsSkill(*item)) {
    UseSkill();
    return;
  }
  bool effect = false;
  const int32_t target = TargetWindow.TargetPosition();
  if (item->Kind == ikRecovery) {
    // The whole party is treated here in a loop, as TargetPosition gives -1 for that choice. One
    // member who benefits is enough for the item to count as used, and it is consumed once for the
    // whole party.
    if (item->Scope == 1) {
      for (int32_t i = 0; i < PartySize(); ++i) {
        if (TVekgPlayerItem* member = MemberAt(i)) {
          effect |= MenuUseItemOn(*item, *member);
        }
      }
    } else if (TVekgPlayerItem* member = MemberAt(target)) {
      effect = MenuUseItemOn(*item, *member);
    }
  } else if (TVekgPlayerItem* member = MemberAt(target)) {
    effect = MenuApplyBookOrSeed(*item, *member);
  }
  if (!effect) {
    PlaySystemSound(seBuzzer);
    return;
  }
  PlaySystemSound(seItemUse);
  VekgPartyInfo->UseItem(ItemId);
  // Redraws both the members' new values and the reduced count.
  RefreshItemTarget();
}

void TVekMenuScene::ReturnToItems() {
  FadeOut(20);
  State = msItem;
  TargetWindow.Hide();
  ItemWindow.Setup(0);
  // The list is set up anew and may have become empty through use, in which case there is no row
  // to restore.
  if (ItemWindow.Count > 0) {
    ItemWindow.SetTopRow(ItemTopRow);
    ItemWindow.SetIndex(ItemIndex);
    ItemWindow.ActivateCursor(true);
  }
  ItemWindow.UpdateHelp();
  FadeIn(20);
}

// ---- Skills ----

void TVekMenuScene::OpenSkills() {
  FadeOut(20);
  ClearScreen();
  State = msSkill;
  const TVekgPlayerItem* hero = MemberAt(Caster());
  SkillWindow.Setup(hero != nullptr ? hero->Id : 0, -1);
  FadeIn(20);
}

void TVekMenuScene::UpdateSkills() {
  SkillWindow.Update();
  if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    SkillWindow.Hide();
    BackToMain();
    return;
  }
  if (!Pressed(ibDecision)) {
    return;
  }
  const TVekgPlayerItem* hero = MemberAt(Caster());
  // An index past the end becomes skill 0, which FindSkill rejects, so the buzzer sounds.
  const int32_t skillId = SkillWindow.Index < SkillWindow.Count ? SkillWindow.CurrentSkillId() : 0;
  if (hero == nullptr || FindSkill(skillId) == nullptr || !hero->CanUseSkill(skillId)) {
    PlaySystemSound(seBuzzer);
    return;
  }
  // A zero ItemId marks the use as coming from the hero's own skill list. PaySpecialCost, UseSkill
  // and the cancel branch of UpdateTeleport choose between item and SP, or between the two lists,
  // by this field.
  ItemId = 0;
  SkillId = skillId;
  PlaySystemSound(seDecision);
  UseSpecialSkill();
}

void TVekMenuScene::UseSpecialSkill() {
  const TVekSkillItem* skill = FindSkill(SkillId);
  if (skill == nullptr) {
    return;
  }
  switch (skill->Kind) {
    case skTeleport:
      // Nothing is paid yet, since the player can still cancel in the list. UpdateTeleport pays
      // once a destination is chosen.
      OpenTeleport();
      break;
    case skEscape:
      // The cost is paid while the menu's choice still stands, then the menu is left, and the
      // party moves last. Index 0 is the escape point.
      PaySpecialCost();
      LeaveQuick();
      MoveParty(0);
      break;
    case skSwitch:
      PaySpecialCost();
      if (VekgSystem != nullptr) {
        VekgSystem->SetSwitch(skill->SwitchId, true);
      }
      RefreshMapEvents();
      Leave();
      break;
    default:
      OpenSkillTarget();
      break;
  }
}

void TVekMenuScene::PaySpecialCost() {
  const TVekSkillItem* skill = FindSkill(SkillId);
  if (skill == nullptr) {
    return;
  }
  if (VekgSystem != nullptr) {
    VekgSystem->PlaySound(skill->Sound);
  }
  // One use has one price: the item if it came from an item, otherwise the caster's SP.
  if (ItemId != 0) {
    if (VekgPartyInfo != nullptr) {
      VekgPartyInfo->UseItem(ItemId);
    }
  } else if (TVekgPlayerItem* hero = MemberAt(Caster())) {
    hero->LoseSp(hero->GetSkillSpCost(*skill));
  }
}

void TVekMenuScene::OpenSkillTarget() {
  FadeOut(20);
  ClearScreen();
  State = msSkillTarget;
  SkillTopRow = SkillWindow.TopRow;
  SkillIndex = SkillWindow.Index;
  SkillWindow.Hide();
  TargetWindow.Setup();
  if (const TVekSkillItem* skill = FindSkill(SkillId)) {
    NarrowTargets(skill->Scope, false);
  }
  RefreshSkillTarget();
  FadeIn(20);
}

void TVekMenuScene::RefreshSkillTarget() {
  TargetWindow.Refresh();
  const TVekSkillItem* skill = FindSkill(SkillId);
  TargetWindow.NameWindow.Refresh();
  TargetWindow.NameWindow.DrawText(8, 8, skill != nullptr ? skill->Name : std::string(), 0, true);
  TVekWindow& count = TargetWindow.CountWindow;
  count.Refresh();
  count.DrawText(8, 8, menu::Term(vtSpCost), 1, true);
  const TVekgPlayerItem* hero = MemberAt(Caster());
  if (skill != nullptr && skill->SpPercentMode != 0) {
    const int32_t maxSp = hero != nullptr ? hero->GetMaxSp() : 0;
    // A percentage cost is taken from the caster's maximum SP and rounds down: 15 percent of 250
    // is shown as 37.
    const auto cost = static_cast<int32_t>(int64_t{maxSp} * skill->SpPercent / 100);
    count.DrawText(skill->SpPercent > 99 ? 104 : 110, 8,
                   menu::Format(skill->SpPercent > 99 ? "%3d" : "%2d", cost), 0, true);
  } else if (skill != nullptr) {
    count.DrawText(110, 8, menu::Format("%3d", skill->SpCost), 0, true);
  }
  TargetWindow.ActivateCursor(true);
}

void TVekMenuScene::UpdateSkillTarget() {
  TargetWindow.Update();
  if (Pressed(ibDecision)) {
    UseSkill();
  } else if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    ReturnToSkills();
  }
}

void TVekMenuScene::UseSkill() {
  const TVekSkillItem* skill = FindSkill(SkillId);
  const TVekItemItem* item = FindItem(ItemId);
  int32_t casterAt = -1;
  if (ItemId != 0) {
    casterAt = item != nullptr ? MenuSkillItemCaster(*item) : -1;
  } else {
    const TVekgPlayerItem* hero = MemberAt(Caster());
    // Tested again at each use, because the screen stays open and the SP falls with every cast.
    casterAt = hero != nullptr && hero->CanUseSkill(SkillId) ? Caster() : -1;
  }
  TVekgPlayerItem* caster = MemberAt(casterAt);
  if (skill == nullptr || caster == nullptr) {
    PlaySystemSound(seBuzzer);
    return;
  }
  bool effect = false;
  switch (skill->Scope) {
    // A self skill ignores the target window and uses the caster found above. Scopes outside these
    // three cases have no effect and end at the buzzer.
    case ssSelf:
      effect = MenuUseSkillOn(*caster, *caster, *skill);
      break;
    case ssAlly:
      if (TVekgPlayerItem* target = MemberAt(TargetWindow.TargetPosition())) {
        effect = MenuUseSkillOn(*caster, *target, *skill);
      }
      break;
    case ssAllAllies:
      for (int32_t i = 0; i < PartySize(); ++i) {
        if (TVekgPlayerItem* target = MemberAt(i)) {
          effect |= MenuUseSkillOn(*caster, *target, *skill);
        }
      }
      break;
    default:
      break;
  }
  if (!effect) {
    PlaySystemSound(seBuzzer);
    return;
  }
  PlayAnimationSound(*skill);
  // Payment comes after the effect is known, so a use without effect costs neither item nor SP.
  // VekgPartyInfo needs no test here: MemberAt would have given no caster without it.
  if (ItemId != 0) {
    VekgPartyInfo->UseItem(ItemId);
    RefreshItemTarget();
  } else {
    caster->LoseSp(caster->GetSkillSpCost(*skill));
    RefreshSkillTarget();
  }
}

void TVekMenuScene::ReturnToSkills() {
  FadeOut(20);
  ClearScreen();
  State = msSkill;
  TargetWindow.Hide();
  const TVekgPlayerItem* hero = MemberAt(Caster());
  SkillWindow.Setup(hero != nullptr ? hero->Id : 0, -1);
  if (SkillWindow.Count > 0) {
    SkillWindow.SetTopRow(SkillTopRow);
    SkillWindow.SetIndex(SkillIndex);
    SkillWindow.ActivateCursor(true);
  }
  SkillWindow.UpdateHelp();
  FadeIn(20);
}

// ---- Teleport and escape ----

void TVekMenuScene::OpenTeleport() {
  FadeOut(20);
  ClearScreen();
  // Both lists' places are saved, since this screen is reached from either one and cancelling goes
  // back through the matching return method.
  ItemTopRow = ItemWindow.TopRow;
  ItemIndex = ItemWindow.Index;
  SkillTopRow = SkillWindow.TopRow;
  SkillIndex = SkillWindow.Index;
  ItemWindow.Hide();
  SkillWindow.Hide();
  State = msTeleport;
  TeleportWindow.Setup();
  FadeIn(20);
}

void TVekMenuScene::UpdateTeleport() {
  TeleportWindow.Update();
  if (Pressed(ibDecision)) {
    // An empty list offers nothing to choose.
    if (TeleportWindow.Count <= 0 || TeleportWindow.Index >= TeleportWindow.Count) {
      return;
    }
    PaySpecialCost();
    LeaveQuick();
    // The window leaves out entry 0, the escape point, so row 0 is entry 1 and row 2 is entry 3.
    MoveParty(TeleportWindow.Index + 1);
  } else if (Pressed(ibCancel)) {
    PlaySystemSound(seCancel);
    TeleportWindow.Hide();
    if (ItemId != 0) {
      ReturnToItems();
    } else {
      ReturnToSkills();
    }
  }
}

void TVekMenuScene::MoveParty(int32_t teleportIndex) {
  // An index without an entry moves nobody, but the field is still updated and faded in, so the
  // player does not stay on a dark screen.
  if (VekgTeleport != nullptr) {
    if (TVekgTeleportItem* entry = VekgTeleport->ItemByIndex(teleportIndex)) {
      entry->Teleport();
    }
  }
  if (VekFieldScene != nullptr) {
    VekFieldScene->UpdateEvents();
    VekFieldScene->FadeIn(2);
    // The field is on screen already: it does not fade in again.
    VekFieldScene->Entered = 1;
  }
}

}  // namespace qw
