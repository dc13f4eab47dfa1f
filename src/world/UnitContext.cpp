/*
 * Gives battle code plain functions over the run-time globals, such as the system state, the
 * party, the screen and the teleport points. A function that needs one of these globals tests the
 * pointer first, and without it returns 0, false or an empty list, or leaves out the step that
 * needs it, so callers need no checks of their own. Pool messages take one of two routes, a
 * replaceable sink or the real pool. The picture loader at the end stands apart from the globals:
 * it turns a lookup or read failure into an empty sheet.
 */
#include "world/UnitContext.h"

#include <utility>

#include "data/RuntimeData.h"
#include "media/GR_System.h"
#include "platform/Exceptions.h"
#include "world/ScriptHost.h"
#include "world/VGD_Party.h"
#include "world/VGD_PartyInfo.h"
#include "world/VGD_Screen.h"
#include "world/VGD_System.h"
#include "world/VGD_Teleport.h"
#include "world/WorldGlobals.h"

namespace qw {

namespace {

// A function-local static is built on first use, so the order in which source files initialise
// does not matter. The reference lets SetMessagePoolSink replace the same object that
// AddPoolMessage calls.
std::function<void(const std::string&)>& MessageSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}

// Aboard is tested as well because Vehicle is already set while the party is still boarding.
bool PartyAirborne() {
  // The airship is vehicle 3.
  return VekgParty && VekgParty->Aboard && VekgParty->Vehicle == 3;
}

}  // namespace

int32_t CurrentSceneId() {
  return VekgSystem ? VekgSystem->SceneId : 0;
}

void CopySystemPalette(TTavlenSheet& sheet) {
  if (VekgSystem && VekgSystem->SystemGraphic) {
    sheet.Palette = VekgSystem->SystemGraphic->System.Palette;
  }
  sheet.UpdateColorTable();
}

void DrawSystemText(TTavlenSheet& sheet, int32_t x, int32_t y, std::string_view text, int32_t colour) {
  if (VekgSystem && VekgSystem->SystemGraphic) {
    VekgSystem->SystemGraphic->DrawText(sheet, x, y, text, colour);
  }
}

// At least two entries must be in the teleport list; with 0 or 1 the skill is refused even where
// the system state allows it.
bool FieldTeleportAllowed() {
  return VekgSystem && VekgSystem->TeleportAllowed && VekgTeleport && VekgTeleport->Count() >= 2 &&
         !PartyAirborne();
}

// A map id of 0 or below counts as having no escape point.
bool FieldEscapeAllowed() {
  return VekgSystem && VekgSystem->EscapeAllowed && VekgTeleport &&
         VekgTeleport->GetEscapePoint().MapId > 0 && !PartyAirborne();
}

std::vector<int32_t> PartyMemberIds() {
  std::vector<int32_t> ids;
  if (VekgPartyInfo) {
    for (int32_t i = 0; i < TVekgPartyInfo::kMaxMembers; ++i) {
      const int32_t id = VekgPartyInfo->GetMemberId(i);
      // The first empty slot ends the list, so an index into the result equals the party position.
      // TVekgPlayer::Member relies on that.
      if (id == 0) {
        break;
      }
      ids.push_back(id);
    }
  }
  return ids;
}

std::vector<std::pair<int32_t, int32_t>> PartyInventory() {
  std::vector<std::pair<int32_t, int32_t>> items;
  if (VekgPartyInfo) {
    // Stops at ItemCount or at the first zero id, whichever comes first, so entries behind a gap
    // are not listed.
    for (int32_t i = 0; i < VekgPartyInfo->ItemCount && VekgPartyInfo->GetItemId(i) != 0; ++i) {
      items.emplace_back(VekgPartyInfo->GetItemId(i), VekgPartyInfo->GetItemCountAt(i));
    }
  }
  return items;
}

void PartyAddItem(int32_t itemId, int32_t count) {
  if (VekgPartyInfo) {
    VekgPartyInfo->AddItem(itemId, count);
  }
}

void PartyRemoveItem(int32_t itemId, int32_t count) {
  if (VekgPartyInfo) {
    VekgPartyInfo->RemoveItem(itemId, count);
  }
}

bool PartyCanUseItem(int32_t itemId) {
  return VekgPartyInfo && VekgPartyInfo->CanUseItem(itemId);
}

int32_t PartyStepCount() {
  return VekgPartyInfo ? VekgPartyInfo->Steps : 0;
}

bool PartyIsTurn(int32_t every, int32_t first) {
  return VekgPartyInfo && VekgPartyInfo->IsTurn(every, first);
}

int32_t PartyDamagePercent() {
  return VekgPartyInfo ? VekgPartyInfo->GetDamagePercent() : 0;
}

int32_t PartyAverageLevel() {
  return VekgPartyInfo ? VekgPartyInfo->GetAverageLevel() : 0;
}

bool GameSwitch(int32_t switchId) {
  return VekgSystem && VekgSystem->GetSwitch(switchId);
}

void AddPoolMessage(const std::string& text) {
  // An installed sink takes precedence and the pool then receives nothing. An empty std::function
  // tests false, so setting one switches back to the pool.
  if (MessageSink()) {
    MessageSink()(text);
  } else if (VekMessagePool) {
    VekMessagePool->Add(text);
  }
}

void SetMessagePoolSink(std::function<void(const std::string&)> sink) {
  MessageSink() = std::move(sink);
}

void ScreenStartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames,
                      int32_t mode) {
  if (VekgScreen) {
    VekgScreen->StartFlash(red, green, blue, strength, frames, mode);
  }
}

void ScreenStartShake(int32_t strength, int32_t speed, int32_t frames, int32_t mode) {
  if (VekgScreen) {
    VekgScreen->StartShake(strength, speed, frames, mode);
  }
}

int32_t ScreenShakeX() {
  return VekgScreen ? VekgScreen->ShakeX : 0;
}

int32_t ScreenShakeY() {
  return VekgScreen ? VekgScreen->ShakeY : 0;
}

// Without a screen object the sheet keeps whatever screen colour it had.
void ApplyScreenColor(TTavlenSheet& sheet) {
  if (VekgScreen) {
    sheet.ScreenColor.SetToneAndFlash(VekgScreen->GetTintRed(), VekgScreen->GetTintGreen(),
                                      VekgScreen->GetTintBlue(), VekgScreen->GetTintSaturation(),
                                      VekgScreen->FlashRed, VekgScreen->FlashGreen, VekgScreen->FlashBlue,
                                      VekgScreen->GetFlashStrength(), false);
  }
}

void PlayEnemyAttackSound() {
  if (VekgSystem) {
    VekgSystem->PlaySound(VekgSystem->GetEnemyAttackSound());
  }
}

}  // namespace qw

namespace qw {

void LoadAssetPicture(TTavlenSheet& sheet, const std::string& name, const char* folder, int32_t srcX,
                      int32_t srcY) {
  // Clearing first means that each early return below leaves an empty sheet rather than the
  // previous picture.
  sheet.Clear();
  if (name.empty()) {
    return;
  }
  const std::string path = FindAsset(name, folder, ImageExts);
  // The bare name comes back when no file exists.
  if (path.empty() || path == name) {
    return;
  }
  try {
    std::unique_ptr<TStream> stream = OpenGameFile(path);
    sheet.LoadFromStreamAt(*stream, Point(srcX, srcY), false);
  } catch (const Exception&) {
    // A read that fails partway may already have changed the sheet, so it is emptied again.
    sheet.Clear();
  }
}

}  // namespace qw
