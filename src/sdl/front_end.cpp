/*
 * Both ways to run return exit code 1 straight away.
 */
#include "sdl/front_end.hpp"

namespace rb::sdl {

int RunWindow(const WindowOptions&) { return 1; }
int RunScreenshot(const WindowOptions&) { return 1; }

}  // namespace rb::sdl
