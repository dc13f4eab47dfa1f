// Feeds arbitrary bytes to the system record and the vocabulary. Any outcome but EReadError or a clean
// load is a failure; a clean load must answer its getters and save again.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "data/VD_System.h"
#include "data/VD_Vocabulary.h"

namespace {

using TBytes = std::vector<uint8_t>;

// The writer pads each block to its count, so only modest counts are saved again.
bool SavableCounts(const qw::TVekSystem& system) {
  constexpr int32_t kLimit = 65536;
  return system.PartySize <= kLimit && system.MenuCommandCount <= kLimit;
}

void CheckSystem(const TBytes& bytes) {
  qw::TMemoryStream stream(bytes);
  qw::TVekSystem system;
  try {
    system.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return;
  }
  // The last index of each count, computed in 64 bits: a count read from the bytes may be INT32_MIN.
  auto last = [](int32_t count) {
    const int64_t index = int64_t{count} - 1;
    return static_cast<int32_t>(std::max<int64_t>(index, std::numeric_limits<int32_t>::min()));
  };
  for (const int32_t index : {-1, 0, 1, 2, 3, 100, last(system.PartySize), last(system.MenuCommandCount)}) {
    system.GetPartyMember(index);
    system.GetMenuCommand(index);
  }
  for (int32_t index = 0; index < system.TestParty.Count(); ++index) {
    system.TestParty.ItemByIndex(index)->GetEquipment(index);
  }
  if (SavableCounts(system)) {
    qw::TMemoryStream out;
    system.SaveToStream(out);
  }
}

void CheckVocabulary(const TBytes& bytes) {
  qw::TMemoryStream stream(bytes);
  qw::TVekVocabulary vocabulary;
  try {
    vocabulary.LoadFromStream(stream);
  } catch (const qw::EReadError&) {
    return;
  }
  qw::TMemoryStream out;
  vocabulary.SaveToStream(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TBytes bytes(data, data + size);
  CheckSystem(bytes);
  CheckVocabulary(bytes);
  return 0;
}
