// What the scenes and windows read and write of the run-time state, in one place: the scene id, the
// system graphic, the message settings, the interface sounds, the party's gold and position.
#pragma once

#include <cstdint>
#include <string>

#include "media/GR_System.h"
#include "media/TavlenBmp.h"
#include "world/UnitContext.h"
#include "world/VGD_System.h"

namespace qw {

// Scene ids are TSceneId of the run-time system state.
inline constexpr int32_t kSceneCount = 9;

void SetSceneId(int32_t id);
bool SceneIsField();
// The foot of the party's sprite on the screen.
TPoint PartyScreenPoint();

// The window skin and text renderer of the run-time state.
TVekSystemGraphic& SceneSystemGraphic();

// The interface sounds (TSystemSound of the database) with the current system sounds.
void PlaySystemSound(int32_t sound);

bool MessageTransparent();
int32_t MessagePosition();
bool MessageAvoidParty();
bool FaceShown();
bool FaceOnRight();
// The 48x48 face picture of the message window; null when there is none.
TTavlenSheet* FaceSheet();

int32_t PartyGold();
// The name of hero `id`, or of the party's leader for 0; raises the missing-hero message when there is
// no such hero (or no leader).
std::string HeroNameForMessage(int32_t id);
int32_t VariableValue(int32_t id);
void SetVariableValue(int32_t id, int32_t value);

}  // namespace qw

namespace qw {

// Test play with Shift held: messages show at once.
bool InstantMessages();

// Start-up flags, written once from the command line.
extern bool BattleTest;
extern bool TestPlay;
extern bool ShowLogo;
extern bool ShowTitle;

// Save slot 1 to 15 holds a save (its header's save time is above 0).
bool SlotHasSave(int32_t slot);
// Start position, party and teleport of a new game.
void StartNewGame();
// The title music, unless it is already playing.
void PlayTitleMusic();

}  // namespace qw
