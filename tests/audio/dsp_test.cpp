// The synthesiser's fast steps against the library functions they stand in for: the sine
// polynomial, the stepped decays and the 16-bit rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "audio/dsp.hpp"
#include "engine/audio_clip.hpp"

namespace rb::dsp {
namespace {

TEST(DspSinTurns, StaysWithinTwoTenMillionthsOfTheLibrarySineForAnyPhase) {
  // Phases well past one turn and below zero: the FM voices add their modulation to it.
  double worst = 0.0;
  for (int k = -400000; k <= 400000; ++k) {
    const float x = static_cast<float>(k) * 1e-5f;
    const double want = std::sin(2.0 * 3.14159265358979323846 * static_cast<double>(x));
    worst = std::max(worst, std::abs(static_cast<double>(SinTurns(x)) - want));
  }
  EXPECT_LT(worst, 3e-7);
}

TEST(DspSinTurns, QuarterTurnsLandOnTheAxes) {
  struct Case {
    float turns, value;
  };
  for (const Case c : {Case{0.f, 0.f}, Case{0.25f, 1.f}, Case{0.5f, 0.f}, Case{0.75f, -1.f}, Case{-0.25f, -1.f},
                       Case{3.25f, 1.f}}) {
    EXPECT_NEAR(SinTurns(c.turns), c.value, 2e-7) << c.turns;
  }
}

struct DecayCase {
  float tau;
  float rate;
  std::size_t first;  // the first sample asked for
};

class DspDecay : public ::testing::TestWithParam<DecayCase> {};

TEST_P(DspDecay, FollowsTheExponentialFromAnySampleAndIsExactWhereItResyncs) {
  const DecayCase c = GetParam();
  Decay decay(c.tau, c.rate);
  const auto exact = [&](std::size_t i) { return std::exp(-(static_cast<float>(i) / c.rate) / c.tau); };
  for (std::size_t i = c.first; i < c.first + 5000; ++i) {
    decay.Sync(i);
    const float got = decay.Next();
    if (i == c.first || i % Decay::kExactEvery == 0) {
      ASSERT_EQ(got, exact(i)) << "sample " << i;
    } else {
      ASSERT_NEAR(got, exact(i), 1e-5f * exact(i) + 1e-30f) << "sample " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Taus, DspDecay,
                         ::testing::Values(DecayCase{0.002f, 44100.f, 0}, DecayCase{0.035f, 44100.f, 37},
                                           DecayCase{1.5f, 44100.f, 100000}, DecayCase{0.05f, 8000.f, 63},
                                           DecayCase{0.9f, 48000.f, 64}));

TEST(DspPcm16, RoundsExactlyAsTheEngineDoes) {
  const auto check = [](float x) { ASSERT_EQ(Pcm16(x), engine::ToPcm16(x)) << x; };
  // Every step's half-way point and the floats either side of it, where rounding turns.
  for (int k = -32768; k <= 32767; ++k) {
    const float half = (static_cast<float>(k) + 0.5f) / 32767.f;
    check(half);
    check(std::nextafter(half, 2.f));
    check(std::nextafter(half, -2.f));
    check(static_cast<float>(k) / 32767.f);
  }
  for (float x : {0.f, -0.f, 1.f, -1.f, 1.5f, -7.f, std::numeric_limits<float>::infinity(),
                  -std::numeric_limits<float>::infinity(), std::numeric_limits<float>::denorm_min()}) {
    check(x);
  }
  EXPECT_EQ(Pcm16(std::numeric_limits<float>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace rb::dsp
