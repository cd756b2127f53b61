#include "services/analytics.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/json_text.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"

namespace rb {

namespace {

constexpr std::size_t kMinMaxBytes = 256;

struct State {
  std::size_t maxBytes = Analytics::kDefaultMaxBytes;
  bool enabled = true;
  bool warned = false;  // one warning per run, not one per event
  // The file of the data folder of the moment, kept open between events.
  std::string dir;
  std::string path;
  std::string rotatedPath;
  int fd = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::string line;  // reused for every event
};

State& GetState() {
  static State s_state;
  return s_state;
}

void CloseFile(State& io_state) {
  if (io_state.fd >= 0) ::close(io_state.fd);
  io_state.fd = -1;
}

void WarnOnce(const std::string& i_message) {
  State& state = GetState();
  if (state.warned) return;
  state.warned = true;
  engine::LogWarning("Analytics : " + i_message);
}

// "2024-05-01T12:00:00Z" into o_text; its length.
std::size_t UtcNow(char (&o_text)[32]) {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm parts{};
  gmtime_r(&now, &parts);
  return std::strftime(o_text, sizeof o_text, "%Y-%m-%dT%H:%M:%SZ", &parts);
}

// UTF-8 as RFC 3629 has it: no overlong forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view i_text) {
  const auto* p = reinterpret_cast<const unsigned char*>(i_text.data());
  const auto* end = p + i_text.size();
  while (p < end) {
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;
      if (c == 0xED) high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;
      if (c == 0xF4) high = 0x8F;
    } else {
      return false;
    }
    if (static_cast<std::size_t>(end - p) < length) return false;
    if (p[1] < low || p[1] > high) return false;
    for (std::size_t i = 2; i < length; ++i) {
      if (p[i] < 0x80 || p[i] > 0xBF) return false;
    }
    p += length;
  }
  return true;
}

// A JSON string exactly as nlohmann's dump writes it (no ASCII forcing, bad UTF-8 replaced).
void AppendString(std::string& o_out, std::string_view i_text) {
  if (!IsUtf8(i_text)) {
    // Rare: let the library decide what a broken sequence becomes, byte for byte.
    o_out += nlohmann::json(std::string(i_text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return;
  }
  engine::AppendJsonString(o_out, i_text);
}

void AppendValue(std::string& o_out, const Analytics::Value& i_value) {
  char number[64];
  if (const auto* integer = std::get_if<int64_t>(&i_value)) {
    const auto result = std::to_chars(number, number + sizeof number, *integer);
    o_out.append(number, static_cast<std::size_t>(result.ptr - number));
  } else if (const auto* real = std::get_if<double>(&i_value)) {
    if (!std::isfinite(*real)) {
      o_out += "null";
    } else {
      // The library's own shortest form ("1.5", "2.0", "1e+20"), so the file reads as before.
      const char* end = nlohmann::detail::to_chars(number, number + sizeof number, *real);
      o_out.append(number, static_cast<std::size_t>(end - number));
    }
  } else if (const auto* flag = std::get_if<bool>(&i_value)) {
    o_out += *flag ? "true" : "false";
  } else {
    AppendString(o_out, std::get<std::string_view>(i_value));
  }
}

// The whole of i_data, retrying short writes; false on an error.
bool WriteAll(int i_fd, std::string_view i_data) {
  while (!i_data.empty()) {
    const ssize_t n = ::write(i_fd, i_data.data(), i_data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    i_data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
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

void Analytics::Reset() {
  State& state = GetState();
  CloseFile(state);
  state = State{};
}

void Analytics::AppendJsonLine(std::string& o_line, std::string_view i_name, std::span<const Param> i_params,
                               std::string_view i_time) {
  o_line += "{\"time\":";
  AppendString(o_line, i_time);
  o_line += ",\"event\":";
  AppendString(o_line, i_name);
  o_line += ",\"params\":{";
  bool first = true;
  for (std::size_t i = 0; i < i_params.size(); ++i) {
    // A name given twice keeps its first place and its last value, as a JSON object would.
    const std::string_view name = i_params[i].name;
    bool seen = false;
    for (std::size_t before = 0; before < i && !seen; ++before) seen = i_params[before].name == name;
    if (seen) continue;
    std::size_t last = i;
    for (std::size_t after = i + 1; after < i_params.size(); ++after) {
      if (i_params[after].name == name) last = after;
    }
    if (!first) o_line += ',';
    first = false;
    AppendString(o_line, name);
    o_line += ':';
    AppendValue(o_line, i_params[last].value);
  }
  o_line += "}}";
}

std::string Analytics::ToJsonLine(std::string_view i_name, std::span<const Param> i_params, std::string_view i_time) {
  std::string line;
  AppendJsonLine(line, i_name, i_params, i_time);
  return line;
}

std::string Analytics::ToJsonLine(std::string_view i_name, std::initializer_list<Param> i_params,
                                  std::string_view i_time) {
  return ToJsonLine(i_name, std::span<const Param>(i_params.begin(), i_params.size()), i_time);
}

bool Analytics::CustomEvent(std::string_view i_name, std::initializer_list<Param> i_params) {
  State& state = GetState();
  if (!state.enabled) return false;
  char time[32];
  const std::size_t timeLength = UtcNow(time);
  std::string& line = state.line;
  line.clear();
  AppendJsonLine(line, i_name, std::span<const Param>(i_params.begin(), i_params.size()),
                 std::string_view(time, timeLength));
  line += '\n';
  if (line.size() > state.maxBytes) {
    WarnOnce("event \"" + std::string(i_name) + "\" is larger than the file cap; dropped");
    return false;
  }

  // Tests move the data folder between runs: the kept file follows it.
  const std::filesystem::path& dir = engine::DataDir();
  if (state.dir != dir.native() || state.path.empty()) {
    CloseFile(state);
    state.dir = dir.native();
    state.path = FilePath().native();
    state.rotatedPath = RotatedFilePath().native();
  }

  struct stat info {};
  bool exists = ::stat(state.path.c_str(), &info) == 0;
  if (exists && S_ISREG(info.st_mode) &&
      static_cast<std::size_t>(info.st_size) + line.size() > state.maxBytes) {
    // Keep one older file; anything before it is gone, so the total stays bounded.
    if (::rename(state.path.c_str(), state.rotatedPath.c_str()) != 0) {
      const std::error_code error(errno, std::system_category());
      WarnOnce("cannot rotate " + state.path + ": " + error.message() + "; event dropped");
      return false;
    }
    CloseFile(state);
    exists = false;
  }

  // The kept descriptor must still be the file at the path (it may have been moved or removed).
  if (state.fd >= 0 && !(exists && info.st_dev == state.device && info.st_ino == state.inode)) CloseFile(state);
  if (state.fd < 0) {
    state.fd = ::open(state.path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    struct stat opened {};
    if (state.fd >= 0 && ::fstat(state.fd, &opened) != 0) CloseFile(state);
    if (state.fd < 0) {
      WarnOnce("cannot open " + state.path + "; event dropped");
      return false;
    }
    state.device = opened.st_dev;
    state.inode = opened.st_ino;
  }
  // One write per event: the line is in the file when this returns, as with a flush.
  if (!WriteAll(state.fd, line)) {
    WarnOnce("cannot write " + state.path + "; event dropped");
    return false;
  }
  return true;
}

}  // namespace rb
