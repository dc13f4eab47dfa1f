// Writes the seed corpora of the system-record and battle-definition fuzz targets from the fixtures:
//   make_records_corpus <system corpus folder> <battle definitions corpus folder>
#include <cstdio>
#include <string>
#include <vector>

#include "data/StreamUtils.h"
#include "fixtures/BattleDefsFixture.h"
#include "fixtures/Fixture.h"
#include "fixtures/SystemFixture.h"

namespace {

using namespace qw;

void Write(const std::string& folder, const char* name, const std::vector<uint8_t>& bytes) {
  fixture::WriteBytes(folder + "/" + name, bytes);
}

// A system record whose counts disagree with its blocks.
std::vector<uint8_t> MismatchedSystem() {
  TMemoryStream stream;
  const auto chunk = [&stream](uint32_t id, const std::vector<uint8_t>& data) {
    WriteVarUInt(stream, id);
    WriteVarUInt(stream, static_cast<uint32_t>(data.size()));
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
  };
  chunk(21, {1, 5});
  chunk(22, {2, 0, 3});
  chunk(26, {1, 1});
  chunk(27, {1, 0, 2, 0, 3, 0});
  stream.WriteByte(0);
  return stream.Bytes();
}

void WriteSystemCorpus(const std::string& folder) {
  TVekSystem system;
  Write(folder, "system_defaults", fixture::RecordBytes(system));
  fixture::FillSystem(system);
  Write(folder, "system_sample", fixture::RecordBytes(system));
  Write(folder, "system_mismatched_counts", MismatchedSystem());
  Write(folder, "vocabulary_sample", fixture::FilledRecordBytes(fixture::FillVocabulary));
}

void WriteBattleDefsCorpus(const std::string& folder) {
  Write(folder, "ground", fixture::FilledListBytes(fixture::FillGround));
  Write(folder, "attrib", fixture::FilledListBytes(fixture::FillAttrib));
  Write(folder, "status", fixture::FilledListBytes(fixture::FillStatus));
  Write(folder, "animation", fixture::FilledListBytes(fixture::FillAnimation));
  Write(folder, "chipset", fixture::FilledListBytes(fixture::FillChipSet));
  // Two entries of the same id: the second load of a cached animation must stay in bounds.
  Write(folder, "animation_repeated_id", {2, 1, 1, 1, 'A', 0, 1, 0});
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <system corpus folder> <battle definitions corpus folder>\n", argv[0]);
    return 2;
  }
  WriteSystemCorpus(argv[1]);
  WriteBattleDefsCorpus(argv[2]);
  return 0;
}
