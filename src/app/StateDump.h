// The state dump of a test run: a plain text written at exit so that runs can be compared.
//
// One fact a line, "key value ...": scene, frame, map and position, party, gold, items, the switches and
// variables that are not 0, then each hero's level, HP, SP and experience, then each hero's five equipment
// slots ("equip <hero> <weapon> <shield> <armour> <helmet> <accessory>").
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qw {

struct TStateDumpHero {
  int32_t Id = 0, Level = 0, Hp = 0, Sp = 0, Exp = 0;
  std::array<int32_t, 5> Equipment{};
};

struct TStateDumpSource {
  int32_t SceneId = 0;
  int64_t FrameCount = 0;
  int32_t MapId = 0, X = 0, Y = 0;
  std::vector<int32_t> Party;
  int32_t Gold = 0;
  // (item id, count)
  std::vector<std::pair<int32_t, int32_t>> Items;
  std::vector<int32_t> SwitchesOn;
  std::vector<std::pair<int32_t, int32_t>> Variables;
  std::vector<TStateDumpHero> Heroes;
};

std::string FormatStateDump(const TStateDumpSource& source);
// Raises EFOpenError or EWriteError when the file cannot be written.
void WriteStateDumpFile(const std::string& path, const TStateDumpSource& source);

}  // namespace qw
