// The pictures that scripts show over the map, numbers 1 to 40.
#pragma once

#include <cstdint>

#include "data/Catalog.h"

namespace qw {

class TVekgPictureItem : public TCatalogItem {
 public:
  explicit TVekgPictureItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
};

// Always holds the pictures 1 to 40.
class TVekgPicture : public TCatalogOf<TVekgPictureItem> {
 public:
  static constexpr int32_t kPictureCount = 40;

  TVekgPicture() { Reset(); }
  // The pictures 1 to 40 at their defaults.
  void Reset() { TCatalog::Reset(kPictureCount); }
  void Update();
  void Draw();
  void EraseAll();
  // The camera moved by amount sixteenths of a pixel.
  void ScrollDown(int32_t amount);
  void ScrollUp(int32_t amount);
  void ScrollLeft(int32_t amount);
  void ScrollRight(int32_t amount);
};

}  // namespace qw
