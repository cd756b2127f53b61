#pragma once
// AbsenceClock: the wall clock behind the absence pay, and the stored form of the moment
// the game went to the background: a date-time's 64-bit binary form written in decimal
// (ticks of 100 ns since 0001-01-01 in the low 62 bits, the kind in the top two).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rb {

class AbsenceClock {
 public:
  static constexpr std::int64_t kTicksPerSecond = 10'000'000;

  // Now, in UTC ticks. Tests replace the source with SetNow.
  static std::int64_t NowTicks();
  using Source = std::function<std::int64_t()>;
  static void SetNow(Source i_source);

  // UTC ticks as the stored text (kind UTC).
  static std::string ToBinaryText(std::int64_t i_utcTicks);
  // The stored text back to UTC ticks. A moment stored with the local kind was already
  // kept as UTC ticks. None for text that is not such a number.
  static std::optional<std::int64_t> ParseBinaryText(std::string_view i_text);

  // Ticks of a moment given as seconds since 1970-01-01 UTC.
  static std::int64_t FromUnixSeconds(double i_seconds);
};

}  // namespace rb
