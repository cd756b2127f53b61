/*
 * Gives the current time in UTC ticks, from a replaceable source or else the system clock, and
 * converts ticks to and from their stored decimal text. Text and Unix seconds both end up on the
 * same tick scale, so results can be compared directly. The source is one shared slot, emptied by
 * the static reset.
 */
#include "battle/absence_clock.hpp"

#include <charconv>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/static_resets.hpp"

namespace rb {

namespace {
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
constexpr std::uint64_t kTicksMask = 0x3FFF'FFFF'FFFF'FFFFull;
constexpr std::uint64_t kKindUtc = 0x4000'0000'0000'0000ull;
constexpr std::uint64_t kKindLocal = 0x8000'0000'0000'0000ull;
constexpr std::int64_t kTicksCeiling = 0x4000'0000'0000'0000ll;
constexpr std::int64_t kTicksPerDay = 864'000'000'000ll;

AbsenceClock::Source& SourceSlot() {
  static AbsenceClock::Source s_source;
  return s_source;
}
const bool s_reset = engine::StaticResets::Register([] { SourceSlot() = nullptr; });
}  // namespace

std::int64_t AbsenceClock::NowTicks() {
  if (SourceSlot()) return SourceSlot()();
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  // The system clock counts from 1970, so the ticks up to then are added; 100 ns make one tick.
  return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
}

void AbsenceClock::SetNow(Source i_source) {
  (void)s_reset;
  SourceSlot() = std::move(i_source);
}

std::string AbsenceClock::ToBinaryText(std::int64_t i_utcTicks) {
  const std::uint64_t binary = (static_cast<std::uint64_t>(i_utcTicks) & kTicksMask) | kKindUtc;
  return std::to_string(static_cast<std::int64_t>(binary));
}

std::optional<std::int64_t> AbsenceClock::ParseBinaryText(std::string_view i_text) {
  std::int64_t value = 0;
  const char* begin = i_text.data();
  const char* end = begin + i_text.size();
  const auto [ptr, ec] = std::from_chars(begin, end, value);
  // The whole text must be one number: trailing characters, overflow and empty text are all
  // refused.
  if (ec != std::errc{} || ptr != end || i_text.empty()) return std::nullopt;

  const auto bits = static_cast<std::uint64_t>(value);
  std::int64_t ticks = static_cast<std::int64_t>(bits & kTicksMask);
  if ((bits & kKindLocal) != 0) {
    // The local kind keeps UTC ticks, wrapped below 0 near the start of the calendar.
    if (ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
  }
  // Wrapped local values are negative by now: one hour below zero is stored as the ceiling minus
  // 36,000,000,000, becomes -36,000,000,000 and is refused.
  if (ticks < 0 || ticks > kMaxTicks) return std::nullopt;
  return ticks;
}

std::int64_t AbsenceClock::FromUnixSeconds(double i_seconds) {
  return kUnixEpochTicks + static_cast<std::int64_t>(std::llround(i_seconds * kTicksPerSecond));
}

}  // namespace rb
