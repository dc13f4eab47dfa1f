// The map world's share of the field scene's frame and of a teleport, callable without any scene.
#pragma once

#include <cstdint>

namespace qw {

// Clears every map character's Updated flag, runs the parallel common events, then updates every map
// character in the map's character order (events, party, vehicles on the party's map).
void UpdateMapCharacters();
// The same for the map events only (after a teleport, and for the menu's teleport skills).
void UpdateMapEvents();
// What a teleport does to the world: the party placed (the map loaded when it changes); on another map
// the screen flash, the pictures and the map's battle animation stop; facing 1..4 turns the party up,
// right, down or left (0 keeps it); the pages are chosen again and the events take one update step.
// Returns whether the map changed.
bool TeleportWorld(int32_t mapId, int32_t x, int32_t y, int32_t facing);

}  // namespace qw
