// Files far larger than any real game file: each reader refuses them with its own message before reading,
// so a sparse 2 GiB file fails at once instead of being read whole into memory.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "data/DataBaseObj.h"
#include "data/RuntimeData.h"
#include "data/StreamUtils.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "support/DataBaseGuard.h"
#include "support/GameFolderGuard.h"
#include "support/TempFolder.h"

namespace qw {
namespace {

constexpr int64_t kTwoGiB = int64_t{2} << 30;

// A file of `size` bytes that starts with `head` and is a hole after it (no disk space, no bytes read).
std::string SparseFile(const std::string& path, const std::vector<uint8_t>& head, int64_t size) {
  const int fd = ::open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::write(fd, head.data(), head.size()), static_cast<ssize_t>(head.size()));
  EXPECT_EQ(::ftruncate(fd, size), 0);
  ::close(fd);
  return path;
}

std::vector<uint8_t> SignatureHead(const std::string& signature) {
  TMemoryStream stream;
  WriteVarString(stream, signature);
  return stream.Bytes();
}

struct TCeilingCase {
  const char* Label;
  std::string FileName;
  std::string Signature;
  // Reads the file at a real path the way the game does.
  std::function<void(const std::string& path)> Read;
};

class FileCeilingTest : public testing::TestWithParam<TCeilingCase> {
 protected:
  test::TTempFolder Folder;
  test::TDataBaseGuard DataBase;
  test::TGameFolderGuard Game{Folder.Path()};
};

TEST_P(FileCeilingTest, SparseTwoGiBFileFailsAtOnceWithTheReadersMessage) {
  const TCeilingCase& c = GetParam();
  const std::string path = SparseFile(Folder.Path() + "/" + c.FileName, SignatureHead(c.Signature), kTwoGiB);
  const auto start = std::chrono::steady_clock::now();
  try {
    c.Read(path);
    ADD_FAILURE() << "a 2 GiB file was read";
  } catch (const EReadError& error) {
    EXPECT_STREQ(error.what(), "Stream read error");
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FileCeilingTest,
    testing::Values(
        TCeilingCase{"DataBase", "QWGAME.vkd", DataBaseSignature,
                     [](const std::string& path) { VekDataBase->LoadFromFile(path); }},
        TCeilingCase{"Map", "Map0001.vkm", TVekBaseMapUnit::kSignature,
                     [](const std::string& path) { TVekMap(1).LoadFromFile(path); }},
        TCeilingCase{"MapTree", "QWGAME.vkt", TVekMapTree::kSignature,
                     [](const std::string& path) { TVekMapTree().LoadFromFile(path); }},
        TCeilingCase{"Picture", "Picture.png", "", [](const std::string& path) { OpenGameFile(path); }},
        TCeilingCase{"Save", "Save01.vks", "",
                     [](const std::string& path) { TFileStream(path, GameFileCeiling(gfSave)); }}),
    [](const testing::TestParamInfo<TCeilingCase>& info) { return std::string(info.param.Label); });

TEST(GameFileCeiling, EveryKindIsFarAboveARealFileAndFarBelowTheFuzzedSizes) {
  for (TGameFileKind kind : {gfDataBase, gfMap, gfMapTree, gfPicture, gfSave}) {
    EXPECT_GE(GameFileCeiling(kind), int64_t{16} << 20);
    EXPECT_LE(GameFileCeiling(kind), int64_t{256} << 20);
  }
}

TEST(GameFileCeiling, AFileAtTheCeilingIsReadAndOneByteMoreIsNot) {
  test::TTempFolder folder;
  const std::string path = SparseFile(folder.Path() + "/file", {1, 2, 3}, 4096);
  EXPECT_EQ(TFileStream(path, 4096).Size(), 4096);
  EXPECT_THROW(TFileStream(path, 4095), EFileTooLarge);
}

}  // namespace
}  // namespace qw
