/*
 * Checks the ranges, edge cases and repeatability of the static generator. InitState fixes the
 * sequence, so tests that seed first draw the same numbers on each run.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using engine::Random;

TEST(Random, IntRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
  Random::InitState(7);
  std::set<int> seen;
  // Enough draws for all four values 3 to 6 to turn up, which the set comparison below needs.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    seen.insert(v);
    const float f = Random::Range(-2.f, 5.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 5.f);
    const float u = Random::value();
    ASSERT_GE(u, 0.f);
    ASSERT_LE(u, 1.f);
  }
  EXPECT_EQ(seen, (std::set<int>{3, 4, 5, 6}));
}

TEST(Random, EmptyOrReversedIntRangeGivesMin) {
  struct Case {
    int min, max;
  };
  // A reversed range gives its first argument, not the smaller one: {5, 2} yields 5.
  for (const Case& c : {Case{4, 4}, Case{5, 2}, Case{-1, -1}}) {
    EXPECT_EQ(Random::Range(c.min, c.max), c.min);
  }
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, WideIntRangeDoesNotOverflow) {
  // The span is 4000000000, more than a 32-bit int can hold.
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(-2000000000, 2000000000);
    ASSERT_GE(v, -2000000000);
    ASSERT_LT(v, 2000000000);
  }
}

TEST(Random, AFixedSeedRepeatsTheSequence) {
  const auto draw = [] {
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) {
      // Mixing the kinds of draw shows that one seed governs them all.
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(0.f, 1.f));
      out.push_back(Random::insideUnitSphere().x);
    }
    return out;
  };
  Random::InitState(12345);
  const auto first = draw();
  Random::InitState(12345);
  EXPECT_EQ(draw(), first);
  Random::InitState(54321);
  EXPECT_NE(draw(), first);
}

TEST(Random, InsideUnitShapesStayInside) {
  Random::InitState(1);
  for (int i = 0; i < 500; ++i) {
    ASSERT_LE(Random::insideUnitSphere().SqrMagnitude(), 1.f);
    ASSERT_LE(Random::insideUnitCircle().SqrMagnitude(), 1.f);
  }
}

}  // namespace
