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
