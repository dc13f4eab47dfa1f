// The party's character on the map: it walks by the direction keys, starts events by touch and by the
// decision key, counts steps toward random encounters, takes terrain damage, keeps the camera on itself
// with an adjustable pan, rides the vehicles, and carries the party from map to map.
#pragma once

#include <array>
#include <cstdint>

#include "world/VGD_Character.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekgShip;

// The party's start pan: nine and seven tiles from the view's left and top edge, in 1/16 pixel.
inline constexpr int32_t kDefaultPanX = 2304;
inline constexpr int32_t kDefaultPanY = 1792;
// Pan speeds 1..6 of the pan command, 1/16 pixel a frame; entry 0 repeats entry 1.
inline constexpr std::array<int32_t, 7> PanSpeeds{4, 4, 8, 16, 32, 64, 128};
int32_t PanSpeedOf(int32_t speed);

// The chance per step of a random encounter, in 1/1000, for a terrain weight (100 normal), the counter
// after this step and the map's average steps between encounters (above 0).
double EncounterChance(int32_t rate, int64_t counter, int32_t averageSteps);
// Whether an encounter is due: the chance against a draw of 0..999.
bool EncounterDue(int32_t rate, int64_t counter, int32_t averageSteps, int32_t draw);

class TVekgParty : public TVekgCharacter {
 public:
  explicit TVekgParty(int32_t id = 0);

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  void SetDefaults() override;
  // The saved chunks, then the saved position's map loaded and its events built.
  void LoadFromStream(TStream& stream) override;
  // Stamps the loaded map file's and the database's save counters first.
  void SaveToStream(TStream& stream) override;

  bool CollidesWith(TVekgCharacter& other, bool solid) override;
  bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  void Move(int32_t direction) override;
  void AdvanceStep(int32_t amount) override;
  void UpdateMovement() override;
  void SetSprite(const std::string& name, int32_t index) override;
  void SetPosition(int32_t mapId, int32_t x, int32_t y) override;
  void Update() override;
  void Draw(TTavlenBoard& board) override;
  using TVekgCharacter::Draw;
  void ClampState() override;

  void RefreshGraphic();
  void ResetFrame();
  bool TriggerEventsHere(int32_t trigger, bool byDecision);
  bool TriggerEventsAhead(int32_t trigger, bool byDecision);
  void CheckEncounter();
  void StartRandomBattle();

  void StartPan(int32_t direction, int32_t tiles, int32_t speed);
  void ResetPan(int32_t speed);
  int32_t GetPanFrames() const;
  void SetPanX(int32_t value);
  void SetPanY(int32_t value);

  // Vehicles.
  bool BoardOrLeaveVehicle();
  bool UpdateAirshipLift();
  bool CanLandHere();
  void LeaveVehicle();
  // The vehicle of kind Vehicle, or none.
  TVekgShip* GetVehicle() const;

  uint8_t Boarding = 0;
  uint8_t Aboard = 0;
  int32_t Vehicle = 0;
  uint8_t Leaving = 0;
  int32_t SavedSpeed = 4;
  uint8_t MenuRequested = 0;
  uint8_t CameraFollows = 1;
  int32_t PanX = kDefaultPanX;
  int32_t PanY = kDefaultPanY;
  int32_t PanTargetX = kDefaultPanX;
  int32_t PanTargetY = kDefaultPanY;
  int32_t PanSpeed = 16;
  int32_t EncounterCounter = 0;
  uint8_t EncounterPending = 0;
  int32_t MapStamp = 0;
  int32_t DatabaseStamp = 0;

 private:
  // The terrain's damage or healing and step sound for the tile just entered.
  void ApplyTerrainStep();
  // Starts the events on a tile that match; true when any started.
  bool StartEventsAt(int32_t x, int32_t y, bool partyLayer, int32_t trigger, bool byDecision);
  // Moves one pan axis toward its target, scrolling the map with it.
  void UpdatePan();
  // The map tree's music, permissions and battle background for the party's new map.
  void ApplyMapTreeSettings();
};

}  // namespace qw
