#include "sdl/window_canvas.hpp"

#include <SDL.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/log.hpp"

namespace rb::sdl {

namespace {

bool IsSoftware(SDL_Renderer* i_renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(i_renderer, &info) != 0) return false;
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || (info.name != nullptr && std::strcmp(info.name, "software") == 0);
}

}  // namespace

WindowCanvas::WindowCanvas(SDL_Renderer* i_window, FontLibrary& i_fonts, bool i_frontLayer)
    : _window(i_window), _fonts(i_fonts), _streaming(IsSoftware(i_window)), _frontLayer(i_frontLayer) {}

WindowCanvas::~WindowCanvas() { Release(); }

void WindowCanvas::Release() {
  _frame.reset();  // its text textures belong to the surface's renderer
  if (_surfaceRenderer != nullptr) SDL_DestroyRenderer(_surfaceRenderer);
  if (_surface != nullptr) SDL_FreeSurface(_surface);  // before the texture that may hold its pixels
  if (_texture != nullptr) SDL_DestroyTexture(_texture);
  _texture = nullptr;
  _surfaceRenderer = nullptr;
  _surface = nullptr;
  _inTexture = false;
  _direct = nullptr;
  _directPixels = nullptr;
  _width = _height = 0;
  _shownWhole = false;
}

void WindowCanvas::Reset() {
  if (!_streaming) {
    if (_frame) _frame->texts().Clear();
    return;
  }
  Release();
}

FrameRenderer* WindowCanvas::Frame() {
  if (!_streaming) {
    if (!_frame) _frame = std::make_unique<FrameRenderer>(_window, _fonts);
    return _frame.get();
  }
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_window, &w, &h) != 0 || w <= 0 || h <= 0) return _frame.get();
  if (_frame && w == _width && h == _height && !DirectStale()) return _frame.get();
  Release();
  if (OverWindowSurface(w, h)) {
    _surfaceRenderer = SDL_CreateSoftwareRenderer(_surface);
    if (_surfaceRenderer == nullptr) Release();
    if (_surfaceRenderer != nullptr && !_toldDirect) {
      engine::Log("Window : frames drawn straight into the window's surface");
      _toldDirect = true;
    }
  }
  if (_surfaceRenderer == nullptr) _texture = SDL_CreateTexture(_window, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (_texture != nullptr) {
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_NONE);
    // The software renderer keeps a streaming texture's pixels in a surface of its own that
    // stays put: the frame is drawn straight into them, so the window is not held twice.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(_texture, nullptr, &pixels, &pitch) == 0) {
      SDL_UnlockTexture(_texture);
      _surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
      _inTexture = _surface != nullptr;
    }
    if (_surface == nullptr) _surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (_surface != nullptr) _surfaceRenderer = SDL_CreateSoftwareRenderer(_surface);
  }
  if (_surfaceRenderer == nullptr) {
    // No room for a canvas: draw on the window's renderer as an accelerated one would.
    engine::LogWarning(std::string("Window : no streaming canvas (") + SDL_GetError() + "), drawing through SDL");
    Release();
    _streaming = false;
    return Frame();
  }
  _width = w;
  _height = h;
  _frame = std::make_unique<FrameRenderer>(_surfaceRenderer, _fonts, _surface);
  _frame->SetFrontLayer(_frontLayer);
  return _frame.get();
}

bool WindowCanvas::OverWindowSurface(int i_w, int i_h) {
  SDL_Window* window = SDL_RenderGetWindow(_window);
  SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  // The canvas writes 0xAARRGGBB words; a 32-bit surface with the same colour masks shows them
  // as they are (its top byte is unused or alpha).
  if (target == nullptr || target->w != i_w || target->h != i_h || target->pixels == nullptr ||
      target->format->BytesPerPixel != 4 || target->format->Rmask != 0x00FF0000u ||
      target->format->Gmask != 0x0000FF00u || target->format->Bmask != 0x000000FFu) {
    return false;
  }
  _surface = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, i_w, i_h, 32, target->pitch, SDL_PIXELFORMAT_ARGB8888);
  if (_surface == nullptr) return false;
  _direct = window;
  _directPixels = target->pixels;
  return true;
}

bool WindowCanvas::DirectStale() const {
  if (_direct == nullptr) return false;
  // SDL makes the window's surface again after a resize; the old pixels are gone then.
  SDL_Surface* target = SDL_GetWindowSurface(_direct);
  return target == nullptr || target->pixels != _directPixels || target->w != _width || target->h != _height;
}

void WindowCanvas::Present(bool i_drawn, bool i_windowKept) {
  if (_streaming && _direct != nullptr) {
    // Past this many pieces one box around them is cheaper to send.
    constexpr std::size_t kMostPieces = 48;
    const bool drawn = i_drawn && _frame;
    if (drawn) SDL_RenderFlush(_surfaceRenderer);
    // Resized since: the next frame is drawn whole into the new surface and shown then.
    _rects.clear();
    _sentWhole = false;
    if (DirectStale()) return;
    if (!(drawn && i_windowKept && _shownWhole)) {
      SDL_UpdateWindowSurface(_direct);
      _shownWhole = true;
      _sentWhole = true;
      return;
    }
    // The window shows the last frame: only the pieces drawn again go to it.
    const std::vector<PixelRect>& pieces = _frame->painter().lastDrawnRects();
    const PixelRect box = _frame->painter().lastDrawn();
    if (pieces.size() <= kMostPieces) {
      for (const PixelRect& piece : pieces) _rects.push_back(SDL_Rect{piece.x, piece.y, piece.w, piece.h});
    } else if (box.w > 0 && box.h > 0) {
      _rects.push_back(SDL_Rect{box.x, box.y, box.w, box.h});
    }
    if (!_rects.empty()) SDL_UpdateWindowSurfaceRects(_direct, _rects.data(), static_cast<int>(_rects.size()));
    return;
  }
  if (_streaming && _texture != nullptr) {
    // Past this many pieces one box around them is cheaper to copy.
    constexpr std::size_t kMostPieces = 48;
    const bool drawn = i_drawn && _frame;
    if (drawn) SDL_RenderFlush(_surfaceRenderer);  // what the surface's renderer still queues
    static const std::vector<PixelRect> kNothing;
    const std::vector<PixelRect>& pieces = drawn ? _frame->painter().lastDrawnRects() : kNothing;
    const PixelRect box = drawn ? _frame->painter().lastDrawn() : PixelRect{};
    const bool inPieces = pieces.size() <= kMostPieces;
    const auto each = [&](auto&& i_copy) {
      if (inPieces) {
        for (const PixelRect& piece : pieces) i_copy(piece);
      } else if (box.w > 0 && box.h > 0) {
        i_copy(box);
      }
    };
    // Only the part drawn again goes up: the texture keeps the rest (nothing goes up when the
    // frame was drawn in the texture's own pixels).
    if (!_inTexture) {
      each([&](const PixelRect& i_piece) {
        const SDL_Rect rect{i_piece.x, i_piece.y, i_piece.w, i_piece.h};
        const auto* first = static_cast<const Uint8*>(_surface->pixels) + i_piece.y * _surface->pitch + i_piece.x * 4;
        SDL_UpdateTexture(_texture, &rect, first, _surface->pitch);
      });
    }
    if (i_windowKept && _shownWhole && drawn) {
      each([&](const PixelRect& i_piece) {
        const SDL_Rect rect{i_piece.x, i_piece.y, i_piece.w, i_piece.h};
        SDL_RenderCopy(_window, _texture, &rect, &rect);
      });
    } else {
      SDL_RenderCopy(_window, _texture, nullptr, nullptr);
      _shownWhole = true;
    }
  }
  SDL_RenderPresent(_window);
}

}  // namespace rb::sdl
