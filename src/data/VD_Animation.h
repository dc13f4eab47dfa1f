// The battle animations of the database: a sheet of 96- or 128-pixel cells, frames of placed cells and
// timed sound, flash and shake effects. Each animation keeps the bytes it was last read from or written
// to, so that reloading an unchanged database does not parse it again.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "data/VD_System.h"

namespace qw {

// A timed effect; its Id (from 1) is its position.
class TVekAnimationTimingItem : public TCatalogItem {
 public:
  explicit TVekAnimationTimingItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  int32_t Frame;  // numbered from 1
  TVekSound Sound;
  uint8_t FlashScope;  // 0 none, 1 the targets, 2 the screen
  int32_t FlashRed;    // 0 to 31, as the other two components and the power
  int32_t FlashGreen;
  int32_t FlashBlue;
  int32_t FlashPower;
  int32_t Shake;  // 0 none, 1 the targets, 2 the screen

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekAnimationTiming : public TCatalogOf<TVekAnimationTimingItem> {};

// A cell placed in a frame; its Id (from 1) is its drawing order.
class TVekAnimationCellItem : public TCatalogItem {
 public:
  static constexpr int32_t kSheetColumns = 5;

  explicit TVekAnimationCellItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  // Where the cell lies on the sheet.
  int32_t SheetColumn() const { return Pattern % kSheetColumns; }
  int32_t SheetRow() const { return Pattern / kSheetColumns; }
  // 0 to 255 for a transparency of 100 to 0 percent (other values are not clamped).
  int32_t Opacity() const;

  uint8_t Visible;
  int32_t Pattern;
  int32_t X;  // offset of the cell's centre from the origin, negated when mirrored
  int32_t Y;
  int32_t Zoom;  // percent
  int32_t Red;   // tone in percent, as green, blue and saturation
  int32_t Green;
  int32_t Blue;
  int32_t Saturation;
  int32_t Transparency;  // percent

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekAnimationCell : public TCatalogOf<TVekAnimationCellItem> {};

// A frame; its Id is the frame number from 1.
class TVekAnimationPatternItem : public TCatalogItem {
 public:
  explicit TVekAnimationPatternItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;

  TVekAnimationCell Cells;

 protected:
  const std::vector<int32_t>* SavedIds() const override;
};

class TVekAnimationPattern : public TCatalogOf<TVekAnimationPatternItem> {};

// One battle animation.
//
// RawRecord holds the bytes of the record as last read or written and Dirty says that it no longer
// matches the fields. A clean animation does not parse when the stream holds its cached bytes: it steps
// over them and keeps its fields. Code that changes the fields of a clean animation sets Dirty so that
// the next save writes them.
class TVekAnimationItem : public TCatalogItem {
 public:
  static constexpr int32_t kDefaultFrameCount = 20;

  explicit TVekAnimationItem(int32_t id) : TCatalogItem(id) { SetDefaults(); }
  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Also empties RawRecord and sets Dirty.
  void SetDefaults() override;
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;

  int32_t PatternCount() const { return Patterns.Count(); }

  std::string GraphicName;  // folder "Battle2" when Large, else "Battle"
  uint8_t Large;            // 128-pixel cells instead of 96
  TVekAnimationTiming Timings;
  uint8_t Scope;     // 0 on each target, 1 once over the whole screen
  uint8_t Position;  // 0 top, 1 middle, 2 bottom of a target
  TVekAnimationPattern Patterns;
  TMemoryStream RawRecord;
  bool Dirty;

 private:
  // Whether the bytes at the stream's position are RawRecord's; the position is kept.
  bool StreamHoldsRawRecord(TStream& stream) const;
};

// The list keeps its items between loads: an unchanged item skips its bytes instead of parsing them.
class TVekAnimation : public TCheckedCatalog<TVekAnimationItem, TMessageId::SMissingBattleAnimation> {
 public:
  // Trims the list to the stored count, then loads each stored id into its item (made when missing).
  // A failed load ends with an empty list.
  void LoadFromStream(TStream& stream) override;
  // Load or save the item at index as if it had changed, and leave its cached bytes untrusted.
  void LoadItem(int32_t index, TStream& stream) override;
  void SaveItem(int32_t index, TStream& stream) override;
};

// The database's battle animation list; owned by the database object.
extern TVekAnimation* VekAnimation;

}  // namespace qw
