// The main menu: the commands the database lists, item and skill use on the party with their special
// kinds (teleport, escape, switch), equipment, status, row, order, the battle wait mode, saving and
// quitting to the title.
#pragma once

#include <cstdint>

#include "scenes/VS_Base.h"
#include "scenes/VS_MenuWindows.h"
#include "scenes/VS_StdWindows.h"

namespace qw {

class TVekItemItem;
class TVekSkillItem;
class TVekgPlayerItem;
class TVekgUnitItem;

enum TMenuState : uint8_t {
  msMain = 0,
  msItem = 1,
  msItemTarget = 2,
  msSkill = 3,
  msSkillTarget = 4,
  msTeleport = 5,
  msEquip = 6,
  msEnd = 7,
  msStatus = 8,
  msOrder = 9,
};

// Menu command values of the database's list.
enum TMenuCommand : int32_t {
  muItem = 1,
  muSkill = 2,
  muEquipment = 3,
  muSave = 4,
  muStatus = 5,
  muRow = 6,
  muOrder = 7,
  muWait = 8,
};

// ---- Rules of use outside battle, as functions of their inputs ----
// A medicine on one member; true when it changed anything.
bool MenuUseItemOn(const TVekItemItem& item, TVekgPlayerItem& member);
// A skill book or a seed on one member; true when it changed anything.
bool MenuApplyBookOrSeed(const TVekItemItem& item, TVekgPlayerItem& member);
// A skill of the caster on one target; true when it changed anything.
bool MenuUseSkillOn(const TVekgUnitItem& caster, TVekgUnitItem& target, const TVekSkillItem& skill);
// The text of a command row and whether it is grey.
int32_t MenuCommandText(int32_t command, bool& grey);
// The caster of a skill item: the highest-level member allowed the item that can act (the first on
// equal levels); -1 when none.
int32_t MenuSkillItemCaster(const TVekItemItem& item);

class TVekMenuScene : public TVekScene {
 public:
  TVekMenuScene();

  void Reset() override;
  void Update();
  void Draw() override;

  uint8_t State = msMain;
  uint8_t SetUp = 0;
  TVekWindow CommandWindow;
  TVekGoldWindow GoldWindow;
  TVekMenuStatusWindow1 StatusWindow;
  TVekMenuStatusWindow2 TargetWindow;
  TVekItemWindow ItemWindow;
  TVekSkillWindow SkillWindow;
  TVekTeleportWindow TeleportWindow;
  TVekEquipWindow EquipWindow;
  TVekEndWindow EndWindow;
  int32_t ItemTopRow = 0;
  int32_t ItemIndex = 0;
  int32_t SkillTopRow = 0;
  int32_t SkillIndex = 0;
  int32_t ItemId = 0;
  int32_t SkillId = 0;
  TVekStatusViewWindow StatusViewWindow;
  TVekSortWindow OrderWindow;

 private:
  void Setup();
  void ClearScreen();
  void Leave();
  void LeaveQuick();
  void BackToMain();
  void WriteCommands();
  int32_t CommandRows() const;
  int32_t CommandAt(int32_t row) const;
  // The party position under the party status cursor.
  int32_t Caster() const { return StatusWindow.Index; }

  void UpdateMain();
  void DecideCommand(int32_t command);
  void DecideMember(int32_t command);
  // Items.
  void OpenItems();
  void UpdateItems();
  void OpenItemTarget();
  void RefreshItemTarget();
  void UpdateItemTarget();
  void UseItem();
  void ReturnToItems();
  // Skills.
  void OpenSkills();
  void UpdateSkills();
  void UseSpecialSkill();
  void PaySpecialCost();
  void OpenSkillTarget();
  void RefreshSkillTarget();
  void UpdateSkillTarget();
  void UseSkill();
  void ReturnToSkills();
  // Narrows the target window to one whole-party or one fixed choice by the skill's scope.
  void NarrowTargets(int32_t scope, bool wholeParty);
  // Teleport and escape.
  void OpenTeleport();
  void UpdateTeleport();
  void MoveParty(int32_t teleportIndex);
  // Other states.
  void OpenEquip();
  void UpdateEquip();
  void OpenStatus();
  void UpdateStatus();
  void OpenOrder();
  void UpdateOrder();
  void OpenEnd();
  void UpdateEnd();
};

extern TVekMenuScene* VekMenuScene;

}  // namespace qw
