#pragma once
// Draws the widget model of engine/ui: every visible Image (its sprite from SpriteArt, its
// fill, grey material, rotation and mask) and Text (rich runs, wrapping, alignment, best
// fit), canvas by canvas in draw order. Canvases with a sort order below zero are the layer
// behind the battle field; the rest draw in front of it.
#include <cstdint>
#include <string>
#include <unordered_map>

#include "sdl/mesh.hpp"
#include "sdl/text_layout.hpp"

namespace engine::ui {
struct WidgetView;
}

namespace rb::sdl {

class FontLibrary;
class Painter;
class TextCache;

class CanvasDrawer {
 public:
  enum class Layer { BEHIND_WORLD, FRONT };

  CanvasDrawer(Painter& i_painter, TextCache& i_texts, FontLibrary& i_fonts);

  void Draw(Layer i_layer);
  // Forgets layouts not used for a while.
  void EndFrame();

  std::size_t drawnImages() const { return _images; }
  std::size_t drawnTexts() const { return _texts; }

 private:
  void DrawImage(const engine::ui::WidgetView& i_view);
  void DrawText(const engine::ui::WidgetView& i_view);
  const TextLayout& LayoutFor(const engine::ui::WidgetView& i_view, float i_scale, float i_pixelRatio);

  struct CachedLayout {
    TextLayout layout;
    std::uint64_t lastUsed = 0;
  };

  Painter& _painter;
  TextCache& _textCache;
  FontLibrary& _fonts;
  std::unordered_map<std::string, CachedLayout> _layouts;
  std::uint64_t _frame = 1;
  std::size_t _images = 0;
  std::size_t _texts = 0;
  Mesh _mesh;  // scratch
};

}  // namespace rb::sdl
