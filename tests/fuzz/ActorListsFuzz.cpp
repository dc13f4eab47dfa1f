// Feeds arbitrary bytes to the item, skill, hero, job-class, hero battle-animation and monster lists and
// to the battle settings record. Any outcome but EReadError or a clean load is a failure; a clean load
// must save again and load back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "data/VD_Animation2.h"
#include "data/VD_Battle.h"
#include "data/VD_Item.h"
#include "data/VD_Job.h"
#include "data/VD_Monster.h"
#include "data/VD_Player.h"
#include "data/VD_Skill.h"
#include "platform/Streams.h"

namespace {

template <class TTarget>
void LoadSaveLoad(const std::vector<uint8_t>& bytes) {
  TTarget target;
  qw::TMemoryStream in(bytes);
  try {
    target.LoadFromStream(in);
  } catch (const qw::EReadError&) {
    return;
  }
  qw::TMemoryStream first;
  target.SaveToStream(first);
  TTarget again;
  qw::TMemoryStream back(first.Bytes());
  again.LoadFromStream(back);
  qw::TMemoryStream second;
  again.SaveToStream(second);
  if (first.Bytes() != second.Bytes()) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  LoadSaveLoad<qw::TVekItem>(bytes);
  LoadSaveLoad<qw::TVekSkill>(bytes);
  LoadSaveLoad<qw::TVekPlayer>(bytes);
  LoadSaveLoad<qw::TVekJob>(bytes);
  LoadSaveLoad<qw::TVekAnimation2>(bytes);
  LoadSaveLoad<qw::TVekMonster>(bytes);
  LoadSaveLoad<qw::TVekBattle>(bytes);
  return 0;
}
