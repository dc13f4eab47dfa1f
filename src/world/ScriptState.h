// The rules of the state and party commands, as functions of their inputs.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "data/EventScript.h"

namespace qw {

// Operand (kind argument, value argument): the value itself (kind 0), the variable it names (kind 1),
// else 0.
int32_t ScriptOperand(const TVekEventScriptLine& line, int32_t kindArg, int32_t valueArg);
// The ids a switch or variable command targets (argument 0 kind: one, a range, the id in a variable),
// bounded to 1..ceiling; false when none is left.
bool ScriptTargetRange(const TVekEventScriptLine& line, int32_t ceiling, int64_t& first, int64_t& last);
// One variable operation in 64 bits (0 set, 1 add, 2 subtract, 3 multiply, 4 divide, 5 remainder; others
// keep the value), a divisor of 0 counting as 1, clamped to -9999999..9999999.
int64_t ApplyVariableOperation(int64_t value, int32_t operation, int64_t operand);
// The ready queue after a party change: each slot's hero (by its position in before) keeps its place in
// the order when still in after, at its new position; the others drop out, and the queue is padded
// with -1. No slot names a position past after.
std::vector<int32_t> RepairReadyQueue(const std::vector<int32_t>& queue, const std::vector<int32_t>& before,
                                      const std::vector<int32_t>& after);
// The damage of ecInflictDamage: base minus the defense and spirit shares, at least 0, with a variance of
// 0..10 tenths drawn through random(n) (0..n-1).
int32_t ScriptDamage(int32_t base, int32_t defenseFactor, int32_t spiritFactor, int32_t variance,
                     int32_t defense, int32_t spirit, const std::function<int64_t(int64_t)>& random);

}  // namespace qw
