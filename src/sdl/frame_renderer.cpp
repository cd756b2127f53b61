/*
 * Builds a frame from back to front and lets the painter decide whether it differs from the last.
 * The look's painter first fills a draw list from the world; its clear colour opens the frame,
 * then come the rear canvas, the triangles, the world's texts, the front canvas and the pause
 * veil. World and canvas texts share one text cache, whose render count tells EndFrame when
 * textures may have changed.
 */
#include "sdl/frame_renderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "sdl/font_library.hpp"

namespace rb::sdl {

FrameRenderer::FrameRenderer(SDL_Renderer* i_renderer, FontLibrary& i_fonts, SDL_Surface* i_directTarget)
    : _fonts(i_fonts), _painter(i_renderer, i_directTarget), _texts(i_renderer, i_fonts), _canvas(_painter, _texts, i_fonts) {}

bool FrameRenderer::Render(engine::World& i_world, bool i_paused, bool i_everything) {
  if (engine::SceneManager::ActiveSceneName() != _scene) {
    _scene = engine::SceneManager::ActiveSceneName();
    _worldPainter.Reset();
  }
  _world.Clear();
  _worldPainter.Paint(i_world, _world);
  _painter.BeginFrame(_world.clearColor());
  _canvas.Draw(CanvasDrawer::Layer::BEHIND_WORLD);
  DrawWorld();
  DrawWorldTexts();
  _painter.MarkFront();
  _canvas.Draw(CanvasDrawer::Layer::FRONT);
  if (i_paused) DrawPauseVeil();
  _triangles = _world.triangleCount();
  // A text rendered this frame may sit where a freed texture was: texts are not compared then.
  const bool newTexts = _texts.renders() != _textRenders;
  const bool drawn = _painter.EndFrame(i_everything, newTexts);
  _textRenders = _texts.renders();
  _canvas.EndFrame();
  _texts.EndFrame();
  return drawn;
}

void FrameRenderer::DrawWorld() {
  const std::vector<look::Vertex>& vertices = _world.vertices();
  const std::vector<int>& indices = _world.indices();
  const std::size_t backVertices = _world.backdropVertices(), backIndices = _world.backdropIndices();
  // The scenery is a layer of its own when its triangles use only its vertices and the rest
  // only theirs.
  bool split = backIndices >= 3 && backIndices <= indices.size() && backVertices <= vertices.size();
  for (std::size_t i = 0; split && i < indices.size(); ++i) {
    const bool back = static_cast<std::size_t>(std::max(indices[i], 0)) < backVertices && indices[i] >= 0;
    // With 6 backdrop indices and 4 backdrop vertices, indices 0 to 5 must all refer to vertices 0
    // to 3 and the later ones to vertex 4 or above. One stray index ends the loop and everything
    // is drawn in a single call.
    split = back == (i < backIndices);
  }
  if (!split) {
    _painter.DrawTriangles(vertices, indices);
    return;
  }
  const std::span<const look::Vertex> all(vertices);
  const std::span<const int> order(indices);
  _painter.DrawTriangles(all.first(backVertices), order.first(backIndices));
  _painter.MarkLayer(_world.backdropShift());
  // These indices still count from the start of the full list while the span begins at
  // backVertices, so that offset goes along.
  _painter.DrawTriangles(all.subspan(backVertices), order.subspan(backIndices), static_cast<int>(backVertices));
}

void FrameRenderer::DrawWorldTexts() {
  const float pixels = _painter.box().scale();
  const float unit = 1.f / pixels;
  for (const look::TextItem& item : _world.texts()) {
    if (item.text.empty() || item.color.a == 0 || !(item.size > 0.f)) continue;
    // Text is rendered at output pixels to stay sharp, then measured back in canvas units: at
    // scale 1.5, size 20 renders at 30 px, and a texture 45 px high takes 30 units.
    const int px = std::max(1, static_cast<int>(std::lround(item.size * pixels)));
    const TextCache::Entry& e = _texts.Get(item.text, px, true, false);
    if (e.texture == nullptr) continue;
    const float w = static_cast<float>(e.width) * unit;
    const float h = static_cast<float>(e.height) * unit;
    engine::Vec2 topLeft = item.position;
    switch (item.anchor) {
      case look::TextAnchor::CENTER: topLeft -= {w * 0.5f, h * 0.5f}; break;
      case look::TextAnchor::TOP_LEFT: break;
      case look::TextAnchor::TOP: topLeft.x -= w * 0.5f; break;
      case look::TextAnchor::LEFT: topLeft.y -= h * 0.5f; break;
      case look::TextAnchor::BOTTOM: topLeft -= {w * 0.5f, h}; break;
    }
    // The offset is 7% of the pixel size, rounded and at least one pixel: 30 px gives 2, 10 px
    // gives 1. The outline also fades with the text's own alpha, so a vanishing text leaves no
    // outline behind.
    if (item.outline.a > 0) {
      // Eight offset copies make an outline that reads on any backdrop.
      const float o = std::max(1.f, std::round(static_cast<float>(px) * 0.07f)) * unit;
      const look::Rgba outline = item.outline.Faded(item.color.a / 255.f);
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          if (dx == 0 && dy == 0) continue;
          _painter.DrawTexture(
              e.texture, {topLeft.x + o * static_cast<float>(dx), topLeft.y + o * static_cast<float>(dy)},
              e.width, e.height, outline);
        }
      }
    }
    _painter.DrawTexture(e.texture, topLeft, e.width, e.height, item.color);
  }
}

void FrameRenderer::DrawPauseVeil() {
  _painter.FillRect({0.f, 0.f, Letterbox::kCanvasWidth, Letterbox::kCanvasHeight}, look::Rgba{0, 0, 0, 140});
  const float cx = Letterbox::kCanvasWidth * 0.5f, cy = Letterbox::kCanvasHeight * 0.5f;
  // The two bars mirror each other about the centre: on the 720-wide canvas they span 310 to 344
  // and 376 to 410.
  _painter.FillRect({cx - 50.f, cy - 60.f, 34.f, 120.f}, look::Rgba{255, 255, 255, 220});
  _painter.FillRect({cx + 16.f, cy - 60.f, 34.f, 120.f}, look::Rgba{255, 255, 255, 220});
}

}  // namespace rb::sdl
