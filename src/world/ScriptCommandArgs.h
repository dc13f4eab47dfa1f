// How the map, screen, sound, scene and battle commands read their arguments: durations, flags and
// coordinate pairs, each defined for any value a script can hold.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "data/EventScript.h"
#include "world/ScriptWorld.h"

namespace qw {

// Tenths of a second as frames (six each), computed in 64 bits and kept within 32 bits.
inline int32_t TenthsToFrames(int32_t tenths) {
  const int64_t frames = int64_t{tenths} * 6;
  return static_cast<int32_t>(
      std::clamp<int64_t>(frames, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The comparison of a conditional branch, by its operator argument: 0 equal, 1 at least, 2 at most,
// 3 greater, 4 less, 5 different; any other operator never holds.
inline bool ScriptCompare(int64_t left, int64_t right, int32_t op) {
  switch (op) {
    case 0:
      return left == right;
    case 1:
      return left >= right;
    case 2:
      return left <= right;
    case 3:
      return left > right;
    case 4:
      return left < right;
    case 5:
      return left != right;
    default:
      return false;
  }
}

// A timed wait: at least one frame.
inline int32_t WaitAtLeastOne(int32_t frames) {
  return std::max(frames, 1);
}

// Flags given as arguments are tested on the argument's low byte.
inline bool FlagArg(const TVekEventScriptLine& line, int32_t index) {
  return (line.GetArg(index) & 0xFF) != 0;
}

struct TScriptPoint {
  int32_t X = 0;
  int32_t Y = 0;
};

// The pair (a, b) by argument kind: the arguments themselves when kind is 0, else the variables they name.
inline TScriptPoint ScriptPointArgs(const TVekEventScriptLine& line, int32_t kindArg, int32_t aArg,
                                    int32_t bArg) {
  if (line.GetArg(kindArg) == 0) {
    return {line.GetArg(aArg), line.GetArg(bArg)};
  }
  return {WorldGetVariable(line.GetArg(aArg)), WorldGetVariable(line.GetArg(bArg))};
}

}  // namespace qw
