/*
 * Builds the drawn models of the rocks and picks their colours. On first use the registry runs the
 * three shape families, which fill a list of shapes; from then on RockShapeFor looks models up by
 * name and makes a lumpy boulder for a name it does not know. RockPalette::For combines a shape's
 * own colours, its material and words in the kind's name, and Resolve later maps a piece's ink
 * role to one of those colours.
 */
#include "look/rock_shape.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <mutex>

#include "data/obj_info.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

constexpr float kPi = engine::Mathf::PI;

// Small deterministic hash noise in 0..1.
float Hash01(std::uint32_t i_seed, std::uint32_t i_index) {
  // The constant added to the index lets index 0 stir the bits too. The 24 bits kept at the end
  // fit a float exactly.
  std::uint32_t h = i_seed * 0x9E3779B1u ^ (i_index + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

struct MaterialColors {
  Rgba base;
  float translucency = 1.f;
  float shine = 0.15f;
};

MaterialColors MaterialOf(int i_material) {
  switch (static_cast<MATERIALTYPE>(i_material)) {
    case MATERIALTYPE::STONE: return {Rgba::Hex(0x9C958B), 1.f, 0.12f};
    case MATERIALTYPE::WOOD: return {Rgba::Hex(0xB9803F), 1.f, 0.1f};
    case MATERIALTYPE::METAL: return {Rgba::Hex(0x98A6B5), 1.f, 0.6f};
    case MATERIALTYPE::PLASTIC: return {Rgba::Hex(0xE5533F), 1.f, 0.45f};
    case MATERIALTYPE::GLASS: return {Rgba::Hex(0x8ED8F0), 0.8f, 0.75f};
    case MATERIALTYPE::DEFAULT: break;
  }
  // Reached by DEFAULT and by values without a case. For() uses the shape's nativeBase for
  // DEFAULT, so this base can show just for the others.
  return {Rgba::Hex(0xC98A55), 1.f, 0.25f};
}

struct NameTint {
  std::string_view word;
  std::uint32_t rgb;  // 0: keep the base
  RockPalette::Overlay overlay;
};

// The first row whose word occurs anywhere in the name wins, and case counts. "Frozen Blue Rock"
// meets Blue before Frozen, so it turns blue and gets no frost. A word that must win has to stand
// higher up.
constexpr NameTint kNameTints[] = {
    {"Mossy", 0x8F9A7E, RockPalette::Overlay::MOSS},
    {"Lava", 0x4A3A3C, RockPalette::Overlay::LAVA},
    {"Granite", 0xB8A89E, RockPalette::Overlay::SPECKLE},
    {"Flint", 0x6F7682, RockPalette::Overlay::NONE},
    {"Jagged", 0x8A8F99, RockPalette::Overlay::NONE},
    {"Golden", 0xEBB62E, RockPalette::Overlay::NONE},
    {"Gold", 0xEBB62E, RockPalette::Overlay::NONE},
    {"Rose", 0xF5A3C7, RockPalette::Overlay::NONE},
    {"Blue", 0x79C1FF, RockPalette::Overlay::NONE},
    {"Red", 0xD8342C, RockPalette::Overlay::NONE},
    {"Rusty", 0xA8643A, RockPalette::Overlay::RUST},
    {"Birch", 0xEDE4D0, RockPalette::Overlay::SPECKLE},
    {"Jack-o'", 0, RockPalette::Overlay::CARVED_FACE},
    {"Frozen", 0xBFEFFF, RockPalette::Overlay::FROST},
    {"Tin", 0xBCC4CC, RockPalette::Overlay::NONE},
    {"Obsidian", 0x2D2738, RockPalette::Overlay::LAVA},
    {"Bank", 0x55606E, RockPalette::Overlay::NONE},
    {"Tractor", 0x2F2F33, RockPalette::Overlay::NONE},
    {"Cargo", 0x8C6A3E, RockPalette::Overlay::NONE},
    {"Toy Chest", 0x4FA0E0, RockPalette::Overlay::NONE},
    {"Arcade", 0x7A3FD1, RockPalette::Overlay::NONE},
    {"Terrarium", 0xA8E6C0, RockPalette::Overlay::NONE},
    {"Painted", 0xD9A066, RockPalette::Overlay::NONE},
    {"Powder", 0x7A5230, RockPalette::Overlay::NONE},
    {"Smith", 0x5E6670, RockPalette::Overlay::NONE},
    {"Grumpy", 0xE9F1F7, RockPalette::Overlay::NONE},
    {"Lion", 0xC9B48A, RockPalette::Overlay::NONE},
    {"Bookcase", 0x8A5A32, RockPalette::Overlay::NONE},
    {"Toy Robot", 0x3F8FE0, RockPalette::Overlay::NONE},
};

}  // namespace

// --- shape --------------------------------------------------------------------------------

Vec2 RockShape::Min() const {
  // Strokes are left out of the bounds. Without pieces the origin is returned, not the huge start
  // value.
  Vec2 m{1e9f, 1e9f};
  for (const ShapePiece& p : pieces) {
    for (const Vec2& v : p.points) m = {std::min(m.x, v.x), std::min(m.y, v.y)};
  }
  return pieces.empty() ? Vec2{} : m;
}

Vec2 RockShape::Max() const {
  Vec2 m{-1e9f, -1e9f};
  for (const ShapePiece& p : pieces) {
    for (const Vec2& v : p.points) m = {std::max(m.x, v.x), std::max(m.y, v.y)};
  }
  return pieces.empty() ? Vec2{} : m;
}

float RockShape::Area() const {
  float a = 0.f;
  for (const ShapePiece& p : pieces) a += std::fabs(PolygonArea(p.points));
  return a;
}

// Shoelace formula: positive for counter-clockwise points with y up, negative for clockwise, which
// is why Area takes the absolute value. The unit square sums to 2 and gives 1; an empty span gives
// 0.
float PolygonArea(std::span<const Vec2> i_points) {
  float a = 0.f;
  for (std::size_t i = 0, n = i_points.size(); i < n; ++i) {
    const Vec2& p = i_points[i];
    const Vec2& q = i_points[(i + 1) % n];
    a += p.x * q.y - q.x * p.y;
  }
  return a * 0.5f;
}

// Monotone chain: sort by x then y, build the lower chain left to right, then the upper chain
// back. Popping on a cross product of 0 as well drops duplicates and points along an edge, so
// points on one line leave just the two ends. Fewer than three points come back untouched.
std::vector<Vec2> ConvexHull(std::vector<Vec2> i_points) {
  if (i_points.size() < 3) return i_points;
  std::sort(i_points.begin(), i_points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  std::vector<Vec2> hull(i_points.size() * 2);
  std::size_t k = 0;
  for (const Vec2& p : i_points) {
    while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.f) --k;
    hull[k++] = p;
  }
  // Starts at the last point but one, as the last already ends the lower chain; t stops the pops
  // from eating into that chain. The walk finishes on the first point again, and the resize below
  // cuts off that repeat.
  for (std::size_t i = i_points.size() - 1, t = k + 1; i-- > 0;) {
    const Vec2& p = i_points[i];
    while (k >= t && cross(hull[k - 2], hull[k - 1], p) <= 0.f) --k;
    hull[k++] = p;
  }
  hull.resize(k - 1);
  return hull;
}

// --- builder ------------------------------------------------------------------------------

ShapePiece& ShapeBuilder::Poly(Ink i_ink, std::vector<Vec2> i_points) {
  ShapePiece piece;
  piece.points = std::move(i_points);
  piece.ink = i_ink;
  _shape.pieces.push_back(std::move(piece));
  return _shape.pieces.back();
}

ShapePiece& ShapeBuilder::Rect(Ink i_ink, float i_x0, float i_y0, float i_x1, float i_y1) {
  return Poly(i_ink, {{i_x0, i_y0}, {i_x1, i_y0}, {i_x1, i_y1}, {i_x0, i_y1}});
}

ShapePiece& ShapeBuilder::RoundRect(Ink i_ink, float i_x0, float i_y0, float i_x1, float i_y1, float i_radius) {
  // Capped at half the shorter side, so the corner arcs cannot overlap. They then run
  // counter-clockwise from the lower right corner, four points each, the first from -90 to 0
  // degrees.
  const float r = std::min({i_radius, (i_x1 - i_x0) * 0.5f, (i_y1 - i_y0) * 0.5f});
  std::vector<Vec2> pts;
  const Vec2 centers[4] = {{i_x1 - r, i_y0 + r}, {i_x1 - r, i_y1 - r}, {i_x0 + r, i_y1 - r}, {i_x0 + r, i_y0 + r}};
  for (int c = 0; c < 4; ++c) {
    for (int i = 0; i <= 3; ++i) {
      const float a = (-90.f + 90.f * static_cast<float>(c) + 30.f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
      pts.push_back(centers[c] + Vec2{std::cos(a), std::sin(a)} * r);
    }
  }
  return Poly(i_ink, std::move(pts));
}

ShapePiece& ShapeBuilder::Ellipse(Ink i_ink, Vec2 i_center, Vec2 i_radius, int i_segments, float i_degrees) {
  std::vector<Vec2> pts;
  const int n = std::max(3, i_segments);
  const float rot = i_degrees * engine::Mathf::Deg2Rad;
  const float cr = std::cos(rot), sr = std::sin(rot);
  for (int i = 0; i < n; ++i) {
    const float t = 2.f * kPi * static_cast<float>(i) / static_cast<float>(n);
    const float x = std::cos(t) * i_radius.x, y = std::sin(t) * i_radius.y;
    pts.push_back(i_center + Vec2{x * cr - y * sr, x * sr + y * cr});
  }
  return Poly(i_ink, std::move(pts));
}

ShapePiece& ShapeBuilder::Blob(Ink i_ink, Vec2 i_center, Vec2 i_radius, std::uint32_t i_seed, float i_lumpiness,
                               int i_points) {
  std::vector<Vec2> pts;
  const int n = std::max(5, i_points);
  for (int i = 0; i < n; ++i) {
    // The jitter is at most a quarter step either way, so neighbouring points keep their order.
    // The radius below shrinks by up to i_lumpiness and does not grow, so the blob stays inside
    // its ellipse. Indices from 100 up keep the angle noise apart from the radius noise for up to
    // 100 points.
    const float t =
        2.f * kPi *
        (static_cast<float>(i) + (Hash01(i_seed, 100u + static_cast<std::uint32_t>(i)) - 0.5f) * 0.5f) /
        static_cast<float>(n);
    const float r = 1.f - i_lumpiness * Hash01(i_seed, static_cast<std::uint32_t>(i));
    pts.push_back(i_center + Vec2{std::cos(t) * i_radius.x * r, std::sin(t) * i_radius.y * r});
  }
  return Hull(i_ink, std::move(pts));
}

ShapePiece& ShapeBuilder::Hull(Ink i_ink, std::vector<Vec2> i_points) { return Poly(i_ink, ConvexHull(std::move(i_points))); }

ShapeStroke& ShapeBuilder::Line(Ink i_ink, std::vector<Vec2> i_points, float i_width, bool i_closed) {
  ShapeStroke stroke;
  stroke.points = std::move(i_points);
  stroke.ink = i_ink;
  stroke.width = i_width;
  stroke.closed = i_closed;
  _shape.strokes.push_back(std::move(stroke));
  return _shape.strokes.back();
}

// --- registry -----------------------------------------------------------------------------

namespace {

// names holds views into the model strings of shapes, so shapes must not change once those are
// taken. Fallbacks sit behind unique_ptr so that a returned reference survives growth of the
// vector.
struct Registry {
  std::vector<RockShape> shapes;
  std::vector<std::string_view> names;
  std::vector<std::unique_ptr<RockShape>> fallbacks;
  std::mutex fallbackLock;
};

// Built once on first use, while other threads that arrive wait for it. It is not deleted, so
// references handed out stay valid to the end of the program.
Registry& Shapes() {
  static Registry* s_registry = [] {
    auto* r = new Registry;
    BuildNatureShapes(r->shapes);
    BuildObjectShapes(r->shapes);
    BuildBossShapes(r->shapes);
    for (const RockShape& s : r->shapes) r->names.push_back(s.model);
    return r;
  }();
  return *s_registry;
}

RockShape MakeFallback(std::string_view i_model) {
  RockShape shape;
  shape.model = std::string(i_model);
  std::uint32_t seed = 2166136261u;
  // FNV-1a hash of the name, so a given name gets the same boulder in every run.
  for (char c : i_model) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  ShapeBuilder b(shape);
  b.Blob(Ink::Base(), {0.f, 1.45f}, {1.55f, 1.45f}, seed, 0.18f, 12);
  b.Blob(Ink::Light(), {-0.45f, 2.f}, {0.55f, 0.4f}, seed + 1, 0.2f, 8).outlined = false;
  return shape;
}

}  // namespace

const RockShape& RockShapeFor(std::string_view i_model) {
  Registry& r = Shapes();
  for (const RockShape& s : r.shapes) {
    if (s.model == i_model) return s;
  }
  // The built shapes no longer change and are read without a lock. Searching and adding under one
  // lock keeps two threads from making the same boulder twice.
  std::lock_guard<std::mutex> lock(r.fallbackLock);
  for (const auto& s : r.fallbacks) {
    if (s->model == i_model) return *s;
  }
  r.fallbacks.push_back(std::make_unique<RockShape>(MakeFallback(i_model)));
  return *r.fallbacks.back();
}

std::span<const std::string_view> KnownRockModels() { return Shapes().names; }

// --- palette ------------------------------------------------------------------------------

Rgba RockPalette::Resolve(const Ink& i_ink) const {
  switch (i_ink.role) {
    case InkRole::BASE: return base;
    case InkRole::DARK: return dark;
    case InkRole::LIGHT: return light;
    case InkRole::ACCENT: return accent;
    case InkRole::DETAIL: return detail;
    case InkRole::CUSTOM: return i_ink.color;
  }
  return base;
}

// The tint is applied before the shades are derived, so dark, light and outline follow it.
// Translucency and shine stay the material's, whatever the name says.
RockPalette RockPalette::For(const RockShape& i_shape, int i_materialType, std::string_view i_kindName) {
  const MaterialColors material = MaterialOf(i_materialType);
  RockPalette p;
  const bool native = i_shape.keepsNativeBase || static_cast<MATERIALTYPE>(i_materialType) == MATERIALTYPE::DEFAULT;
  p.base = native ? i_shape.nativeBase : material.base;
  p.translucency = material.translucency;
  p.shine = material.shine;
  p.accent = i_shape.accent;
  p.detail = i_shape.detail;
  for (const NameTint& tint : kNameTints) {
    if (i_kindName.find(tint.word) == std::string_view::npos) continue;
    if (tint.rgb != 0) p.base = Rgba::Hex(tint.rgb);
    if (tint.overlay != Overlay::NONE) p.overlay = tint.overlay;
    break;
  }
  p.dark = p.base.Shade(-0.38f);
  p.light = p.base.Shade(0.42f);
  // A warm dark outline reads better than black on every backdrop.
  p.outline = Rgba::Lerp(p.base.Shade(-0.78f), Rgba::Hex(0x2A1A14), 0.35f);
  // Glass at 0.8 gives alpha 204 for the base, 229 for dark and 239 for light. Accent, detail and
  // outline keep their own alpha.
  if (p.translucency < 1.f) {
    const auto alpha = static_cast<std::uint8_t>(std::lround(255.f * p.translucency));
    p.base = p.base.WithAlpha(alpha);
    p.dark = p.dark.WithAlpha(static_cast<std::uint8_t>(std::min(255, alpha + 25)));
    p.light = p.light.WithAlpha(static_cast<std::uint8_t>(std::min(255, alpha + 35)));
  }
  return p;
}

RockPalette RockPalette::For(const RockShape& i_shape, const ObjInfo* i_info) {
  // Without info the rock counts as stone, though a shape with keepsNativeBase still keeps its own
  // base.
  if (i_info == nullptr) return For(i_shape, static_cast<int>(MATERIALTYPE::STONE), "");
  return For(i_shape, static_cast<int>(i_info->_materialType), i_info->_name);
}

const char* ToString(RockPalette::Overlay i_overlay) {
  switch (i_overlay) {
    case RockPalette::Overlay::NONE: return "NONE";
    case RockPalette::Overlay::MOSS: return "MOSS";
    case RockPalette::Overlay::LAVA: return "LAVA";
    case RockPalette::Overlay::SPECKLE: return "SPECKLE";
    case RockPalette::Overlay::RUST: return "RUST";
    case RockPalette::Overlay::FROST: return "FROST";
    case RockPalette::Overlay::CARVED_FACE: return "CARVED_FACE";
  }
  return "NONE";
}

}  // namespace rb::look
