// The run-time singletons of a game in progress. TVekgSaveData (SaveData.h) creates and owns them and
// publishes each through its global here; other code reaches them only through these globals. Every
// global is nullptr while no save data object exists. Main thread.
#pragma once

namespace qw {

class TVekgSaveHeader;
class TVekgSystem;
class TVekgScreen;
class TVekgPicture;
class TVekgParty;
class TVekgShip;
class TVekgPlayer;
class TVekgPartyInfo;
class TVekgTeleport;
class TVekgMap;
class TVekgPanorama;
class TVekgScripter;
class TVekgCommonEvent;
class TVekgMonster;
class TVekgBattleScripter;
class TVekgSaveData;

extern TVekgSaveHeader* VekgSaveHeader;
extern TVekgSystem* VekgSystem;
extern TVekgScreen* VekgScreen;
extern TVekgPicture* VekgPicture;
extern TVekgParty* VekgParty;
extern TVekgShip* VekgShip1;  // the boat
extern TVekgShip* VekgShip2;  // the ship
extern TVekgShip* VekgShip3;  // the airship
extern TVekgPlayer* VekgPlayer;
extern TVekgPartyInfo* VekgPartyInfo;
extern TVekgTeleport* VekgTeleport;
extern TVekgMap* VekgMap;
extern TVekgPanorama* VekgPanorama;
extern TVekgScripter* VekgScripter;
extern TVekgCommonEvent* VekgCommonEvent;
extern TVekgMonster* VekgMonster;
extern TVekgBattleScripter* VekgBattleScripter;

// The program's save data; created by start-up right after the database.
extern TVekgSaveData* VekgSaveData;

}  // namespace qw
