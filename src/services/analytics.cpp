#include "services/analytics.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace rb {

namespace {

constexpr std::size_t kMinMaxBytes = 256;

struct State {
  std::size_t maxBytes = Analytics::kDefaultMaxBytes;
  bool enabled = true;
  bool warned = false;  // one warning per run, not one per event
};

State& GetState() {
  static State s_state;
  return s_state;
}

void WarnOnce(const std::string& i_message) {
  State& state = GetState();
  if (state.warned) return;
  state.warned = true;
  engine::LogWarning("Analytics : " + i_message);
}

std::string UtcNow() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

nlohmann::json ToJson(const Analytics::Value& i_value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, i_value);
}

}  // namespace

std::filesystem::path Analytics::FilePath() { return engine::DataDir() / kFileName; }

std::filesystem::path Analytics::RotatedFilePath() {
  return engine::DataDir() / (std::string(kFileName) + ".1");
}

void Analytics::SetMaxBytes(std::size_t i_maxBytes) {
  GetState().maxBytes = i_maxBytes < kMinMaxBytes ? kMinMaxBytes : i_maxBytes;
}

std::size_t Analytics::MaxBytes() { return GetState().maxBytes; }

void Analytics::SetEnabled(bool i_enabled) { GetState().enabled = i_enabled; }

bool Analytics::Enabled() { return GetState().enabled; }

void Analytics::Reset() { GetState() = State{}; }

std::string Analytics::ToJsonLine(std::string_view i_name, std::initializer_list<Param> i_params,
                                  std::string_view i_time) {
  nlohmann::ordered_json line;
  line["time"] = std::string(i_time);
  line["event"] = std::string(i_name);
  nlohmann::ordered_json params = nlohmann::ordered_json::object();
  for (const Param& p : i_params) params[p.name] = ToJson(p.value);
  line["params"] = std::move(params);
  // Invalid UTF-8 in a name or text is replaced rather than thrown on.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool Analytics::CustomEvent(std::string_view i_name, std::initializer_list<Param> i_params) {
  State& state = GetState();
  if (!state.enabled) return false;
  const std::string line = ToJsonLine(i_name, i_params, UtcNow()) + "\n";
  if (line.size() > state.maxBytes) {
    WarnOnce("event \"" + std::string(i_name) + "\" is larger than the file cap; dropped");
    return false;
  }

  const std::filesystem::path path = FilePath();
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error && size + line.size() > state.maxBytes) {
    // Keep one older file; anything before it is gone, so the total stays bounded.
    std::filesystem::rename(path, RotatedFilePath(), error);
    if (error) {
      WarnOnce("cannot rotate " + path.string() + ": " + error.message() + "; event dropped");
      return false;
    }
  }

  std::ofstream out(path, std::ios::binary | std::ios::app);
  if (!out) {
    WarnOnce("cannot open " + path.string() + "; event dropped");
    return false;
  }
  out.write(line.data(), static_cast<std::streamsize>(line.size()));
  out.flush();
  if (!out) {
    WarnOnce("cannot write " + path.string() + "; event dropped");
    return false;
  }
  return true;
}

}  // namespace rb
