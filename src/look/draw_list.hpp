#pragma once
// DrawList: what the look of one frame comes down to, for the front end to render.
//
// Coordinates: canvas units of the 720 x 1280 reference canvas, origin at the top left,
// x to the right, y DOWN (the same space as engine::ui::RectOf). The painter does the
// world-to-canvas projection and the camera shake; the front end only scales the canvas to
// the window (letterboxed) and draws, the scenery moved by backdropShift().
//
// Rendering, in this order:
//   1. Clear to clearColor().
//   2. The triangles: indices() taken three at a time into vertices(), in order (later ones
//      on top), alpha-blended (straight alpha, not premultiplied). Vertex is laid out like
//      SDL_Vertex of SDL2 (float x, y; uint8 r, g, b, a; float u, v), and indices are int,
//      so both arrays go to SDL_RenderGeometry as they are. u, v are always 0: no textures.
//   3. The texts, in order, on top of every triangle (damage numbers, labels in the world).
//
// The builders below turn shapes into triangles. Every builder maps its points through the
// current transform (PushTransform / PopTransform), so a part can be drawn in its own frame.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math.hpp"

namespace rb::look {

// 8-bit straight-alpha colour.
struct Rgba {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  std::uint8_t a = 255;

  static Rgba FromColor(const engine::Color& i_color);
  // 0xRRGGBB with alpha i_alpha.
  static constexpr Rgba Hex(std::uint32_t i_rgb, std::uint8_t i_alpha = 255) {
    return {static_cast<std::uint8_t>((i_rgb >> 16) & 0xFF), static_cast<std::uint8_t>((i_rgb >> 8) & 0xFF),
            static_cast<std::uint8_t>(i_rgb & 0xFF), i_alpha};
  }
  engine::Color ToColor() const;
  // Channel-wise blend, t clamped to 0..1.
  static Rgba Lerp(Rgba i_a, Rgba i_b, float i_t);
  // Brighter (i_amount > 0, towards white) or darker (< 0, towards black), alpha kept.
  Rgba Shade(float i_amount) const;
  Rgba WithAlpha(std::uint8_t i_alpha) const { return {r, g, b, i_alpha}; }
  // Alpha multiplied by i_factor (0..1).
  Rgba Faded(float i_factor) const;
  constexpr bool operator==(const Rgba&) const = default;
};

// Same layout as SDL_Vertex (SDL2).
struct Vertex {
  float x = 0.f;
  float y = 0.f;
  Rgba color;
  float u = 0.f;
  float v = 0.f;
};
static_assert(sizeof(Vertex) == 20, "Vertex must match SDL_Vertex");

// Where a text's position sits on the text's box.
enum class TextAnchor : int {
  CENTER = 0,
  TOP_LEFT = 1,
  TOP = 2,
  LEFT = 3,
  BOTTOM = 4,
};
const char* ToString(TextAnchor i_anchor);

struct TextItem {
  std::string text;  // UTF-8, plain (no rich text tags)
  engine::Vec2 position;  // canvas units
  float size = 32.f;  // font size in canvas units
  Rgba color = {255, 255, 255, 255};
  Rgba outline = {0, 0, 0, 0};  // alpha 0: no outline
  TextAnchor anchor = TextAnchor::CENTER;
};

// 2D affine map: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Transform2D {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;

  engine::Vec2 Apply(engine::Vec2 i_point) const {
    return {a * i_point.x + c * i_point.y + tx, b * i_point.x + d * i_point.y + ty};
  }
  // Length scale (geometric mean of the axes), for widths that should follow the zoom.
  float Scale() const;
  // this after i_inner: (this * inner)(p) = this(inner(p)).
  Transform2D operator*(const Transform2D& i_inner) const;
  static Transform2D Translate(engine::Vec2 i_offset);
  // Counter-clockwise on screen is negative degrees because y runs down; positive i_degrees
  // turns clockwise on screen.
  static Transform2D Rotate(float i_degrees);
  static Transform2D ScaleBy(engine::Vec2 i_scale);
  // Translate(pos) * Rotate(deg) * ScaleBy(scale).
  static Transform2D Trs(engine::Vec2 i_position, float i_degrees, engine::Vec2 i_scale);
};

class DrawList {
 public:
  // Everything dropped, transform stack back to identity; capacity kept for the next frame.
  void Clear();

  const std::vector<Vertex>& vertices() const { return _vertices; }
  const std::vector<int>& indices() const { return _indices; }
  const std::vector<TextItem>& texts() const { return _texts; }
  std::size_t triangleCount() const { return _indices.size() / 3; }

  // The scenery that stays put while the battle moves (sky, backdrop, floor): the triangles
  // and vertices up to the mark. A front end may keep them drawn and redraw only what lies
  // in front. Zero when nothing was marked.
  void MarkBackdrop() {
    _backdropVertices = _vertices.size();
    _backdropIndices = _indices.size();
  }
  std::size_t backdropVertices() const { return _backdropVertices; }
  std::size_t backdropIndices() const { return _backdropIndices; }
  // The camera's quake as a move of the whole battle field on screen (canvas units, whole
  // units): the scenery up to the mark is given unmoved and is to be drawn moved by this;
  // what follows the mark has it in its points already. A front end that keeps the scenery
  // drawn can move those pixels instead of drawing it again.
  engine::Vec2 backdropShift() const { return _backdropShift; }
  void SetBackdropShift(engine::Vec2 i_shift) { _backdropShift = i_shift; }

  Rgba clearColor() const { return _clearColor; }
  void SetClearColor(Rgba i_color) { _clearColor = i_color; }

  // The current transform becomes current * i_transform until the matching pop.
  void PushTransform(const Transform2D& i_transform);
  void PopTransform();
  const Transform2D& transform() const { return _transform; }

  // --- Core primitive --------------------------------------------------------------------
  void AddTriangle(engine::Vec2 i_a, engine::Vec2 i_b, engine::Vec2 i_c, Rgba i_ca, Rgba i_cb, Rgba i_cc);
  void AddTriangle(engine::Vec2 i_a, engine::Vec2 i_b, engine::Vec2 i_c, Rgba i_color) {
    AddTriangle(i_a, i_b, i_c, i_color, i_color, i_color);
  }

  // --- Shapes built from triangles -------------------------------------------------------
  // Quad a-b-c-d in order (two triangles).
  void AddQuad(engine::Vec2 i_a, engine::Vec2 i_b, engine::Vec2 i_c, engine::Vec2 i_d, Rgba i_ca, Rgba i_cb,
               Rgba i_cc, Rgba i_cd);
  // Axis-aligned (in the current frame) rect; vertical gradient from i_top to i_bottom.
  void AddRect(engine::Vec2 i_min, engine::Vec2 i_max, Rgba i_top, Rgba i_bottom);
  void AddRect(engine::Vec2 i_min, engine::Vec2 i_max, Rgba i_color) { AddRect(i_min, i_max, i_color, i_color); }
  // Convex polygon as a fan from its centroid: i_center at the centroid, i_edge on the rim
  // (equal colours for a flat fill).
  void AddConvexPolygon(std::span<const engine::Vec2> i_points, Rgba i_center, Rgba i_edge);
  void AddConvexPolygon(std::span<const engine::Vec2> i_points, Rgba i_color) {
    AddConvexPolygon(i_points, i_color, i_color);
  }
  // Convex polygon with one colour per point, fanned from the centroid with the mean colour.
  void AddConvexPolygon(std::span<const engine::Vec2> i_points, std::span<const Rgba> i_colors);
  // Ellipse of radii i_radius, turned by i_degrees; i_segments 0 picks by size.
  void AddEllipse(engine::Vec2 i_center, engine::Vec2 i_radius, Rgba i_center_color, Rgba i_edge_color,
                  float i_degrees = 0.f, int i_segments = 0);
  void AddCircle(engine::Vec2 i_center, float i_radius, Rgba i_color, int i_segments = 0) {
    AddEllipse(i_center, {i_radius, i_radius}, i_color, i_color, 0.f, i_segments);
  }
  // Ring between two radii (i_inner 0: a disc), colours inner and outer.
  void AddRing(engine::Vec2 i_center, float i_inner, float i_outer, Rgba i_innerColor, Rgba i_outerColor,
               int i_segments = 0);
  // Arc band between two radii from i_fromDeg to i_toDeg (0 = +x, clockwise on screen).
  void AddArc(engine::Vec2 i_center, float i_inner, float i_outer, float i_fromDeg, float i_toDeg, Rgba i_innerColor,
              Rgba i_outerColor, int i_segments = 0);
  void AddRoundedRect(engine::Vec2 i_min, engine::Vec2 i_max, float i_radius, Rgba i_color);
  // Thick line with mitred joins; i_closed joins the last point to the first. Width in the
  // current frame's units.
  void AddPolyline(std::span<const engine::Vec2> i_points, float i_width, Rgba i_color, bool i_closed = false);
  void AddLine(engine::Vec2 i_a, engine::Vec2 i_b, float i_width, Rgba i_color);
  // A tapered stroke: width and colour run from i_from at the start to i_to at the end.
  void AddTaperedLine(std::span<const engine::Vec2> i_points, float i_widthFrom, float i_widthTo, Rgba i_from,
                      Rgba i_to);

  // --- Text ------------------------------------------------------------------------------
  // Position mapped through the current transform, size scaled by it.
  void AddText(std::string i_text, engine::Vec2 i_position, float i_size, Rgba i_color,
               TextAnchor i_anchor = TextAnchor::CENTER, Rgba i_outline = {0, 0, 0, 0});

 private:
  int PushVertex(engine::Vec2 i_point, Rgba i_color);

  std::vector<Vertex> _vertices;
  std::vector<int> _indices;
  std::vector<TextItem> _texts;
  std::vector<Transform2D> _stack;
  Transform2D _transform;
  std::size_t _backdropVertices = 0;
  std::size_t _backdropIndices = 0;
  engine::Vec2 _backdropShift{};
  Rgba _clearColor = {0, 0, 0, 255};
};

}  // namespace rb::look
