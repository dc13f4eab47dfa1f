// Writes the seed corpus of the database fuzz target: the sample database, one holding only the
// signature, one whose sections come in reverse order with an unknown section among them, and two small
// malformed ones (a body length past the end, a stray byte after the last section).
// Usage: make_database_corpus <folder>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/StreamUtils.h"
#include "fixtures/DatabaseFixture.h"
#include "fixtures/Fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  using namespace qw;
  std::filesystem::create_directories(argv[1]);
  const std::string folder = std::string(argv[1]) + "/";
  fixture::TDataBaseSections sections = fixture::SampleDataBaseSections();
  const fixture::TBytes heroes = sections.front().Body;
  fixture::WriteBytes(folder + "sample", fixture::DataBaseFileBytes(sections));
  fixture::WriteBytes(folder + "signature_only", fixture::SignatureBytes());

  std::reverse(sections.begin(), sections.end());
  sections.insert(sections.begin() + 3, {26, {1, 2, 3}});
  fixture::WriteBytes(folder + "reversed_with_unknown", fixture::DataBaseFileBytes(sections));

  TMemoryStream pastTheEnd(fixture::SignatureBytes());
  pastTheEnd.Seek(0, soEnd);
  WriteVarUInt(pastTheEnd, dsPlayer);
  WriteVarUInt(pastTheEnd, 0xFFFFFFFFu);
  pastTheEnd.WriteBuffer(heroes.data(), static_cast<int64_t>(heroes.size()));
  fixture::WriteBytes(folder + "length_past_the_end", pastTheEnd.Bytes());

  fixture::TBytes stray = fixture::DataBaseFileBytes({{dsSwitch, {1, 1, 1, 1, 'A', 0}}});
  stray.push_back(dsItem);
  fixture::WriteBytes(folder + "stray_byte", stray);
  return 0;
}
