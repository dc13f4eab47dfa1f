// The state of the map the party is on: the camera, the run-time overrides of the map's encounter rate,
// tile set and panorama, the tile substitutions, and the run-time states of the map's events. It loads
// the map file on arrival and answers the tile, passability and character questions of the movers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "data/Catalog.h"
#include "world/VGD_Event.h"
#include "world/WorldGlobals.h"

namespace qw {

class IMapCharSetCache;
class IMapChipSetGraphic;
class TVekChipSetItem;
class TVekgCharacter;

// Whole-screen view: 20 x 15 tiles, in 1/16 pixel.
inline constexpr int32_t kViewWidth = 5120;
inline constexpr int32_t kViewHeight = 3840;
// Tiles a layer's substitution table covers.
inline constexpr int32_t kSubstitutionSize = 144;

class TVekgMap : public TCatalogBaseItem {
 public:
  TVekgMap();
  ~TVekgMap() override;

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // Camera, overrides and substitutions; the events and the tile set record are left as they are.
  void SetDefaults() override;
  // The saved fields (the events only while the save matches the map file), then the panorama set up
  // again and a saved tile set override applied.
  void LoadFromStream(TStream& stream) override;

  // Loads the party's map file and builds its events; with reset the state is put at its defaults.
  void LoadMap(bool reset);

  void SetCameraX(int32_t x);
  void SetCameraY(int32_t y);
  bool ScrollDown(int32_t n);
  bool ScrollUp(int32_t n);
  bool ScrollLeft(int32_t n);
  bool ScrollRight(int32_t n);

  // Geometry of the loaded map file; 0 x 0 without one.
  int32_t GetWidth() const;
  int32_t GetHeight() const;
  bool LoopsHorizontally() const;
  bool LoopsVertically() const;
  bool IsInside(int32_t x, int32_t y) const;
  int32_t WrapX(int32_t x) const;
  int32_t WrapY(int32_t y) const;

  int32_t GetLowerTile(int32_t x, int32_t y) const;
  int32_t GetUpperTile(int32_t x, int32_t y) const;
  void SubstituteTile(int32_t layer, int32_t from, int32_t to);
  // direction: 0 down, 1 left, 2 right, 3 up (the passage flag bits), 4 any.
  bool IsPassable(int32_t x, int32_t y, int32_t direction, int32_t exceptId) const;
  int32_t GetTileEventAt(int32_t x, int32_t y, int32_t exceptId) const;
  int32_t GetEventIdAt(int32_t x, int32_t y) const;

  int32_t GetCharacterCount() const;
  TVekgCharacter* GetCharacter(int32_t index) const;

  int32_t GetEncounterSteps() const;
  void SetEncounterSteps(int32_t steps);
  int32_t GetChipSetId() const;
  void SetChipSet(int32_t id);
  bool HasPanorama() const;
  std::string GetPanoramaName() const;
  uint8_t GetPanoramaHScroll() const;
  uint8_t GetPanoramaVScroll() const;
  uint8_t GetPanoramaHAuto() const;
  int32_t GetPanoramaHSpeed() const;
  uint8_t GetPanoramaVAuto() const;
  int32_t GetPanoramaVSpeed() const;
  void SetPanoramaHScroll(uint8_t value) { PanoramaHScroll = value; }
  void SetPanoramaVScroll(uint8_t value) { PanoramaVScroll = value; }
  void SetPanoramaHAuto(uint8_t value) { PanoramaHAuto = value; }
  void SetPanoramaHSpeed(int32_t value) { PanoramaHSpeed = value; }
  void SetPanoramaVAuto(uint8_t value) { PanoramaVAuto = value; }
  void SetPanoramaVSpeed(int32_t value) { PanoramaVSpeed = value; }
  void SetPanoramaName(const std::string& name);
  // Hands the panorama the map's current settings, loads its picture and puts it at the camera.
  void SetupPanorama();

  // The world half of a teleport: records where the party goes (facing 0 keeps it, 1 to 4 up, right,
  // down, left), and carries out what is recorded (TeleportWorld), also a teleport that an event
  // starting on arrival records meanwhile. Nothing while the party is stepping off a vehicle.
  void RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing);
  void PerformTeleport();

  IMapChipSetGraphic* GetChipSetGraphic() const;
  IMapCharSetCache* GetCharSetGraphic() const;

  int32_t CameraX = 0;
  int32_t CameraY = 0;
  int32_t EncounterStepsOverride = -1;
  int32_t ChipSetOverride = 0;
  TVekChipSetItem* ChipSet = nullptr;  // not owned
  std::unique_ptr<TVekgEvent> Events;
  std::array<uint8_t, kSubstitutionSize> LowerSubstitution{};
  std::array<uint8_t, kSubstitutionSize> UpperSubstitution{};
  std::string PanoramaNameOverride;
  uint8_t PanoramaHScroll = 0;
  uint8_t PanoramaVScroll = 0;
  uint8_t PanoramaHAuto = 0;
  int32_t PanoramaHSpeed = 0;
  uint8_t PanoramaVAuto = 0;
  int32_t PanoramaVSpeed = 0;
  // A teleport waiting to be performed (not saved).
  uint8_t TeleportPending = 0;
  int32_t TeleportMapId = 0;
  int32_t TeleportX = 0;
  int32_t TeleportY = 0;
  int32_t TeleportFacing = 0;

 private:
  // The camera's range on one axis: (value + size) mod size on a looping axis, else clamped.
  int32_t FitCamera(int64_t value, int32_t tiles, bool loops, int32_t view) const;
  // Moves the camera on one axis and the panorama, pictures and weather with it.
  bool Scroll(int32_t direction, int32_t n);
};

}  // namespace qw
