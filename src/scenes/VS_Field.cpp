/*
 * Steps and paints the map scene around one shared signal, the scene id. Update advances the world
 * in a fixed order, carries out a noted teleport and then tests the id; when something in the step
 * has changed it, the field fades out and forgets that it was entered. Draw first works out the
 * tile grid for the current camera and shake, fills FCells and the three character lists, and then
 * paints from them, so those members hold good for one frame. Battle, inn and game over run as
 * blocking sequences that present their own frames and must keep their order of music, fades and
 * scene change.
 */
#include "scenes/VS_Field.h"

#include <algorithm>

#include "data/RandomUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Ground.h"
#include "data/VD_System.h"
#include "media/GR_ChipSet.h"
#include "media/MultiInput.h"
#include "media/Sonvara.h"
#include "media/TavlenDraw.h"
#include "scenes/VS_Battle.h"
#include "scenes/VS_Message.h"
#include "scenes/VS_World.h"
#include "world/MapWorld.h"
#include "world/VGD_Event.h"
#include "world/VGD_Map.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Player.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Scripter.h"
#include "world/VGD_Ship.h"
#include "world/VGD_System.h"

namespace qw {

TVekFieldScene* VekFieldScene = nullptr;

namespace {

// FCells holds 22 * 17 = 374 cells, row by row. Draw fills it and DrawTilePass reads it with the
// same running index, so both loops must keep the same bounds and order.
constexpr int32_t kGridColumns = kGridLastColumn - kGridFirstColumn + 1;  // 22
constexpr int32_t kGridRows = kGridLastRow - kGridFirstRow + 1;           // 17
// With a pixel offset of 0 the bands -1 to 16 take feet from y = -15 to y = 272, a tile beyond the
// top and well below the last visible row.
constexpr int32_t kFirstBand = -1;
constexpr int32_t kLastBand = 16;
constexpr int32_t kInnWaitFrames = 600;

// Update asks this after the whole step, because the code it runs may have chosen another scene.
// With no system object the answer is no, as if the field had been left.
bool InField() {
  return VekgSystem != nullptr && VekgSystem->SceneId == scField;
}

// Null when there is no map or its graphic is of another type, so callers must test the result.
TVekChipSetGraphic* ChipSetGraphic() {
  return VekgMap != nullptr ? dynamic_cast<TVekChipSetGraphic*>(VekgMap->GetChipSetGraphic()) : nullptr;
}

void CloseMessage() {
  if (VekMessageWindow != nullptr) {
    VekMessageWindow->Close();
  }
}

// An empty party, or one that cannot be looked up, counts as alive, so it never leads to game
// over. Member ids without a hero are skipped; if none of the ids gives a living hero the party is
// dead.
bool PartyAlive() {
  if (VekgPartyInfo == nullptr || VekgPartyInfo->MemberCount == 0 || VekgPlayer == nullptr) {
    return true;
  }
  for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
    if (const TVekgPlayerItem* hero = VekgPlayer->FindById(VekgPartyInfo->GetMemberId(i))) {
      if (hero->IsAlive()) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

// Scroll 1000 gives first = 1000 / 256 = 3 and offset = 62 % 16 = 14, so tile 3 starts 14 pixels
// left of the screen. Scroll -24 gives first 0 and offset -1, which moves the grid one pixel to
// the right.
void FieldTileOrigin(int32_t scroll, int32_t& first, int32_t& offset) {
  first = scroll / 256;
  offset = (scroll / 16) % 16;
}

// The ranges are open at the top and closed at the bottom, so a foot on a boundary belongs to one
// band only. Foot 100 with offset 14 lies in (98, 114], the range of b = 7, and the result is 8.
int32_t FieldBandOf(int32_t footY, int32_t offsetY) {
  for (int32_t b = kFirstBand; b <= kLastBand; ++b) {
    if (footY > 16 * b - offsetY && footY <= 16 * b - offsetY + 16) {
      return b - kFirstBand;
    }
  }
  return -1;
}

// A given condition, or a terrain id of 0 or less, returns before the terrain is asked, so no
// random number is drawn then.
int32_t FieldBattleCondition(int32_t given, int32_t terrainId) {
  if (given != 0 || terrainId <= 0 || VekGround == nullptr) {
    return given;
  }
  return VekGround->GetById(terrainId).ChooseSpecialOpening([](int32_t n) { return Random(n); });
}

TVekFieldScene::TVekFieldScene() {
  // Sized once here; Draw overwrites the cells in place and relies on the full count being there.
  FCells.resize(static_cast<size_t>(kGridColumns * kGridRows));
  TVekFieldScene::Reset();
}

// Clearing Entered makes the next Update fade in again, and a teleport not yet carried out is
// dropped. ForceDraw and the DebugKeyHeld hook are left as they are.
void TVekFieldScene::Reset() {
  TVekScene::Reset();
  Entered = 0;
  TeleportPending = 0;
  TeleportMapId = 0;
  TeleportX = 0;
  TeleportY = 0;
  TeleportFacing = 0;
}

TPoint TVekFieldScene::ZoomCentre() {
  if (VekgParty == nullptr) {
    return TVekScene::ZoomCentre();
  }
  // The party's screen position is its foot, so the centre is raised 12 pixels to lie on the
  // figure.
  return Point(VekgParty->GetScreenX(), VekgParty->GetScreenY() - 12);
}

void TVekFieldScene::Update() {
  // Fades in only on the first step after the field was entered; the flag is cleared again at the
  // end of the step that leaves it.
  if (!Entered) {
    FadeIn(10);
    Entered = 1;
  }
  TVekMessageWindow* message = VekMessageWindow;
  // Done before the characters and the interpreter run, so they already find the flag cleared
  // while the window is closing.
  if (message != nullptr && message->CloseStep > 0) {
    message->AlreadyOpen = false;
  }
  UpdateMapCharacters();
  if (message != nullptr) {
    message->Update();
  }
  if (VekgPartyInfo != nullptr) {
    VekgPartyInfo->UpdateTimers();
  }
  if (VekgScreen != nullptr) {
    VekgScreen->Update();
  }
  if (VekgPicture != nullptr) {
    VekgPicture->Update();
  }
  if (VekgScripter != nullptr) {
    VekgScripter->Update();
  }
  if (VekgPanorama != nullptr) {
    VekgPanorama->AutoScroll();
  }
  // Comes after the characters, the message window and the interpreter, so a teleport they request
  // in this step is carried out before the next frame. It may be put off; see PerformTeleport.
  PerformTeleport();
  if (message != nullptr && message->CloseStep == 7) {
    ForceDraw = true;
  }
  // The scene id may have been changed anywhere above. The debug key is tested only when it was
  // not, so opening the debug scene cannot override a battle or game over chosen in the same step.
  if (!InField()) {
    FadeOut(10);
    Entered = 0;
  } else if (TestPlay && DebugKeyHeld && DebugKeyHeld()) {
    // Entered stays 1 on this path and no fade is made here, unlike the other ways out of the
    // field.
    SetSceneId(scDebug);
  }
}

void TVekFieldScene::UpdateEvents() {
  UpdateMapEvents();
}

// A strict order, as the sort requires: characters equal in all four keys give false both ways.
// Layer still counts inside FLevel, because the party and the ships are put there whatever their
// Layer is.
bool TVekFieldScene::CompareCharacters(TVekgCharacter* a, TVekgCharacter* b) {
  if (a->Layer != b->Layer) {
    return a->Layer < b->Layer;
  }
  const int32_t ay = a->GetScreenY();
  const int32_t by = b->GetScreenY();
  if (ay != by) {
    return ay < by;
  }
  const bool aParty = a == VekgParty;
  const bool bParty = b == VekgParty;
  if (aParty != bParty) {
    // Exactly one of the two is the party here, so a goes first just when b is the party, and the
    // party covers a character on the same line.
    return bParty;
  }
  return a->GetScreenX() < b->GetScreenX();
}

// Rebuilds the three lists for each frame. They only borrow the pointers, so they must not be used
// after the map's events have been replaced.
void TVekFieldScene::CollectCharacters() {
  FBelow.clear();
  FLevel.clear();
  FAbove.clear();
  if (VekgMap != nullptr && VekgMap->Events) {
    for (int32_t i = 0; i < VekgMap->Events->Count(); ++i) {
      TVekgEventItem* event = VekgMap->Events->ItemByIndex(i);
      if (event == nullptr || !event->IsOnScreen()) {
        continue;
      }
      (event->Layer == 0 ? FBelow : event->Layer == 1 ? FLevel : FAbove).push_back(event);
    }
  }
  // The party joins without an on-screen test; the bands in Draw leave it out when its foot is
  // outside them.
  if (VekgParty != nullptr) {
    FLevel.push_back(VekgParty);
  }
  for (TVekgShip* ship : {VekgShip1, VekgShip2}) {
    if (ship != nullptr && ship->IsOnScreen()) {
      FLevel.push_back(ship);
    }
  }
  // Only while it is on the ground. Once airborne it is drawn by Draw after the last character
  // list, above the upper tiles, and listing it here too would draw it twice.
  if (VekgShip3 != nullptr && VekgShip3->Airborne == 0 && VekgShip3->IsOnScreen()) {
    FLevel.push_back(VekgShip3);
  }
  // Stable: characters that compare equal keep the map's order, so every run draws the same picture.
  for (auto* list : {&FBelow, &FLevel, &FAbove}) {
    std::stable_sort(list->begin(), list->end(), CompareCharacters);
  }
}

// Draw calls this twice a frame, and each tile is painted in the one pass whose flag matches its
// own. The cells and offsets must already be set for the frame.
void TVekFieldScene::DrawTilePass(bool above, bool withPanorama) {
  TVekChipSetGraphic* chips = ChipSetGraphic();
  if (chips == nullptr || MainDraw == nullptr) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  const int32_t tick = VekgSystem != nullptr ? VekgSystem->FrameCount : 0;
  const int32_t shakeX = VekgScreen != nullptr ? VekgScreen->ShakeX : 0;
  const int32_t shakeY = VekgScreen != nullptr ? VekgScreen->ShakeY : 0;
  size_t k = 0;
  for (int32_t r = kGridFirstRow; r <= kGridLastRow; ++r) {
    for (int32_t c = kGridFirstColumn; c <= kGridLastColumn; ++c, ++k) {
      const TCell& cell = FCells[k];
      // No lower tile means no upper one either, so the whole cell is skipped and the cleared
      // background shows.
      if (cell.Lower < 0) {
        continue;
      }
      const int32_t x = 16 * c - FOffsetX;
      const int32_t y = 16 * r - FOffsetY;
      // The panorama piece goes under each lower tile that is not opaque, even one painted in the
      // later pass, because by then the piece would cover the characters.
      if (withPanorama && VekgPanorama != nullptr && !chips->IsTileOpaque(cell.Lower)) {
        VekgPanorama->DrawPieceOn(board, x, y, shakeX, shakeY);
      }
      if (cell.LowerAbove == above) {
        chips->DrawTile(board, x, y, 16, false, cell.Lower, tick);
      }
      if (cell.Upper >= 0 && cell.UpperAbove == above) {
        chips->DrawTile(board, x, y, 16, false, cell.Upper, tick);
      }
    }
  }
}

// Called at the end of Draw, which has already made sure that MainDraw exists.
void TVekFieldScene::DrawTimers() {
  if (VekgPartyInfo == nullptr || VekgSystem == nullptr || !VekgSystem->SystemGraphic) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  const bool messageTop =
      VekMessageWindow != nullptr && VekMessageWindow->IsVisible() && VekMessageWindow->Position == 0;
  // The timers move to the bottom while a visible message window stands at position 0, so that the
  // two do not overlap.
  const int32_t y = messageTop ? 220 : 4;
  if (VekgPartyInfo->Timer1Visible != 0) {
    VekgSystem->SystemGraphic->DrawTimer(board, 4, y, VekgPartyInfo->Timer1Frames);
  }
  if (VekgPartyInfo->Timer2Visible != 0) {
    VekgSystem->SystemGraphic->DrawTimer(board, 276, y, VekgPartyInfo->Timer2Frames);
  }
}

void TVekFieldScene::Draw() {
  // The request covers a single frame, so it is dropped as soon as a draw begins.
  ForceDraw = false;
  if (MainDraw == nullptr) {
    return;
  }
  TTavlenBoard& board = MainDraw->Board();
  CollectCharacters();
  board.FillRect(board.BoundsRect(), 0);

  const int32_t shakeX = VekgScreen != nullptr ? VekgScreen->ShakeX : 0;
  const int32_t shakeY = VekgScreen != nullptr ? VekgScreen->ShakeY : 0;
  // The camera counts in 1/16 pixel and the shake in whole pixels, hence the factor 16. Camera
  // 1600 with shake 5 gives 1520: column 5 with offset 15 instead of column 6 with offset 4, so
  // the picture moves 5 pixels to the right.
  const int32_t sx = (VekgMap != nullptr ? VekgMap->CameraX : 0) - 16 * shakeX;
  const int32_t sy = (VekgMap != nullptr ? VekgMap->CameraY : 0) - 16 * shakeY;
  FieldTileOrigin(sx, FOriginColumn, FOffsetX);
  FieldTileOrigin(sy, FOriginRow, FOffsetY);

  const TVekChipSetItem* chipSet = VekgMap != nullptr ? VekgMap->ChipSet : nullptr;
  size_t k = 0;
  for (int32_t r = kGridFirstRow; r <= kGridLastRow; ++r) {
    for (int32_t c = kGridFirstColumn; c <= kGridLastColumn; ++c, ++k) {
      TCell& cell = FCells[k];
      const int32_t mx = FOriginColumn + c;
      const int32_t my = FOriginRow + r;
      cell.Lower = VekgMap != nullptr ? VekgMap->GetLowerTile(mx, my) : -1;
      // Without a map Lower is already -1, so this test also keeps the null map from being used.
      cell.Upper = cell.Lower >= 0 ? VekgMap->GetUpperTile(mx, my) : -1;
      // Both flags are worked out once here, so the two tile passes agree on where each tile
      // belongs.
      cell.LowerAbove =
          chipSet != nullptr && cell.Lower >= 0 && (chipSet->LowerFlagsOfTile(cell.Lower) & cfAbove) != 0;
      cell.UpperAbove =
          chipSet != nullptr && cell.Upper >= 0 && (chipSet->UpperFlagsOfTile(cell.Upper) & cfAbove) != 0;
    }
  }

  // The tint and flash are handed to the tile sheet and the panorama before the first pass paints
  // with them.
  if (VekgScreen != nullptr) {
    const int32_t red = VekgScreen->GetTintRed();
    const int32_t green = VekgScreen->GetTintGreen();
    const int32_t blue = VekgScreen->GetTintBlue();
    const int32_t saturation = VekgScreen->GetTintSaturation();
    const int32_t strength = VekgScreen->GetFlashStrength();
    if (TVekChipSetGraphic* chips = ChipSetGraphic(); chips != nullptr && chips->Sheet) {
      chips->Sheet->ScreenColor.SetToneAndFlash(red, green, blue, saturation, VekgScreen->FlashRed,
                                                VekgScreen->FlashGreen, VekgScreen->FlashBlue, strength,
                                                true);
    }
    if (VekgPanorama != nullptr) {
      VekgPanorama->Sheet.ScreenColor.SetToneAndFlash(red, green, blue, saturation, VekgScreen->FlashRed,
                                                      VekgScreen->FlashGreen, VekgScreen->FlashBlue, strength,
                                                      true);
    }
  }

  DrawTilePass(false, true);
  for (TVekgCharacter* character : FBelow) {
    character->Draw(board);
  }
  // Band by band from the top, so a character standing lower covers one above it; a character whose
  // foot lies outside every band is not drawn.
  for (int32_t band = kFirstBand; band <= kLastBand; ++band) {
    // Each band walks the whole list again, so inside one band the sorted order still decides who
    // covers whom.
    for (TVekgCharacter* character : FLevel) {
      if (FieldBandOf(character->GetScreenY(), FOffsetY) == band - kFirstBand) {
        character->Draw(board);
      }
    }
  }
  // Without the panorama this time, since its pieces would paint over the characters just drawn.
  DrawTilePass(true, false);
  for (TVekgCharacter* character : FAbove) {
    character->Draw(board);
  }
  // An airborne ship passes over everything that stands on the map, the above layer included.
  if (VekgShip3 != nullptr && VekgShip3->Airborne != 0 && VekgShip3->IsOnScreen()) {
    VekgShip3->Draw(board);
  }
  if (VekgScreen != nullptr) {
    VekgScreen->DrawWeather(board);
    VekgScreen->DrawAnimation(board);
  }
  if (VekgPicture != nullptr) {
    VekgPicture->Draw(board);
  }
  if (VekMessageWindow != nullptr) {
    VekMessageWindow->Draw();
  }
  DrawTimers();
  // The frame comes last, so it lies over the message window and the timers too.
  if (VekSystem != nullptr && VekSystem->ShowFrame == 1 && VekgSystem != nullptr &&
      VekgSystem->SystemGraphic) {
    VekgSystem->SystemGraphic->DrawScreenFrame(board);
  }
}

// Expects VekBattleScene to be filled in already, at least the troop, terrain and condition. The
// message is closed and a frame rendered first, so the transition starts from the plain map
// picture.
void TVekFieldScene::EnterBattle() {
  CloseMessage();
  if (VekgSystem->GetTeleportEraseTransition() != ttNone && VekgParty != nullptr) {
    VekgParty->ResetFrame();
  }
  RenderFrame();
  // Noted before the battle music starts, because PlayMusic changes what is current.
  VekgSystem->BattleReturnMusic.Assign(VekgSystem->CurrentMusic);
  // Old sounds are stopped before the battle start sound is played; the other way round would cut
  // that sound off.
  SonvaraStopSound();
  VekgSystem->PlaySound(VekgSystem->GetBattleStartSound());
  VekgSystem->PlayMusic(VekgSystem->GetBattleMusic(), false);
  VekgSystem->FaceName.clear();
  VekgSystem->LoadFace();
  TVekBattleScene& battle = *VekBattleScene;
  // Read before EraseScreen, which would itself darken the board. A screen that was already dark
  // gets no flash.
  battle.DarkAtEntry = MainDraw->Board().Brightness == 0;
  if (!battle.DarkAtEntry) {
    Flash();
  }
  EraseScreen(VekgSystem->GetBattleStartEraseTransition());
  SetSceneId(scBattle);
  // Only the terrain's enabled openings draw a number, each its own; a condition the caller gave stays.
  battle.Condition = FieldBattleCondition(battle.Condition, battle.TerrainId);
}

// Runs to its end inside one call. The current music is noted first, because the inn music takes
// its place and the old track is started again at the end.
void TVekFieldScene::InnRest() {
  TVekMusic music;
  music.Assign(VekgSystem->CurrentMusic);
  VekgSystem->FadeOutMusic(800);
  CloseMessage();
  if (VekgParty != nullptr) {
    VekgParty->ResetFrame();
  }
  FadeOut(3);
  VekgSystem->PlayMusic(VekgSystem->GetInnMusic(), false);
  if (VekgPartyInfo != nullptr && VekgPlayer != nullptr) {
    // The recovery happens between the two fades, while the screen is dark.
    for (int32_t i = 0; i < VekgPartyInfo->MemberCount; ++i) {
      if (TVekgPlayerItem* hero = VekgPlayer->FindById(VekgPartyInfo->GetMemberId(i))) {
        hero->RecoverAll();
      }
    }
  }
  // Until the inn music has ended or started over, 600 frames at most.
  for (int32_t frame = 0; frame < kInnWaitFrames; ++frame) {
    // The field's own Update does not run during this loop, so the frames have to be presented and
    // timed here.
    MainDraw->Present();
    MainDraw->WaitFrame();
    if (SonvaraGetMusicPlaying() == 0 || SonvaraGetMusicLooping() != 0) {
      break;
    }
  }
  VekgSystem->PlayMusic(music, false);
  FadeIn(3);
}

void TVekFieldScene::CheckPartyDefeated() {
  if (PartyAlive()) {
    return;
  }
  if (InField() && VekMessageWindow != nullptr) {
    // Only the message window runs while it closes: the whole field would enter the interpreter again
    // from inside the command that called us.
    VekMessageWindow->Close();
    // Needs the Close above, as the loop ends only when the window is no longer visible.
    while (VekMessageWindow->IsVisible()) {
      VekMessageWindow->Update();
      RenderFrame();
    }
  }
  VekgSystem->PlayMusic(VekgSystem->GetGameOverMusic(), false);
  SetSceneId(scGameOver);
  FadeOut(3);
}

// Only notes the target. A second request before PerformTeleport runs replaces the first.
void TVekFieldScene::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) {
  TeleportPending = 1;
  TeleportMapId = mapId;
  TeleportX = x;
  TeleportY = y;
  TeleportFacing = facing;
}

void TVekFieldScene::PerformTeleport() {
  // While the party is still leaving, the request stays pending and is tried again on the next
  // step.
  if (TeleportPending == 0 || (VekgParty != nullptr && VekgParty->Leaving != 0)) {
    return;
  }
  CloseMessage();
  TTavlenBoard& board = MainDraw->Board();
  // A screen that is already dark is neither erased nor shown here, so whoever darkened it decides
  // when it comes back.
  const bool dark = board.Brightness <= 0;
  if (!dark && VekgSystem->GetTeleportEraseTransition() != ttNone) {
    if (VekgParty != nullptr) {
      VekgParty->ResetFrame();
    }
    EraseScreen(VekgSystem->GetTeleportEraseTransition());
  }
  // A teleport that an event starting on arrival requests runs in this same loop.
  while (TeleportPending != 0) {
    // Cleared before the teleport and not after it, so that a request made during TeleportWorld
    // sets it again and gives the loop another round.
    TeleportPending = 0;
    TeleportWorld(TeleportMapId, TeleportX, TeleportY, TeleportFacing);
    if (board.Brightness == 0 && VekgParty != nullptr) {
      VekgParty->ResetFrame();
    }
    MainDraw->PumpMessages();
  }
  if (!dark) {
    ShowScreen(VekgSystem->GetTeleportShowTransition());
  }
}

// This and the queries below answer no, or direction 0, when the object they would ask does not
// exist.
bool TVekFieldScene::IsMessageVisible() const {
  return VekMessageWindow != nullptr && VekMessageWindow->IsVisible();
}

bool TVekFieldScene::IsMapInterpreterRunning() const {
  return VekgScripter != nullptr && VekgScripter->IsRunning();
}

int32_t TVekFieldScene::InputDirection() const {
  return Input != nullptr ? Input->Direction() : 0;
}

bool TVekFieldScene::IsDecisionPressed() const {
  return Input != nullptr && Input->IsPressed(ibDecision);
}

bool TVekFieldScene::IsCancelPressed() const {
  return Input != nullptr && Input->IsPressed(ibCancel);
}

// Held rather than newly pressed, so it works for as long as the key is down, and only in a test
// play.
bool TVekFieldScene::IsWalkThroughHeld() const {
  return TestPlay && Input != nullptr && Input->IsHeld(ibCtrl);
}

// Fills the battle scene for a random encounter and then takes the same way as a scripted battle.
void TVekFieldScene::EnterBattle(const TMapBattleRequest& request) {
  TVekBattleScene& battle = *VekBattleScene;
  battle.TroopId = request.TroopId;
  battle.BackdropName = request.BackdropName;
  battle.TerrainId = request.TerrainId;
  battle.Formation = request.Formation;
  battle.Condition = request.Condition;
  battle.EscapeAllowed = request.EscapeAllowed;
  battle.DefeatHandled = request.DefeatHandled;
  battle.FirstStrike = request.FirstStrike;
  battle.StartedByEvent = request.StartedByEvent;
  // A random encounter answers no script.
  battle.ResultPtr = nullptr;
  battle.ResultHandle = TScriptResultHandle();
  // Must come last, because it reads the terrain and the condition set above and may choose an
  // opening from them.
  EnterBattle();
}

}  // namespace qw
