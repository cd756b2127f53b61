/*
 * Settles at compile time whether the window calls reach the SDL front end or end in a message.
 * With SDL, the window and screenshot calls first go through WithAssets, so the front end gets an
 * asset folder filled in; without it both return 2.
 */
#include "app/window_runner.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#if RB_HAVE_SDL
#include "sdl/front_end.hpp"
#include "sdl/link_anchor.hpp"

RB_SDL_LINK_ANCHOR()
#endif

namespace rb {
namespace {

// The shipped assets: the option, else the source tree's, else "assets" beside the start folder.
WindowOptions WithAssets(WindowOptions i_options) {
  if (!i_options.assetDir.empty()) return i_options;
#ifdef RB_ASSET_DIR
  std::error_code ec;
  // A program run where the source tree is absent falls through to the relative "assets", which is
  // not checked here.
  if (std::filesystem::is_directory(RB_ASSET_DIR, ec)) {
    i_options.assetDir = RB_ASSET_DIR;
    return i_options;
  }
#endif
  i_options.assetDir = "assets";
  return i_options;
}

#if !RB_HAVE_SDL
int NoWindow() {
  std::fputs("This build has no window (SDL2 was not found when it was built): run it with --headless.\n", stderr);
  return 2;
}
#endif

}  // namespace

std::filesystem::path DefaultDataDir(const std::filesystem::path& i_option) {
#if RB_HAVE_SDL
  return sdl::WindowDataDir(i_option);
#else
  if (!i_option.empty()) return i_option;
  const char* env = std::getenv("ROCKBREAKER_DATA");
  // A variable that is set but empty counts as unset, so the saves never land in an empty path.
  return env != nullptr && *env != '\0' ? std::filesystem::path(env) : std::filesystem::path("rockbreaker-data");
#endif
}

bool HasWindow() {
#if RB_HAVE_SDL
  return true;
#else
  return false;
#endif
}

int RunWindow(const WindowOptions& i_options) {
#if RB_HAVE_SDL
  return sdl::RunWindow(WithAssets(i_options));
#else
  (void)i_options;
  return NoWindow();
#endif
}

int RunScreenshot(const WindowOptions& i_options) {
#if RB_HAVE_SDL
  return sdl::RunScreenshot(WithAssets(i_options));
#else
  (void)i_options;
  return NoWindow();
#endif
}

}  // namespace rb
