/*
 * Turns the visible widgets into meshes and text textures for the Painter. Draw runs once for each
 * layer; EndFrame comes after both, because it clears the counters and ages the layouts. Images
 * and texts are worked out at their unscaled layout size and only then scaled, turned about the
 * pivot and placed. Text layouts are kept between frames under a key made of what shapes them,
 * while one scratch mesh serves all images in turn.
 */
#include "sdl/canvas_drawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_tree.hpp"
#include "sdl/font_library.hpp"
#include "sdl/painter.hpp"
#include "sdl/sprite_art.hpp"
#include "sdl/text_cache.hpp"

namespace rb::sdl {
namespace {

using engine::Vec2;
using engine::ui::Rect;
using engine::ui::WidgetView;

// EndFrame drops layouts left idle this long, about 5 seconds at 60 frames a second; the cap below
// holds back growth between those sweeps.
constexpr std::uint64_t kLayoutIdleFrames = 300;
constexpr std::size_t kMaxLayouts = 4096;
// How far a text's shadow falls, in canvas units.
constexpr float kShadowOffset = 2.f;

// Clockwise degrees on screen of a node's world rotation (rotations about z turn
// anticlockwise with y up).
float ScreenDegrees(const engine::Node* i_node) {
  // Brought into -180 to 180 before the sign turns: 350 becomes -10 and is returned as 10
  // clockwise.
  float z = i_node->rotation().EulerAngles().z;
  if (z > 180.f) z -= 360.f;
  return -z;
}

// How much the node's scale (and its parents') grows its rect over the size it lays out in.
float ScaleOf(const engine::Node* i_node, const Rect& i_rect) {
  // A layout width of 200 shown 300 wide gives 1.5. The height is asked only when the width is
  // next to nothing, and 1 is the answer when neither can be divided by. The one factor is used
  // for both axes.
  const Vec2 local = engine::ui::LocalSizeOf(i_node);
  if (local.x > 0.01f && i_rect.w > 0.f) return i_rect.w / local.x;
  if (local.y > 0.01f && i_rect.h > 0.f) return i_rect.h / local.y;
  return 1.f;
}

// The pivot counts y up and the rect counts it down: a pivot y of 0 is the bottom edge, rect.y +
// rect.h.
Vec2 PivotPoint(const engine::Node* i_node, const Rect& i_rect) {
  const engine::Vec2 pivot = i_node->rect().pivot;
  return {i_rect.x + pivot.x * i_rect.w, i_rect.y + (1.f - pivot.y) * i_rect.h};
}

look::Rgba ToRgba(const engine::Color& i_color) { return look::Rgba::FromColor(i_color); }

}  // namespace

CanvasDrawer::CanvasDrawer(Painter& i_painter, TextCache& i_texts, FontLibrary& i_fonts)
    : _painter(i_painter), _textCache(i_texts), _fonts(i_fonts) {}

void CanvasDrawer::Draw(Layer i_layer) {
  engine::ui::ForEachVisibleWidget([&](const WidgetView& i_view) {
    const bool behind = i_view.canvas != nullptr && i_view.canvas->sortOrder < 0;
    // Each widget passes in just one of the two layers; one without a canvas counts as front.
    if (behind != (i_layer == Layer::BEHIND_WORLD)) return;
    // Past this line both sides are above zero, and so is what ScaleOf returns, which the
    // divisions by scale rely on.
    if (i_view.color.a <= 0.f || i_view.rect.w <= 0.f || i_view.rect.h <= 0.f) return;
    // Set for every widget, as null also takes away the mask of the one before.
    _painter.SetClip(i_view.clipped ? &i_view.clip : nullptr);
    if (i_view.image != nullptr) {
      DrawImage(i_view);
    } else if (i_view.text != nullptr) {
      DrawText(i_view);
    }
  });
  _painter.SetClip(nullptr);
}

void CanvasDrawer::DrawImage(const WidgetView& i_view) {
  const engine::ui::Image& image = *i_view.image;
  const Rect& rect = i_view.rect;
  const float scale = ScaleOf(i_view.node, rect);
  const float w = rect.w / scale;
  const float h = rect.h / scale;

  if (image.sprite.empty()) {
    // No sprite means a plain white box of two triangles, which takes the widget's colour below.
    _mesh.Clear();
    const look::Rgba white{255, 255, 255, 255};
    _mesh.vertices = {{0, 0, white, 0, 0}, {w, 0, white, 0, 0}, {w, h, white, 0, 0}, {0, h, white, 0, 0}};
    _mesh.indices = {0, 1, 2, 0, 2, 3};
  } else {
    _mesh = SpriteArt::Get(image.sprite, w, h);
    // The art was drawn at whole units: stretch it to the exact box.
    const float sx = w / std::max(1.f, std::round(w));
    // For h = 100.4 the art is 100 high and sy is 1.004. For h = 0.3 the rounding gives 0, so the
    // divisor is held at 1.
    const float sy = h / std::max(1.f, std::round(h));
    for (look::Vertex& v : _mesh.vertices) {
      v.x *= sx;
      v.y *= sy;
    }
  }
  if (image.type == engine::ui::ImageType::FILLED) {
    // Cut while the mesh is still in local units from 0 to w and h, before any turning.
    _mesh = ClipToFill(_mesh, w, h,
                       FillSpec{image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount()});
  }
  if (_mesh.empty()) return;

  const Vec2 pivot = PivotPoint(i_view.node, rect);
  const Vec2 localPivot{(pivot.x - rect.x) / scale, (pivot.y - rect.y) / scale};
  // Applied from right to left: the pivot moves to the origin, the mesh is scaled and turned
  // there, then the pivot goes to its place on the canvas.
  const look::Transform2D place = look::Transform2D::Translate(pivot) *
                                  look::Transform2D::Rotate(ScreenDegrees(i_view.node)) *
                                  look::Transform2D::ScaleBy({scale, scale}) *
                                  look::Transform2D::Translate(-localPivot);
  TransformMesh(_mesh, place, i_view.color, image.material == engine::ui::UIMaterial::GREY);
  _painter.DrawMesh(_mesh);
  ++_images;
}

// The reference holds until the entry is dropped, by a later call that finds the cache full or by
// EndFrame, so use it before either.
const TextLayout& CanvasDrawer::LayoutFor(const WidgetView& i_view, float i_scale, float i_pixelRatio) {
  const engine::ui::Text& text = *i_view.text;
  const float w = i_view.rect.w / i_scale;
  const float h = i_view.rect.h / i_scale;
  const int fontSize = text.EffectiveFontSize();
  const bool bold = text.fontStyle == engine::ui::FontStyle::BOLD ||
                    text.fontStyle == engine::ui::FontStyle::BOLD_AND_ITALIC;
  const bool italic = text.fontStyle == engine::ui::FontStyle::ITALIC ||
                      text.fontStyle == engine::ui::FontStyle::BOLD_AND_ITALIC;

  // Everything that changes the layout must be in the key, or a stale one is returned. Sizes are
  // rounded to quarter units, so widths of 200 and 200.1 share one entry.
  std::string key = text.text();
  key += '\x1f';
  key += std::to_string(fontSize) + ',' + std::to_string(std::lround(w * 4.f)) + ',' +
         std::to_string(std::lround(h * 4.f)) + ',' + std::to_string(static_cast<int>(text.alignment)) + ',' +
         std::to_string(std::lround(text.lineSpacing * 100.f)) + ',' + std::to_string(std::lround(i_pixelRatio * 1000.f)) +
         (text.richText ? 'r' : '-') + (bold ? 'b' : '-') + (italic ? 'i' : '-') +
         (text.horizontalOverflow == engine::ui::HorizontalWrapMode::WRAP ? 'w' : '-') +
         (text.verticalOverflow == engine::ui::VerticalWrapMode::TRUNCATE ? 't' : '-');
  auto it = _layouts.find(key);
  if (it == _layouts.end()) {
    if (_layouts.size() >= kMaxLayouts) _layouts.clear();
    TextLayoutInput in;
    in.runs = &text.Runs();
    in.fontSize = static_cast<float>(fontSize);
    in.bold = bold;
    in.italic = italic;
    in.width = w;
    in.height = h;
    in.alignment = text.alignment;
    in.wrap = text.horizontalOverflow == engine::ui::HorizontalWrapMode::WRAP;
    in.truncate = text.verticalOverflow == engine::ui::VerticalWrapMode::TRUNCATE;
    in.lineSpacing = text.lineSpacing;
    // Measured at the pixel size it is drawn at, so the layout matches the picture.
    const auto px = [i_pixelRatio](float i_size) {
      return std::max(1, static_cast<int>(std::lround(i_size * i_pixelRatio)));
    };
    TextMetrics m;
    // The face measures in output pixels, and dividing by the ratio returns to layout units: at
    // ratio 2, size 24 is measured at 48 pixels and a width of 100 pixels counts as 50.
    m.width = [&](std::string_view i_text, float i_size, bool i_bold, bool i_italic) {
      return static_cast<float>(_fonts.Face(px(i_size), i_bold, i_italic).Width(i_text)) / i_pixelRatio;
    };
    // Taken from the regular face, so bold or italic pieces do not change the line height.
    m.lineHeight = [&](float i_size) {
      return static_cast<float>(_fonts.Face(px(i_size), false).LineHeight()) / i_pixelRatio;
    };
    m.ascent = [&](float i_size) { return static_cast<float>(_fonts.Face(px(i_size), false).Ascent()) / i_pixelRatio; };
    it = _layouts.emplace(std::move(key), CachedLayout{LayOutText(in, m), 0}).first;
  }
  it->second.lastUsed = _frame;
  return it->second.layout;
}

void CanvasDrawer::DrawText(const WidgetView& i_view) {
  const engine::ui::Text& text = *i_view.text;
  if (text.text().empty()) return;
  const Rect& rect = i_view.rect;
  const float scale = ScaleOf(i_view.node, rect);
  const float pixelRatio = scale * _painter.box().scale();
  // Written as a negation so that NaN is turned away too; the ratio is a divisor in LayoutFor.
  if (!(pixelRatio > 0.f)) return;
  const TextLayout& layout = LayoutFor(i_view, scale, pixelRatio);

  // Rich colours replace the text's colour; the pressed tint and fades still apply.
  engine::Color mod = text.tint;
  mod.a *= engine::ui::CanvasGroup::AlphaOf(i_view.node);
  const float degrees = ScreenDegrees(i_view.node);
  const Vec2 pivot = PivotPoint(i_view.node, rect);
  const float unit = 1.f / _painter.box().scale();  // canvas units per output pixel
  for (const TextLine& line : layout.lines) {
    for (const TextPiece& piece : line.pieces) {
      // Same rounding as in LayoutFor, so the texture has the size that was measured.
      const int px = std::max(1, static_cast<int>(std::lround(piece.size * pixelRatio)));
      const TextCache::Entry& entry = _textCache.Get(piece.text, px, piece.bold, piece.italic);
      if (entry.texture == nullptr) continue;
      const engine::Color color = piece.color ? *piece.color * mod : i_view.color;
      // Puts all pieces of a line on one baseline: down by the line's ascent, then up by the
      // piece's own, which is in pixels. With a box scale of 2, an ascent of 40 pixels is 20
      // units.
      const Vec2 topLeft{rect.x + piece.x * scale,
                         rect.y + (line.y + line.ascent) * scale - static_cast<float>(entry.ascent) * unit};
      if (text.shadow.a > 0.f) {
        engine::Color shade = text.shadow;
        // The shadow fades along with its text.
        shade.a *= color.a;
        const Vec2 offset{kShadowOffset * scale, kShadowOffset * scale};
        // Drawn first so the text covers it. The pivot moves by the same offset, so the shadow of
        // a turned text still falls down and to the right.
        _painter.DrawTexture(entry.texture, topLeft + offset, entry.width, entry.height, ToRgba(shade), degrees,
                             pivot + offset);
      }
      _painter.DrawTexture(entry.texture, topLeft, entry.width, entry.height, ToRgba(color), degrees, pivot);
    }
  }
  ++_texts;
}

void CanvasDrawer::EndFrame() {
  for (auto it = _layouts.begin(); it != _layouts.end();) {
    // lastUsed is never ahead of _frame, so the unsigned difference cannot wrap.
    if (_frame - it->second.lastUsed > kLayoutIdleFrames) {
      it = _layouts.erase(it);
    } else {
      ++it;
    }
  }
  ++_frame;
  // Read drawnImages and drawnTexts before EndFrame; here they start again from zero.
  _images = 0;
  _texts = 0;
}

}  // namespace rb::sdl
