/*
 * Turns a window's place and size into one line of preference text and back. Storing reads the
 * live window and writes the text; restoring parses it and changes the window only if the whole
 * text passes. Both do nothing for a null window.
 */
#include "sdl/window_geometry.hpp"

#include <SDL.h>

#include <array>
#include <charconv>

#include "engine/prefs_store.hpp"

namespace rb::sdl {

namespace {
constexpr int kMinWidth = 180;
constexpr int kMinHeight = 320;
constexpr int kMaxSide = 16384;
}  // namespace

std::string ToText(const WindowGeometry& i_geometry) {
  return std::to_string(i_geometry.x) + "," + std::to_string(i_geometry.y) + "," + std::to_string(i_geometry.w) +
         "," + std::to_string(i_geometry.h);
}

std::optional<WindowGeometry> ParseGeometry(std::string_view i_text) {
  std::array<int, 4> values{};
  std::size_t at = 0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    // The last field runs to the end of the text, so a fifth number is refused: in "1,2,300,400,5"
    // it is "400,5", where from_chars stops at the comma, short of last.
    const std::size_t end = k + 1 < values.size() ? i_text.find(',', at) : i_text.size();
    if (end == std::string_view::npos || end == at) return std::nullopt;
    const char* first = i_text.data() + at;
    const char* last = i_text.data() + end;
    const auto [ptr, ec] = std::from_chars(first, last, values[k]);
    if (ec != std::errc{} || ptr != last) return std::nullopt;
    at = end + 1;
  }
  const WindowGeometry g{values[0], values[1], values[2], values[3]};
  // Only the size has limits; x and y may be negative, as on a display left of the main one.
  if (g.w < kMinWidth || g.h < kMinHeight || g.w > kMaxSide || g.h > kMaxSide) return std::nullopt;
  return g;
}

void RestoreGeometry(SDL_Window* i_window) {
  if (i_window == nullptr) return;
  const std::optional<WindowGeometry> g = ParseGeometry(engine::PlayerPrefs::GetString(kPrefWindowGeometry, ""));
  if (!g) return;
  // The top of the window (its title bar) must be on some display, or it could not be moved.
  const SDL_Point top{g->x + g->w / 2, g->y + 8};
  bool visible = false;
  for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(d, &bounds) == 0 && SDL_PointInRect(&top, &bounds)) visible = true;
  }
  // The size is applied even when the place is not.
  SDL_SetWindowSize(i_window, g->w, g->h);
  if (visible) SDL_SetWindowPosition(i_window, g->x, g->y);
}

void StoreGeometry(SDL_Window* i_window) {
  if (i_window == nullptr) return;
  if ((SDL_GetWindowFlags(i_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED)) != 0) {
    return;
  }
  WindowGeometry g;
  SDL_GetWindowPosition(i_window, &g.x, &g.y);
  SDL_GetWindowSize(i_window, &g.w, &g.h);
  // ParseGeometry would refuse such a size, so the earlier record stays.
  if (g.w < kMinWidth || g.h < kMinHeight) return;
  engine::PlayerPrefs::SetString(kPrefWindowGeometry, ToText(g));
}

}  // namespace rb::sdl
