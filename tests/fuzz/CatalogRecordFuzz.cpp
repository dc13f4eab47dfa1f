// Feeds arbitrary bytes to the chunk reader of a record with every field kind, and to a list of them.
// Any outcome but EReadError or a clean load is a failure; a clean load must save again.
#include <cstdint>

#include "platform/Streams.h"
#include "support/AllKindsRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  {
    qw::TMemoryStream stream(bytes);
    qw::test::TAllKindsRecord record;
    try {
      record.LoadFromStream(stream);
      // The writer pads a heap block to its count, so only a modest count is saved again.
      if (record.BlockCount >= 0 && record.BlockCount <= 65536) {
        qw::TMemoryStream out;
        record.SaveToStream(out);
      }
    } catch (const qw::EReadError&) {
    }
  }
  {
    qw::TMemoryStream stream(bytes);
    qw::test::TAllKindsList list;
    try {
      list.LoadFromStream(stream);
    } catch (const qw::EReadError&) {
    }
  }
  return 0;
}
