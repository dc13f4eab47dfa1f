// The window base and the gold and help windows, driven frame by frame with scripted keys.
#include <gtest/gtest.h>

#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "e2e/SceneHarness.h"
#include "scenes/GameWindows.h"
#include "scenes/VS_StdWindows.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_System.h"

namespace qw::test {
namespace {

// A list window whose items count their paints.
class TListWindow : public TVekWindow {
 public:
  // The last argument, false, means the text is not painted on FrameSheet at once. The index in
  // the label makes each item's text different.
  void DrawItem(int32_t x, int32_t y, int32_t index) override {
    ++Painted;
    DrawText(x, y, "Item " + std::to_string(index), 0, false);
  }
  int32_t Painted = 0;
};

// FHarness is built before a test's body runs and destroyed after it, so the windows declared
// inside a body are gone before the harness is.
class Window : public ::testing::Test {
 protected:
  // The default argument supplies the constructor without parameters that TEST_F needs, while a
  // derived fixture can pass a key script.
  explicit Window(const std::string& keys = "") : FHarness(keys) {}
  // One frame: input, the window's update, the wait.
  void Step(TVekWindow& window, int32_t count = 1) {
    // Input is polled first so that the window's update sees this frame's keys. The key script
    // goes by frame, not by window, so stepping a second window carries on with the Downs that are
    // left.
    for (int32_t i = 0; i < count; ++i) {
      Input->Update();
      window.Update();
      FHarness.Draw().WaitFrame();
    }
  }
  TSceneHarness FHarness;
};

// Down held for one frame at frames 2, 6, 10 and 14 (the input poll first samples after frame 0).
class WindowWithDowns : public Window {
 protected:
  WindowWithDowns()
      : Window("2 +DOWN\n3 -DOWN\n6 +DOWN\n7 -DOWN\n10 +DOWN\n11 -DOWN\n14 +DOWN\n15 -DOWN\n") {}
  // Up to and including the frame of the first Down.
  void FirstDown(TVekWindow& window) { Step(window, 3); }
};

TEST_F(WindowWithDowns, AOneColumnListThatFitsWrapsAround) {
  TListWindow list;
  list.Setup(0, 0, 160, 96, false);
  // 96 pixels less 16 for the frame leave 80, which is 5 rows of 16. In the same way a height of
  // 48 gives 2 rows.
  EXPECT_EQ(list.VisibleRows, 5);
  list.Count = 5;
  list.ActivateCursor(true);
  list.SetIndex(4);
  FirstDown(list);
  // Five items fill exactly five rows, so nothing can scroll and Down on the last item goes back
  // to the first.
  EXPECT_EQ(list.Index, 0);
}

TEST_F(WindowWithDowns, AOneColumnListLongerThanItsWindowStopsAndScrolls) {
  TListWindow list;
  list.Setup(0, 0, 160, 96, false);
  list.Count = 6;
  list.ActivateCursor(true);
  list.SetIndex(4);
  FirstDown(list);
  EXPECT_EQ(list.Index, 5);
  EXPECT_EQ(list.TopRow, 1);
  // TopRow changes at once, while ScrollOffset starts one row back at -16 and climbs to 0. The
  // picture therefore lags behind the state, and three more frames bring it to -16 + 12 = -4.
  EXPECT_EQ(list.ScrollOffset, -16);
  Step(list, 3);  // the scroll runs 4 pixels a frame
  EXPECT_EQ(list.ScrollOffset, -4);
  Step(list, 5);  // frame 8: no input while scrolling ends, then Down at the last item stays
  EXPECT_EQ(list.ScrollOffset, 0);
  EXPECT_EQ(list.Index, 5);
}

TEST_F(WindowWithDowns, TwoColumnsMoveDownOnlyWhereAnItemLiesBelow) {
  TListWindow list;
  list.Columns = 2;
  list.Setup(0, 0, 320, 96, false);
  list.Count = 5;
  list.ActivateCursor(true);
  list.SetIndex(2);
  FirstDown(list);
  // Down adds the number of columns: 2 + 2 is item 4, the last of five.
  EXPECT_EQ(list.Index, 4);
  list.SetIndex(3);
  Step(list, 4);
  // Item 3 + 2 would be 5, which does not exist. The three rows all fit in this window, so the
  // cursor stays.
  EXPECT_EQ(list.Index, 3);

  TListWindow small;
  small.Columns = 2;
  small.Setup(0, 0, 320, 48, false);
  EXPECT_EQ(small.VisibleRows, 2);
  small.Count = 5;
  small.ActivateCursor(true);
  small.SetIndex(3);
  Step(small, 4);  // frame 8
  // The same five items need three rows but only two are visible. Here Down from item 3 settles on
  // the last item, 4, and its row 2 comes into view with TopRow 1.
  EXPECT_EQ(small.Index, 4);
  EXPECT_EQ(small.TopRow, 1);
}

TEST_F(Window, OpensInSevenUpdatesAndTakesNoInputBefore) {
  TListWindow list;
  list.Setup(10, 20, 100, 80, true);
  EXPECT_TRUE(list.IsVisible());
  EXPECT_FALSE(list.IsOpen());
  // The board is cleared so that a pixel other than 0 could come only from the window. The one
  // tested lies in row 60, halfway down a window that spans 20 to 100, and inside its width.
  FHarness.Board().Clear();
  list.Draw();
  // Almost flat: 80 - 2 x Trunc(80 x 0.5) rows, none at all.
  EXPECT_EQ(FHarness.Board().ScanLine(60)[50], 0);
  Step(list, 6);
  EXPECT_FALSE(list.IsOpen());
  Step(list);
  EXPECT_TRUE(list.IsOpen());
  EXPECT_EQ(list.OpenStep, 8);
}

TEST_F(Window, ClosingHidesOnTheSeventhUpdate) {
  TListWindow list;
  list.SetupAndRefresh(0, 0, 100, 80, false);
  // Setup was told not to animate, so the window is fully open here and the seven updates counted
  // below belong to the closing alone.
  list.Close();
  Step(list, 6);
  EXPECT_TRUE(list.IsVisible());
  Step(list);
  EXPECT_FALSE(list.IsVisible());
  EXPECT_EQ(list.CloseStep, 0);
  // A window flattened to nothing and one with no pixels draw nothing, and never fail.
  list.Draw();
}

TEST_F(Window, ImmediateTextShowsOnlyWhileTheTopRowIsZero) {
  TVekWindow list;
  list.Setup(0, 0, 160, 96, false);
  // A cell of 30 by 12 pixels inside the area where the text at 8, 8 lands.
  const TRect cell = Rect(8, 10, 8 + 30, 10 + 12);
  auto inked = [&] {
    int32_t count = 0;
    for (int32_t y = cell.Top; y < cell.Bottom; ++y) {
      for (int32_t x = cell.Left; x < cell.Right; ++x) {
        // CleanFrame holds the window without text, so only pixels that differ from it count as
        // ink and the window skin's own pattern does not. Each comparison adds 0 or 1.
        count += list.FrameSheet.ScanLine(y)[x] != list.CleanFrame.ScanLine(y)[x];
      }
    }
    return count;
  };
  list.DrawText(8, 8, "Text", 0, false);
  EXPECT_EQ(inked(), 0);
  list.DrawText(8, 8, "Text", 0, true);
  EXPECT_GT(inked(), 0);
  // Ten items on five rows make a top row of 1 a valid position to scroll to.
  list.Count = 10;
  list.SetTopRow(1);
  list.DrawText(8, 8, "More", 0, true);
  // Zero here means more than that "More" was not painted: the earlier "Text" has gone from
  // FrameSheet as well.
  EXPECT_EQ(inked(), 0);
}

TEST_F(Window, EmptyAndRowlessWindowsNeverDivideByZero) {
  TListWindow list;
  list.Columns = 0;
  list.Setup(0, 0, 50, 10, false);
  // A height of 10 is less than the frame takes, and the count of rows stops at 0 instead of
  // turning negative.
  EXPECT_EQ(list.VisibleRows, 0);
  list.Count = 0;
  list.ActivateCursor(true);
  list.Refresh();
  list.ComposeContents();
  Step(list, 3);
  list.Draw();
  list.SetIndex(7);
  // With no items the last index would be -1, yet Index is held at 0. Code that reads the current
  // item must check Count, not the sign of Index.
  EXPECT_EQ(list.Index, 0);
}

TEST_F(Window, SetIndexClampsAndBringsTheItemIntoView) {
  TListWindow list;
  list.Setup(0, 0, 160, 96, false);
  list.Count = 12;
  list.SetIndex(40);
  EXPECT_EQ(list.Index, 11);
  // Item 11 becomes the last of five visible rows: 11 - 5 + 1 = 7. Going back to item 2 puts it on
  // the top row instead, so the list moves no further than it has to.
  EXPECT_EQ(list.TopRow, 7);
  list.SetIndex(2);
  EXPECT_EQ(list.TopRow, 2);
}

TEST_F(Window, TheGoldAmountAppearsWhenTheOpeningEnds) {
  VekgPartyInfo->Gold = 1234;
  TVekGoldWindow gold;
  gold.SetupAndRefresh(232, 0, 88, 32, true);
  auto drawn = [&] {
    int32_t count = 0;
    for (int32_t y = 8; y < 24; ++y) {
      for (int32_t x = 8; x < 80; ++x) {
        count += gold.FrameSheet.ScanLine(y)[x] != gold.CleanFrame.ScanLine(y)[x];
      }
    }
    return count;
  };
  EXPECT_EQ(drawn(), 0);
  Step(gold, 6);
  // The contents were refreshed by SetupAndRefresh, but they stay off FrameSheet through six
  // updates. The seventh, which ends the opening, puts them there.
  EXPECT_EQ(drawn(), 0);
  Step(gold);
  EXPECT_GT(drawn(), 0);
}

TEST_F(Window, HelpTextUsesNarrowSpacesAndRepaintsOnlyWhenChanged) {
  TVekHelpWindow help;
  help.Setup(0, 0, 320, 32, false);
  help.SetText(
      "A b \x81\x40"
      "c");
  // Single spaces become the byte 1, while the pair \x81\x40 passes unchanged. The literals are
  // split because a hex escape takes every hex digit after it: \x01b or \x40c would be read as one
  // character.
  EXPECT_EQ(help.Text,
            "A\x01"
            "b\x01"
            "\x81\x40"
            "c");
  // The sheet is flooded with the value 9 as a marker. Setting the same text again must leave it
  // there; a repaint would have wiped it.
  help.FrameSheet.FillRect(help.FrameSheet.BoundsRect(), 9);
  help.SetText(
      "A b \x81\x40"
      "c");
  EXPECT_EQ(help.FrameSheet.ScanLine(16)[100], 9);
  help.Hide();
  EXPECT_EQ(help.Text, "");
  EXPECT_FALSE(help.IsVisible());
}

TEST(SkillCost, FixedOrPercentAndHalved) {
  struct TCase {
    int32_t Fixed;
    bool Percent;
    int32_t Percentage, MaxSp;
    bool Half;
    int32_t Shown;
  } cases[] = {{0, true, 15, 33, false, 4}, {0, true, 15, 33, true, 2}, {5, false, 0, 33, true, 3},
               {5, false, 0, 33, false, 5}, {4, false, 0, 0, true, 2},  {0, true, 100, 999, false, 999}};
  for (const TCase& c : cases) {
    // The percentage drops its fraction, 33 x 15 / 100 = 4.95 to 4, but halving rounds up: 5
    // becomes 3 and 4 becomes 2.
    EXPECT_EQ(ShownSkillCost(c.Fixed, c.Percent, c.Percentage, c.MaxSp, c.Half), c.Shown)
        << c.Fixed << " " << c.Percentage << " " << c.MaxSp << " " << c.Half;
  }
}

TEST_F(Window, AnEmptyInventoryGivesNoItemsAndAnEmptyHelpLine) {
  VekgSystem->SceneId = scMenu;
  TVekItemWindow items;
  items.Setup(0);
  EXPECT_EQ(items.Count, 0);
  EXPECT_EQ(items.HelpWindow.Text, "");
  // With nothing in the list, CurrentItemId can still be called, and the id it gives is one that
  // IsValidChoice refuses.
  EXPECT_FALSE(items.IsValidChoice(items.CurrentItemId()));
  Step(items, 3);
  EXPECT_EQ(items.Index, 0);
}

TEST_F(Window, TheInventoryListsItemsWithTheirDescription) {
  VekgSystem->SceneId = scMenu;
  VekgPartyInfo->AddItem(1, 3);
  VekgPartyInfo->AddItem(2, 12);
  TVekItemWindow items;
  items.Setup(0);
  // Count is the number of different items, not of pieces: 3 of one and 12 of another are two
  // rows.
  EXPECT_EQ(items.Count, 2);
  EXPECT_EQ(items.Y, 32);
  EXPECT_EQ(items.CurrentItemId(), 1);
  EXPECT_TRUE(items.IsValidChoice(1));
  std::string help = VekItem->GetById(1).Description;
  // The help window stores spaces as the byte 1, so the description gets the same change before
  // the two are compared.
  for (char& c : help) {
    c = c == ' ' ? '\x01' : c;
  }
  EXPECT_EQ(items.HelpWindow.Text, help);
  items.Hide();
  EXPECT_FALSE(items.HelpWindow.IsVisible());
}

TEST_F(Window, TheMenuSkillListShowsTheHerosSkillsUnderAStatusLine) {
  VekgSystem->SceneId = scMenu;
  TVekgPlayerItem& hero = VekgPlayer->GetById(1);
  TVekSkillWindow skills;
  skills.Setup(1, 0);
  EXPECT_EQ(skills.Count, hero.SkillCount());
  EXPECT_EQ(skills.Y, 64);
  EXPECT_TRUE(skills.StatusWindow.IsVisible());
  EXPECT_FALSE(skills.SubsetMode);
  // A hero may know no skills in the loaded data. Then index 0 and SkillCount() - 1 would both
  // point at nothing, so the checks by index are passed over.
  if (hero.SkillCount() > 0) {
    EXPECT_EQ(skills.CurrentSkillId(), hero.GetSkill(0));
    skills.SelectSkill(hero.GetSkill(hero.SkillCount() - 1));
    EXPECT_EQ(skills.Index, hero.SkillCount() - 1);
  }
  int32_t inked = 0;
  for (int32_t x = 8; x < 300; ++x) {
    inked += skills.StatusWindow.FrameSheet.ScanLine(16)[x] != skills.StatusWindow.CleanFrame.ScanLine(16)[x];
  }
  EXPECT_GT(inked, 0);
}

TEST_F(Window, TranslucentWindowsShowOnlyTheirFramesWhenMessagesAreTransparent) {
  VekgSystem->SceneId = scField;
  VekBattle->TransparentWindows = 1;
  TVekWindow window;
  window.Setup(0, 0, 160, 80, false);
  EXPECT_EQ(window.BackgroundLayer.Opacity, 160);
  TTavlenBoard& board = FHarness.Board();
  board.FillRect(board.BoundsRect(), 0x00FF00);
  window.Draw();
  // The bottom right corner lies outside the 160 by 80 window. It gives the fill colour as the
  // board stores it in 16 bits, ready to compare with the pixel at the window's centre.
  const uint16_t green = board.ScanLine(239)[319];
  EXPECT_NE(board.ScanLine(40)[80], green);  // the translucent background over the green
  // The first Draw has already covered the centre, so the green must be laid again before the
  // second. MessageTransparent then takes effect without a new Setup.
  board.FillRect(board.BoundsRect(), 0x00FF00);
  VekgSystem->MessageTransparent = 1;
  window.Draw();
  EXPECT_EQ(board.ScanLine(40)[80], green);  // only the frame
  // Both flags sit in global objects that outlive this window, so they are set back for whatever
  // runs next. EXPECT does not leave the test on failure, so these lines are reached; an ASSERT
  // above them could skip them.
  VekBattle->TransparentWindows = 0;
  VekgSystem->MessageTransparent = 0;
}

}  // namespace
}  // namespace qw::test
