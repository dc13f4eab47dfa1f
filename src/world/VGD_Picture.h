// The 40 pictures that event scripts show over the map: position, zoom, two transparencies, a colour
// tone, a rotation or wave effect, and a glide to new values over a number of frames.
#pragma once

#include <cstdint>
#include <string>

#include "data/Catalog.h"
#include "media/TavlenBoard.h"
#include "media/TavlenSheet.h"
#include "world/WorldGlobals.h"

namespace qw {

enum TPictureEffect : int32_t {
  peNone = 0,
  peRotation = 1,
  peWave = 2,
};

class TVekgPictureItem : public TCatalogItem {
 public:
  explicit TVekgPictureItem(int32_t id);

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Every field but the sheets.
  void SetDefaults() override;
  // The chunks, then values a save cannot be trusted with are brought back into range, then the file.
  void LoadFromStream(TStream& stream) override;

  // (Re)loads FileName into both sheets; with ColorKey each keeps one half. Nothing for an empty name;
  // a name that is not a plain file name shows nothing. A file that does not exist raises.
  void LoadGraphic();
  void Show(const std::string& name, int32_t x, int32_t y, uint8_t scrollsWithMap, int32_t zoom,
            int32_t topTransparency, int32_t bottomTransparency, uint8_t colorKey, int32_t red, int32_t green,
            int32_t blue, int32_t saturation, int32_t effect, int32_t power);
  void Move(int32_t x, int32_t y, int32_t zoom, int32_t topTransparency, int32_t bottomTransparency,
            int32_t red, int32_t green, int32_t blue, int32_t saturation, int32_t effect, int32_t power,
            int32_t frames);
  void Erase();
  void Update();
  // Onto the display board, with the screen's flash and shake.
  void Draw(TTavlenBoard& board);
  // The camera moved by amount sixteenths of a pixel.
  void ScrollDown(int32_t amount);
  void ScrollUp(int32_t amount);
  void ScrollLeft(int32_t amount);
  void ScrollRight(int32_t amount);

  TTavlenSheet TopSheet;
  TTavlenSheet BottomSheet;
  std::string FileName;
  double OriginX = 0;
  double OriginY = 0;
  double X = 0;
  double Y = 0;
  uint8_t ScrollsWithMap = 0;
  double Zoom = 100;
  double TopTransparency = 0;
  double BottomTransparency = 0;
  uint8_t ColorKey = 0;
  double Red = 100;
  double Green = 100;
  double Blue = 100;
  double Saturation = 100;
  int32_t Effect = 0;
  double Power = 0;
  double TargetX = 0;
  double TargetY = 0;
  int32_t TargetZoom = 100;
  int32_t TargetTop = 0;
  int32_t TargetBottom = 0;
  int32_t TargetRed = 100;
  int32_t TargetGreen = 100;
  int32_t TargetBlue = 100;
  int32_t TargetSaturation = 100;
  int32_t TargetPower = 0;
  int32_t Frames = 0;
  double Angle = 0;
  int32_t WavePhase = 0;

 private:
  void ScrollBy(double dx, double dy);
};

class TVekgPicture : public TCatalogOf<TVekgPictureItem> {
 public:
  static constexpr int32_t kPictureCount = 40;

  TVekgPicture();

  // Pictures 1 to 40 exist; the ones already there keep their state.
  void EnsureItems();
  // The save data's reset: EnsureItems, since the pictures are erased by the teleport of a new game.
  void Reset() { EnsureItems(); }
  // nullptr for a number outside 1 to 40.
  TVekgPictureItem* GetPicture(int32_t number) const;
  void Update();
  void Draw(TTavlenBoard& board);
  // Onto the display board (nothing without one).
  void Draw();
  void EraseAll();
  void ScrollDown(int32_t amount);
  void ScrollUp(int32_t amount);
  void ScrollLeft(int32_t amount);
  void ScrollRight(int32_t amount);

  // The list of a save, which then holds exactly the pictures 1 to 40 again, also after a failed read.
  void LoadFromStream(TStream& stream) override;

 private:
  // The operation on pictures 1, 2, ..., 40 in this order.
  template <class TOperation>
  void ForEach(TOperation operation) {
    for (int32_t id = 1; id <= kPictureCount; ++id) {
      if (TVekgPictureItem* picture = FindById(id)) {
        operation(*picture);
      }
    }
  }
};

}  // namespace qw
