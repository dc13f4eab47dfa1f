/*
 * Checks that a seed fixes the sequence of random numbers, that results stay from 0 up to but not
 * including the limit, and which calls use up a number. The generator's state is shared, so each
 * test seeds it before drawing.
 */
#include <vector>

#include <gtest/gtest.h>

#include "data/RandomUtils.h"

namespace qw {
namespace {

std::vector<int32_t> Draws(uint32_t seed, int32_t n, int count) {
  Randomize(seed);
  std::vector<int32_t> draws;
  for (int i = 0; i < count; ++i) {
    draws.push_back(Random(n));
  }
  return draws;
}

TEST(Random, RepeatsItsSequenceForTheSameSeed) {
  EXPECT_EQ(Draws(42, 1000, 50), Draws(42, 1000, 50));
  EXPECT_NE(Draws(42, 1000, 50), Draws(43, 1000, 50));
}

TEST(Random, StaysInsideItsRangeAndReachesBothEnds) {
  Randomize(7);
  bool sawZero = false;
  bool sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    const int32_t value = Random(8);
    ASSERT_GE(value, 0);
    ASSERT_LT(value, 8);
    sawZero |= value == 0;
    sawTop |= value == 7;
  }
  EXPECT_TRUE(sawZero);
  EXPECT_TRUE(sawTop);
  EXPECT_LT(Random(INT32_MAX), INT32_MAX);
}

TEST(Random, GivesZeroWithoutDrawingForAnEmptyRange) {
  const std::vector<int32_t> plain = Draws(5, 100, 3);
  Randomize(5);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(Random(-4), 0);
  EXPECT_EQ(Random(1), 0);  // one value: drawn, and always 0
  std::vector<int32_t> after = {Random(100), Random(100)};
  // Random(1) used up the first number of the sequence and the two calls before it none, so the
  // second and third follow.
  EXPECT_EQ(after, (std::vector<int32_t>{plain[1], plain[2]}));
}

}  // namespace
}  // namespace qw
