/*
 * Holds the one definition of each world global; forward-declared types suffice because nothing
 * here creates, uses or frees the objects.
 */
#include "world/WorldGlobals.h"

namespace qw {

// These null values are constant initialisation, in place before any dynamic initialiser in
// another source file could read them.
TVekgSaveHeader* VekgSaveHeader = nullptr;
TVekgSystem* VekgSystem = nullptr;
TVekgScreen* VekgScreen = nullptr;
TVekgPicture* VekgPicture = nullptr;
TVekgParty* VekgParty = nullptr;
TVekgShip* VekgShip1 = nullptr;
TVekgShip* VekgShip2 = nullptr;
TVekgShip* VekgShip3 = nullptr;
TVekgPlayer* VekgPlayer = nullptr;
TVekgPartyInfo* VekgPartyInfo = nullptr;
TVekgTeleport* VekgTeleport = nullptr;
TVekgMap* VekgMap = nullptr;
TVekgPanorama* VekgPanorama = nullptr;
TVekgScripter* VekgScripter = nullptr;
TVekgCommonEvent* VekgCommonEvent = nullptr;
TVekgMonster* VekgMonster = nullptr;
TVekgBattleScripter* VekgBattleScripter = nullptr;
TVekgSaveData* VekgSaveData = nullptr;

}  // namespace qw
