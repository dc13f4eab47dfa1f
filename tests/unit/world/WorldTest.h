// The base of the world's tests: a game folder and user folders of a temporary folder, a database
// (empty lists of one default entry, unless the test fills it) and, once Start has run, the run-time
// state of a game.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/StreamUtils.h"
#include "fixtures/WorldFixture.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/SaveDataGuard.h"
#include "support/TempFolder.h"

namespace qw::test {

class TWorldTest : public ::testing::Test {
 protected:
  TWorldTest() { std::filesystem::create_directories(GamePath()); }

  std::string GamePath() const { return FTemp.Path() + "/game/"; }
  // Creates the run-time state; a database filled beforehand is what the new game starts from.
  void Start() {
    // The face picture of the fixture heroes, which the party's members load.
    fixture::WriteCellsPicture(GamePath() + "FaceSet/HeroFace.png", 48, 4, 2);
    FSave = std::make_unique<TSaveDataGuard>();
  }
  TVekgSaveData& SaveData() { return FSave->SaveData(); }

  TTempFolder FTemp;
  TUserFoldersGuard FUsers{FTemp.Path()};
  TGameFolderGuard FGame{FTemp.Path() + "/game/"};
  TDataBaseGuard FDataBase;
  std::unique_ptr<TSaveDataGuard> FSave;
};

// The chunks of a record as written: id to bytes.
inline std::map<uint32_t, std::vector<uint8_t>> Chunks(TCatalogBaseItem& record) {
  TMemoryStream stream;
  record.SaveToStream(stream);
  stream.SetPosition(0);
  std::map<uint32_t, std::vector<uint8_t>> chunks;
  for (uint32_t id = ReadVarUInt(stream); id != 0; id = ReadVarUInt(stream)) {
    std::vector<uint8_t> bytes(ReadVarUInt(stream));
    stream.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    chunks[id] = bytes;
  }
  return chunks;
}

// A record's chunks written by hand: ids ascending as given, then the terminator.
struct TChunk {
  uint32_t Id;
  std::vector<uint8_t> Bytes;
};
inline std::vector<uint8_t> RecordOf(const std::vector<TChunk>& chunks) {
  TMemoryStream stream;
  for (const TChunk& chunk : chunks) {
    WriteVarUInt(stream, chunk.Id);
    WriteVarUInt(stream, static_cast<uint32_t>(chunk.Bytes.size()));
    stream.WriteBuffer(chunk.Bytes.data(), static_cast<int64_t>(chunk.Bytes.size()));
  }
  WriteVarUInt(stream, 0);
  return stream.Bytes();
}

// The bytes of a variable-length integer.
inline std::vector<uint8_t> VarBytes(uint32_t value) {
  TMemoryStream stream;
  WriteVarUInt(stream, value);
  return stream.Bytes();
}

inline void LoadRecord(TCatalogBaseItem& record, const std::vector<uint8_t>& bytes) {
  TMemoryStream stream(bytes);
  record.LoadFromStream(stream);
}

}  // namespace qw::test
