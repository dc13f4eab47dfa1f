/*
 * Holds the current map at run time and answers for it. LoadMap drives the flow: it reads the file
 * named by the party's MapId, derives the camera from the party's position, sets up the panorama,
 * picks the tile set record and rebuilds the event states, so the party must be placed first. The
 * getters prefer an override and fall back to the loaded file, or to a neutral value when no file
 * object exists. Tile queries read a layer, pass the id through a substitution table, and
 * IsPassable then checks the result against the flags of the tile set record.
 */
#include "world/VGD_Map.h"

#include <algorithm>
#include <limits>

#include "data/DataBaseObj.h"
#include "data/HelperUtils.h"
#include "data/VD_ChipSet.h"
#include "data/VD_Map.h"
#include "data/VD_MapTree.h"
#include "media/GR_CharSet.h"
#include "media/GR_ChipSet.h"
#include "world/MapWorld.h"
#include "world/VGD_Event.h"
#include "world/VGD_Panorama.h"
#include "world/VGD_Party.h"
#include "world/VGD_Picture.h"
#include "world/VGD_Screen.h"
#include "world/VGD_Ship.h"

namespace qw {

namespace {

enum TScrollDirection { sdDown, sdUp, sdLeft, sdRight };

// Saturates instead of wrapping. Camera sums are formed in 64 bits and come through here, so a
// huge step ends at the int32 limit with its sign kept.
int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The globals may themselves be null, so callers have to test the result even for kinds 1 to 3.
TVekgShip* VehicleOfKind(int32_t kind) {
  switch (kind) {
    case 1:
      return VekgShip1;
    case 2:
      return VekgShip2;
    case 3:
      return VekgShip3;
    default:
      return nullptr;
  }
}

}  // namespace

// Events has to exist before anything else runs, because DescribeField, LoadMap and the character
// queries dereference it without a test.
TVekgMap::TVekgMap() : Events(std::make_unique<TVekgEvent>()) {
  SetDefaults();
}

TVekgMap::~TVekgMap() = default;

// The ids are the field numbers of the saved state. The constant passed beside a field equals what
// SetDefaults assigns to it; keep the two in step. ChipSet is a pointer into the tile set data and
// is not described; it is looked up again from the id.
void TVekgMap::DescribeField(int32_t id, TCatalogVarData& d, bool /*reading*/) {
  switch (id) {
    case 1:
      d.SetInteger(&CameraX, 0);
      break;
    case 2:
      d.SetInteger(&CameraY, 0);
      break;
    case 3:
      // The default is -1 and not 0, because GetEncounterSteps takes 0 as a real override.
      d.SetInteger(&EncounterStepsOverride, -1);
      break;
    case 5:
      d.SetInteger(&ChipSetOverride, 0);
      break;
    case 11:
      d.SetCatalog(Events.get());
      break;
    case 21:
      d.SetBlock(LowerSubstitution.data(), kSubstitutionSize);
      break;
    case 22:
      d.SetBlock(UpperSubstitution.data(), kSubstitutionSize);
      break;
    case 32:
      d.SetString(&PanoramaNameOverride, true);
      break;
    case 33:
      d.SetByte(&PanoramaHScroll, 0);
      break;
    case 34:
      d.SetByte(&PanoramaVScroll, 0);
      break;
    case 35:
      d.SetByte(&PanoramaHAuto, 0);
      break;
    case 36:
      d.SetInteger(&PanoramaHSpeed, 0);
      break;
    case 37:
      d.SetByte(&PanoramaVAuto, 0);
      break;
    case 38:
      d.SetInteger(&PanoramaVSpeed, 0);
      break;
  }
}

// A recorded teleport is left untouched here as well.
void TVekgMap::SetDefaults() {
  CameraX = 0;
  CameraY = 0;
  EncounterStepsOverride = -1;
  ChipSetOverride = 0;
  // Entry i holding i means that tile i shows as itself. Zeroed tables would turn the whole
  // substitutable range into its first tile.
  for (int32_t i = 0; i < kSubstitutionSize; ++i) {
    LowerSubstitution[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    UpperSubstitution[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  }
  PanoramaNameOverride.clear();
  PanoramaHScroll = 0;
  PanoramaVScroll = 0;
  PanoramaHAuto = 0;
  PanoramaHSpeed = 0;
  PanoramaVAuto = 0;
  PanoramaVSpeed = 0;
}

// The base class reads the fields first, since the panorama getters below choose between the
// override just read and the map file. Only settings are handed over here; loading the picture and
// moving it to the camera belong to SetupPanorama.
void TVekgMap::LoadFromStream(TStream& stream) {
  TCatalogBaseItem::LoadFromStream(stream);
  if (VekgPanorama != nullptr) {
    VekgPanorama->Setup(GetPanoramaName(), HasPanorama(), GetPanoramaHScroll(), GetPanoramaVScroll(),
                        GetPanoramaHAuto(), GetPanoramaVAuto(), LoopsHorizontally(), LoopsVertically(), false,
                        true, GetPanoramaHSpeed(), GetPanoramaVSpeed(), GetWidth(), GetHeight());
  }
  // The saved tile set override takes effect, so the map draws and blocks with the tile set it reports.
  if (ChipSetOverride != 0 && VekMap != nullptr) {
    // The id is already stored; the call is made for its other effect, fetching the record and
    // passing it to the map's graphic.
    SetChipSet(ChipSetOverride);
  }
}

// Without reset the overrides and tile substitutions survive, but the camera is still recomputed
// from the party and the events are still rebuilt.
void TVekgMap::LoadMap(bool reset) {
  if (reset) {
    SetDefaults();
  }
  // Without a map file object (a world without the start-up's map) there is nothing to load.
  if (VekMap == nullptr) {
    // Event states left from an earlier map would otherwise still be found by the position
    // queries.
    Events->Clear();
    return;
  }
  // MapId 0 stands for no map. The code below dereferences VekgParty, so it counts on RaiseMessage
  // not returning.
  if (VekgParty == nullptr || VekgParty->MapId == 0) {
    RaiseMessage(TMessageId::SMissingMap);
  }
  VekMap->LoadById(VekgParty->MapId);
  // No size, no tiles: every wrap and modulo below needs at least one cell on each axis.
  if (VekMap->Width < 1 || VekMap->Height < 1) {
    throw EReadError();
  }
  // Generation needs the loaded map and its checked size, and it takes the party's position, so
  // that must already be the arrival position.
  if (VekMap->GeneratorOn != 0) {
    VekMap->GenerateRandomLayers(VekMapTree, VekgParty->X, VekgParty->Y);
  }
  // The graphic is reached through an interface; an implementation of another type is simply left
  // without the colour key.
  if (auto* sprites = dynamic_cast<TVekCharSetGraphic*>(&VekMap->CharSetGraphic())) {
    sprites->ColorKey = true;
  }
  if (auto* tiles = dynamic_cast<TVekChipSetGraphic*>(&VekMap->ChipSetGraphic())) {
    tiles->SetColorKey(true);
  }
  VekgParty->RefreshGraphic();
  // The pans go back to their defaults before the camera is derived from them. The other way
  // round, the camera would keep the offset of an earlier pan.
  VekgParty->SetPanX(kDefaultPanX);
  VekgParty->SetPanY(kDefaultPanY);
  // A tile is 256 camera units, so a party at X 10 gives 2560 less the pan. The product is formed
  // in 64 bits, and the setter then wraps or clamps it to the map.
  SetCameraX(ToInt32(int64_t{VekgParty->X} * 256 - VekgParty->PanX));
  SetCameraY(ToInt32(int64_t{VekgParty->Y} * 256 - VekgParty->PanY));
  // This copies the camera into the panorama, so it has to follow the two camera setters.
  SetupPanorama();
  if (VekChipSet == nullptr) {
    RaiseMessage(TMessageId::SMissingTileset);
  }
  // GetChipSetId returns a surviving override before the file's own tile set, so a load without
  // reset keeps a changed tile set.
  ChipSet = &VekChipSet->GetById(GetChipSetId());
  Events->Clear();
  // The run-time states take the ids of the file's events, which is how the two are matched.
  for (const auto& event : VekMap->Events->Items()) {
    Events->GetOrCreate(event->Id);
  }
}

void TVekgMap::SetupPanorama() {
  if (VekgPanorama == nullptr) {
    return;
  }
  // The settings go in before the picture is loaded, and the scroll values before Reposition.
  // Callers should have settled the camera by then.
  VekgPanorama->Setup(GetPanoramaName(), HasPanorama(), GetPanoramaHScroll(), GetPanoramaVScroll(),
                      GetPanoramaHAuto(), GetPanoramaVAuto(), LoopsHorizontally(), LoopsVertically(), false,
                      true, GetPanoramaHSpeed(), GetPanoramaVSpeed(), GetWidth(), GetHeight());
  VekgPanorama->LoadPicture();
  VekgPanorama->SetScrollX(CameraX);
  VekgPanorama->SetScrollY(CameraY);
  VekgPanorama->Reposition();
}

// Camera

int32_t TVekgMap::FitCamera(int64_t value, int32_t tiles, bool loops, int32_t view) const {
  const int64_t size = int64_t{tiles} * 256;
  // Adding size before the second modulo brings negative values into range: on 20 tiles (5120
  // units) a request of -256 becomes 4864. The size test keeps the modulo from dividing by zero.
  if (loops && size > 0) {
    return static_cast<int32_t>(((value % size) + size) % size);
  }
  // The lower bound is tested first: on a map smaller than the view any request above 0 gives the
  // negative upper bound.
  if (value < 0) {
    return 0;
  }
  // The last position still showing a full view is the map size less the view: 30 tiles give 7680
  // - 5120 = 2560.
  return ToInt32(std::min<int64_t>(value, size - view));
}

void TVekgMap::SetCameraX(int32_t x) {
  CameraX = FitCamera(x, GetWidth(), LoopsHorizontally(), kViewWidth);
}

void TVekgMap::SetCameraY(int32_t y) {
  CameraY = FitCamera(y, GetHeight(), LoopsVertically(), kViewHeight);
}

// Moves the camera first and tells the panorama, pictures and screen only if it really moved. The
// result lets the caller see that the scroll had no effect.
bool TVekgMap::Scroll(int32_t direction, int32_t n) {
  const int32_t oldX = CameraX;
  const int32_t oldY = CameraY;
  switch (direction) {
    case sdDown:
      SetCameraY(ToInt32(int64_t{CameraY} + n));
      break;
    case sdUp:
      SetCameraY(ToInt32(int64_t{CameraY} - n));
      break;
    case sdLeft:
      SetCameraX(ToInt32(int64_t{CameraX} - n));
      break;
    default:
      SetCameraX(ToInt32(int64_t{CameraX} + n));
      break;
  }
  // At the edge of a map that does not loop the camera stays put, and the other layers must then
  // stay too or they would drift away from the tiles.
  if (CameraX == oldX && CameraY == oldY) {
    return false;
  }
  switch (direction) {
    case sdDown:
      if (VekgPanorama != nullptr)
        VekgPanorama->ScrollDown(n);
      if (VekgPicture != nullptr)
        VekgPicture->ScrollDown(n);
      if (VekgScreen != nullptr)
        VekgScreen->ScrollDown(n);
      break;
    case sdUp:
      if (VekgPanorama != nullptr)
        VekgPanorama->ScrollUp(n);
      if (VekgPicture != nullptr)
        VekgPicture->ScrollUp(n);
      if (VekgScreen != nullptr)
        VekgScreen->ScrollUp(n);
      break;
    case sdLeft:
      if (VekgPanorama != nullptr)
        VekgPanorama->ScrollLeft(n);
      if (VekgPicture != nullptr)
        VekgPicture->ScrollLeft(n);
      if (VekgScreen != nullptr)
        VekgScreen->ScrollLeft(n);
      break;
    default:
      if (VekgPanorama != nullptr)
        VekgPanorama->ScrollRight(n);
      if (VekgPicture != nullptr)
        VekgPicture->ScrollRight(n);
      if (VekgScreen != nullptr)
        VekgScreen->ScrollRight(n);
      break;
  }
  return true;
}

bool TVekgMap::ScrollDown(int32_t n) {
  return Scroll(sdDown, n);
}

bool TVekgMap::ScrollUp(int32_t n) {
  return Scroll(sdUp, n);
}

bool TVekgMap::ScrollLeft(int32_t n) {
  return Scroll(sdLeft, n);
}

bool TVekgMap::ScrollRight(int32_t n) {
  return Scroll(sdRight, n);
}

// Geometry

int32_t TVekgMap::GetWidth() const {
  // The size comes from the lower layer, and a negative width counts as 0, so bounds tests fail
  // for any x instead of meeting a negative limit.
  return VekMap != nullptr ? std::max(VekMap->LowerLayer->Width, 0) : 0;
}

int32_t TVekgMap::GetHeight() const {
  return VekMap != nullptr ? std::max(VekMap->LowerLayer->Height, 0) : 0;
}

// The width test matters to WrapX, which divides by the width whenever this returns true.
bool TVekgMap::LoopsHorizontally() const {
  return VekMap != nullptr && VekMap->LoopsHorizontally() && GetWidth() > 0;
}

bool TVekgMap::LoopsVertically() const {
  return VekMap != nullptr && VekMap->LoopsVertically() && GetHeight() > 0;
}

// A looping axis accepts any coordinate, even -1, so a position that passes may still need WrapX
// or WrapY before it is used as a cell.
bool TVekgMap::IsInside(int32_t x, int32_t y) const {
  const bool insideX = LoopsHorizontally() || (x >= 0 && x < GetWidth());
  const bool insideY = LoopsVertically() || (y >= 0 && y < GetHeight());
  return insideX && insideY;
}

int32_t TVekgMap::WrapX(int32_t x) const {
  if (!LoopsHorizontally()) {
    return x;
  }
  const int32_t width = GetWidth();
  // The remainder takes the sign of x in C++, hence the correction: with width 20, x = -1 gives -1
  // and then 19, and x = 20 gives 0.
  const int32_t r = x % width;
  return r < 0 ? r + width : r;
}

int32_t TVekgMap::WrapY(int32_t y) const {
  if (!LoopsVertically()) {
    return y;
  }
  const int32_t height = GetHeight();
  const int32_t r = y % height;
  return r < 0 ? r + height : r;
}

// Tiles

int32_t TVekgMap::GetLowerTile(int32_t x, int32_t y) const {
  if (VekMap == nullptr) {
    return -1;
  }
  // Only ids inside the 144 tiles from kFirstLowerChipTileId go through the table; others come
  // back as the layer holds them.
  const int32_t id = VekMap->LowerLayer->GetTile(x, y);
  if (id >= kFirstLowerChipTileId && id < kFirstLowerChipTileId + kSubstitutionSize) {
    const int32_t to = LowerSubstitution[static_cast<size_t>(id - kFirstLowerChipTileId)];
    // An entry is a byte and can hold up to 255, but only 0 to 143 name a tile of this range. With
    // a larger entry the original id is returned.
    if (to < kSubstitutionSize) {
      return kFirstLowerChipTileId + to;
    }
  }
  return id;
}

// Works as GetLowerTile does, with the upper layer, its own table and its own first id. Without a
// map both give -1, which IsPassable does not accept as a wall.
int32_t TVekgMap::GetUpperTile(int32_t x, int32_t y) const {
  if (VekMap == nullptr) {
    return -1;
  }
  const int32_t id = VekMap->UpperLayer->GetTile(x, y);
  if (id >= kFirstUpperTileId && id < kFirstUpperTileId + kSubstitutionSize) {
    const int32_t to = UpperSubstitution[static_cast<size_t>(id - kFirstUpperTileId)];
    if (to < kSubstitutionSize) {
      return kFirstUpperTileId + to;
    }
  }
  return id;
}

// Matches what the entries currently show, not their index, so substitutions chain. After 3 to 7
// and then 7 to 9, tiles 3 and 7 both show 9, and a later call from 3 finds no entry. A layer
// other than 0 (lower) or 1 (upper) is ignored.
void TVekgMap::SubstituteTile(int32_t layer, int32_t from, int32_t to) {
  if (layer != 0 && layer != 1) {
    return;
  }
  auto& table = layer == 0 ? LowerSubstitution : UpperSubstitution;
  for (uint8_t& entry : table) {
    if (entry == from) {
      entry = static_cast<uint8_t>(to);
    }
  }
}

// Takes the remainder that IsPassable computes, the pattern's place within its block of
// kTilesPerBlock ids, and not a full tile id.
bool IsWallTopPattern(int32_t pattern) {
  switch (pattern) {
    case 20:
    case 21:
    case 22:
    case 23:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 42:
    case 43:
    case 45:
    case 46:
      return true;
    default:
      return false;
  }
}

// The upper tile is asked first and can close the cell by itself. Only when it carries cfAbove
// does the lower tile get a say, and last the wall rule. Without a tile set record nothing is
// passable. An event with id exceptId is left out, so a mover need not be blocked by its own tile.
bool TVekgMap::IsPassable(int32_t x, int32_t y, int32_t direction, int32_t exceptId) const {
  if (ChipSet == nullptr) {
    return false;
  }
  const int32_t lower = GetLowerTile(x, y);
  int32_t upper = GetUpperTile(x, y);
  const int32_t tileEvent = GetTileEventAt(x, y, exceptId);
  // An event drawn as a tile replaces the map's upper tile only if it lacks cfAbove; otherwise the
  // map's own upper tile keeps deciding.
  if (tileEvent > 0 && (ChipSet->UpperFlagsOfTile(tileEvent) & cfAbove) == 0) {
    upper = tileEvent;
  }
  const int32_t lowerFlags = ChipSet->LowerFlagsOfTile(lower);
  const int32_t upperFlags = ChipSet->UpperFlagsOfTile(upper);
  // Directions 0 to 3 pick one bit, for example 2 gives 4. Any other value gives all four bits,
  // and the tests against 0 then ask whether at least one side is open.
  const int32_t bits = direction >= 0 && direction <= 3 ? 1 << direction : 0x0F;
  if ((upperFlags & bits) == 0) {
    return false;
  }
  // An upper tile that is open and not above stands in for the ground, so the lower tile's flags
  // no longer count.
  if ((upperFlags & cfAbove) == 0) {
    return true;
  }
  if ((lowerFlags & bits) != 0) {
    return true;
  }
  // The wall rule; a tile off the map is never a wall top.
  if ((lowerFlags & cfWall) == 0 || lower < 0) {
    return false;
  }
  return IsWallTopPattern(lower % kTilesPerBlock);
}

// Counts only events with Through 0, Layer 0 and no sprite name, whose SpriteIndex then selects an
// upper tile. If several share the cell, the last in list order wins; 0 means none.
int32_t TVekgMap::GetTileEventAt(int32_t x, int32_t y, int32_t exceptId) const {
  int32_t result = 0;
  for (const auto& item : Events->Items()) {
    const auto& event = static_cast<const TVekgEventItem&>(*item);
    if (event.X == x && event.Y == y && event.Through == 0 && event.Layer == 0 && event.SpriteName.empty() &&
        event.Id != exceptId) {
      // The clamp keeps an out-of-range index within the upper tiles, so the flag lookup gets an
      // id from that range.
      result = kFirstUpperTileId + std::clamp(event.SpriteIndex, 0, kUpperChipCount - 1);
    }
  }
  return result;
}

// Unlike GetTileEventAt this takes events of any layer or look. The last match in list order wins,
// and 0 means that none stands there.
int32_t TVekgMap::GetEventIdAt(int32_t x, int32_t y) const {
  int32_t result = 0;
  for (const auto& item : Events->Items()) {
    if (const auto& event = static_cast<const TVekgEventItem&>(*item); event.X == x && event.Y == y) {
      result = event.Id;
    }
  }
  return result;
}

// Characters

int32_t TVekgMap::GetCharacterCount() const {
  if (VekgParty == nullptr) {
    return Events->Count();
  }
  // This has to agree with the order in GetCharacter: events, then the party, then the vehicles on
  // the party's map. With 5 events and only vehicle 2 here the count is 7.
  int32_t count = Events->Count() + 1;
  for (int32_t kind = 1; kind <= 3; ++kind) {
    if (const TVekgShip* ship = VehicleOfKind(kind); ship != nullptr && ship->MapId == VekgParty->MapId) {
      ++count;
    }
  }
  return count;
}

// With 5 events, indexes 0 to 4 are events, 5 is the party and 6 onward are the vehicles present,
// in order of kind. Outside that range the result is null, and an index is good only until an
// event is added or a vehicle changes map.
TVekgCharacter* TVekgMap::GetCharacter(int32_t index) const {
  if (index < 0) {
    return nullptr;
  }
  const int32_t events = Events->Count();
  if (index < events) {
    return Events->ItemByIndex(index);
  }
  if (index == events || VekgParty == nullptr) {
    return index == events ? VekgParty : nullptr;
  }
  // Counts down over vehicles on this map only. If just vehicles 1 and 3 are here, index events +
  // 2 starts with left = 1, passes vehicle 1 and returns vehicle 3.
  int32_t left = index - events - 1;
  for (int32_t kind = 1; kind <= 3; ++kind) {
    TVekgShip* ship = VehicleOfKind(kind);
    if (ship != nullptr && ship->MapId == VekgParty->MapId) {
      if (left == 0) {
        return ship;
      }
      --left;
    }
  }
  return nullptr;
}

// Overrides

int32_t TVekgMap::GetEncounterSteps() const {
  if (EncounterStepsOverride != -1) {
    return EncounterStepsOverride;
  }
  if (VekMapTree != nullptr && VekgParty != nullptr) {
    if (const TVekMapTreeItem* node = VekMapTree->FindById(VekgParty->MapId)) {
      return node->EncounterSteps;
    }
  }
  // Reached when there is no override and no map tree entry for the party's map.
  return 25;
}

void TVekgMap::SetEncounterSteps(int32_t steps) {
  EncounterStepsOverride = steps;
}

int32_t TVekgMap::GetChipSetId() const {
  if (ChipSetOverride != 0) {
    return ChipSetOverride;
  }
  return VekMap != nullptr ? VekMap->ChipSetId : 0;
}

// An id of 0 removes the override, because the lookup goes through GetChipSetId and so falls back
// to the map file's tile set.
void TVekgMap::SetChipSet(int32_t id) {
  ChipSetOverride = id;
  if (VekChipSet == nullptr) {
    RaiseMessage(TMessageId::SMissingTileset);
  }
  ChipSet = &VekChipSet->GetById(GetChipSetId());
  if (VekMap != nullptr) {
    // The graphic gets the same record that IsPassable reads; updating one alone would make the
    // map block differently from how it looks.
    VekMap->ChipSetGraphic().SetChipSet(ChipSet);
  }
}

// An override name switches the panorama on even where the map file has it disabled.
bool TVekgMap::HasPanorama() const {
  if (!PanoramaNameOverride.empty()) {
    return true;
  }
  return VekMap != nullptr && VekMap->PanoramaEnabled != 0;
}

std::string TVekgMap::GetPanoramaName() const {
  if (!PanoramaNameOverride.empty()) {
    return PanoramaNameOverride;
  }
  return VekMap != nullptr ? VekMap->PanoramaName : std::string();
}

// The name decides for the whole group: the scroll and speed fields count only while an override
// name is set, and otherwise the file's values are used. The five getters below follow the same
// rule.
uint8_t TVekgMap::GetPanoramaHScroll() const {
  return !PanoramaNameOverride.empty() ? PanoramaHScroll : VekMap != nullptr ? VekMap->PanoramaHScroll : 0;
}

uint8_t TVekgMap::GetPanoramaVScroll() const {
  return !PanoramaNameOverride.empty() ? PanoramaVScroll : VekMap != nullptr ? VekMap->PanoramaVScroll : 0;
}

uint8_t TVekgMap::GetPanoramaHAuto() const {
  return !PanoramaNameOverride.empty() ? PanoramaHAuto : VekMap != nullptr ? VekMap->PanoramaHAuto : 0;
}

int32_t TVekgMap::GetPanoramaHSpeed() const {
  return !PanoramaNameOverride.empty() ? PanoramaHSpeed : VekMap != nullptr ? VekMap->PanoramaHSpeed : 0;
}

uint8_t TVekgMap::GetPanoramaVAuto() const {
  return !PanoramaNameOverride.empty() ? PanoramaVAuto : VekMap != nullptr ? VekMap->PanoramaVAuto : 0;
}

int32_t TVekgMap::GetPanoramaVSpeed() const {
  return !PanoramaNameOverride.empty() ? PanoramaVSpeed : VekMap != nullptr ? VekMap->PanoramaVSpeed : 0;
}

// Setting a different name reloads the panorama at once, with the scroll and speed values held at
// that moment, so those should be set beforehand; their setters only store. An unchanged name
// skips the reload. An empty name returns to the map file's panorama.
void TVekgMap::SetPanoramaName(const std::string& name) {
  if (name == PanoramaNameOverride) {
    PanoramaNameOverride = name;
    return;
  }
  PanoramaNameOverride = name;
  SetupPanorama();
}

// There is one slot and no queue, so a second request before PerformTeleport replaces the first.
void TVekgMap::RequestTeleport(int32_t mapId, int32_t x, int32_t y, int32_t facing) {
  TeleportPending = 1;
  TeleportMapId = mapId;
  TeleportX = x;
  TeleportY = y;
  TeleportFacing = facing;
}

void TVekgMap::PerformTeleport() {
  if (TeleportPending == 0 || (VekgParty != nullptr && VekgParty->Leaving != 0)) {
    return;
  }
  while (TeleportPending != 0) {
    // Cleared before the call, so that a request recorded during TeleportWorld sets it again and
    // the loop runs once more. Clearing it afterwards would drop that request.
    TeleportPending = 0;
    TeleportWorld(TeleportMapId, TeleportX, TeleportY, TeleportFacing);
  }
}

IMapChipSetGraphic* TVekgMap::GetChipSetGraphic() const {
  return VekMap != nullptr ? &VekMap->ChipSetGraphic() : nullptr;
}

IMapCharSetCache* TVekgMap::GetCharSetGraphic() const {
  return VekMap != nullptr ? &VekMap->CharSetGraphic() : nullptr;
}

}  // namespace qw
