#pragma once
// Where the window was and how large, kept in the preferences ("window_geometry" =
// "x,y,w,h") so the next start opens it there again. A stored place that no display
// shows any more is not used.
#include <optional>
#include <string>
#include <string_view>

struct SDL_Window;

namespace rb::sdl {

struct WindowGeometry {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool operator==(const WindowGeometry&) const = default;
};

inline constexpr const char* kPrefWindowGeometry = "window_geometry";

std::string ToText(const WindowGeometry& i_geometry);
// Four whole numbers; a size at least the window's minimum and at most 16384.
std::optional<WindowGeometry> ParseGeometry(std::string_view i_text);

// Moves and sizes the window as stored, when a display still shows its title bar.
void RestoreGeometry(SDL_Window* i_window);
// Stores where the (not full-screen) window is now.
void StoreGeometry(SDL_Window* i_window);

}  // namespace rb::sdl
