// One key change of a scripted run: on frame Frame, VirtualKey goes down or up.
#pragma once

#include <cstdint>

namespace qw {

struct TKeyEvent {
  int64_t Frame = 0;
  int32_t VirtualKey = 0;
  bool Down = false;
  bool operator==(const TKeyEvent&) const = default;
};

}  // namespace qw
