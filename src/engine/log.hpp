#pragma once
// The engine log: game code writes lines with Log/LogWarning/LogError/LogException;
// listeners (the debug console, tests) hear every line; sinks put them on stderr and
// in a size-capped file in the data folder.
#include <cstddef>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogType { LOG = 0, WARNING = 1, ERROR = 2, EXCEPTION = 3 };

std::string_view ToString(LogType i_type);

void Log(std::string_view i_message);
void LogWarning(std::string_view i_message);
void LogError(std::string_view i_message);
void LogException(const std::exception& i_exception);

using LogListener = std::function<void(LogType, std::string_view)>;

// Process-wide log routing. Listeners are called on the thread that logs (the main
// thread in the game); a listener may add or remove listeners while it is called.
class LogHub {
 public:
  static int AddListener(LogListener i_listener);
  static void RemoveListener(int i_handle);

  // Warnings and errors go to stderr unless muted (tests mute it to keep output short).
  static void SetStderrEnabled(bool i_enabled);
  static bool StderrEnabled();

  // Every line also goes to this file; when it passes i_maxBytes it is rotated to
  // "<name>.1" and started again. An empty path turns the file sink off. Takes the path as
  // text (a std::filesystem::path converts) so this header stays free of <filesystem>.
  static void SetFileSink(const std::string& i_path, std::size_t i_maxBytes = 1 << 20);

  static void Write(LogType i_type, std::string_view i_message);
};

// Collects log lines for as long as it lives; used by tests to check what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogType type;
    std::string text;
  };
  const std::vector<Line>& Lines() const { return _lines; }
  bool Contains(std::string_view i_fragment) const;
  bool Contains(LogType i_type, std::string_view i_fragment) const;
  std::size_t Count(LogType i_type) const;
  void Clear() { _lines.clear(); }

 private:
  int _handle = 0;
  std::vector<Line> _lines;
};

}  // namespace engine
