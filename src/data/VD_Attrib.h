// The attributes of the database: elements and weapon kinds with their damage rates by rank.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

// One attribute.
class TVekAttribItem : public TCatalogItem {
 public:
  explicit TVekAttribItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // Damage rate in percent against a battler of rank 0 (A) to 4 (E); 0 for any other rank.
  int32_t GetRate(int32_t rank) const;

  uint8_t Kind;  // 0 physical (a weapon attribute), 1 magical
  int32_t RateA;
  int32_t RateB;
  int32_t RateC;
  int32_t RateD;
  int32_t RateE;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekAttrib : public TCheckedCatalog<TVekAttribItem, TMessageId::SMissingAttribute> {};

// The database's attribute list; owned by the database object.
extern TVekAttrib* VekAttrib;

}  // namespace qw
