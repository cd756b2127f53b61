#pragma once
// Analytics: custom events with named parameters ("LevelUp" with "level"), appended as
// one JSON object per line to "analytics.jsonl" in the data folder:
//
//   {"time":"2024-05-01T12:00:00Z","event":"LevelUp","params":{"level":12}}
//
// The file never grows past its cap: when a line would take it over, the file is moved to
// "analytics.jsonl.1" (replacing the older one) and started again, so at most twice the
// cap is kept. Names and texts are JSON-escaped. Writing never throws into game code;
// a failure is logged once and the event dropped. Main thread only.
//
// An event costs no heap allocation: the line is built in a kept buffer and appended with
// one write to a kept descriptor (each event is in the file when CustomEvent returns).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace rb {

class Analytics {
 public:
  static constexpr const char* kFileName = "analytics.jsonl";
  static constexpr std::size_t kDefaultMaxBytes = std::size_t{256} * 1024;

  // Texts are views: a parameter lives only for the call it is passed to.
  using Value = std::variant<int64_t, double, bool, std::string_view>;

  struct Param {
    Param(std::string_view i_name, int i_value) : name(i_name), value(int64_t{i_value}) {}
    Param(std::string_view i_name, int64_t i_value) : name(i_name), value(i_value) {}
    Param(std::string_view i_name, double i_value) : name(i_name), value(i_value) {}
    Param(std::string_view i_name, float i_value) : name(i_name), value(static_cast<double>(i_value)) {}
    Param(std::string_view i_name, bool i_value) : name(i_name), value(i_value) {}
    Param(std::string_view i_name, std::string_view i_value) : name(i_name), value(i_value) {}
    Param(std::string_view i_name, const char* i_value) : name(i_name), value(std::string_view(i_value)) {}

    std::string_view name;
    Value value;
  };

  // Appends one event; false when it was not written (disabled, too large, a file error).
  static bool CustomEvent(std::string_view i_name, std::initializer_list<Param> i_params = {});

  // The event file (in the data folder of the moment).
  static std::filesystem::path FilePath();
  static std::filesystem::path RotatedFilePath();

  // Size cap of one file; at least 256 bytes.
  static void SetMaxBytes(std::size_t i_maxBytes);
  static std::size_t MaxBytes();
  // Events are dropped while disabled (a player who opted out, some tests).
  static void SetEnabled(bool i_enabled);
  static bool Enabled();

  // One event as its JSON line, without the line feed (also used by the tests).
  static std::string ToJsonLine(std::string_view i_name, std::initializer_list<Param> i_params,
                                std::string_view i_time);
  static std::string ToJsonLine(std::string_view i_name, std::span<const Param> i_params, std::string_view i_time);
  // The same appended to o_line, reusing its capacity.
  static void AppendJsonLine(std::string& o_line, std::string_view i_name, std::span<const Param> i_params,
                             std::string_view i_time);

  // Back to the defaults (tests).
  static void Reset();
};

}  // namespace rb
