#pragma once
// The SDL front end's two ways to run the game: in a window, or for one picture without a
// display. Both set up the process the same way (assets, data folder and log file, language,
// seed, the game's wiring, the event system, the first scene) and shut it down the same way
// (quit message, preferences saved, save files closed).
#include "sdl/window_options.hpp"

namespace rb::sdl {

// Plays in a window until it is closed or the game quits; the exit code.
int RunWindow(const WindowOptions& i_options);

// Steps afterSeconds of game time at 60 frames a second with the software renderer and
// writes the last frame to screenshotFile; 0 on success, 1 (with a message) otherwise.
int RunScreenshot(const WindowOptions& i_options);

// The window's data folder: the option, else ROCKBREAKER_DATA, else the user's folder.
std::filesystem::path WindowDataDir(const std::filesystem::path& i_option);

}  // namespace rb::sdl
