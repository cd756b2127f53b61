#pragma once
// The game without a window: the battle scene with the null front end, stepped at 60 frames
// per second of game time as fast as the machine goes. Taps come through GameManager::Attack
// at a fixed rate; the greedy bot may play the rest. Progress lines go to stdout, once per
// game minute and at the end; the log's warnings and errors go to stderr, every log line to
// "rockbreaker.log" in the data folder.
//
//   rockbreaker --headless --seconds 3600 --taps 5 --bot greedy --seed 1 --data-dir /tmp/rb
//   --trace run.csv adds a table of one row per game minute (see kTraceColumns).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rb {

struct HeadlessOptions {
  static constexpr const char* kDataDirVariable = "ROCKBREAKER_DATA";
  static constexpr const char* kDefaultDataDir = "rockbreaker-data";
  static constexpr double kMaxSeconds = 365.0 * 24.0 * 3600.0;
  static constexpr double kMaxTaps = 60.0;

  double seconds = 0.0;
  double taps = 5.0;
  std::optional<std::uint32_t> seed;
  bool greedyBot = false;
  // Empty: ROCKBREAKER_DATA when set, else ./rockbreaker-data.
  std::filesystem::path dataDir;
  // "en" or "ko"; empty: the system's language.
  std::string language;
  // Seconds of game time between progress lines.
  double reportInterval = 60.0;
  // Empty: no trace. Else a CSV table, one row per game minute, for the balancing report.
  std::filesystem::path traceFile;
};

// The trace's header row (without the line end): the columns every row has, in order.
extern const char* const kTraceColumns;

// Plays the run; 0 when it ran to its end (or was interrupted), 1 when it could not start.
int RunHeadless(const HeadlessOptions& i_options);

}  // namespace rb
