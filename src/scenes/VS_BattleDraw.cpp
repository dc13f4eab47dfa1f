// Painting a battle frame, and the battle's own windows: the party status with the time gauges, the
// monster list with its status line, and the four-line message window.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "data/RuntimeData.h"
#include "data/VD_Animation.h"
#include "data/VD_Battle.h"
#include "data/VD_Ground.h"
#include "data/VD_Status.h"
#include "data/VD_Vocabulary.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_World.h"
#include "world/VGD_Monster.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"
#include "world/WorldGlobals.h"

namespace qw {

// Paints a battle frame from back to front: backdrop, battlers, animations, damage numbers and
// weather, then the windows, the target cursor and the timers. DrawBattlers fills and sorts one
// order list, which the animation and damage passes reuse, so it has to run before them. The
// windows take their sizes and row spacing from the battle layout and the small-window setting,
// and repaint their contents in Refresh apart from drawing. The monster window maps its rows to
// living monsters, and the target cursor and status line follow that mapping.
bool CompareOrder(const TOrder& a, const TOrder& b) {
  if (a.Key != b.Key) {
    return a.Key < b.Key;
  }
  if (a.Index != b.Index) {
    return a.Index > b.Index;
  }
  return a.IsActor < b.IsActor;
}

namespace {

std::string Padded(const char* format, int32_t value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// Missing battle data and values outside 0 to 2 fall back to layout 0, so a stored 3 gives 0 and
// callers need handle only three cases.
int32_t BattleLayout() {
  const int32_t layout = VekBattle != nullptr ? VekBattle->Layout : 0;
  return layout >= 0 && layout <= 2 ? layout : 0;
}

bool Small() {
  return VekBattle != nullptr && VekBattle->SmallWindows == 1;
}

// Has to agree with TextTop and the heights in SetupLayout: four rows end at 2 + 4 * 15 = 62 of 68
// pixels in small mode, and at 8 + 4 * 16 = 72 of 80 otherwise.
int32_t RowStep() {
  return Small() ? 15 : 16;
}

int32_t TextTop() {
  return Small() ? 2 : 8;
}

// The screen's tint and flash on a backdrop sheet.
void ApplyScreenColors(const TVekgScreen& screen, TTavlenSheet& sheet) {
  sheet.ScreenColor.SetToneAndFlash(screen.GetTintRed(), screen.GetTintGreen(), screen.GetTintBlue(),
                                    screen.GetTintSaturation(), screen.FlashRed, screen.FlashGreen,
                                    screen.FlashBlue, screen.GetFlashStrength(), true);
}

}  // namespace

// ---- Status window ----

void TVekBattleStatusWindow::SetupLayout() {
  // Position and size are paired so that the right edge stays at 320 (104 + 216 or 76 + 244) and
  // the bottom edge at 240 (172 + 68 or 160 + 80). A change to one number needs its partner
  // changed too.
  const int32_t layout = BattleLayout();
  const int32_t x = layout == 0 ? 104 : 76;
  const int32_t width = layout == 0 ? 216 : 244;
  if (Small()) {
    TVekWindow::Setup(x, 172, width, 68, false);
  } else {
    TVekWindow::Setup(x, 160, width, 80, false);
  }
  Count = VekgPartyInfo->MemberCount;
  // VisibleRows may only grow here, so the whole party fits without scrolling and the down arrow
  // test in Draw fails for this Count.
  VisibleRows = std::max(VisibleRows, Count);
  Refresh();
}

// A row past the party's end draws nothing. Layout 0 shows just the current HP, because Draw puts
// the time gauge in the space to its right; the other layouts print HP with its maximum, and SP.
void TVekBattleStatusWindow::DrawItem(int32_t, int32_t y, int32_t index) {
  TVekgPlayerItem* hero = index < VekgPartyInfo->MemberCount ? VekgPartyInfo->GetMember(index) : nullptr;
  if (hero == nullptr) {
    return;
  }
  std::string text;
  hero->GetName(text);
  DrawText(8, y, text, 0, false);
  hero->GetStatusName(text);
  DrawText(84, y, text, hero->GetStatusColor(), false);
  if (BattleLayout() == 0) {
    DrawText(140, y, Padded("%4d", hero->Hp), hero->GetHpColor(), false);
    return;
  }
  DrawText(140, y, VekVocabulary->Term(vtHpShort), 1, false);
  DrawText(206, y, VekVocabulary->Term(vtSpShort), 1, false);
  DrawText(152, y, Padded("%4d", hero->Hp), hero->GetHpColor(), false);
  DrawText(176, y, Padded("/%4d", hero->GetMaxHp()), 0, false);
  DrawText(218, y, Padded("%3d", hero->Sp), hero->GetSpColor(), false);
}

void TVekBattleStatusWindow::Draw() {
  if (!IsVisible()) {
    return;
  }
  const int32_t layout = BattleLayout();
  TTavlenBoard& board = MainDraw->Board();
  TVekSystemGraphic& graphic = SceneSystemGraphic();
  if (layout != 2) {
    // Every eighth frame the rows are painted anew, so changed HP and statuses appear without the
    // battle code asking for it. The cursor's cell comes after Refresh, which would otherwise
    // paint over it.
    if (FrameCounter % 8 == 0) {
      Count = VekgPartyInfo->MemberCount;
      Refresh();
      if (CursorShown) {
        DrawCell(Index, true);
      }
    }
    TVekWindow::Draw();
  }
  // Leaving here also skips the scroll arrows and the actor cursor further down, not just the
  // gauges.
  if (!Gauges) {
    return;
  }
  const int32_t step = RowStep();
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    const int32_t y = Y + TextTop() + i * step;
    // Turns the time gauge into 0 to 25 steps. Dividing GaugeMax first keeps the numbers small but
    // needs GaugeMax to be at least 25, or the divisor is 0. A gauge of ten such steps gives 10,
    // and the clamp catches anything outside the range.
    const int32_t fill = std::clamp(hero.Gauge / (GaugeMax / 25), 0, 25);
    if (layout == 0) {
      graphic.DrawGauge(board, X + 176, y, fill, 2);
    } else if (layout == 1) {
      // With the translucent option the gauge belongs between background and frame; the window is
      // drawn whole, so it goes on top either way.
      graphic.DrawTranslucentGauge(board, X + 212, y, fill, 2);
    } else {
      // Layout 2 has no window behind it: each member gets an 80-pixel column with a face, and
      // rows one to three hold the HP, SP and time gauges.
      const int32_t column = X + 80 * i;
      const int32_t top = Y + TextTop();
      VekgPartyInfo->DrawFace(i, column, top + step);
      const int32_t maxHp = hero.GetMaxHp();
      const int32_t maxSp = hero.GetMaxSp();
      // Multiplying before dividing keeps the fraction: 150 of 400 HP gives 3750 / 400 = 9 of 25
      // steps. A maximum of 0 yields an empty gauge instead of a division by zero.
      graphic.DrawGauge(board, column + 48, top + step, maxHp > 0 ? hero.Hp * 25 / maxHp : 0, 0);
      // Right-aligns a number at column + 72 with 8 pixels a digit: 150 has three digits and
      // starts at column + 48. From 1000 up a value counts as four digits.
      const auto numberX = [column](int32_t value) {
        const int32_t digits = value >= 1000 ? 4 : value >= 100 ? 3 : value >= 10 ? 2 : 1;
        return column + 72 - 8 * digits;
      };
      graphic.DrawNumber(board, numberX(hero.Hp), top + step, hero.Hp);
      graphic.DrawGauge(board, column + 48, top + 2 * step, maxSp > 0 ? hero.Sp * 25 / maxSp : 0, 1);
      graphic.DrawNumber(board, numberX(std::min(hero.Sp, 999)), top + 2 * step, std::min(hero.Sp, 999));
      graphic.DrawGauge(board, column + 48, top + 3 * step, fill, 2);
    }
  }
  // The arrows blink, shown for 20 frames and hidden for the next 20.
  if ((FrameCounter / 20) % 2 == 0) {
    if (TopRow > 0) {
      graphic.DrawUpArrow(board, X + Width / 2 - 8, Y);
    }
    if (TopRow + VisibleRows < Count) {
      graphic.DrawDownArrow(board, X + Width / 2 - 8, Y + Height - 8);
    }
  }
  if (CursorShown && CursorActive && Index >= 0 && Index < VekgPartyInfo->MemberCount) {
    const TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(Index);
    graphic.DrawActorCursor(board, hero.X, hero.Y - 40, FrameCounter);
  }
}

// ---- Monster window ----

void TVekBattleMonsterWindow::Setup() {
  StatusNameWindow.Setup(0, 0, 320, 32, false);
  StatusNameWindow.Hide();
  if (BattleLayout() == 0) {
    if (Small()) {
      TVekWindow::Setup(0, 176, 104, 64, false);
    } else {
      TVekWindow::Setup(0, 160, 104, 80, false);
    }
  } else {
    // In the other layouts the list lies below 240, where the battle windows end, so it isn't seen
    // but still holds the troop and the selected row.
    TVekWindow::Setup(0, 256, 32, 80, false);
  }
  // Troop holds member numbers of living monsters, so a row is not a member number. With member 1
  // of three dead, Troop is {0, 2} and row 1 means member 2; go through CurrentMonster to
  // translate.
  Troop.clear();
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    TVekgMonsterItem& monster = *VekgMonster->Member(i);
    if (monster.Present && monster.Hp > 0) {
      Troop.push_back(i);
      monster.UpdateTopStatuses();
    }
  }
  Count = static_cast<int32_t>(Troop.size());
  ActivateCursor(true);
  Refresh();
}

// Returns 0 when no row is valid, which is also a real member number. Callers have to check that
// Troop isn't empty first, as ShowStatusNames and the scene's Draw do.
int32_t TVekBattleMonsterWindow::CurrentMonster() const {
  return Index >= 0 && Index < static_cast<int32_t>(Troop.size()) ? Troop[static_cast<size_t>(Index)] : 0;
}

void TVekBattleMonsterWindow::DrawItem(int32_t x, int32_t y, int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(Troop.size())) {
    return;
  }
  std::string name;
  VekgMonster->Member(Troop[static_cast<size_t>(index)])->GetName(name);
  DrawText(x, y, name, 0, false);
}

void TVekBattleMonsterWindow::Hide() {
  TVekWindow::Hide();
  StatusNameWindow.Hide();
}

void TVekBattleMonsterWindow::ShowStatusNames() {
  if (Troop.empty()) {
    return;
  }
  if (!StatusNameWindow.IsVisible()) {
    StatusNameWindow.Setup(0, 0, 320, 32, false);
  }
  StatusNameWindow.Contents.FillRect(StatusNameWindow.Contents.BoundsRect(), 0);
  const TVekgMonsterItem& monster = *VekgMonster->Member(CurrentMonster());
  bool any = false;
  for (int32_t i = 0; i < 5; ++i) {
    const int32_t id = monster.TopStatuses[static_cast<size_t>(i)];
    // Skips unused slots and ids beyond the status table. The column comes from the slot number,
    // so a skipped slot leaves a gap and the names after it don't move left.
    if (id <= 0 || VekStatus == nullptr || id > VekStatus->Count()) {
      continue;
    }
    const TVekStatusItem& status = VekStatus->GetById(id);
    StatusNameWindow.DrawText(54 * i + 8, 8, status.Name, status.Color, false);
    any = true;
  }
  if (any) {
    StatusNameWindow.Refresh();
    StatusNameWindow.Contents.FillRect(StatusNameWindow.Contents.BoundsRect(), 0);
    // Needs no test for a null VekStatus, because any becomes true only when the first pass found
    // the table. With no valid status the window isn't drawn at all in this frame.
    for (int32_t i = 0; i < 5; ++i) {
      const int32_t id = monster.TopStatuses[static_cast<size_t>(i)];
      if (id > 0 && id <= VekStatus->Count()) {
        const TVekStatusItem& status = VekStatus->GetById(id);
        StatusNameWindow.DrawText(54 * i + 8, 8, status.Name, status.Color, true);
      }
    }
    StatusNameWindow.Draw();
  }
}

// ---- Message window ----

void TVekBattleMessageWindow::Open() {
  // Open empties all lines, so text set before it is lost; SetLine has to come afterwards, as in
  // ShowActionName.
  Setup(0, 0, 320, 32, false);
  for (std::string& line : Lines) {
    line.clear();
  }
  Refresh();
}

// Line numbers outside 0 to 3 are ignored. On a hidden window the text is stored but not painted,
// since Refresh returns early.
void TVekBattleMessageWindow::SetLine(int32_t line, const std::string& text) {
  if (line < 0 || line > 3) {
    return;
  }
  Lines[static_cast<size_t>(line)] = text;
  Refresh();
}

void TVekBattleMessageWindow::Refresh() {
  if (!IsVisible()) {
    return;
  }
  TVekWindow::Refresh();
  for (size_t i = 0; i < Lines.size(); ++i) {
    if (!Lines[i].empty()) {
      DrawText(8, 8 + 16 * static_cast<int32_t>(i), Lines[i], 0, true);
    }
  }
}

// ---- The battle message lines ----

void TVekBattleScene::ShowActionName(const std::string& name) {
  BattleMessageWindow.Open();
  BattleMessageWindow.SetLine(0, name);
  Wait(10, 40);
  BattleMessageWindow.Hide();
}

void TVekBattleScene::ShowMiss() {
  ClearMessageLines();
  VekgSystem->PlaySound(VekgSystem->GetEvasionSound());
}

void TVekBattleScene::ClearMessageLines() {
  for (int32_t line = std::max(MessageLine, 0); line < 4; ++line) {
    BattleMessageWindow.Lines[static_cast<size_t>(line)].clear();
  }
}

// ---- The scene's picture ----

void TVekBattleScene::DrawBattlers(std::vector<TOrder>& order) {
  TTavlenBoard& board = MainDraw->Board();
  for (int32_t i = 0; i < VekgMonster->Count(); ++i) {
    const TVekgMonsterItem& monster = *VekgMonster->Member(i);
    // A monster left out here also gets no damage number and no part in an animation aimed at the
    // whole side, since both walk this list.
    if (monster.IsVisible()) {
      order.push_back(TOrder{i, monster.GetDrawOrderKey(), 0});
    }
  }
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    // Entries store hero.Id for actors but the member number for monsters, hence GetById for one
    // and Member for the other wherever the list is read.
    const TVekgPlayerItem& hero = *VekgPartyInfo->GetMember(i);
    order.push_back(TOrder{hero.Id, hero.GetDrawOrderKey(), 1});
  }
  // Later entries paint over earlier ones. With equal keys the higher index goes first, so 3 is
  // drawn before 1 and 1 ends up in front; if the index is equal too, the actor covers the
  // monster.
  std::sort(order.begin(), order.end(), CompareOrder);
  for (const TOrder& entry : order) {
    if (entry.IsActor != 0) {
      VekgPlayer->GetById(entry.Index).DrawBattler(board);
    } else {
      VekgMonster->Member(entry.Index)->DrawBattler(board);
    }
  }
}

void TVekBattleScene::DrawAnimations(const std::vector<TOrder>& order) {
  TTavlenBoard& board = MainDraw->Board();
  const auto drawSide = [&](TBattleAnimationPlayer& player, bool monsterSide) {
    if (!player.Running || player.AnimationId <= 0 || player.Target < kAnimationAllTargets ||
        player.Graphic == nullptr || VekAnimation == nullptr || player.AnimationId > VekAnimation->Count()) {
      return;
    }
    const TVekAnimationItem& animation = VekAnimation->GetById(player.AnimationId);
    // Each animation frame lasts two counts, so counters 4 and 5 both show frame 2.
    const int32_t frame = player.Counter / 2;
    // Scope 1 is drawn once at a fixed screen point, whatever the target is.
    if (animation.Scope == 1) {
      player.Graphic->DrawFrame(board, 160, 80, frame, animation.Large != 0);
      return;
    }
    if (monsterSide) {
      if (player.Target >= 0) {
        if (TVekgMonsterItem* monster = VekgMonster->Member(player.Target)) {
          monster->DrawAnimation(board, *player.Graphic, player.AnimationId, frame);
        }
        return;
      }
      for (const TOrder& entry : order) {
        if (entry.IsActor == 0) {
          VekgMonster->Member(entry.Index)->DrawAnimation(board, *player.Graphic, player.AnimationId, frame);
        }
      }
      return;
    }
    // For the party a single target is a position in the party, not a hero id as in the order
    // list.
    if (player.Target >= 0) {
      if (player.Target < VekgPartyInfo->MemberCount) {
        VekgPartyInfo->GetMember(player.Target)
            ->DrawAnimation(board, *player.Graphic, player.AnimationId, frame);
      }
      return;
    }
    for (const TOrder& entry : order) {
      if (entry.IsActor != 0) {
        VekgPlayer->GetById(entry.Index).DrawAnimation(board, *player.Graphic, player.AnimationId, frame);
      }
    }
  };
  drawSide(VekgMonster->Animation, true);
  drawSide(VekgPlayer->Animation, false);
}

void TVekBattleScene::Draw() {
  TTavlenBoard& board = MainDraw->Board();
  board.FillRect(board.BoundsRect(), 0);
  const TVekgScreen& screen = *VekgScreen;
  const int32_t shakeX = screen.ShakeX;
  const int32_t shakeY = screen.ShakeY;
  if (Started != 0) {
    if (TerrainBackground()) {
      ApplyScreenColors(screen, BackdropLayer1.Sheet);
      const bool second = VekGround->GetById(TerrainId).Layer2Enabled != 0;
      if (second) {
        ApplyScreenColors(screen, BackdropLayer2.Sheet);
      }
      for (int32_t row = -1; row <= 15; ++row) {
        for (int32_t column = -1; column <= 20; ++column) {
          // The remainder keeps the sign of its left operand, so a shake of 5 moves the tiles
          // right by 5, -5 moves them left by 5, and 20 moves them by 4. The extra row and column
          // at -1 and the ones at 15 and 20 fill the edges this uncovers.
          const int32_t x = 16 * column - ((-shakeX) % 16);
          const int32_t y = 16 * row - ((-shakeY) % 16);
          BackdropLayer1.DrawPiece(x, y, shakeX, shakeY);
          if (second) {
            BackdropLayer2.DrawPiece(x, y, shakeX, shakeY);
          }
        }
      }
    } else if (BackdropSheet.Width() > 0) {
      ApplyScreenColors(screen, BackdropSheet);
      board.Draw(shakeX, shakeY, BackdropSheet, Rect(0, 0, 320, BackdropSheet.Height()));
    }
    std::vector<TOrder> order;
    order.reserve(12);
    DrawBattlers(order);
    DrawAnimations(order);
    // A pass of its own, so no battler or animation drawn later can cover a number.
    for (const TOrder& entry : order) {
      if (entry.IsActor != 0) {
        VekgPlayer->GetById(entry.Index).DrawDamage(board, shakeX, shakeY);
      } else {
        VekgMonster->Member(entry.Index)->DrawDamage(board, shakeX, shakeY);
      }
    }
    VekgScreen->DrawWeather(board);
  }
  StatusWindow.Draw();
  PartyCommandWindow.Draw();
  SkillWindow.Draw();
  ItemWindow.Draw();
  TargetStatusWindow.Draw();
  MonsterWindow.Draw();
  bool hideCommands = false;
  if (Layout() == 2) {
    const int32_t index = StatusWindow.Index;
    hideCommands =
        index >= 0 && index < VekgPartyInfo->MemberCount && VekgPartyInfo->GetMember(index)->BattleAuto;
  }
  if (!hideCommands) {
    ActorCommandWindow.Draw();
  }
  BattleMessageWindow.Draw();
  VekMessageWindow->Draw();
  // The Troop check guards CurrentMonster, which would answer 0 for an empty list and put the
  // cursor on member 0.
  if (TargetCursorShown != 0 && !MonsterWindow.Troop.empty()) {
    MonsterWindow.ShowStatusNames();
    const TVekgMonsterItem& monster = *VekgMonster->Member(MonsterWindow.CurrentMonster());
    // Centres the cursor over the picture: X 100 and a width of 48 give 124. Without a picture X
    // is used as it is.
    TargetCursorX = monster.X + (monster.PictureSheet != nullptr ? monster.PictureWidth() / 2 : 0);
    TargetCursorY = monster.Y;
    SceneSystemGraphic().DrawTargetCursor(board, TargetCursorX, TargetCursorY, MonsterWindow.FrameCounter);
  }
  const TVekgPartyInfo& info = *VekgPartyInfo;
  if (info.Timer1InBattle != 0 && info.Timer1Visible != 0) {
    SceneSystemGraphic().DrawTimer(board, 4, 140, info.Timer1Frames);
  }
  if (info.Timer2InBattle != 0 && info.Timer2Visible != 0) {
    SceneSystemGraphic().DrawTimer(board, 276, 140, info.Timer2Frames);
  }
}

}  // namespace qw
