#pragma once
// The window and the screenshot mode, as main() starts them.
//
//   const rb::WindowArgs args = rb::ParseWindowArgs(argc, argv);
//   if (!args.ok()) { print args.error; return 2; }
//   return args.options.screenshot() ? rb::RunScreenshot(args.options) : rb::RunWindow(args.options);
//
// RunWindowMain does exactly that, with --help. A build without SDL answers both with a
// one-line message and exit code 2.
#include "sdl/window_options.hpp"

namespace rb {

using WindowOptions = sdl::WindowOptions;
using WindowArgs = sdl::WindowArgs;
using sdl::ParseWindowArgs;
using sdl::WindowUsage;

// True when this build has the SDL front end.
bool HasWindow();

// Opens the window and plays until it is closed; the exit code.
int RunWindow(const WindowOptions& i_options);

// Steps the game i_options.afterSeconds of game time without a window and writes the frame
// to i_options.screenshotFile as a PNG; 0 on success.
int RunScreenshot(const WindowOptions& i_options);

// Parses main's argc and argv (argv[0] is the program's name), prints --help or a bad option,
// then runs the window or the screenshot.
int RunWindowMain(int i_argc, char** i_argv);

}  // namespace rb
