// Feeds arbitrary bytes to the database file reader. Any outcome but EReadError or a clean load is a
// failure; a clean load must write every section again and load back to the same sections.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/DataBaseObj.h"
#include "fixtures/DatabaseFixture.h"
#include "platform/Streams.h"
#include "support/DataBaseGuard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::test::TDataBaseGuard guard;
  qw::TMemoryStream in(std::vector<uint8_t>(data, data + size));
  try {
    guard.DataBase().LoadFromStream(in);
  } catch (const qw::EReadError&) {
    return 0;
  }
  const qw::fixture::TDataBaseSections first = qw::fixture::DataBaseSections();
  guard.DataBase().Reset();
  qw::TMemoryStream back(qw::fixture::DataBaseFileBytes(first));
  guard.DataBase().LoadFromStream(back);
  const qw::fixture::TDataBaseSections second = qw::fixture::DataBaseSections();
  for (size_t i = 0; i < first.size(); ++i) {
    if (first[i].Body != second[i].Body) {
      std::abort();
    }
  }
  return 0;
}
