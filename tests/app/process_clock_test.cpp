#include "app/process_clock.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string_view>

namespace rb {
namespace {

using std::chrono::nanoseconds;

struct Case {
  std::string_view text;
  long long before;  // ns before "now"; 0 when the text is no start time
};

TEST(ProcessClock, StartIsNowLessTheCountedTime) {
  const ProcessClock::time_point now = ProcessClock::now();
  const Case cases[] = {
      {"25000000 3000000 41\n", 28'000'000},
      {"  7 5 1", 12},
      {"0 0 0\n", 0},
      // No counters, or not two of them: the start is "now".
      {"", 0},
      {"123", 0},
      {"abc def 1", 0},
      {"-5 10 1", 0},
      // More than an hour before main is no reading of this process.
      {"4000000000000 0 1", 0},
      {"18446744073709551615 1 1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    EXPECT_EQ(now - ProcessStartFrom(now, c.text), nanoseconds(c.before));
  }
}

TEST(ProcessClock, ThisProcessBeganBeforeTheTest) {
  if (!std::filesystem::exists("/proc/self/schedstat")) GTEST_SKIP() << "no scheduler counters here";
  // The test program has run for a while: its start lies clearly behind.
  EXPECT_LT(ProcessStartTime(), ProcessClock::now() - std::chrono::microseconds(100));
}

}  // namespace
}  // namespace rb
