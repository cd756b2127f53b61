#pragma once
// The program's one command line, for every mode: the window, the screenshot, the headless
// run and the sound tools. Every option is one row of the table in command_line.cpp, which
// also makes --help; add an option there (and its field here).
//
//   rockbreaker [window options] [--script FILE]
//   rockbreaker --screenshot FILE [--after S] [window options]
//   rockbreaker --headless --seconds N [--taps R] [--bot greedy|none] [--seed S] [--data-dir DIR] [--lang
//   ko|en] rockbreaker --sound-test | --write-sounds DIR | --has-window | --help
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/headless_runner.hpp"
#include "sdl/window_options.hpp"

namespace rb {

// Bits, so a table row can name several.
enum class RunMode : unsigned {
  WINDOW = 1u << 0,
  SCREENSHOT = 1u << 1,
  HEADLESS = 1u << 2,
  SOUND_TEST = 1u << 3,
  WRITE_SOUNDS = 1u << 4,
  HAS_WINDOW = 1u << 5,
  HELP = 1u << 6,
  EXPORT_SAVE = 1u << 7,
  IMPORT_SAVE = 1u << 8,
};

// Every option's value as given (or its default).
struct CommandLine {
  RunMode mode = RunMode::WINDOW;

  // Mode switches.
  bool help = false;
  bool headless = false;
  bool soundTest = false;
  bool hasWindow = false;
  std::filesystem::path screenshot;
  std::string writeSounds;
  std::filesystem::path exportSave;
  std::filesystem::path importSave;

  // Shared by the window, the screenshot and the headless run.
  std::filesystem::path dataDir;
  std::string language;
  std::optional<std::uint32_t> seed;
  std::optional<double> taps;

  // Headless.
  std::optional<double> seconds;
  std::string bot = "none";
  std::filesystem::path trace;

  // Window and screenshot.
  std::string scene = "Title";
  std::filesystem::path assets;
  std::optional<double> after;
  int width = 0;
  int height = 0;
  int debris = -1;
  bool fullscreen = false;
  bool software = false;
  bool stats = false;
  std::filesystem::path script;

  HeadlessOptions Headless() const;
  sdl::WindowOptions Window() const;
};

struct CommandLineResult {
  CommandLine line;
  std::string error;  // one line naming the option; empty when the command line was understood
  bool ok() const { return error.empty(); }
};

// The arguments after the program's name.
CommandLineResult ParseCommandLine(std::span<const std::string_view> i_args);

// The --help text: every option, with the modes it belongs to.
std::string CommandLineHelp();

}  // namespace rb
