#pragma once
// When this process began, on the steady clock, so the first-frame figure counts what comes
// before main too (loading the shared libraries and their initialisers: a good part of it).
#include <chrono>
#include <string_view>

namespace rb {

using ProcessClock = std::chrono::steady_clock;

// The process's start as "now" less the time the scheduler has counted for its main thread
// (running and waiting to run: /proc/self/schedstat). Exact enough while the thread has not
// yet slept, so it is taken first thing in main; where there is no such counter, "now".
ProcessClock::time_point ProcessStartTime();

// The same from a schedstat text ("<ns on the cpu> <ns waiting> <slices>"); i_now when the
// text does not hold two counts.
ProcessClock::time_point ProcessStartFrom(ProcessClock::time_point i_now, std::string_view i_schedstat);

}  // namespace rb
