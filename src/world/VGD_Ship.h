// The three vehicles: the boat, the ship and the airship. A vehicle stands where it was left, moves only
// by forced routes and carries the party, which rides it with the vehicle's passability; the airship
// rises after boarding and lands again.
#pragma once

#include <cstdint>
#include <string>

#include "world/VGD_Character.h"
#include "world/WorldGlobals.h"

namespace qw {

class TVekgParty;

enum TVehicleKind : int32_t { vkBoat = 1, vkShip = 2, vkAirship = 3 };

// The airship's lift and landing: 256 at the start, 8 less a frame (32 frames).
inline constexpr int32_t kAirshipLift = 256;
inline constexpr int32_t kAirshipLiftStep = 8;

class TVekgShip : public TVekgCharacter {
 public:
  explicit TVekgShip(int32_t kind);

  void DescribeField(int32_t id, TCatalogVarData& d, bool reading) override;
  // The character's reset, the kind's start position of the map tree, its speed, facing left.
  void SetDefaults() override;
  // The saved chunks (a saved kind is ignored: the constructed kind stays), then the sprite.
  void LoadFromStream(TStream& stream) override;
  void ClampState() override;

  bool IsOnScreen() override;
  bool CollidesWith(TVekgCharacter& other, bool solid) override;
  bool CanMove(int32_t fromX, int32_t fromY, int32_t toX, int32_t toY) override;
  void AdvanceStep(int32_t amount) override;
  void UpdateAnimation() override;
  void UpdateMovement() override;
  void Draw(TTavlenBoard& board) override;
  using TVekgCharacter::Draw;

  void GetSpriteName(std::string& name) const;
  std::string GetSpriteName() const;
  int32_t GetSpriteIndex() const;
  void SetSpriteOverride(const std::string& name, int32_t index);
  void RefreshSprite();
  void FaceLeft();
  void PlaceAtParty(const TVekgParty& party);

  int32_t Kind = 0;
  int32_t Ascent = 0;
  int32_t Descent = 0;
  std::string SpriteNameOverride;
  int32_t SpriteIndexOverride = 0;

 private:
  // The kind this vehicle was made as; the saved Kind chunk never changes it.
  int32_t FKind = 0;
};

}  // namespace qw
