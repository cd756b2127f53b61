#pragma once
#include <filesystem>
// The window and the screenshot mode, as main() starts them with the options of the command
// line (app/command_line.hpp). A build without SDL answers both with a one-line message and
// exit code 2.
#include "sdl/window_options.hpp"

namespace rb {

using WindowOptions = sdl::WindowOptions;

// True when this build has the SDL front end.
bool HasWindow();

// Opens the window and plays until it is closed; the exit code.
int RunWindow(const WindowOptions& i_options);

// Steps the game i_options.afterSeconds of game time without a window and writes the frame
// to i_options.screenshotFile as a PNG; 0 on success.
int RunScreenshot(const WindowOptions& i_options);

// Where the window keeps its saves (the option, else ROCKBREAKER_DATA, else the user's folder;
// a build without a window: ./rockbreaker-data).
std::filesystem::path DefaultDataDir(const std::filesystem::path& i_option);

}  // namespace rb
