// Feeds arbitrary bytes to the map tree reader. Any outcome but a clean load, EReadError or the missing
// map message is a failure; a clean load must save again and leave an order of its own nodes.
#include <cstdint>
#include <cstdlib>

#include "data/ErrorMessage.h"
#include "data/VD_MapTree.h"
#include "platform/Streams.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qw::TMemoryStream stream(std::vector<uint8_t>(data, data + size));
  qw::TVekMapTree tree;
  try {
    tree.LoadTreeFromStream(stream);
    qw::TMemoryStream out;
    tree.SaveTreeToStream(out);
  } catch (const qw::EReadError&) {
  } catch (const qw::Exception& error) {
    // An order entry that names no node; any other message is a failure.
    if (error.Message() != qw::LoadResString(qw::TMessageId::SMissingMap)) {
      std::abort();
    }
  }
  for (qw::TVekMapTreeItem* item : tree.Order) {
    if (tree.FindById(item->Id) != item) {
      std::abort();
    }
  }
  return 0;
}
