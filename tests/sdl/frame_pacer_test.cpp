#include "sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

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

// Slow motion alone (an idle breath) is drawn at the slow rate after a short run of such
// frames; a faster change or an event brings the full rate back at once, and a still frame
// between slow ones keeps the slow rate.
struct SlowCase {
  const char* name;
  bool breakWithChange;  // a frame that changes fast ends the slow run
  bool breakWithEvent;   // an event ends it
  double expectedRate;   // frames a second over the last second
};

class FramePacerSlow : public ::testing::TestWithParam<SlowCase> {};

TEST_P(FramePacerSlow, SlowMotionIsDrawnAtTheSlowRate) {
  const SlowCase& c = GetParam();
  FramePacer pacer;
  pacer.SetTarget(60, false);
  double now = 0.0;
  int frames = 0;
  for (int i = 0; now < 3.0; ++i) {
    pacer.FrameStarted(now);
    if (now >= 2.0) ++frames;
    // After two seconds of slow motion: every frame fast, or an event every frame.
    const bool late = now >= 1.9;
    // Every fourth frame of the slow run shows nothing new; the run goes on.
    if (!late && i % 4 == 3) {
      pacer.FrameShown(false);
    } else {
      pacer.FrameShown(true, !(late && c.breakWithChange));
    }
    if (late && c.breakWithEvent) pacer.Wake();
    now += 0.001;
    now += std::floor(pacer.WaitTime(now) * 1000.0) / 1000.0;
  }
  EXPECT_NEAR(frames, c.expectedRate, c.expectedRate * 0.05) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Rates, FramePacerSlow,
    ::testing::Values(SlowCase{"slow motion only", false, false, FramePacer::kSlowFrameRate},
                      SlowCase{"then a fast change", true, false, 60.0},
                      SlowCase{"then taps", false, true, 60.0}),
    [](const ::testing::TestParamInfo<SlowCase>& i_info) { return std::to_string(i_info.index); });

TEST(FramePacerSlow, AnEventBringsTheNextFrameForwardToTheFullRate) {
  FramePacer pacer;
  pacer.SetTarget(60, false);
  double now = 0.0;
  for (int i = 0; i < FramePacer::kSlowFramesBeforeSlowing; ++i) {
    pacer.FrameStarted(now);
    pacer.FrameShown(true, true);
    now += 1.0 / 60.0;
  }
  EXPECT_TRUE(pacer.slowed());
  pacer.FrameStarted(now);
  EXPECT_NEAR(pacer.WaitTime(now), 1.0 / FramePacer::kSlowFrameRate, 1e-9);
  pacer.Wake();
  EXPECT_FALSE(pacer.slowed());
  EXPECT_NEAR(pacer.WaitTime(now), 1.0 / 60.0, 1e-9);
}

TEST(FramePacerSlow, ATargetBelowTheSlowRateStaysAsItIs) {
  FramePacer pacer;
  pacer.SetTarget(10, false);
  for (int i = 0; i < FramePacer::kSlowFramesBeforeSlowing; ++i) pacer.FrameShown(true, true);
  EXPECT_NEAR(pacer.currentPeriod(), 0.1, 1e-12);
}

// A screen still for a while waits longer between frames, up to the game's next timer; a
// change starts the count again.
TEST(FramePacerIdle, AScreenStillForLongWaitsLonger) {
  FramePacer pacer;
  pacer.SetTarget(60, false);
  const double inf = std::numeric_limits<double>::infinity();
  double now = 0.0;
  const auto stillFrame = [&] {
    pacer.FrameStarted(now);
    pacer.FrameShown(false);
    const double wait = pacer.IdleWaitTime(now, inf);
    now += wait;
    return wait;
  };
  for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i) stillFrame();
  EXPECT_NEAR(stillFrame(), FramePacer::kIdlePeriod, 1e-9);
  while (now < FramePacer::kStillFramesBeforeIdle / 60.0 + FramePacer::kLongIdleAfter + 0.2) stillFrame();
  EXPECT_NEAR(stillFrame(), FramePacer::kLongIdlePeriod, 1e-9);
  while (now < FramePacer::kStillFramesBeforeIdle / 60.0 + FramePacer::kLongestIdleAfter + 0.2) stillFrame();
  EXPECT_NEAR(stillFrame(), FramePacer::kLongestIdlePeriod, 1e-9);
  pacer.FrameStarted(now);
  EXPECT_NEAR(pacer.IdleWaitTime(now, 0.2), 0.2, 1e-9);
  pacer.FrameShown(true);
  EXPECT_FALSE(pacer.idle());
  for (int i = 0; i < FramePacer::kStillFramesBeforeIdle; ++i) stillFrame();
  EXPECT_NEAR(stillFrame(), FramePacer::kIdlePeriod, 1e-9);
}

}  // namespace
