// The draws of the battle rules. Every rule takes its random numbers from the shared generator; a test
// may put a script of draws in its place for as long as a TScriptedRandom lives.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qw {

// 0 .. n - 1 (0 for n <= 0, without drawing), from the shared generator or the installed script.
int32_t BattleRandom(int32_t n);

// While alive, BattleRandom(n) returns the scripted draws in order, each kept to 0 .. n - 1; once they
// run out it returns 0. Records every n asked for. Only one at a time.
class TScriptedRandom {
 public:
  explicit TScriptedRandom(std::vector<int32_t> draws);
  ~TScriptedRandom();
  TScriptedRandom(const TScriptedRandom&) = delete;
  TScriptedRandom& operator=(const TScriptedRandom&) = delete;

  int32_t Next(int32_t n);

  std::vector<int32_t> Draws;
  std::vector<int32_t> Asked;
  size_t Position = 0;
};

}  // namespace qw
