#pragma once
// WindowCanvas: where a frame is drawn before the window shows it.
//
// On an accelerated renderer the frame is drawn on the window's renderer itself (triangles
// through SDL_RenderGeometry). On SDL's software renderer, whose triangles work out every
// pixel with divisions, the frame is drawn into a surface of the window's pixel size with our
// own rasteriser (the same path as --screenshot). When the window's own surface has the
// canvas's pixel layout, the frame is drawn straight into it and only the pieces drawn again
// are handed to the window: no second copy of the window is held. Otherwise it goes through
// one streaming texture. The pixels stay put, so only what changed is drawn again, and an
// exposed window is shown again without drawing anything.
#include <memory>
#include <vector>

#include "sdl/frame_renderer.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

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

  // True when frames go through our own rasteriser (into the window's surface or a streaming
  // texture).
  bool streaming() const { return _streaming; }

  // The frame renderer for this frame: made again when the window's pixel size changed
  // (a streaming canvas is as large as the window). Null when nothing can be drawn.
  FrameRenderer* Frame();
  // Shows the frame: i_drawn when Frame() drew something new. The window's own renderer
  // keeps no picture between presents, so there a frame that was not drawn is not shown
  // again unless drawn whole. i_windowKept: the window still shows the frame presented last
  // (not exposed or resized since), so only the part drawn again is copied to it.
  void Present(bool i_drawn, bool i_windowKept = false);
  // True when frames are drawn straight into the window's own surface.
  bool direct() const { return _direct != nullptr; }
  // What the last Present sent to a window drawn directly: the whole surface, or these pieces.
  bool sentWhole() const { return _sentWhole; }
  const std::vector<SDL_Rect>& sentPieces() const { return _rects; }
  // The textures are gone (the renderer lost them).
  void Reset();

 private:
  void Release();
  // Makes _surface over the window's own surface when its layout allows; false otherwise.
  bool OverWindowSurface(int i_w, int i_h);
  // The window surface _surface was made over is gone or moved (resized, recreated).
  bool DirectStale() const;

  SDL_Renderer* _window;
  FontLibrary& _fonts;
  bool _streaming = false;
  bool _frontLayer = true;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _surfaceRenderer = nullptr;
  SDL_Texture* _texture = nullptr;
  bool _inTexture = false;  // _surface draws straight into _texture's pixels
  // Set when _surface draws straight into the window's own surface (no texture then).
  SDL_Window* _direct = nullptr;
  void* _directPixels = nullptr;  // the window surface's pixels _surface was made over
  bool _toldDirect = false;
  bool _sentWhole = false;
  std::vector<SDL_Rect> _rects;   // the pieces sent to the window, kept between frames
  int _width = 0;
  int _height = 0;
  bool _shownWhole = false;  // the window got the whole texture since it was made
  std::unique_ptr<FrameRenderer> _frame;
};

}  // namespace rb::sdl
