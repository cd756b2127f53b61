#pragma once
// RockShape: the drawn model of a rock kind, built from code. A shape is a stack of convex
// pieces (drawn back to front, each with a dark outline and soft shading) and strokes
// (grain, cracks, hoops), in model units: the model's base centre at (0, 0), y up, about
// kModelHeight tall for an ordinary rock. Colours are roles resolved by a RockPalette, so
// one shape serves every material it is made of.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "look/draw_list.hpp"

namespace rb {
class ObjInfo;
}

namespace rb::look {

// Where a piece takes its colour from.
enum class InkRole : int {
  BASE = 0,     // the material's (or the model's own) main colour
  DARK = 1,     // its shadow side
  LIGHT = 2,    // its lit side
  ACCENT = 3,   // the model's second colour (label, ribbon, trim)
  DETAIL = 4,   // the model's third colour (eyes, dials, small parts)
  CUSTOM = 5,   // the piece's own colour
};

struct Ink {
  InkRole role = InkRole::BASE;
  Rgba color{};  // CUSTOM only

  static constexpr Ink Base() { return {InkRole::BASE, {}}; }
  static constexpr Ink Dark() { return {InkRole::DARK, {}}; }
  static constexpr Ink Light() { return {InkRole::LIGHT, {}}; }
  static constexpr Ink Accent() { return {InkRole::ACCENT, {}}; }
  static constexpr Ink Detail() { return {InkRole::DETAIL, {}}; }
  static constexpr Ink Of(std::uint32_t i_rgb, std::uint8_t i_alpha = 255) {
    return {InkRole::CUSTOM, Rgba::Hex(i_rgb, i_alpha)};
  }
};

struct ShapePiece {
  std::vector<engine::Vec2> points;  // convex, either winding
  Ink ink;
  bool shaded = true;    // soft light from the upper left
  bool outlined = true;  // part of the silhouette's outline pass
  bool glows = false;    // ignores fog and flash darkening (lava, eyes, screens)
};

struct ShapeStroke {
  std::vector<engine::Vec2> points;
  Ink ink;
  float width = 0.06f;
  bool closed = false;
};

struct RockShape {
  static constexpr float kModelHeight = 3.2f;

  std::string model;  // the kind's _prefPath ("Rock01")
  std::vector<ShapePiece> pieces;
  std::vector<ShapeStroke> strokes;  // drawn after the pieces
  // The model's own colours, used when the material does not give one (DEFAULT) and for
  // the ACCENT and DETAIL roles.
  Rgba nativeBase = Rgba::Hex(0xC98A55);
  Rgba accent = Rgba::Hex(0xE04848);
  Rgba detail = Rgba::Hex(0x2B2B33);
  // The model keeps its own base colour whatever the material (a pumpkin stays orange).
  bool keepsNativeBase = false;

  // Bounds of every piece, in model units.
  engine::Vec2 Min() const;
  engine::Vec2 Max() const;
  // Sum of the pieces' areas (overlaps counted twice).
  float Area() const;
};

// The shape of a model name; an unknown name gets a plain boulder of that name, so every
// rock still draws. Shapes are built once and kept.
const RockShape& RockShapeFor(std::string_view i_model);
// Every model the look draws on purpose.
std::span<const std::string_view> KnownRockModels();

// The colours of one rock kind: its material's colours, or the model's own, tinted by the
// kind's name (a "Mossy Rock" grows moss, a "Lava Rock" glows).
struct RockPalette {
  enum class Overlay : int { NONE = 0, MOSS = 1, LAVA = 2, SPECKLE = 3, RUST = 4, FROST = 5, CARVED_FACE = 6 };

  Rgba base;
  Rgba dark;
  Rgba light;
  Rgba accent;
  Rgba detail;
  Rgba outline;
  Overlay overlay = Overlay::NONE;
  float translucency = 1.f;  // glass is see-through
  float shine = 0.15f;       // strength of the specular spot

  Rgba Resolve(const Ink& i_ink) const;
  // i_materialType is MATERIALTYPE's value; i_kindName the kind's _name.
  static RockPalette For(const RockShape& i_shape, int i_materialType, std::string_view i_kindName);
  static RockPalette For(const RockShape& i_shape, const ObjInfo* i_info);
};
const char* ToString(RockPalette::Overlay i_overlay);

// Builds shapes piece by piece.
class ShapeBuilder {
 public:
  explicit ShapeBuilder(RockShape& o_shape) : _shape(o_shape) {}

  ShapePiece& Poly(Ink i_ink, std::vector<engine::Vec2> i_points);
  ShapePiece& Rect(Ink i_ink, float i_x0, float i_y0, float i_x1, float i_y1);
  ShapePiece& RoundRect(Ink i_ink, float i_x0, float i_y0, float i_x1, float i_y1, float i_radius);
  ShapePiece& Ellipse(Ink i_ink, engine::Vec2 i_center, engine::Vec2 i_radius, int i_segments = 20,
                      float i_degrees = 0.f);
  ShapePiece& Circle(Ink i_ink, engine::Vec2 i_center, float i_radius, int i_segments = 20) {
    return Ellipse(i_ink, i_center, {i_radius, i_radius}, i_segments);
  }
  // A lumpy convex outline around an ellipse (rocks); the same seed gives the same lumps.
  ShapePiece& Blob(Ink i_ink, engine::Vec2 i_center, engine::Vec2 i_radius, std::uint32_t i_seed, float i_lumpiness,
                   int i_points = 14);
  // Convex hull of the points.
  ShapePiece& Hull(Ink i_ink, std::vector<engine::Vec2> i_points);
  ShapeStroke& Line(Ink i_ink, std::vector<engine::Vec2> i_points, float i_width, bool i_closed = false);

 private:
  RockShape& _shape;
};

// Convex hull (counter-clockwise) of a point set.
std::vector<engine::Vec2> ConvexHull(std::vector<engine::Vec2> i_points);
float PolygonArea(std::span<const engine::Vec2> i_points);

// Shape families, one file each.
void BuildNatureShapes(std::vector<RockShape>& o_shapes);
void BuildObjectShapes(std::vector<RockShape>& o_shapes);
void BuildBossShapes(std::vector<RockShape>& o_shapes);

}  // namespace rb::look
