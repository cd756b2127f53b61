/*
 * Checks the conversions between tick counts, their stored text and Unix seconds, and which texts
 * are refused. The conversions are static and need no setup. The last test swaps the shared time
 * source and has to put the default back itself.
 */
#include "battle/absence_clock.hpp"

#include <gtest/gtest.h>

namespace {

using rb::AbsenceClock;

TEST(AbsenceClockTest, MomentsRoundTrip) {
  for (std::int64_t ticks : {std::int64_t{0}, std::int64_t{638'000'000'000'000'123}, AbsenceClock::FromUnixSeconds(0)}) {
    EXPECT_EQ(AbsenceClock::ParseBinaryText(AbsenceClock::ToBinaryText(ticks)), ticks);
  }
}

TEST(AbsenceClockTest, LocalKindKeepsUtcTicks) {
  // A moment stored by a local-time clock: UTC ticks with the top bit set.
  const std::int64_t ticks = 638'000'000'000'000'000;
  // With the top bit set the signed value is negative, so the text starts with a minus sign.
  const auto binary = static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | 0x8000'0000'0000'0000ull);
  EXPECT_EQ(AbsenceClock::ParseBinaryText(std::to_string(binary)), ticks);
}

TEST(AbsenceClockTest, UnixEpochIsTheKnownTickCount) {
  EXPECT_EQ(AbsenceClock::FromUnixSeconds(0), 621'355'968'000'000'000);
  // A second is 10,000,000 ticks, so 1.5 s gives 15,000,000.
  EXPECT_EQ(AbsenceClock::FromUnixSeconds(1.5) - AbsenceClock::FromUnixSeconds(0), 15'000'000);
}

TEST(AbsenceClockTest, TextThatIsNoMomentIsRefused) {
  // Twenty nines overflow 64 bits; the last text is 2^62 - 1, which fits but is refused too.
  for (const char* text : {"", " 12", "12 ", "1e9", "abc", "99999999999999999999", "4611686018427387903"}) {
    EXPECT_FALSE(AbsenceClock::ParseBinaryText(text).has_value()) << text;
  }
}

TEST(AbsenceClockTest, NowFollowsTheSetSource) {
  AbsenceClock::SetNow([] { return std::int64_t{42}; });
  EXPECT_EQ(AbsenceClock::NowTicks(), 42);
  AbsenceClock::SetNow(nullptr);
  EXPECT_GT(AbsenceClock::NowTicks(), AbsenceClock::FromUnixSeconds(1.6e9));
}

}  // namespace
