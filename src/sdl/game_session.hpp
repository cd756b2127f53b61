#pragma once
// The game's process around a front end: before the first frame, the asset and data folders
// (with the log file in the data folder), the language, the random seed, the game's wiring,
// a kept event system and the first scene; at the end, the quit message, then every record
// saved and every save file closed.
#include <filesystem>
#include <string>

#include "sdl/window_options.hpp"

namespace rb::sdl {

class GameSession {
 public:
  static constexpr const char* kLogFileName = "rockbreaker.log";

  GameSession() = default;
  ~GameSession() { Stop(); }
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

  // False with a one-line reason when the game cannot start (assets missing, data folder
  // not writable, unknown scene).
  bool Start(const WindowOptions& i_options, const std::filesystem::path& i_dataDir, std::string& o_error);
  // Safe to call twice; a session never started does nothing.
  void Stop();

  bool running() const { return _running; }

 private:
  bool _running = false;
};

}  // namespace rb::sdl
