/*
 * Pins down that SetValue caps at the ceiling but has no floor, while Set bypasses the cap and
 * Rate may exceed 1.
 */
#include "data/value_max.hpp"

#include <gtest/gtest.h>

namespace {

TEST(ValueMax, ValueNeverPassesTheCeiling) {
  rb::ValueMax hp;
  hp.SetMax(100);
  hp.SetValue(250);
  EXPECT_EQ(hp.Value(), 100);
  hp.SetValue(-5);
  EXPECT_EQ(hp.Value(), -5);
}

TEST(ValueMax, SetStoresBothUnclamped) {
  rb::ValueMax hp;
  hp.Set(300, 100);
  EXPECT_EQ(hp.Value(), 300);
  EXPECT_EQ(hp.Max(), 100);
  EXPECT_EQ(hp.Rate(), 3.0);
}

TEST(ValueMax, RateWithoutCeilingIsZero) {
  rb::ValueMax hp;
  // A zero ceiling yields rate 0 instead of a division by zero.
  hp.Set(5, 0);
  EXPECT_EQ(hp.Rate(), 0.0);
  hp.Set(25, 100);
  EXPECT_EQ(hp.Rate(), 0.25);
}

}  // namespace
