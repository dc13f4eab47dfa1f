// The menu's equipment and order windows driven frame by frame with scripted keys in one process.
#include <array>

#include <gtest/gtest.h>

#include "data/VD_Item.h"
#include "e2e/SceneHarness.h"
#include "scenes/VS_MenuWindows.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"

namespace qw::test {
namespace {

// Runs the equipment and order windows by calling Update once a frame while the harness plays
// scripted key presses and releases. The equipment tests share ArmHeroOne, which needs a live
// harness and must run before Setup, because Setup already fills the list. Frame numbers carry on
// from one RunFrames call to the next, so a test can stop between two keys and look at the state
// halfway.
constexpr int32_t kSword = 3;
constexpr int32_t kStaff = 4;
constexpr int32_t kVest = 5;
constexpr int32_t kShield = 6;

// Copies all five slots in order, so one comparison also catches a change in a slot the test did
// not aim at.
std::array<int32_t, 5> Slots(const TVekgPlayerItem& hero) {
  std::array<int32_t, 5> slots{};
  for (int32_t i = 0; i < 5; ++i) {
    slots[static_cast<size_t>(i)] = hero.GetEquipment(i);
  }
  return slots;
}

// Hero 1 with a sword and a shield, and a two-handed staff in the inventory.
TVekgPlayerItem& ArmHeroOne() {
  VekgSystem->SceneId = scMenu;
  VekItem->GetById(kStaff).TwoHanded = 1;
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  const std::array<int32_t, 5> slots = {kSword, kShield, kVest, 0, 0};
  for (size_t i = 0; i < slots.size(); ++i) {
    // Written straight into the slots, past the inventory. The sword and shield therefore start
    // with a count of 0, and a count of 1 later means the window returned them.
    hero.Equipment[i] = static_cast<uint16_t>(slots[i]);
  }
  VekgPartyInfo->AddItem(kStaff, 1);
  return hero;
}

TEST(EquipWindow, CancelAfterATwoHandedPreviewRestoresTheFiveSlotsAndTheInventory) {
  TSceneHarness harness("10 +ENTER\n12 -ENTER\n30 +ESCAPE\n32 -ESCAPE\n");
  TVekgPlayerItem& hero = ArmHeroOne();
  TVekEquipWindow window;
  window.Setup(1);
  harness.RunFrames(20, [&] { window.Update(); });
  // The staff is previewed: both hands hold it for the parameters, the inventory is untouched.
  ASSERT_TRUE(window.CursorActive);
  // The preview writes into the hero's real slots, and a two-handed weapon also empties the shield
  // slot. Cancel therefore has two slots to restore, not just the one being edited.
  EXPECT_EQ(Slots(hero), (std::array<int32_t, 5>{kStaff, 0, kVest, 0, 0}));
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kStaff), 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kShield), 0);
  // These are the next 20 frames, which take in the ESCAPE at frame 30.
  harness.RunFrames(20, [&] { window.Update(); });
  EXPECT_TRUE(window.SlotWindow.CursorActive);
  EXPECT_EQ(Slots(hero), (std::array<int32_t, 5>{kSword, kShield, kVest, 0, 0}));
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kStaff), 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kSword), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kShield), 0);
}

TEST(EquipWindow, ChoosingTheTwoHandedStaffReturnsSwordAndShield) {
  TSceneHarness harness("10 +ENTER\n12 -ENTER\n30 +ENTER\n32 -ENTER\n");
  TVekgPlayerItem& hero = ArmHeroOne();
  TVekEquipWindow window;
  window.Setup(1);
  harness.RunFrames(40, [&] { window.Update(); });
  EXPECT_EQ(Slots(hero), (std::array<int32_t, 5>{kStaff, 0, kVest, 0, 0}));
  // Confirming settles the inventory: the staff goes from 1 to 0, while the sword and the shield
  // each go from 0 to 1.
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kStaff), 0);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kSword), 1);
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kShield), 1);
}

TEST(EquipWindow, TheEmptyChoiceUnequipsTheSlot) {
  // The list: the staff, then the empty choice.
  TSceneHarness harness("10 +ENTER\n12 -ENTER\n20 +RIGHT\n22 -RIGHT\n30 +ENTER\n32 -ENTER\n");
  TVekgPlayerItem& hero = ArmHeroOne();
  TVekEquipWindow window;
  window.Setup(1);
  EXPECT_EQ(window.Count, 2);
  harness.RunFrames(40, [&] { window.Update(); });
  // The cursor passes over the staff first, whose preview clears the shield slot. Moving on to the
  // empty choice has to bring the shield back, so only the weapon slot ends at 0.
  EXPECT_EQ(Slots(hero), (std::array<int32_t, 5>{0, kShield, kVest, 0, 0}));
  EXPECT_EQ(VekgPartyInfo->GetItemCount(kSword), 1);
}

TEST(EquipWindow, LockedEquipmentListsNothingAndRefusesTheSlot) {
  TSceneHarness harness("10 +ENTER\n12 -ENTER\n");
  TVekgPlayerItem& hero = ArmHeroOne();
  // Must be set before Setup, as the list is already counted right after it.
  hero.LockEquipment = 1;
  TVekEquipWindow window;
  window.Setup(1);
  EXPECT_EQ(window.Count, 0);
  harness.RunFrames(20, [&] { window.Update(); });
  EXPECT_TRUE(window.SlotWindow.CursorActive);
  EXPECT_FALSE(window.CursorActive);
}

std::vector<int32_t> Party() {
  std::vector<int32_t> ids;
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    ids.push_back(VekgPartyInfo->GetMemberId(i));
  }
  return ids;
}

TEST(SortWindow, CancelWithNothingPickedLeavesThePartyAsItWas) {
  TSceneHarness harness("10 +ESCAPE\n12 -ESCAPE\n");
  VekgSystem->SceneId = scMenu;
  const std::vector<int32_t> before = Party();
  ASSERT_EQ(before.size(), 2u);
  TVekSortWindow window;
  window.Open();
  harness.RunFrames(20, [&] { window.Update(); });
  // Done becomes 1 on cancel as well as on confirm, so only the party order tells the two apart.
  EXPECT_EQ(window.Done, 1);
  EXPECT_EQ(Party(), before);
}

TEST(SortWindow, RedoStartsThePickingAgainAndConfirmTakesTheNewOrder) {
  // Pick hero 2 then hero 1, choose Redo; pick them again and confirm.
  TSceneHarness harness(
      "10 +DOWN\n12 -DOWN\n20 +ENTER\n22 -ENTER\n30 +UP\n32 -UP\n40 +ENTER\n42 -ENTER\n"
      "50 +DOWN\n52 -DOWN\n60 +ENTER\n62 -ENTER\n"
      "70 +DOWN\n72 -DOWN\n80 +ENTER\n82 -ENTER\n90 +UP\n92 -UP\n100 +ENTER\n102 -ENTER\n110 +ENTER\n112 "
      "-ENTER\n");
  VekgSystem->SceneId = scMenu;
  TVekSortWindow window;
  window.Open();
  // 65 frames end after the ENTER on Redo at frame 60 and before the second round starts at frame
  // 70.
  harness.RunFrames(65, [&] { window.Update(); });
  EXPECT_EQ(window.Picked, 0);
  EXPECT_EQ(window.Done, 0);
  // Both heroes had been picked by now, yet the party is unchanged: picks reach it only on
  // confirm.
  EXPECT_EQ(Party(), (std::vector<int32_t>{1, 2}));
  // The second round repeats the same picks. The ENTER at frame 110 then confirms without moving,
  // where the first round needed a DOWN to reach Redo.
  harness.RunFrames(60, [&] { window.Update(); });
  EXPECT_EQ(window.Done, 1);
  EXPECT_EQ(Party(), (std::vector<int32_t>{2, 1}));
}

}  // namespace
}  // namespace qw::test
