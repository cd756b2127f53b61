#pragma once
// WindowCanvas: where a frame is drawn before the window shows it.
//
// On an accelerated renderer the frame is drawn on the window's renderer itself (triangles
// through SDL_RenderGeometry). On SDL's software renderer, whose triangles work out every
// pixel with divisions, the frame is drawn into a surface of the window's pixel size with our
// own rasteriser (the same path as --screenshot), then handed to the window through one
// streaming texture. The surface keeps its pixels, so only what changed is drawn again, and an
// exposed window is shown again without drawing anything.
#include <memory>

#include "sdl/frame_renderer.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace rb::sdl {

class FontLibrary;

class WindowCanvas {
 public:
  // i_frontLayer: the screens are kept as a layer of their own on the streaming canvas
  // (Painter::MarkFront); off, frames are drawn as pictures are.
  WindowCanvas(SDL_Renderer* i_window, FontLibrary& i_fonts, bool i_frontLayer = true);
  ~WindowCanvas();
  WindowCanvas(const WindowCanvas&) = delete;
  WindowCanvas& operator=(const WindowCanvas&) = delete;

  // True when frames go through our own rasteriser and a streaming texture.
  bool streaming() const { return _streaming; }

  // The frame renderer for this frame: made again when the window's pixel size changed
  // (a streaming canvas is as large as the window). Null when nothing can be drawn.
  FrameRenderer* Frame();
  // Shows the frame: i_drawn when Frame() drew something new. The window's own renderer
  // keeps no picture between presents, so there a frame that was not drawn is not shown
  // again unless drawn whole. i_windowKept: the window still shows the frame presented last
  // (not exposed or resized since), so only the part drawn again is copied to it.
  void Present(bool i_drawn, bool i_windowKept = false);
  // The textures are gone (the renderer lost them).
  void Reset();

 private:
  void Release();

  SDL_Renderer* _window;
  FontLibrary& _fonts;
  bool _streaming = false;
  bool _frontLayer = true;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _surfaceRenderer = nullptr;
  SDL_Texture* _texture = nullptr;
  bool _inTexture = false;  // _surface draws straight into _texture's pixels
  int _width = 0;
  int _height = 0;
  bool _shownWhole = false;  // the window got the whole texture since it was made
  std::unique_ptr<FrameRenderer> _frame;
};

}  // namespace rb::sdl
