#pragma once
// Pictures of the world for the drawing tests: the software renderer into memory, with the
// fonts the game would use, and small helpers to build widgets and read pixels.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "engine/ui/rect.hpp"
#include "look/draw_list.hpp"
#include "sdl/font_library.hpp"
#include "sdl/letterbox.hpp"
#include "sdl/screenshot.hpp"
#include "support/world_fixture.hpp"

namespace engine {
class Node;
}

namespace rbtest {

class Picture {
 public:
  explicit Picture(SDL_Surface* i_surface) : _surface(i_surface, SDL_FreeSurface) {}

  bool valid() const { return _surface != nullptr; }
  int width() const { return _surface->w; }
  int height() const { return _surface->h; }
  rb::look::Rgba At(int i_x, int i_y) const;
  // The pixel under a canvas point.
  rb::look::Rgba AtCanvas(engine::Vec2 i_canvas) const;
  // Pixels of a canvas rect for which i_match holds.
  int Count(const engine::ui::Rect& i_canvas, const std::function<bool(rb::look::Rgba)>& i_match) const;
  // How many different colours (to 1/16 per channel) a canvas rect shows.
  int Colours(const engine::ui::Rect& i_canvas) const;
  // Kept under the build folder for a person to look at.
  void Save(const std::string& i_name) const;

 private:
  rb::sdl::Letterbox Box() const { return rb::sdl::Letterbox(width(), height()); }
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> _surface;
};

bool Near(rb::look::Rgba i_a, rb::look::Rgba i_b, int i_tolerance = 12);

// A 32-bit surface's pixels row after row, without its pitch.
inline std::vector<Uint32> SurfacePixels(const SDL_Surface* i_surface) {
  const auto width = static_cast<std::size_t>(i_surface->w);
  std::vector<Uint32> out(width * static_cast<std::size_t>(i_surface->h));
  for (int y = 0; y < i_surface->h; ++y) {
    std::memcpy(&out[static_cast<std::size_t>(y) * width], static_cast<const Uint8*>(i_surface->pixels) + y * i_surface->pitch,
                width * sizeof(Uint32));
  }
  return out;
}

class RenderFixture : public WorldFixture {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  static rb::sdl::FontLibrary& Fonts() { return *s_fonts; }

  Picture Shoot(float i_seconds = 0.f, int i_width = 720, int i_height = 1280,
                std::function<void(int)> i_beforeFrame = {});

  // A root canvas, and widgets placed by their canvas rect (top left, y down).
  engine::Node* NewCanvas(const std::string& i_name, int i_sortOrder = 0);
  engine::Node* Widget(engine::Node* i_parent, const std::string& i_name, const engine::ui::Rect& i_rect);

 private:
  static inline rb::sdl::FontLibrary* s_fonts = nullptr;
};

}  // namespace rbtest
