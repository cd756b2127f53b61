#pragma once
// What the window and the screenshot mode are started with (the command line fills it in,
// app/command_line.cpp). Header only and free of SDL, so a build without SDL still compiles it.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rb::sdl {

struct WindowOptions {
  std::filesystem::path assetDir;  // empty: the caller's default
  std::filesystem::path dataDir;   // empty: ROCKBREAKER_DATA, else the platform's user folder
  std::string language;            // "ko", "en" or empty (the system language)
  std::string scene = "Title";     // the first scene
  std::filesystem::path screenshotFile;  // set: render without a window and write a PNG
  float afterSeconds = 0.f;        // game seconds stepped before the screenshot
  int width = 0;                   // window (or picture) size in pixels; 0: chosen to fit
  int height = 0;
  bool fullscreen = false;
  bool softwareRenderer = false;
  std::optional<std::uint32_t> seed;
  // Unattended runs (timings, demos): taps a second on the battle (the start button first),
  // the debris setting for the run (-1: the saved one), and frame costs printed at the end.
  float taps = 0.f;
  int debris = -1;
  bool stats = false;
  // When the process began: the first drawn frame is timed from there. None: from the call.
  std::optional<std::chrono::steady_clock::time_point> processStart;
  // Scripted input (window_script.hpp): fixed 1/60 s frames, taps, keys, pictures, quit.
  std::filesystem::path scriptFile;

  bool screenshot() const { return !screenshotFile.empty(); }
};

// The data folder: the option, else the environment's ROCKBREAKER_DATA, else the platform's
// per-user folder (empty when none of them is set).
inline std::filesystem::path ResolveDataDir(const std::filesystem::path& i_option, const char* i_env,
                                            const std::filesystem::path& i_userFolder) {
  if (!i_option.empty()) return i_option;
  if (i_env != nullptr && *i_env != '\0') return std::filesystem::path(i_env);
  return i_userFolder;
}

}  // namespace rb::sdl
