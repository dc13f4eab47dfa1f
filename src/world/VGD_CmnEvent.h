// One run-time item per common event of the database, each with its own interpreter for parallel
// processing; it also tells the map interpreter which common event is due to start by itself.
#pragma once

#include <cstdint>
#include <memory>

#include "data/Catalog.h"
#include "world/VGD_Scripter.h"

namespace qw {

class TVekCommonEventItem;

// Id is the database common event's id.
class TVekgCommonEventItem : public TCatalogItem {
 public:
  explicit TVekgCommonEventItem(int32_t id);
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Puts the interpreter at its defaults.
  void SetDefaults() override;

  // The database common event of this item's id, or nullptr.
  TVekCommonEventItem* FindDefinition() const;
  // Once a frame: runs the parallel script while its condition holds, restarting it when it ended.
  void UpdateParallel();
  // An auto-start event whose condition holds and whose script holds more than its end line.
  bool IsAutorunDue() const;

  std::unique_ptr<TVekgRegularScripter> Scripter;
};

// Holds one item for every id 1..n, n the number of common events of the database.
class TVekgCommonEvent : public TCheckedCatalog<TVekgCommonEventItem, TMessageId::SMissingCommonEvent> {
 public:
  TVekgCommonEvent() { Clear(); }
  // Empties the list and makes the items 1..n.
  void Clear();
  // Reads the saved list only while the save's database stamp matches the database; then makes sure
  // items 1..n exist.
  void LoadFromStream(TStream& stream) override;
  // Makes an item for every database common event that has none.
  void FillMissing();
};

}  // namespace qw
