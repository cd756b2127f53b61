// Rockbreaker's entry point: reads the command line (app/command_line.cpp, which also
// answers --help) and starts the mode it names.
//   (no options)              the game in a window
//   --headless ...            the game without a window, stepped as fast as it goes
//   --screenshot FILE ...     one frame rendered to a PNG without a display
//   --sound-test              every sound in turn, with its name
//   --write-sounds DIR        every sound as a WAV file
//   --export-save FILE        the saved game into one file
//   --import-save FILE        a saved game from one file (or a text code)
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/command_line.hpp"
#include "app/headless_runner.hpp"
#include "app/process_clock.hpp"
#include "app/save_tool.hpp"
#include "app/sound_tool.hpp"
#include "app/window_runner.hpp"

int main(int argc, char** argv) {
  // First, while the main thread has only run: the first frame is timed from the exec.
  const rb::ProcessClock::time_point processStart = rb::ProcessStartTime();
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const rb::CommandLineResult parsed = rb::ParseCommandLine(args);
  if (!parsed.ok()) {
    std::fprintf(stderr, "rockbreaker: %s\n", parsed.error.c_str());
    return 2;
  }
  const rb::CommandLine& line = parsed.line;
  switch (line.mode) {
    case rb::RunMode::HELP:
      std::fputs(rb::CommandLineHelp().c_str(), stdout);
      return 0;
    // tools/play.sh asks this before opening a window.
    case rb::RunMode::HAS_WINDOW:
      return rb::HasWindow() ? 0 : 1;
    case rb::RunMode::HEADLESS:
      return rb::RunHeadless(line.Headless());
    case rb::RunMode::WRITE_SOUNDS:
      return rb::WriteSounds(line.writeSounds);
    case rb::RunMode::SOUND_TEST:
      return rb::RunSoundTest(!rb::HasWindow());
    case rb::RunMode::SCREENSHOT:
    case rb::RunMode::WINDOW: {
      rb::sdl::WindowOptions options = line.Window();
      options.processStart = processStart;
      return line.mode == rb::RunMode::SCREENSHOT ? rb::RunScreenshot(options) : rb::RunWindow(options);
    }
    case rb::RunMode::EXPORT_SAVE:
      return rb::ExportSave(rb::DefaultDataDir(line.dataDir), line.exportSave);
    case rb::RunMode::IMPORT_SAVE:
      return rb::ImportSave(rb::DefaultDataDir(line.dataDir), line.importSave);
  }
  return 2;
}
