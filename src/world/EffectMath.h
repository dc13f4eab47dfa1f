// Conversions shared by the screen effects and the pictures. Their values come from scripts and save
// files, so every conversion to an integer is defined for any double (NaN, infinities, huge values).
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace qw {

// Round to nearest, halves to even, saturated to 32 bits; NaN gives 0.
inline int32_t RoundHalfEven(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double r = std::nearbyint(value);
  if (r <= -2147483648.0) {
    return std::numeric_limits<int32_t>::min();
  }
  if (r >= 2147483647.0) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(r);
}

// Truncation toward zero, saturated to 32 bits; NaN gives 0.
inline int32_t TruncSaturated(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  const double t = std::trunc(value);
  if (t <= -2147483648.0) {
    return std::numeric_limits<int32_t>::min();
  }
  if (t >= 2147483647.0) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(t);
}

// The low byte of the rounded value: an angle of 256 steps a turn, also for negative angles.
inline uint8_t RoundedAngle(double value) {
  if (!std::isfinite(value)) {
    return 0;
  }
  const double turns = std::fmod(std::nearbyint(value), 256.0);
  return static_cast<uint8_t>(static_cast<int32_t>(turns) & 255);
}

// A 64-bit value saturated to 32 bits.
inline int32_t SaturateInt32(int64_t value) {
  if (value < std::numeric_limits<int32_t>::min()) {
    return std::numeric_limits<int32_t>::min();
  }
  if (value > std::numeric_limits<int32_t>::max()) {
    return std::numeric_limits<int32_t>::max();
  }
  return static_cast<int32_t>(value);
}

// A double read from a save that is not a number or infinite takes the field's default.
inline void KeepFinite(double& value, double fallback) {
  if (!std::isfinite(value)) {
    value = fallback;
  }
}

// The modulo that is never negative for a positive divisor.
inline int64_t FloorMod(int64_t value, int64_t divisor) {
  const int64_t m = value % divisor;
  return m < 0 ? m + divisor : m;
}

}  // namespace qw
