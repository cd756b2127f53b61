/*
 * Turns a rock's geometry, colours and pose into draw-list commands. PaintRock pushes one
 * transform from model units to the canvas, then lays down outlines, fills, strokes, the overlay
 * and the shine in that order, so later layers cover earlier ones. Colours go through FinishColor
 * for fog, flash and fade. The overlays place their marks by fractions of the shape's bounds, some
 * of them scattered by hash and tested against the silhouette.
 */
#include "look/rock_painter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rb::look {

using engine::Vec2;

namespace {

// Light from the upper left, in model space (y up).
constexpr Vec2 kLight{-0.6f, 0.8f};

// Even-odd test: a ray toward +x flips the result at each edge it crosses. The two y comparisons
// must come first: they skip horizontal edges, so the division by b.y - a.y cannot meet zero. An
// empty polygon gives false, because the loop ends before the wrapped j is used.
bool Inside(const std::vector<Vec2>& i_polygon, Vec2 i_point) {
  bool in = false;
  for (std::size_t i = 0, j = i_polygon.size() - 1; i < i_polygon.size(); j = i++) {
    const Vec2& a = i_polygon[i];
    const Vec2& b = i_polygon[j];
    if ((a.y > i_point.y) != (b.y > i_point.y) && i_point.x < (b.x - a.x) * (i_point.y - a.y) / (b.y - a.y) + a.x) {
      in = !in;
    }
  }
  return in;
}

// Only outlined pieces count as the silhouette, so a moss tuft or rust patch is not placed on an
// unoutlined highlight that hangs outside the body.
bool InsideShape(const RockShape& i_shape, Vec2 i_point) {
  for (const ShapePiece& p : i_shape.pieces) {
    if (p.outlined && p.points.size() >= 3 && Inside(p.points, i_point)) return true;
  }
  return false;
}

// The same seed gives the same value, so the marks stay put from frame to frame. Both 0 and 1 can
// come out.
float Hash01(unsigned i_seed) {
  unsigned h = i_seed * 0x9E3779B1u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFF) / 65535.f;
}

void PaintOverlay(DrawList& o_list, const RockShape& i_shape, const RockPalette& i_palette, const RockPose& i_pose) {
  if (i_palette.overlay == RockPalette::Overlay::NONE) return;
  const Vec2 lo = i_shape.Min();
  const Vec2 hi = i_shape.Max();
  const Vec2 size = hi - lo;
  // u and v are fractions of the bounding box: (0, 0) is its lower left corner and (1, 1) its
  // upper right, since y points up.
  auto at = [&](float u, float v) { return Vec2{lo.x + size.x * u, lo.y + size.y * v}; };
  switch (i_palette.overlay) {
    case RockPalette::Overlay::MOSS: {
      const Rgba moss = FinishColor(Rgba::Hex(0x6E9E3A), i_pose, false);
      const Rgba mossLight = FinishColor(Rgba::Hex(0x9CCB55), i_pose, false);
      for (int i = 0; i < 7; ++i) {
        const float u = 0.2f + 0.1f * static_cast<float>(i);
        // Find the top of the silhouette at this column.
        float v = 1.f;
        while (v > 0.f && !InsideShape(i_shape, at(u, v))) v -= 0.03f;
        // A column without any outlined piece gets no moss. Otherwise v has come down from 1 in
        // steps of 0.03, and the tuft is centred 0.04 lower so that it sits into the edge.
        if (v <= 0.f) continue;
        const Vec2 c = at(u, v - 0.04f);
        const float r = size.x * (0.07f + 0.03f * Hash01(static_cast<unsigned>(i + 3)));
        o_list.AddEllipse(c, {r * 1.3f, r * 0.7f}, mossLight, moss);
      }
      break;
    }
    case RockPalette::Overlay::LAVA: {
      const Rgba glow = FinishColor(Rgba::Hex(0xFF7A1E), i_pose, true);
      const Rgba hot = FinishColor(Rgba::Hex(0xFFD65A), i_pose, true);
      const float w = std::max(0.05f, size.x * 0.03f);
      const Vec2 a[] = {at(0.3f, 0.85f), at(0.45f, 0.6f), at(0.38f, 0.35f), at(0.55f, 0.12f)};
      const Vec2 b[] = {at(0.45f, 0.6f), at(0.72f, 0.55f), at(0.8f, 0.3f)};
      // The wide translucent halo goes first, then the narrow hot core on top. Branch b starts at
      // a's second point, so the two cracks join.
      o_list.AddPolyline(a, w * 2.2f, glow.WithAlpha(110));
      o_list.AddPolyline(a, w, hot);
      o_list.AddPolyline(b, w * 2.f, glow.WithAlpha(110));
      o_list.AddPolyline(b, w * 0.8f, hot);
      break;
    }
    case RockPalette::Overlay::SPECKLE: {
      const Rgba dot = FinishColor(i_palette.base.Shade(-0.55f).WithAlpha(200), i_pose, false);
      for (unsigned i = 0; i < 22; ++i) {
        const Vec2 p = at(0.1f + 0.8f * Hash01(i * 2 + 1), 0.08f + 0.84f * Hash01(i * 2 + 2));
        if (!InsideShape(i_shape, p)) continue;
        o_list.AddCircle(p, size.x * (0.012f + 0.012f * Hash01(i + 77)), dot, 6);
      }
      break;
    }
    case RockPalette::Overlay::RUST: {
      const Rgba rust = FinishColor(Rgba::Hex(0x9A4A22, 170), i_pose, false);
      for (unsigned i = 0; i < 6; ++i) {
        const Vec2 p = at(0.15f + 0.7f * Hash01(i + 10), 0.1f + 0.8f * Hash01(i + 20));
        if (!InsideShape(i_shape, p)) continue;
        o_list.AddEllipse(p, {size.x * 0.09f, size.y * 0.05f}, rust, rust.WithAlpha(40), 15.f * static_cast<float>(i));
      }
      break;
    }
    case RockPalette::Overlay::FROST: {
      const Rgba snow = FinishColor(Rgba::Hex(0xFFFFFF, 230), i_pose, false);
      o_list.AddEllipse(at(0.5f, 0.93f), {size.x * 0.42f, size.y * 0.08f}, snow, snow);
      for (int i = 0; i < 5; ++i) {
        const float u = 0.18f + 0.15f * static_cast<float>(i);
        o_list.AddTriangle(at(u - 0.03f, 0.9f), at(u + 0.03f, 0.9f),
                           at(u, 0.72f - 0.05f * static_cast<float>(i % 2)), snow);
      }
      break;
    }
    case RockPalette::Overlay::CARVED_FACE: {
      const Rgba glow = FinishColor(Rgba::Hex(0xFFD23A), i_pose, true);
      const Rgba inner = FinishColor(Rgba::Hex(0xFF8A1E), i_pose, true);
      o_list.AddTriangle(at(0.22f, 0.55f), at(0.42f, 0.55f), at(0.32f, 0.72f), glow, glow, inner);
      o_list.AddTriangle(at(0.58f, 0.55f), at(0.78f, 0.55f), at(0.68f, 0.72f), glow, glow, inner);
      const Vec2 mouth[] = {at(0.2f, 0.38f), at(0.3f, 0.3f), at(0.4f, 0.36f), at(0.5f, 0.28f),
                            at(0.6f, 0.36f), at(0.7f, 0.3f), at(0.8f, 0.38f), at(0.5f, 0.18f)};
      o_list.AddConvexPolygon(mouth, inner, glow);
      break;
    }
    case RockPalette::Overlay::NONE: break;
  }
}

}  // namespace

Rgba FinishColor(Rgba i_color, const RockPose& i_pose, bool i_glows) {
  Rgba c = i_color;
  // Fog comes before the flash, so a hit still whitens a rock deep in fog. A glowing colour skips
  // the fog alone. Both blend targets carry c.a, which leaves the alpha as it was. At flash 1 a
  // channel of 100 goes three quarters of the way to 255, about 216.
  if (!i_glows && i_pose.fog > 0.f) c = Rgba::Lerp(c, i_pose.fogColor.WithAlpha(c.a), i_pose.fog);
  if (i_pose.flash > 0.f) c = Rgba::Lerp(c, Rgba{255, 255, 255, c.a}, i_pose.flash * 0.75f);
  if (i_pose.alpha < 1.f) c = c.Faded(i_pose.alpha);
  return c;
}

void PaintRock(DrawList& o_list, const RockShape& i_shape, const RockPalette& i_palette, const RockPose& i_pose) {
  // Leaving before the push keeps the transform stack balanced, and a zero scale never reaches the
  // division below.
  if (i_pose.scale <= 0.f || i_pose.alpha <= 0.f) return;
  o_list.PushTransform(Transform2D::Translate(i_pose.base) * Transform2D::Rotate(i_pose.tiltDegrees) *
                       Transform2D::ScaleBy({i_pose.scale * i_pose.squash.x, -i_pose.scale * i_pose.squash.y}));
  const float outline = kOutlinePixels / i_pose.scale;
  const Rgba outlineColor = FinishColor(i_palette.outline, i_pose, false);

  // Silhouette outline first: the fills cover its inner half.
  for (const ShapePiece& p : i_shape.pieces) {
    // At scale 60 the line is about 0.107 model units wide, which leaves 3.2 canvas units showing
    // outside the fill. Lines inside another opaque piece vanish under its fill, so joined pieces
    // show no seams.
    if (p.outlined) o_list.AddPolyline(p.points, outline * 2.f, outlineColor, true);
  }

  thread_local std::vector<Rgba> s_colors;
  for (const ShapePiece& p : i_shape.pieces) {
    const Rgba base = FinishColor(i_palette.Resolve(p.ink), i_pose, p.glows);
    if (!p.shaded) {
      o_list.AddConvexPolygon(p.points, base);
      continue;
    }
    Vec2 c;
    for (const Vec2& v : p.points) c += v;
    c /= static_cast<float>(p.points.size());
    s_colors.clear();
    for (const Vec2& v : p.points) {
      // kLight has length 1, so k runs from -1 to 1. A vertex straight above the centre gets 0.8
      // and is lightened by 0.16; one straight below gets -0.8 and is darkened by 0.24.
      const float k = Vec2::Dot((v - c).Normalized(), kLight);
      s_colors.push_back(base.Shade(k * (k > 0.f ? 0.2f : 0.3f)));
    }
    o_list.AddConvexPolygon(p.points, s_colors);
  }

  for (const ShapeStroke& s : i_shape.strokes) {
    const Rgba color = FinishColor(i_palette.Resolve(s.ink), i_pose, false);
    o_list.AddPolyline(s.points, s.width, color, s.closed);
  }

  PaintOverlay(o_list, i_shape, i_palette, i_pose);

  // The material's shine: a soft spot on the upper left of the model.
  if (i_palette.shine > 0.f && !i_shape.pieces.empty()) {
    const Vec2 lo = i_shape.Min();
    const Vec2 hi = i_shape.Max();
    const Vec2 spot{lo.x + (hi.x - lo.x) * 0.3f, lo.y + (hi.y - lo.y) * 0.72f};
    if (InsideShape(i_shape, spot)) {
      // Metal's shine of 0.6 gives alpha 90. The cap at 1 limits the result to 150, which fits the
      // byte.
      const auto a = static_cast<std::uint8_t>(std::lround(std::min(1.f, i_palette.shine) * 150.f));
      const Rgba white = FinishColor(Rgba{255, 255, 255, a}, i_pose, true);
      o_list.AddEllipse(spot, {(hi.x - lo.x) * 0.1f, (hi.y - lo.y) * 0.06f}, white, white.WithAlpha(0), -30.f);
    }
  }
  o_list.PopTransform();
}

}  // namespace rb::look
