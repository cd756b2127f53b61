#pragma once
// One drawn frame: the canvas layer behind the battle field, the battle field from the look's
// painter, the screens' canvases in front, and (while the game is paused) a dimmed veil.
#include <cstddef>
#include <cstdint>
#include <string>

#include "look/draw_list.hpp"
#include "look/world_painter.hpp"
#include "sdl/canvas_drawer.hpp"
#include "sdl/painter.hpp"
#include "sdl/text_cache.hpp"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class World;
}

namespace rb::sdl {

class FontLibrary;

class FrameRenderer {
 public:
  // i_directTarget: the surface of a software renderer (see Painter).
  FrameRenderer(SDL_Renderer* i_renderer, FontLibrary& i_fonts, SDL_Surface* i_directTarget = nullptr);

  // Draws the world as it stands (does not present). False when the frame is the one drawn
  // last, so nothing was drawn; i_everything draws it whole (the output lost its pixels).
  bool Render(engine::World& i_world, bool i_paused = false, bool i_everything = false);

  // The screens in front of the world kept as a layer of their own (see Painter::MarkFront).
  void SetFrontLayer(bool i_on) { _painter.SetFrontLayer(i_on); }

  Painter& painter() { return _painter; }
  TextCache& texts() { return _texts; }
  const look::DrawList& worldList() const { return _world; }
  std::size_t lastTriangles() const { return _triangles; }

 private:
  void DrawWorld();
  void DrawWorldTexts();
  void DrawPauseVeil();

  FontLibrary& _fonts;
  Painter _painter;
  TextCache _texts;
  CanvasDrawer _canvas;
  look::WorldPainter _worldPainter;
  look::DrawList _world;
  std::string _scene;  // the scene last drawn: a new one forgets debris in flight
  std::size_t _triangles = 0;
  std::uint64_t _textRenders = 0;  // the text cache's count when the last frame was drawn
};

}  // namespace rb::sdl
