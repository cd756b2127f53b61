/*
 * Sends each message to stderr, to an optional size-limited file and to the registered listeners.
 * The Log functions all end in LogHub::Write, which does the first two under one mutex and then
 * calls the listeners after releasing it. LogCapture is such a listener: it stores lines from its
 * construction to its destruction so they can be searched.
 */
#include "engine/log.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <utility>

#include "engine/enum_names.hpp"

namespace engine {
namespace {

struct LogState {
  // Guards every other field here; WriteFile takes no lock itself and relies on Write holding it.
  std::mutex mutex;
  std::vector<std::pair<int, LogListener>> listeners;
  int nextHandle = 1;
  bool stderrEnabled = true;
  std::filesystem::path filePath;
  std::size_t fileMax = 1 << 20;
  std::ofstream file;
  std::size_t fileSize = 0;
};

LogState& State() {
  static LogState state;
  return state;
}

void WriteFile(LogState& s, LogType i_type, std::string_view i_message) {
  if (s.filePath.empty()) return;
  if (!s.file.is_open()) {
    std::error_code ec;
    // The file is opened for appending, so the count starts from what an earlier run left in it.
    s.fileSize = std::filesystem::exists(s.filePath, ec) ? std::filesystem::file_size(s.filePath, ec) : 0;
    s.file.open(s.filePath, std::ios::app | std::ios::binary);
    if (!s.file) return;
  }
  // The 16 covers the tag and punctuation, at most 9 + 4 bytes. With a limit of 100, a size of 80
  // and a 10-byte message, 106 exceeds 100 and the file is rotated first. The check runs once, so
  // a message larger than the limit is still written whole to the new file.
  if (s.fileSize + i_message.size() + 16 > s.fileMax) {
    s.file.close();
    std::error_code ec;
    auto old = s.filePath;
    old += ".1";
    // Replaces an earlier ".1" file, so one old file is kept at most. The error code keeps a
    // failed rename from throwing out of a log call.
    std::filesystem::rename(s.filePath, old, ec);
    s.file.open(s.filePath, std::ios::trunc | std::ios::binary);
    s.fileSize = 0;
    if (!s.file) return;
  }
  std::string_view tag = ToString(i_type);
  s.file << '[' << tag << "] " << i_message << '\n';
  s.file.flush();
  // The 4 counts the brackets, the space and the newline: "LOG" with a 10-byte message adds 17.
  s.fileSize += tag.size() + i_message.size() + 4;
}

}  // namespace

constexpr engine::EnumNames<LogType, 4> kLogTypeNames{{
    {LogType::LOG, "LOG"},
    {LogType::WARNING, "WARNING"},
    {LogType::ERROR, "ERROR"},
    {LogType::EXCEPTION, "EXCEPTION"},
}};
static_assert(engine::enums::Unique(kLogTypeNames));

std::string_view ToString(LogType i_type) { return engine::enums::Name(kLogTypeNames, i_type, "LOG"); }

void Log(std::string_view i_message) { LogHub::Write(LogType::LOG, i_message); }
void LogWarning(std::string_view i_message) { LogHub::Write(LogType::WARNING, i_message); }
void LogError(std::string_view i_message) { LogHub::Write(LogType::ERROR, i_message); }
void LogException(const std::exception& i_exception) {
  LogHub::Write(LogType::EXCEPTION, i_exception.what());
}

int LogHub::AddListener(LogListener i_listener) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int handle = s.nextHandle++;
  s.listeners.emplace_back(handle, std::move(i_listener));
  return handle;
}

void LogHub::RemoveListener(int i_handle) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.listeners, [&](const auto& entry) { return entry.first == i_handle; });
}

void LogHub::SetStderrEnabled(bool i_enabled) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrEnabled = i_enabled;
}

bool LogHub::StderrEnabled() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.stderrEnabled;
}

void LogHub::SetFileSink(const std::string& i_path, std::size_t i_maxBytes) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Closing makes the next WriteFile open the new path; an empty path turns the file off.
  s.file.close();
  s.filePath = i_path;
  s.fileMax = i_maxBytes;
  s.fileSize = 0;
}

void LogHub::Write(LogType i_type, std::string_view i_message) {
  auto& s = State();
  // The listeners are called on a copy, one per nesting level (a listener may log), kept
  // between lines so a line costs no allocation.
  using Snapshot = std::vector<std::pair<int, LogListener>>;
  thread_local std::vector<Snapshot> t_snapshots;
  thread_local std::size_t t_depth = 0;
  if (t_snapshots.size() <= t_depth) t_snapshots.resize(t_depth + 1);
  // Moved out of the slot because a listener that logs can resize t_snapshots, which would
  // invalidate a reference into it. The outer call uses slot 0 and the nested one slot 1.
  Snapshot snapshot = std::move(t_snapshots[t_depth]);
  {
    std::lock_guard lock(s.mutex);
    // Plain LOG lines skip stderr but still reach the file and the listeners.
    if (s.stderrEnabled && i_type != LogType::LOG) {
      std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ToString(i_type).size()),
                   ToString(i_type).data(), static_cast<int>(i_message.size()), i_message.data());
    }
    WriteFile(s, i_type, i_message);
    snapshot.assign(s.listeners.begin(), s.listeners.end());
  }
  // Called outside the lock, on the copy, so a listener may log or unsubscribe.
  struct Level {
    std::size_t& depth;
    explicit Level(std::size_t& i_depth) : depth(i_depth) { ++depth; }
    // Restores the depth even when a listener throws.
    ~Level() { --depth; }
  };
  {
    const Level level(t_depth);
    for (auto& [handle, listener] : snapshot) listener(i_type, i_message);
  }
  // Drops the listener copies but keeps the vector's capacity for the next line at this depth.
  snapshot.clear();
  t_snapshots[t_depth] = std::move(snapshot);
}

LogCapture::LogCapture() {
  // The listener holds this, so the capture must stay at the same address until its destructor
  // removes the handle.
  _handle = LogHub::AddListener([this](LogType i_type, std::string_view i_text) {
    _lines.push_back({i_type, std::string(i_text)});
  });
}

LogCapture::~LogCapture() { LogHub::RemoveListener(_handle); }

bool LogCapture::Contains(std::string_view i_fragment) const {
  for (const auto& line : _lines)
    if (line.text.find(i_fragment) != std::string::npos) return true;
  return false;
}

bool LogCapture::Contains(LogType i_type, std::string_view i_fragment) const {
  for (const auto& line : _lines)
    if (line.type == i_type && line.text.find(i_fragment) != std::string::npos) return true;
  return false;
}

std::size_t LogCapture::Count(LogType i_type) const {
  std::size_t n = 0;
  for (const auto& line : _lines)
    if (line.type == i_type) ++n;
  return n;
}

}  // namespace engine
