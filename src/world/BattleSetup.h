// Rules of the party's battle set-up, as functions of their inputs.
#pragma once

#include <cstdint>

namespace qw {

// Start gauge of a capable party member: full in initiative and surround, empty in back attack and
// pincer, half otherwise; full in a plain battle with first strike or a preemptive weapon.
int32_t PlayerStartGauge(int32_t condition, bool firstStrike, bool preemptive);
// Home x of a hero placed by its own battle x: 24 further left in the front row, mirrored in a back
// attack, never below 24.
int32_t ManualHomeX(int32_t condition, int32_t battleX, int32_t row);

}  // namespace qw
