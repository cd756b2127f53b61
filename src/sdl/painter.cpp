#include "sdl/painter.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "sdl/soft_raster.hpp"

namespace rb::sdl {

static_assert(sizeof(look::Vertex) == sizeof(SDL_Vertex), "the look's vertices go to SDL as they are");

Painter::Painter(SDL_Renderer* i_renderer, SDL_Surface* i_directTarget)
    : _renderer(i_renderer), _direct(i_directTarget) {}

void Painter::BeginFrame(look::Rgba i_background) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    w = static_cast<int>(Letterbox::kCanvasWidth);
    h = static_cast<int>(Letterbox::kCanvasHeight);
  }
  _box = Letterbox(w, h);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
  SDL_RenderClear(_renderer);
  SetClip(nullptr);
  SDL_SetRenderDrawColor(_renderer, i_background.r, i_background.g, i_background.b, 255);
  const engine::Vec2 size = _box.contentSize();
  const SDL_FRect content{_box.offset().x, _box.offset().y, size.x, size.y};
  SDL_RenderFillRectF(_renderer, &content);
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

void Painter::SetClip(const engine::ui::Rect* i_clip) {
  engine::ui::Rect canvas{0.f, 0.f, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight};
  if (i_clip != nullptr) canvas = engine::ui::Rect::Intersect(canvas, *i_clip);
  const engine::Vec2 a = _box.ToPixels({canvas.x, canvas.y});
  const engine::Vec2 b = _box.ToPixels({canvas.xMax(), canvas.yMax()});
  SDL_Rect r;
  r.x = static_cast<int>(std::floor(a.x));
  r.y = static_cast<int>(std::floor(a.y));
  r.w = std::max(0, static_cast<int>(std::ceil(b.x)) - r.x);
  r.h = std::max(0, static_cast<int>(std::ceil(b.y)) - r.y);
  _clip[0] = r.x;
  _clip[1] = r.y;
  _clip[2] = r.w;
  _clip[3] = r.h;
  if (r.w == 0 || r.h == 0) {
    // SDL reads an empty clip as no clip: keep one pixel outside the output instead.
    r = {-2, -2, 1, 1};
  }
  SDL_RenderSetClipRect(_renderer, &r);
}

void Painter::DrawTriangles(std::span<const look::Vertex> i_vertices, std::span<const int> i_indices) {
  if (i_vertices.empty() || i_indices.size() < 3) return;
  _scratch.assign(i_vertices.begin(), i_vertices.end());
  const float s = _box.scale();
  const engine::Vec2 o = _box.offset();
  for (look::Vertex& v : _scratch) {
    v.x = o.x + v.x * s;
    v.y = o.y + v.y * s;
  }
  const int count = static_cast<int>(i_indices.size() / 3 * 3);
  if (_direct != nullptr) {
    // What the renderer has queued (texts) goes first, so the order stays as drawn.
    SDL_RenderFlush(_renderer);
    RasterTriangles(_direct, PixelRect{_clip[0], _clip[1], _clip[2], _clip[3]}, _scratch,
                    i_indices.first(static_cast<std::size_t>(count)));
    return;
  }
  SDL_RenderGeometry(_renderer, nullptr, reinterpret_cast<const SDL_Vertex*>(_scratch.data()),
                     static_cast<int>(_scratch.size()), i_indices.data(), count);
}

void Painter::DrawTexture(SDL_Texture* i_texture, engine::Vec2 i_topLeft, int i_width, int i_height, look::Rgba i_tint,
                          float i_degrees, engine::Vec2 i_pivot) {
  if (i_texture == nullptr || i_width <= 0 || i_height <= 0 || i_tint.a == 0) return;
  const engine::Vec2 p = _box.ToPixels(i_topLeft);
  if (std::fabs(i_degrees) < 0.01f) {
    SDL_SetTextureColorMod(i_texture, i_tint.r, i_tint.g, i_tint.b);
    SDL_SetTextureAlphaMod(i_texture, i_tint.a);
    // Whole pixels keep small text sharp.
    const SDL_FRect dst{std::round(p.x), std::round(p.y), static_cast<float>(i_width), static_cast<float>(i_height)};
    SDL_RenderCopyF(_renderer, i_texture, nullptr, &dst);
    return;
  }
  const engine::Vec2 pivot = _box.ToPixels(i_pivot);
  const float r = i_degrees * engine::Mathf::Deg2Rad;
  const float c = std::cos(r), sn = std::sin(r);
  const auto turn = [&](engine::Vec2 q) {
    const engine::Vec2 d = q - pivot;
    return engine::Vec2{pivot.x + d.x * c - d.y * sn, pivot.y + d.x * sn + d.y * c};
  };
  const float w = static_cast<float>(i_width), h = static_cast<float>(i_height);
  const engine::Vec2 corners[4] = {turn(p), turn({p.x + w, p.y}), turn({p.x + w, p.y + h}), turn({p.x, p.y + h})};
  const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  SDL_Vertex v[4];
  for (int k = 0; k < 4; ++k) {
    v[k].position = {corners[k].x, corners[k].y};
    v[k].color = {i_tint.r, i_tint.g, i_tint.b, i_tint.a};
    v[k].tex_coord = {uv[k][0], uv[k][1]};
  }
  SDL_SetTextureColorMod(i_texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(i_texture, 255);
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, i_texture, v, 4, indices, 6);
}

void Painter::FillRect(const engine::ui::Rect& i_rect, look::Rgba i_color) {
  const look::Vertex v[4] = {{i_rect.x, i_rect.y, i_color, 0, 0},
                             {i_rect.xMax(), i_rect.y, i_color, 0, 0},
                             {i_rect.xMax(), i_rect.yMax(), i_color, 0, 0},
                             {i_rect.x, i_rect.yMax(), i_color, 0, 0}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  DrawTriangles(v, indices);
}

}  // namespace rb::sdl
