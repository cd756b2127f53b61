#include "sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using rb::sdl::FramePacer;

// Runs the pacer against a simulated clock: each frame costs i_work seconds and sleeps are
// whole milliseconds, as the loop sleeps. Returns frames per second.
double Simulate(FramePacer& io_pacer, double i_seconds, double i_work) {
  double now = 0.0;
  int frames = 0;
  while (now < i_seconds) {
    io_pacer.FrameStarted(now);
    ++frames;
    now += i_work;
    const double wait = io_pacer.WaitTime(now);
    now += std::floor(wait * 1000.0) / 1000.0;
    if (wait < 0.001) now += 1e-6;  // the loop does not sleep; time still moves on
  }
  return frames / i_seconds;
}

struct RateCase {
  int target;
  double expected;
};

class FramePacerRate : public ::testing::TestWithParam<RateCase> {};

TEST_P(FramePacerRate, HoldsTheTargetOnAverageDespiteCoarseSleeps) {
  FramePacer pacer;
  pacer.SetTarget(GetParam().target, false);
  EXPECT_NEAR(Simulate(pacer, 20.0, 0.002), GetParam().expected, GetParam().expected * 0.02);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePacerRate,
                         ::testing::Values(RateCase{30, 30.0}, RateCase{60, 60.0}, RateCase{24, 24.0},
                                           RateCase{-1, 60.0}, RateCase{0, 60.0}));

TEST(FramePacer, SlowFramesAreNotDelayedFurther) {
  FramePacer pacer;
  pacer.SetTarget(60, false);
  // 40 ms of work a frame: the loop runs as fast as it can.
  EXPECT_NEAR(Simulate(pacer, 10.0, 0.040), 25.0, 0.5);
}

TEST(FramePacer, AfterAStallTheGridRestartsInsteadOfRushing) {
  FramePacer pacer;
  pacer.SetTarget(30, false);
  pacer.FrameStarted(0.0);
  pacer.FrameStarted(5.0);  // a long load
  EXPECT_NEAR(pacer.WaitTime(5.0), 1.0 / 30.0, 1e-9);
}

TEST(FramePacer, VerticalSyncOnlyKeepsACeilingAboveTheRefresh) {
  FramePacer pacer;
  pacer.SetTarget(30, true, 60);
  EXPECT_LT(pacer.period(), 1.0 / 60.0);
  EXPECT_GT(pacer.period(), 1.0 / 70.0);
}

TEST(FramePacer, FirstFrameIsDueAtOnce) {
  FramePacer pacer;
  EXPECT_EQ(pacer.WaitTime(123.0), 0.0);
}

// A still screen: frames that show nothing new slow the loop down to the idle period, an
// event or a changed frame brings the full rate back, and the game's next timer cuts the
// idle wait short.
TEST(FramePacerIdle, StillFramesSlowDownAndAChangeOrAnEventRestoresTheRate) {
  FramePacer pacer;
  pacer.SetTarget(60, false);
  double now = 0.0;
  for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i) {
    EXPECT_FALSE(pacer.idle());
    pacer.FrameStarted(now);
    pacer.FrameShown(false);
    now += 1.0 / 60.0;
  }
  EXPECT_TRUE(pacer.idle());
  pacer.FrameStarted(now);
  pacer.FrameShown(false);
  EXPECT_NEAR(pacer.IdleWaitTime(now + 0.002, std::numeric_limits<double>::infinity()),
              FramePacer::kIdlePeriod - 0.002, 1e-9);

  pacer.FrameShown(true);
  EXPECT_FALSE(pacer.idle());
  EXPECT_NEAR(pacer.IdleWaitTime(now + 0.002, std::numeric_limits<double>::infinity()), pacer.WaitTime(now + 0.002),
              1e-12);

  for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i) pacer.FrameShown(false);
  EXPECT_TRUE(pacer.idle());
  pacer.Wake();
  EXPECT_FALSE(pacer.idle());
}

struct IdleCase {
  double nextChange;  // seconds from now to the game's next timer
  double expected;    // the wait
};

class FramePacerIdleWait : public ::testing::TestWithParam<IdleCase> {};

TEST_P(FramePacerIdleWait, TheNextTimerBoundsTheWaitButNeverBelowTheFrameGrid) {
  FramePacer pacer;
  pacer.SetTarget(60, false);
  pacer.FrameStarted(10.0);
  for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i) pacer.FrameShown(false);
  EXPECT_NEAR(pacer.IdleWaitTime(10.0, GetParam().nextChange), GetParam().expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Timers, FramePacerIdleWait,
                         ::testing::Values(IdleCase{std::numeric_limits<double>::infinity(), FramePacer::kIdlePeriod},
                                           IdleCase{0.05, 0.05}, IdleCase{0.0, 1.0 / 60.0},
                                           IdleCase{5.0, FramePacer::kIdlePeriod}));

}  // namespace
