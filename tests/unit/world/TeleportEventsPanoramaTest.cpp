/*
 * Tests the list of teleport points and the teleport itself, the common events with their own
 * interpreters, and the panorama's scrolling and drawing. Each fixture starts a world in SetUp;
 * the one for common events fills the database beforehand, because the run-time items are made to
 * match it. The panorama tests mostly write a picture file, pass the settings to Setup and then
 * call LoadPicture, which builds the sheet that pieces are drawn from.
 */
#include <gtest/gtest.h>

#include "data/ErrorMessage.h"
#include "data/VD_CmnEvent.h"
#include "data/VD_MapTree.h"
#include "fixtures/WorldFixture.h"
#include "media/TavlenBoard.h"
#include "unit/world/WorldTest.h"
#include "world/SaveData.h"
#include "world/VGD_CmnEvent.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"

namespace qw {
namespace {

class TTeleportList : public test::TWorldTest {
 protected:
  void SetUp() override { Start(); }
  // Walks the list by index, so the tests see its order as well as its content.
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < VekgTeleport->Count(); ++i) {
      ids.push_back(VekgTeleport->ItemByIndex(i)->Id);
    }
    return ids;
  }
};

TEST_F(TTeleportList, KeepsTheEscapePointFirstAndTheDestinationsByMapId) {
  EXPECT_EQ(Ids(), std::vector<int32_t>{0});
  VekgTeleport->AddPoint(12, 1, 2, false, 0);
  VekgTeleport->AddPoint(3, 3, 4, true, 9);
  VekgTeleport->AddPoint(7, 5, 6, false, 0);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 7, 12}));
  VekgTeleport->RemovePoint(7);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 12}));
  ASSERT_NE(VekgTeleport->FindById(12), nullptr);
  EXPECT_EQ(VekgTeleport->FindById(12)->X, 1);
  EXPECT_EQ(VekgTeleport->FindById(3)->SwitchId, 9);
  VekgTeleport->AddPoint(7, 8, 8, false, 0);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 3, 7, 12}));
  // Adding a listed map again overwrites its entry; removing what is not listed does nothing.
  VekgTeleport->AddPoint(3, 0, 1, false, 0);
  // The entry had its switch on; the second AddPoint replaced that too, not only the position.
  EXPECT_EQ(VekgTeleport->FindById(3)->SwitchOn, 0);
  VekgTeleport->RemovePoint(99);
  EXPECT_EQ(VekgTeleport->Count(), 4);
  VekgTeleport->GetEscapePoint().MapId = 5;
  // The escape point cannot be taken out: removing id 0 resets it, so its map goes from 5 back to
  // 0.
  VekgTeleport->RemovePoint(0);
  EXPECT_EQ(Ids().front(), 0);
  EXPECT_EQ(VekgTeleport->GetEscapePoint().MapId, 0);
  VekgTeleport->Clear();
  EXPECT_EQ(Ids(), std::vector<int32_t>{0});
}

TEST_F(TTeleportList, ALoadedListAlwaysHasItsEscapePointFirst) {
  // Two items, -4 and 6, and no escape point.
  TMemoryStream stream;
  // The list is written as a count, then for each item its id and a 0 after it. On loading, the
  // item with id -4 is dropped, the missing escape point is put in front and 6 stays.
  WriteVarUInt(stream, 2);
  WriteVarUInt(stream, static_cast<uint32_t>(-4));
  WriteVarUInt(stream, 0);
  WriteVarUInt(stream, 6);
  WriteVarUInt(stream, 0);
  stream.SetPosition(0);
  VekgTeleport->LoadFromStream(stream);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{0, 6}));
}

TEST_F(TTeleportList, ATeleportToAnAreaGoesToItsParentMapAndTurnsOnItsSwitch) {
  TVekMapTree tree;
  TVekMapTree* saved = VekMapTree;
  // The global tree is swapped for a local one, and has to be put back before the local one is
  // destroyed at the end of the test.
  VekMapTree = &tree;
  tree.GetOrCreate(2);
  TVekMapTreeItem& area = tree.GetOrCreate(5);
  area.NodeType = kMapNodeArea;
  area.ParentId = 2;
  VekgParty->Facing = cdUp;
  VekgTeleport->AddPoint(5, 7, 8, true, 11);
  VekgTeleport->FindById(5)->Teleport();
  EXPECT_EQ(VekgParty->MapId, 2);
  EXPECT_EQ(VekgParty->X, 7);
  EXPECT_EQ(VekgParty->Y, 8);
  EXPECT_EQ(VekgParty->Facing, cdDown);
  EXPECT_EQ(VekgParty->MoveDirection, cdDown);
  EXPECT_TRUE(VekgSystem->GetSwitch(11));
  VekgTeleport->AddPoint(2, 1, 1, false, 12);
  VekgTeleport->FindById(2)->Teleport();
  EXPECT_EQ(VekgParty->MapId, 2);
  // The point names switch 12 but was added with its flag off, so the switch stays as it was.
  EXPECT_FALSE(VekgSystem->GetSwitch(12));
  VekMapTree = saved;
}

// Common events at run time: one item per database common event, with its own interpreter.
class TRunTimeCommonEvents : public test::TWorldTest {
 protected:
  void SetUp() override {
    // The definitions must be ready before Start, which makes a run-time item for each of them.
    VekCommonEvent->Reset(3);
    Definition(2).Trigger = ptParallel;
    Definition(2).SwitchCondition = 1;
    Definition(2).SwitchId = 4;
    AddLines(Definition(2), 2);
    Definition(3).Trigger = ptAutoStart;
    Start();
  }
  static TVekCommonEventItem& Definition(int32_t id) { return VekCommonEvent->GetById(id); }
  // Script lines before the end line.
  static void AddLines(TVekCommonEventItem& definition, int32_t count) {
    definition.Script.Clear();
    // The loop runs once more than count: the last line has code 0 and ends the script, so a count
    // of 2 gives three lines.
    for (int32_t i = 0; i <= count; ++i) {
      auto line = std::make_unique<TVekEventScriptLine>();
      line->Code = i < count ? 12410 : 0;
      definition.Script.Add(std::move(line));
    }
  }
  TVekgCommonEventItem& Item(int32_t id) { return VekgCommonEvent->GetById(id); }
};

TEST_F(TRunTimeCommonEvents, HoldOneItemPerDatabaseEvent) {
  EXPECT_EQ(VekgCommonEvent->Count(), 3);
  EXPECT_EQ(VekgCommonEvent->GetByIndex(2).Id, 3);
  try {
    // Index 3 is one past the last, as indexes start at 0 and ids at 1. The failure on the next
    // line is reached only if nothing was thrown.
    VekgCommonEvent->GetByIndex(3);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), LoadResString(SMissingCommonEvent));
  }
  VekCommonEvent->Add();
  // Adding to the database alone makes no run-time item; this call creates the one that is
  // lacking.
  VekgCommonEvent->FillMissing();
  EXPECT_EQ(VekgCommonEvent->Count(), 4);
}

TEST_F(TRunTimeCommonEvents, AParallelEventRunsWhileItsSwitchIsOnAndKeepsItsPlace) {
  Item(2).UpdateParallel();
  EXPECT_FALSE(Item(2).Scripter->IsRunning());
  VekgSystem->SetSwitch(4, true);
  Item(2).UpdateParallel();
  ASSERT_TRUE(Item(2).Scripter->IsRunning());
  TVekgScriptData& frame = *Item(2).Scripter->Frames->ItemByIndex(0);
  EXPECT_EQ(frame.Lines.Count(), 3);
  EXPECT_EQ(frame.EventId, 0);
  frame.LineIndex = 1;
  VekgSystem->SetSwitch(4, false);
  Item(2).UpdateParallel();
  EXPECT_EQ(Item(2).Scripter->Frames->ItemByIndex(0)->LineIndex, 1) << "not run while the switch is off";
  VekgSystem->SetSwitch(4, true);
  Item(2).UpdateParallel();
  // Resumed at line 1, the script without waits runs on to its end and stops where it starts over.
  ASSERT_TRUE(Item(2).Scripter->IsRunning());
  EXPECT_EQ(Item(2).Scripter->Frames->ItemByIndex(0)->LineIndex, 0);
  // An event of another trigger never runs here.
  Item(3).UpdateParallel();
  EXPECT_FALSE(Item(3).Scripter->IsRunning());
}

TEST_F(TRunTimeCommonEvents, AnAutoStartEventIsDueWithCommandsAndItsCondition) {
  EXPECT_FALSE(Item(3).IsAutorunDue());  // only the end line
  // One command before the end line is enough to make the event due.
  AddLines(Definition(3), 1);
  EXPECT_TRUE(Item(3).IsAutorunDue());
  Definition(3).SwitchCondition = 1;
  Definition(3).SwitchId = 9;
  EXPECT_FALSE(Item(3).IsAutorunDue());
  VekgSystem->SetSwitch(9, true);
  EXPECT_TRUE(Item(3).IsAutorunDue());
  EXPECT_FALSE(Item(2).IsAutorunDue());
  // An item whose database event is gone does nothing.
  VekCommonEvent->Reset(1);
  EXPECT_FALSE(Item(3).IsAutorunDue());
  Item(3).UpdateParallel();
}

TEST_F(TRunTimeCommonEvents, AnInterpreterSavedOnAnotherMapEditionIsNotRead) {
  TCatalogVarData d;
  Item(1).DescribeField(1, d, true);
  EXPECT_EQ(d.Kind, dkRecord);
  // Stamp 5 no longer matches the map, so the interpreter's field is withheld when the flag is
  // true, for loading, and still described when it is false, for saving. The kind is reset in
  // between, so that the earlier dkRecord cannot pass for an answer.
  VekgParty->MapStamp = 5;
  ASSERT_FALSE(IsMapStampCurrent());
  d.Kind = dkNone;
  Item(1).DescribeField(1, d, true);
  EXPECT_EQ(d.Kind, dkNone);
  Item(1).DescribeField(1, d, false);
  EXPECT_EQ(d.Kind, dkRecord);
}

// The panorama: scrolling in 1/32 pixel, wrapped by the picture's size.
class TPanorama : public test::TWorldTest {
 protected:
  void SetUp() override { Start(); }
  TVekgPanorama& Panorama() { return *VekgPanorama; }
  void Load(int32_t width, int32_t height, int32_t mapWidth, int32_t mapHeight, bool hScroll, bool hAuto,
            int32_t hSpeed) {
    fixture::WritePatternPicture(GamePath() + "Panorama/Sky.bmp", width, height);
    Panorama().Setup("Sky", true, hScroll, false, hAuto, false, false, false, false, true, hSpeed, 0,
                     mapWidth, mapHeight);
    Panorama().LoadPicture();
  }
};

TEST_F(TPanorama, AutoScrollMovesByAPowerOfTwoAndWraps) {
  Load(320, 240, 20, 15, true, true, -3);
  ASSERT_EQ(Panorama().Width, 320);
  // A picture of 320 pixels is 320 * 32 = 10240 units wide. Speed -3 moves forward by 2^3 = 8, so
  // 10224 becomes 10232 and then 10240, which wraps to 0. Speed 2 moves back by 2^2 = 4, from 0 to
  // 10236, and speed 0 does not move.
  Panorama().SetScrollX(10240 - 16);
  Panorama().AutoScroll();
  EXPECT_EQ(Panorama().ScrollX, 10240 - 8);
  Panorama().AutoScroll();
  EXPECT_EQ(Panorama().ScrollX, 0);
  Panorama().HSpeed = 2;
  Panorama().AutoScroll();
  EXPECT_EQ(Panorama().ScrollX, 10240 - 4);
  Panorama().HSpeed = 0;
  Panorama().AutoScroll();
  EXPECT_EQ(Panorama().ScrollX, 10240 - 4);
  // No 32-bit step can hold a power of this size, so only the range of the result is checked.
  Panorama().HSpeed = INT32_MIN;
  Panorama().AutoScroll();
  EXPECT_GE(Panorama().ScrollX, 0);
  EXPECT_LT(Panorama().ScrollX, 10240);
}

struct TScrollCase {
  int32_t Width;
  int32_t Value;
  int32_t Expected;
};

class TPanoramaWrap : public TPanorama, public ::testing::WithParamInterface<TScrollCase> {};

TEST_P(TPanoramaWrap, IsATrueModulo) {
  Panorama().Width = GetParam().Width;
  Panorama().Height = GetParam().Width;
  Panorama().SetScrollX(GetParam().Value);
  Panorama().SetScrollY(GetParam().Value);
  EXPECT_EQ(Panorama().ScrollX, GetParam().Expected);
  EXPECT_EQ(Panorama().ScrollY, GetParam().Expected);
}

// The size in units is the width times 32. Both -1 and -20481, which is two widths and one unit
// below 0, wrap to 10239, where the % operator alone would give -1. Width 0 must give 0 without
// dividing by it, and INT32_MIN is a multiple of 32, so width 1 gives 0.
INSTANTIATE_TEST_SUITE_P(Scrolls, TPanoramaWrap,
                         ::testing::Values(TScrollCase{320, 100, 100}, TScrollCase{320, 10240, 0},
                                           TScrollCase{320, -1, 10239}, TScrollCase{320, -20481, 10239},
                                           TScrollCase{0, 77, 0}, TScrollCase{1, INT32_MIN, 0},
                                           TScrollCase{300, INT32_MAX, INT32_MAX % 9600}));

struct TRepositionCase {
  const char* Name;
  int32_t MapWidth;
  int32_t PictureWidth;
  int32_t CameraX;
  bool Follow;
  int32_t Expected;
};

class TPanoramaReposition : public TPanorama, public ::testing::WithParamInterface<TRepositionCase> {};

TEST_P(TPanoramaReposition, FollowsTheCameraInProportion) {
  const TRepositionCase& c = GetParam();
  // The camera is placed before the picture is loaded, because the scroll is checked straight
  // after loading.
  VekgMap->CameraX = c.CameraX;
  fixture::WritePatternPicture(GamePath() + "Panorama/Sky.bmp", c.PictureWidth, 16);
  Panorama().Setup("Sky", true, false, false, false, false, false, false, false, c.Follow, 0, 0, c.MapWidth,
                   15);
  Panorama().LoadPicture();
  EXPECT_EQ(Panorama().ScrollX, c.Expected);
}

// The camera counts 16 units to a pixel. A map of 40 tiles is 640 pixels, which leaves 320 beyond
// the screen, or 5120 units; a picture of 480 pixels leaves 160. At the right edge the picture has
// moved by all 160 pixels, half way by 80. A map as wide as the screen leaves 0 units to divide
// by, so it has to be caught first.
INSTANTIATE_TEST_SUITE_P(
    Camera, TPanoramaReposition,
    ::testing::Values(TRepositionCase{"MapAsWideAsTheScreen", 20, 640, 0, true, 0},
                      TRepositionCase{"MapNarrowerThanTheScreen", 10, 640, -2560, true, 0},
                      TRepositionCase{"AtTheRightEdge", 40, 480, 5120, true, 160 * 32},
                      TRepositionCase{"HalfWay", 40, 480, 2560, true, 80 * 32},
                      TRepositionCase{"PictureNoWiderThanTheScreen", 40, 320, 5120, true, 0},
                      TRepositionCase{"NotFollowing", 40, 480, 5120, false, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TPanorama, TheSheetRepeatsTheLeftColumnsAndTopRowsSoAPieceNeverWraps) {
  Load(40, 24, 20, 15, true, false, 0);
  // The sheet is one piece, 16 pixels, larger each way: 40 + 16 = 56 and 24 + 16 = 40.
  ASSERT_EQ(Panorama().Sheet.Width(), 56);
  ASSERT_EQ(Panorama().Sheet.Height(), 40);
  for (int32_t y = 0; y < 40; ++y) {
    for (int32_t x = 0; x < 56; ++x) {
      ASSERT_EQ(Panorama().Sheet.ScanLine(y)[x], fixture::PatternIndex(x % 40, y % 24, 40)) << x << "," << y;
    }
  }
  TTavlenBoard board;
  board.SetSize(320, 240);
  // Scrolled to 30 pixels: the piece at screen x 0 starts at picture column 30 and runs into the margin.
  Panorama().SetScrollX(30 * 32);
  // Sheet columns 30 to 45 are copied in one run; 40 to 45 lie in the margin and repeat picture
  // columns 0 to 5.
  Panorama().DrawPieceOn(board, 0, 0, 0, 0);
  for (int32_t x = 0; x < 16; ++x) {
    EXPECT_EQ(board.ScanLine(5)[x], Panorama().Sheet.ColorTable[fixture::PatternIndex((30 + x) % 40, 5, 40)])
        << x;
  }
}

TEST_F(TPanorama, APictureSmallerThanAPieceIsRepeatedAndDrawsInsideItsSheet) {
  Load(5, 3, 20, 15, true, false, 0);
  // 5 + 16 = 21: the margin is wider than the picture, so it holds several repeats of it.
  ASSERT_EQ(Panorama().Sheet.Width(), 21);
  TTavlenBoard board;
  board.SetSize(320, 240);
  // The positions run past both screen edges and the shake moves the source, yet each piece must
  // stay inside the sheet and the board.
  for (int32_t x = -32; x < 352; x += 16) {
    Panorama().DrawPieceOn(board, x, 16, 7, -3);
  }
  // The piece at (0, 16) shaken by (7, -3) starts at sheet column (5 - 7) mod 5 = 3, row (3 + 16 + 3) mod 3
  // = 1.
  EXPECT_EQ(board.ScanLine(16)[0], Panorama().Sheet.ColorTable[fixture::PatternIndex(3, 1, 5)]);
}

TEST_F(TPanorama, WithoutAPictureOrWhenDisabled) {
  // An enabled panorama without a name still gets a 16 pixel picture and its margin; a disabled
  // one gets no sheet, and drawing it leaves the board as it was.
  Panorama().Setup("", true, false, false, false, false, false, false, false, true, 0, 0, 20, 15);
  Panorama().LoadPicture();
  EXPECT_EQ(Panorama().Width, 16);
  EXPECT_EQ(Panorama().Sheet.Width(), 32);
  Panorama().Setup("Sky", false, false, false, false, false, false, false, false, true, 0, 0, 20, 15);
  Panorama().LoadPicture();
  EXPECT_EQ(Panorama().Width, 0);
  EXPECT_EQ(Panorama().Sheet.Width(), 0);
  TTavlenBoard board;
  board.SetSize(320, 240);
  Panorama().DrawPieceOn(board, 0, 0, 0, 0);
  EXPECT_EQ(board.ScanLine(0)[0], 0);
  Panorama().LoadFrame("");
  EXPECT_EQ(Panorama().Width, 16);
  fixture::WritePatternPicture(GamePath() + "Frame/Back.bmp", 64, 32);
  Panorama().LoadFrame("Back");
  EXPECT_EQ(Panorama().Width, 64);
  EXPECT_EQ(Panorama().Height, 32);
}

TEST_F(TPanorama, ALoadedGameStartsItsOwnScrollAtZero) {
  Load(320, 240, 20, 15, true, true, -3);
  Panorama().SetScrollX(800);
  // An empty record brings no scroll, so 800 falls back to 0, while the width set by the loaded
  // picture is kept.
  test::LoadRecord(Panorama(), test::RecordOf({}));
  EXPECT_EQ(Panorama().ScrollX, 0);
  EXPECT_EQ(Panorama().Width, 320);
  EXPECT_EQ(test::Chunks(Panorama()).size(), 0u);
}

}  // namespace
}  // namespace qw
