#pragma once
// Command line of the window and of the screenshot mode:
//
//   rockbreaker [--scene NAME] [--lang ko|en] [--data-dir DIR] [--size WxH] [--fullscreen]
//               [--software] [--seed N] [--assets DIR]
//   rockbreaker --screenshot FILE.png [--after SECONDS] [--scene NAME] [--size WxH] ...
//
// Header only and free of SDL, so a build without SDL can still parse and explain itself.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  bool help = false;
  // Unattended runs (timings, demos): taps a second on the battle (the start button first),
  // the debris setting for the run (-1: the saved one), and frame costs printed at the end.
  float taps = 0.f;
  int debris = -1;
  bool stats = false;

  bool screenshot() const { return !screenshotFile.empty(); }
};

struct WindowArgs {
  WindowOptions options;
  std::string error;  // empty when the command line was understood
  bool ok() const { return error.empty(); }
};

inline std::string WindowUsage() {
  return "Usage: rockbreaker [options]\n"
         "  --scene NAME        first scene (Title, Intro, Game10 ...), default Title\n"
         "  --lang ko|en        language of the texts, default: the system's\n"
         "  --data-dir DIR      where saves and logs go (else ROCKBREAKER_DATA, else the user folder)\n"
         "  --size WxH          window size in pixels, e.g. 540x960\n"
         "  --fullscreen        fill the screen\n"
         "  --software          draw with the software renderer\n"
         "  --seed N            fix the random seed\n"
         "  --assets DIR        folder of the shipped tables\n"
         "  --screenshot FILE   no window: step the game, then write the frame as a PNG\n"
         "  --after SECONDS     game seconds before the screenshot, default 0\n"
         "  --taps R            press start, then tap the battle R times a second by itself\n"
         "  --debris 0..3       the rock debris setting for this run\n"
         "  --stats             print what the frames cost at the end (a screenshot draws every frame)\n"
         "  --headless ...      play without a window (see --headless --help)\n";
}

namespace detail {

inline bool ParseSize(std::string_view i_text, int& o_width, int& o_height) {
  const std::size_t x = i_text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const std::string_view w = i_text.substr(0, x);
  const std::string_view h = i_text.substr(x + 1);
  int width = 0, height = 0;
  const auto rw = std::from_chars(w.data(), w.data() + w.size(), width);
  const auto rh = std::from_chars(h.data(), h.data() + h.size(), height);
  if (rw.ec != std::errc{} || rw.ptr != w.data() + w.size()) return false;
  if (rh.ec != std::errc{} || rh.ptr != h.data() + h.size()) return false;
  // Large enough to read, small enough for one texture.
  if (width < 90 || height < 160 || width > 8192 || height > 8192) return false;
  o_width = width;
  o_height = height;
  return true;
}

inline bool ParseSeconds(std::string_view i_text, float& o_seconds) {
  float value = 0.f;
  const auto r = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
  if (r.ec != std::errc{} || r.ptr != i_text.data() + i_text.size()) return false;
  // Up to a day of game time: beyond that a typo would step for hours.
  if (!std::isfinite(value) || value < 0.f || value > 86400.f) return false;
  o_seconds = value;
  return true;
}

inline bool ParseSeed(std::string_view i_text, std::uint32_t& o_seed) {
  std::uint32_t value = 0;
  const auto r = std::from_chars(i_text.data(), i_text.data() + i_text.size(), value);
  if (r.ec != std::errc{} || r.ptr != i_text.data() + i_text.size()) return false;
  o_seed = value;
  return true;
}

}  // namespace detail

inline WindowArgs ParseWindowArgs(const std::vector<std::string_view>& i_args) {
  WindowArgs out;
  WindowOptions& o = out.options;
  bool sawAfter = false;
  for (std::size_t i = 0; i < i_args.size(); ++i) {
    const std::string_view arg = i_args[i];
    const auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= i_args.size() || i_args[i + 1].empty() || i_args[i + 1].starts_with("--")) return std::nullopt;
      return i_args[++i];
    };
    const auto missing = [&] { out.error = std::string(arg) + " needs a value (see --help)"; };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--software") {
      o.softwareRenderer = true;
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--scene" || arg == "--data-dir" || arg == "--assets" || arg == "--screenshot" ||
               arg == "--lang" || arg == "--size" || arg == "--after" || arg == "--seed" || arg == "--taps" ||
               arg == "--debris") {
      const auto v = value();
      if (!v) {
        missing();
        return out;
      }
      if (arg == "--scene") {
        o.scene = std::string(*v);
      } else if (arg == "--data-dir") {
        o.dataDir = std::filesystem::path(std::string(*v));
      } else if (arg == "--assets") {
        o.assetDir = std::filesystem::path(std::string(*v));
      } else if (arg == "--screenshot") {
        o.screenshotFile = std::filesystem::path(std::string(*v));
      } else if (arg == "--lang") {
        if (*v != "ko" && *v != "en") {
          out.error = "--lang takes ko or en, not \"" + std::string(*v) + "\"";
          return out;
        }
        o.language = std::string(*v);
      } else if (arg == "--size") {
        if (!detail::ParseSize(*v, o.width, o.height)) {
          out.error = "--size takes WIDTHxHEIGHT in pixels (90x160 to 8192x8192), not \"" + std::string(*v) + "\"";
          return out;
        }
      } else if (arg == "--after") {
        if (!detail::ParseSeconds(*v, o.afterSeconds)) {
          out.error = "--after takes seconds from 0 to 86400, not \"" + std::string(*v) + "\"";
          return out;
        }
        sawAfter = true;
      } else if (arg == "--taps") {
        if (!detail::ParseSeconds(*v, o.taps) || o.taps > 30.f) {
          out.error = "--taps takes taps a second from 0 to 30, not \"" + std::string(*v) + "\"";
          return out;
        }
      } else if (arg == "--debris") {
        if (*v != "0" && *v != "1" && *v != "2" && *v != "3") {
          out.error = "--debris takes 0, 1, 2 or 3, not \"" + std::string(*v) + "\"";
          return out;
        }
        o.debris = (*v)[0] - '0';
      } else if (arg == "--seed") {
        std::uint32_t seed = 0;
        if (!detail::ParseSeed(*v, seed)) {
          out.error = "--seed takes a whole number from 0 to 4294967295, not \"" + std::string(*v) + "\"";
          return out;
        }
        o.seed = seed;
      }
    } else {
      out.error = "unknown option \"" + std::string(arg) + "\" (see --help)";
      return out;
    }
  }
  if (sawAfter && !o.screenshot()) out.error = "--after only goes with --screenshot FILE";
  if (o.scene.empty()) out.error = "--scene needs a scene name";
  return out;
}

inline WindowArgs ParseWindowArgs(int i_argc, const char* const* i_argv) {
  std::vector<std::string_view> args;
  for (int i = 1; i < i_argc; ++i) args.emplace_back(i_argv[i]);
  return ParseWindowArgs(args);
}

// The data folder: the option, else the environment's ROCKBREAKER_DATA, else the platform's
// per-user folder (empty when none of them is set).
inline std::filesystem::path ResolveDataDir(const std::filesystem::path& i_option, const char* i_env,
                                            const std::filesystem::path& i_userFolder) {
  if (!i_option.empty()) return i_option;
  if (i_env != nullptr && *i_env != '\0') return std::filesystem::path(i_env);
  return i_userFolder;
}

}  // namespace rb::sdl
