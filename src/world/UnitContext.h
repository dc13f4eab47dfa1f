// What the battlers read of the rest of the run-time state: the current scene, the system graphic
// that renders damage numbers, the field rules of teleport and escape skills, and the party. Kept in
// one place so that the battler rules stay free of the other units' details.
#pragma once

#include <cstdint>
#include <string_view>

#include "media/TavlenSheet.h"

namespace qw {

// The run-time system state's scene id; 0 while it does not exist.
int32_t CurrentSceneId();
// The System palette of the system graphic into sheet (left as it is without a system graphic), with
// the colour table rebuilt.
void CopySystemPalette(TTavlenSheet& sheet);
// The system graphic's text renderer; draws nothing without a system graphic.
void DrawSystemText(TTavlenSheet& sheet, int32_t x, int32_t y, std::string_view text, int32_t colour);
// The menu's rules for a teleport and an escape skill.
bool FieldTeleportAllowed();
bool FieldEscapeAllowed();

}  // namespace qw

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace qw {

// ---- Party and inventory ----
std::vector<int32_t> PartyMemberIds();
// Inventory entries in their order: item id and count.
std::vector<std::pair<int32_t, int32_t>> PartyInventory();
void PartyAddItem(int32_t itemId, int32_t count);
void PartyRemoveItem(int32_t itemId, int32_t count);
bool PartyCanUseItem(int32_t itemId);
int32_t PartyStepCount();
bool PartyIsTurn(int32_t every, int32_t first);
int32_t PartyDamagePercent();
int32_t PartyAverageLevel();
bool GameSwitch(int32_t switchId);

// ---- Messages ----
// Adds a line to the message pool (VekMessagePool), or to the sink a test installs in its place; the
// line is dropped while neither exists.
void AddPoolMessage(const std::string& text);
void SetMessagePoolSink(std::function<void(const std::string&)> sink);

// ---- Screen and sound ----
void ScreenStartFlash(int32_t red, int32_t green, int32_t blue, int32_t strength, int32_t frames,
                      int32_t mode);
void ScreenStartShake(int32_t strength, int32_t speed, int32_t frames, int32_t mode);
int32_t ScreenShakeX();
int32_t ScreenShakeY();
// The screen's current tint and flash as the sheet's screen colour.
void ApplyScreenColor(TTavlenSheet& sheet);
void PlayEnemyAttackSound();

}  // namespace qw

namespace qw {

// Loads the picture name of folder (image extensions) into sheet from srcPoint; a picture that cannot
// be found or read leaves the sheet cleared.
void LoadAssetPicture(TTavlenSheet& sheet, const std::string& name, const char* folder, int32_t srcX,
                      int32_t srcY);

}  // namespace qw
