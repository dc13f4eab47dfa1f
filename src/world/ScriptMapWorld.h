// What the map, screen and scene commands change in the map world, one operation of the party, the
// characters or the map state each, so that the command handlers read as their rules.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace qw {

class TVekgCharacter;

// The party's camera: follows the party, or stays where it is while the party walks.
void WorldSetCameraFollows(bool follows);
// A pan of tiles in a direction (0 up, 1 right, 2 down, 3 left) at a speed; back to the party.
void WorldStartPan(int32_t direction, int32_t tiles, int32_t speed);
void WorldResetPan(int32_t speed);
// Frames the pan in hand still takes.
int32_t WorldPanFrames();

// The party boards the vehicle in front of it or leaves the one it rides.
void WorldBoardOrLeaveVehicle();
void WorldSetPartyHidden(bool hidden);
// The party's terrain: the terrain of the lower tile it stands on.
int32_t WorldPartyTerrainId();

// The character's own colour flash.
void WorldFlashCharacter(TVekgCharacter& character, int32_t red, int32_t green, int32_t blue, double strength,
                         int32_t frames);
// A forced move route of command bytes; an empty one stops the character's forced route.
void WorldStartMoveRoute(TVekgCharacter& character, const std::vector<uint8_t>& commands, int32_t frequency,
                         bool repeat, bool skip);
void WorldStopMoveRoute(TVekgCharacter& character);
// The sprite turns to the character's move direction.
void WorldUpdateFacing(TVekgCharacter& character);

// The lower tile at a map position (-1 off a map that does not loop), its terrain by the current tile
// set, and the event standing there (0 for none).
int32_t WorldLowerTile(int32_t x, int32_t y);
int32_t WorldTerrainOfTile(int32_t tileId);
int32_t WorldEventIdAt(int32_t x, int32_t y);

// The map state's overrides of the map file's settings.
void WorldSetChipSet(int32_t chipSetId);
void WorldSetPanorama(int32_t hScroll, int32_t vScroll, int32_t hAuto, int32_t hSpeed, int32_t vAuto,
                      int32_t vSpeed, const std::string& name);
void WorldSetEncounterSteps(int32_t steps);
void WorldSubstituteTile(int32_t layer, int32_t from, int32_t to);

}  // namespace qw
