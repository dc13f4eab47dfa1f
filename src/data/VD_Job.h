// The job-class list of the game database: classes that give heroes curves, skills and flags.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_ByteSet.h"
#include "data/VD_Growth.h"

namespace qw {

class TVekJobLearningItem : public TVekLearningItem {
 public:
  using TVekLearningItem::TVekLearningItem;
};

class TVekJobLearning : public TCatalogOf<TVekJobLearningItem> {};

class TVekJobItem : public TCatalogItem, public TVekHeroTraits {
 public:
  explicit TVekJobItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The seventh battle-command entry keeps its value: only entries 0 to 5 return to -1.
  void SetDefaults() override;
  // Shortens both rank sets to the database's lists first.
  void SaveToStream(TStream& stream) override;

  std::string Text2;
  TVekJobLearning Skills;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekJob : public TCheckedCatalog<TVekJobItem, TMessageId::SMissingJob> {};

// The database's job-class list; owned by the database object.
extern TVekJob* VekJob;

}  // namespace qw
