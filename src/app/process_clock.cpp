#include "app/process_clock.hpp"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <system_error>

namespace rb {
namespace {

// One unsigned count from the front of i_text, past leading blanks; false when there is none.
bool TakeCount(std::string_view& io_text, std::uint64_t& o_value) {
  while (!io_text.empty() && (io_text.front() == ' ' || io_text.front() == '\t')) io_text.remove_prefix(1);
  const auto [end, error] = std::from_chars(io_text.data(), io_text.data() + io_text.size(), o_value);
  if (error != std::errc{} || end == io_text.data()) return false;
  io_text.remove_prefix(static_cast<std::size_t>(end - io_text.data()));
  return true;
}

}  // namespace

ProcessClock::time_point ProcessStartFrom(ProcessClock::time_point i_now, std::string_view i_schedstat) {
  std::uint64_t running = 0;
  std::uint64_t waiting = 0;
  if (!TakeCount(i_schedstat, running) || !TakeCount(i_schedstat, waiting)) return i_now;
  const std::uint64_t total = running + waiting;
  // Nonsense (more than an hour before main) is no start time.
  if (total < running || total > 3'600'000'000'000ull) return i_now;
  return i_now - std::chrono::duration_cast<ProcessClock::duration>(std::chrono::nanoseconds(total));
}

ProcessClock::time_point ProcessStartTime() {
  const ProcessClock::time_point now = ProcessClock::now();
  char text[128] = {};
  std::size_t length = 0;
  if (std::FILE* file = std::fopen("/proc/self/schedstat", "r")) {
    length = std::fread(text, 1, sizeof(text) - 1, file);
    std::fclose(file);
  }
  return ProcessStartFrom(now, std::string_view(text, length));
}

}  // namespace rb
