// The whole run-time state of a game in progress, and its save files.
//
// TVekgSaveData creates the seventeen run-time singletons, publishes each through its global
// (world/WorldGlobals.h) and keeps them in one table of save section, object and global. A save file
// "SaveNN.vks" is the signature string "VekSaveData", then the sections 100 to 114 in ascending order,
// each a section id, the body's byte length (variable-length integers) and the body, the chunk record of
// the section's object. Main thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Catalog.h"
#include "platform/Folders.h"
#include "platform/Glyphs.h"
#include "platform/Streams.h"

namespace qw {

inline constexpr const char* SaveSignature = "VekSaveData";
inline constexpr const char* SaveFileNameFormat = "Save%.2d.vks";
inline constexpr int32_t SaveSlotCount = 15;
// A save is read whole into memory; a file larger than this is no save of ours and is refused. The
// largest game state (every switch and variable up to their ceilings, full lists) stays far below it.
inline constexpr int64_t MaxSaveFileSize = int64_t{64} << 20;

// Save sections, in the order they are written.
enum TSaveSectionId : uint32_t {
  ssHeader = 100,
  ssSystem = 101,
  ssScreen = 102,
  ssPicture = 103,
  ssParty = 104,
  ssBoat = 105,
  ssShip = 106,
  ssAirship = 107,
  ssPlayer = 108,
  ssPartyInfo = 109,
  ssTeleport = 110,
  ssMap = 111,
  ssPanorama = 112,
  ssScripter = 113,
  ssCommonEvent = 114,
  ssNotSaved = 0,
};

// Local date and time as an OLE Automation date (days since 30 December 1899, the time of day as the
// fraction).
using TSaveClock = std::function<double()>;

// Turns the stream of the file being written into the stream the save is written through; tests use it
// to make writes fail.
using TSaveWriteFilter = std::function<std::unique_ptr<TStream>(TStream& file)>;

// The summary written first in a save, which the slot lists show without loading the game.
class TVekgSaveHeader : public TCatalogBaseItem {
 public:
  static constexpr int32_t kMemberCount = 4;

  TVekgSaveHeader() { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // Fills the header from the party and the clock, then writes it.
  void SaveToStream(TStream& stream) override;

  // Members 0 to 3; any other gives an empty name and 0.
  void GetFaceName(int32_t member, std::string& name) const;
  int32_t GetFaceIndex(int32_t member) const;

  double SaveTime = 0;  // a slot is used when it is above 0
  std::string LeaderName;
  int32_t LeaderLevel = 0;
  int32_t LeaderHp = 0;
  std::array<std::string, kMemberCount> FaceNames;
  std::array<int32_t, kMemberCount> FaceIndexes{};

  // Where SaveTime comes from; the local time when empty.
  TSaveClock Clock;
};

// One run-time singleton: its save section (ssNotSaved for none), its reset and its reader and writer.
class TSaveSingleton {
 public:
  explicit TSaveSingleton(uint32_t sectionId) : SectionId(sectionId) {}
  virtual ~TSaveSingleton() = default;
  TSaveSingleton(const TSaveSingleton&) = delete;
  TSaveSingleton& operator=(const TSaveSingleton&) = delete;

  virtual void Reset() = 0;
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;

  const uint32_t SectionId;
};

// Owns an object, publishes it through its global and unpublishes it (when the global still names it)
// when freed.
template <class T>
class TSaveSingletonOf : public TSaveSingleton {
 public:
  using TReset = void (T::*)();

  TSaveSingletonOf(uint32_t sectionId, T*& global, std::unique_ptr<T> object, TReset reset)
      : TSaveSingleton(sectionId), FGlobal(global), FObject(std::move(object)), FReset(reset) {
    FGlobal = FObject.get();
  }
  ~TSaveSingletonOf() override {
    if (FGlobal == FObject.get()) {
      FGlobal = nullptr;
    }
  }
  void Reset() override { (FObject.get()->*FReset)(); }
  void LoadFromStream(TStream& stream) override { FObject->LoadFromStream(stream); }
  void SaveToStream(TStream& stream) override { FObject->SaveToStream(stream); }
  T& Object() { return *FObject; }

 private:
  T*& FGlobal;
  std::unique_ptr<T> FObject;
  TReset FReset;
};

class TVekgSaveData {
 public:
  // Creates the singletons in table order and publishes them. The glyph source is the app's and
  // outlives this object.
  explicit TVekgSaveData(IGlyphSource& glyphs);
  // Frees the singletons in reverse order.
  ~TVekgSaveData();
  TVekgSaveData(const TVekgSaveData&) = delete;
  TVekgSaveData& operator=(const TVekgSaveData&) = delete;

  // Start state of a new game, for every singleton in table order.
  void ResetAll();
  // The folder saves go to, with a trailing delimiter: the game folder, or, when this user cannot write
  // there, the documents folder (the desktop without one) and a folder named like the game folder,
  // created with its parents.
  static std::string GetSaveFolder();
  // The rule itself, without creating anything.
  static std::string SaveFolderFor(const std::string& gameFolder, bool gameFolderWritable,
                                   const TUserFolders& user);
  // The save folder and "SaveNN.vks" of the slot (1 to 15).
  static void GetSaveFileName(int32_t slot, std::string& fileName);
  void SaveSlot(int32_t slot);
  // False when the slot's file does not exist; load errors propagate (after the reset).
  bool LoadSlot(int32_t slot);
  // Reads only the header section into VekgSaveHeader; False for a missing or damaged file, and the
  // running game is never touched.
  bool LoadSlotHeader(int32_t slot);
  // Writes the whole save to fileName + ".tmp", flushes it and renames it over fileName: a write that
  // fails raises and leaves the previous file as it was.
  void SaveToFile(const std::string& fileName, const TSaveWriteFilter& filter = {});
  void LoadFromFile(const std::string& fileName);
  void SaveToStream(TStream& stream);
  // Raises EReadError with the bad-signature message before touching anything when the signature is
  // wrong, and EReadError when a section header or a body is cut short, or a length runs past the end.
  void LoadFromStream(TStream& stream);
  // Resets, then sends the party to the map tree's start position; raises SNoStartPosition without one.
  void NewGame();

  // The clock of the header's SaveTime; the local time when empty.
  void SetClock(TSaveClock clock);

  // The singletons in creation order.
  const std::vector<std::unique_ptr<TSaveSingleton>>& Singletons() const { return FSingletons; }
  TSaveSingleton* FindSection(uint32_t sectionId) const;

  // Set by LoadSlotHeader (reading stops after the header and nothing is reset), cleared by LoadSlot.
  uint8_t HeaderOnly = 0;

 private:
  template <class T, class TResetMember>
  void Add(uint32_t sectionId, T*& global, std::unique_ptr<T> object, TResetMember reset);

  std::vector<std::unique_ptr<TSaveSingleton>> FSingletons;
};

// Whether the save being loaded was made on the map file and with the database now loaded: the stamps
// the party's section carries against the save counters of the loaded map file and database.
bool IsMapStampCurrent();
bool IsDatabaseStampCurrent();

}  // namespace qw
