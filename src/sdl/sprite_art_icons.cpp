// The interface icons of SpriteArt: each drawn in a square of the box's smaller side,
// centred, in its own colours with a dark edge so it reads on any panel.
#include <array>
#include <cmath>
#include <vector>

#include "sdl/sprite_art.hpp"
#include "sdl/sprite_shapes.hpp"

namespace rb::sdl {
namespace {

using engine::Vec2;
using look::DrawList;
using look::Rgba;
using namespace shapes;

// Icon space: -1..1 on both axes inside the box's centred square, y down.
struct Icon {
  // Centre of the box, in canvas units.
  Vec2 c;
  // Half the smaller side: one unit of icon space.
  float s;
  Icon(float i_w, float i_h) : c{i_w * 0.5f, i_h * 0.5f}, s(std::min(i_w, i_h) * 0.5f) {}
  // In an 80 x 40 box c is (40, 20) and s is 20, so (0.5, -1) lands on (50, 0). The extra width
  // stays empty on both sides.
  Vec2 P(float i_x, float i_y) const { return {c.x + i_x * s, c.y + i_y * s}; }
  // For radii and line widths, which scale with the icon but take no offset.
  float L(float i_len) const { return i_len * s; }
};

const Rgba kEdge = Rgba::Hex(0x1E1A28, 230);

// The outline goes down first and the fill covers its inner half, so a line of 0.12 leaves a dark
// rim of 0.06. Swapping the two would eat into the coloured shape.
void Poly(DrawList& l, const Icon& k, std::initializer_list<Vec2> i_pts, Rgba i_color, bool i_edge = true) {
  std::vector<Vec2> pts;
  for (const Vec2& p : i_pts) pts.push_back(k.P(p.x, p.y));
  if (i_edge) l.AddPolyline(pts, k.L(0.12f), kEdge, true);
  l.AddConvexPolygon(pts, i_color);
}

// An open line with the edge made by a wider line beneath it: the extra 0.12 shows as 0.06 on each
// side, matching Poly and Disc.
void Line(DrawList& l, const Icon& k, std::initializer_list<Vec2> i_pts, float i_width, Rgba i_color, bool i_edge = true) {
  std::vector<Vec2> pts;
  for (const Vec2& p : i_pts) pts.push_back(k.P(p.x, p.y));
  if (i_edge) l.AddPolyline(pts, k.L(i_width + 0.12f), kEdge);
  l.AddPolyline(pts, k.L(i_width), i_color);
}

// The radius grows by 0.06 because a radius counts one side only, while the line widths above
// count both.
void Disc(DrawList& l, const Icon& k, float i_x, float i_y, float i_r, Rgba i_color, bool i_edge = true) {
  if (i_edge) l.AddCircle(k.P(i_x, i_y), k.L(i_r + 0.06f), kEdge);
  l.AddCircle(k.P(i_x, i_y), k.L(i_r), i_color);
}

void Close(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Disc(l, k, 0, 0, 0.9f, Rgba::Hex(0xE0443C));
  Line(l, k, {{-0.4f, -0.4f}, {0.4f, 0.4f}}, 0.22f, Rgba::Hex(0xFFFFFF), false);
  Line(l, k, {{0.4f, -0.4f}, {-0.4f, 0.4f}}, 0.22f, Rgba::Hex(0xFFFFFF), false);
}

// d mirrors the x coordinates, so one set of points serves both directions: the tip is at 0.8 or
// at -0.8. The shaft comes first and runs 0.05 under the head, which hides the joint.
void Arrow(DrawList& l, float w, float h, bool i_left) {
  const Icon k(w, h);
  const float d = i_left ? -1.f : 1.f;
  Poly(l, k, {{-0.7f * d, -0.25f}, {0.1f * d, -0.25f}, {0.1f * d, 0.25f}, {-0.7f * d, 0.25f}}, Rgba::Hex(0xFFD34D));
  Poly(l, k, {{0.05f * d, -0.7f}, {0.8f * d, 0.f}, {0.05f * d, 0.7f}}, Rgba::Hex(0xFFD34D));
}

// With y down, 180 to 360 degrees is the upper half of the circle. The shackle is drawn before the
// body, whose top at -0.22 covers the shackle's feet at -0.2.
void Lock(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  l.AddArc(k.P(0, -0.2f), k.L(0.32f), k.L(0.5f), 180.f, 360.f, kEdge, kEdge);
  // Lies 0.04 inside the dark arc on both radii, which leaves a thin edge along both sides of the
  // metal.
  l.AddArc(k.P(0, -0.2f), k.L(0.36f), k.L(0.46f), 180.f, 360.f, Rgba::Hex(0xB8B8C4), Rgba::Hex(0xB8B8C4));
  RoundedGradient(l, k.P(-0.68f, -0.22f), k.P(0.68f, 0.86f), k.L(0.15f), kEdge, kEdge);
  RoundedGradient(l, k.P(-0.6f, -0.14f), k.P(0.6f, 0.78f), k.L(0.12f), Rgba::Hex(0xFFD560), Rgba::Hex(0xD99A1E));
  l.AddCircle(k.P(0, 0.25f), k.L(0.12f), kEdge);
  l.AddRect(k.P(-0.05f, 0.28f), k.P(0.05f, 0.55f), kEdge);
}

// The disc must follow the triangle. The triangle's top corners are about 0.47 from the disc's
// centre, within its radius of 0.55, so the flat top disappears and only the point shows below.
void Pin(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.45f, -0.2f}, {0.45f, -0.2f}, {0.f, 0.95f}}, Rgba::Hex(0xE0443C));
  Disc(l, k, 0, -0.35f, 0.55f, Rgba::Hex(0xE0443C));
  l.AddCircle(k.P(0, -0.35f), k.L(0.22f), Rgba::Hex(0xFFFFFF));
}

// The edge is a larger star behind the coloured one, not a line around it.
void StarIcon(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Star(l, k.c, k.L(1.f), k.L(0.5f), 5, kEdge);
  Star(l, k.c, k.L(0.86f), k.L(0.42f), 5, Rgba::Hex(0xFFD23F));
}

void Check(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Line(l, k, {{-0.6f, 0.f}, {-0.15f, 0.5f}, {0.65f, -0.5f}}, 0.26f, Rgba::Hex(0x5BD65B));
}

void Gear(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Star(l, k.c, k.L(0.95f), k.L(0.7f), 8, kEdge, 0.f);
  Star(l, k.c, k.L(0.85f), k.L(0.62f), 8, Rgba::Hex(0xB9BCC8), 0.f);
  // Fills the body between the teeth; at 0.6 it stays just within the star's inner radius of 0.62,
  // so the teeth keep their shape.
  l.AddCircle(k.c, k.L(0.6f), Rgba::Hex(0xB9BCC8));
  // The hub is a dark disc, not an opening: the panel behind does not show through.
  l.AddCircle(k.c, k.L(0.26f), kEdge);
}

void Fist(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  const Rgba skin = Rgba::Hex(0xFFC99A);
  RoundedGradient(l, k.P(-0.75f, -0.55f), k.P(0.75f, 0.75f), k.L(0.35f), kEdge, kEdge);
  RoundedGradient(l, k.P(-0.65f, -0.45f), k.P(0.65f, 0.65f), k.L(0.3f), skin.Shade(0.1f), skin.Shade(-0.1f));
  for (int i = 0; i < 3; ++i) {
    // Together with the 0.2 added below, the finger gaps fall at x = -0.2, 0.2 and 0.6.
    const float x = -0.4f + 0.4f * static_cast<float>(i);
    l.AddLine(k.P(x + 0.2f, -0.45f), k.P(x + 0.2f, 0.05f), k.L(0.06f), skin.Shade(-0.35f));
  }
  l.AddLine(k.P(-0.65f, 0.1f), k.P(0.3f, 0.1f), k.L(0.08f), skin.Shade(-0.35f));
}

// Drawn from the blade down, so the crossguard covers the blade's square end at 0.35.
void Sword(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.12f, 0.35f}, {-0.12f, -0.7f}, {0.f, -0.95f}, {0.12f, -0.7f}, {0.12f, 0.35f}}, Rgba::Hex(0xDDE6F0));
  Line(l, k, {{-0.45f, 0.38f}, {0.45f, 0.38f}}, 0.16f, Rgba::Hex(0xC9A227));
  Line(l, k, {{0.f, 0.45f}, {0.f, 0.85f}}, 0.16f, Rgba::Hex(0x7A4B2A));
}

void Skull(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Disc(l, k, 0, -0.15f, 0.75f, Rgba::Hex(0xF2EEE4));
  // The jaw has no edge of its own and is painted over the lower part of the head's dark rim, so
  // head and jaw read as one shape. The eyes, nose and teeth have to come after it.
  RoundedGradient(l, k.P(-0.4f, 0.3f), k.P(0.4f, 0.85f), k.L(0.12f), Rgba::Hex(0xF2EEE4), Rgba::Hex(0xD8D2C4));
  l.AddCircle(k.P(-0.3f, -0.15f), k.L(0.2f), kEdge);
  l.AddCircle(k.P(0.3f, -0.15f), k.L(0.2f), kEdge);
  l.AddTriangle(k.P(0, 0.1f), k.P(-0.1f, 0.3f), k.P(0.1f, 0.3f), kEdge);
  for (int i = -1; i <= 1; ++i)
    l.AddLine(k.P(0.2f * static_cast<float>(i), 0.55f), k.P(0.2f * static_cast<float>(i), 0.85f), k.L(0.05f),
              kEdge);
}

// The wings come first and the body covers their inner ends. Their tilts are opposite, -30 and 30
// degrees, to mirror each other about the middle.
void Insect(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  l.AddEllipse(k.P(-0.45f, -0.35f), {k.L(0.45f), k.L(0.3f)}, Rgba{220, 240, 255, 220}, Rgba{160, 200, 255, 120}, -30.f);
  l.AddEllipse(k.P(0.45f, -0.35f), {k.L(0.45f), k.L(0.3f)}, Rgba{220, 240, 255, 220}, Rgba{160, 200, 255, 120}, 30.f);
  l.AddEllipse(k.P(0, 0.15f), {k.L(0.3f), k.L(0.6f)}, Rgba::Hex(0x7BD44A), Rgba::Hex(0x3F8A22));
  Disc(l, k, 0, -0.5f, 0.22f, Rgba::Hex(0x3F8A22), false);
  l.AddLine(k.P(-0.25f, 0.1f), k.P(0.25f, 0.1f), k.L(0.06f), kEdge);
  l.AddLine(k.P(-0.25f, 0.35f), k.P(0.25f, 0.35f), k.L(0.06f), kEdge);
}

void Flame(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  // A teardrop pointing up: a tip above a circle, joined along the circle's tangents.
  const auto drop = [&](float i_scale, Rgba i_color) {
    // The circle has radius 0.55 and its centre is 1.0 below the tip, both times i_scale. Its
    // lowest point is therefore at y = 0.7 for any scale, so the nested drops stand on the same
    // base.
    std::vector<Vec2> pts{k.P(0.f, 0.7f - 1.55f * i_scale)};
    for (int i = 0; i <= 16; ++i) {
      // The tangents from the tip touch the circle acos(0.55), about 57 degrees, to either side of
      // straight up (-90). That gives -33 and 213 degrees, a sweep of 246 through the bottom. A
      // changed radius or tip height needs new angles, or the sides get a kink.
      const float a = (-33.f + 246.f * static_cast<float>(i) / 16.f) * engine::Mathf::Deg2Rad;
      pts.push_back(k.P(std::cos(a) * 0.55f * i_scale, 0.7f - 0.55f * i_scale + std::sin(a) * 0.55f * i_scale));
    }
    l.AddConvexPolygon(pts, i_color);
  };
  // Largest first, since each drop covers the middle of the one before. As they share the base,
  // the dark edge is widest at the tip and thins out to nothing at the bottom.
  drop(1.08f, kEdge);
  drop(1.f, Rgba::Hex(0xFF5A1F));
  drop(0.66f, Rgba::Hex(0xFFB030));
  drop(0.36f, Rgba::Hex(0xFFF1A0));
}

// The three panels share the fold lines at x = -0.3 and 0.3. The middle one slants the other way
// and is darker, which makes the sheet look folded. The route comes last because it crosses all
// three.
void Map(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.85f, -0.6f}, {-0.3f, -0.8f}, {-0.3f, 0.6f}, {-0.85f, 0.8f}}, Rgba::Hex(0xE9D8A6));
  Poly(l, k, {{-0.3f, -0.8f}, {0.3f, -0.6f}, {0.3f, 0.8f}, {-0.3f, 0.6f}}, Rgba::Hex(0xD8C48C));
  Poly(l, k, {{0.3f, -0.6f}, {0.85f, -0.8f}, {0.85f, 0.6f}, {0.3f, 0.8f}}, Rgba::Hex(0xE9D8A6));
  Line(l, k, {{-0.6f, 0.4f}, {-0.1f, 0.0f}, {0.2f, 0.25f}, {0.6f, -0.3f}}, 0.07f, Rgba::Hex(0xC0392B), false);
}

void Shop(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  // Drawn before the bag, whose top at -0.3 hides the ends of the handle at -0.25.
  l.AddArc(k.P(0, -0.25f), k.L(0.28f), k.L(0.42f), 180.f, 360.f, kEdge, kEdge);
  RoundedGradient(l, k.P(-0.75f, -0.3f), k.P(0.75f, 0.9f), k.L(0.18f), kEdge, kEdge);
  RoundedGradient(l, k.P(-0.67f, -0.22f), k.P(0.67f, 0.82f), k.L(0.14f), Rgba::Hex(0x4FC3F7), Rgba::Hex(0x1E88E5));
  Star(l, k.P(0, 0.3f), k.L(0.3f), k.L(0.14f), 5, Rgba::Hex(0xFFFFFF));
}

void Trophy(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  const Rgba gold = Rgba::Hex(0xFFC83D);
  // The handles are whole rings; the cup drawn next covers their inner parts, so only the outer
  // loops remain.
  l.AddRing(k.P(-0.55f, -0.35f), k.L(0.16f), k.L(0.3f), gold.Shade(-0.2f), gold.Shade(-0.2f));
  l.AddRing(k.P(0.55f, -0.35f), k.L(0.16f), k.L(0.3f), gold.Shade(-0.2f), gold.Shade(-0.2f));
  Poly(l, k, {{-0.6f, -0.8f}, {0.6f, -0.8f}, {0.45f, -0.05f}, {0.f, 0.25f}, {-0.45f, -0.05f}}, gold);
  Poly(l, k, {{-0.1f, 0.2f}, {0.1f, 0.2f}, {0.15f, 0.6f}, {-0.15f, 0.6f}}, gold.Shade(-0.15f));
  Poly(l, k, {{-0.5f, 0.6f}, {0.5f, 0.6f}, {0.5f, 0.88f}, {-0.5f, 0.88f}}, Rgba::Hex(0x8D5524));
}

void People(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  // i_scale shrinks the figure and also lowers the head, from -0.2 to -0.17 at 0.85, while the
  // body's centre stays at 0.55. The body comes first so that the head overlaps it.
  const auto person = [&](float i_x, float i_scale, Rgba i_color) {
    l.AddEllipse(k.P(i_x, 0.55f), {k.L(0.42f * i_scale), k.L(0.42f * i_scale)}, i_color.Shade(-0.2f), i_color.Shade(-0.2f));
    Disc(l, k, i_x, -0.2f * i_scale, 0.28f * i_scale, i_color);
  };
  person(-0.45f, 0.85f, Rgba::Hex(0x90A4AE));
  person(0.45f, 0.85f, Rgba::Hex(0x90A4AE));
  // Last, so the middle figure stands in front of the other two.
  person(0.f, 1.f, Rgba::Hex(0x42A5F5));
}

void Book(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.8f, -0.6f}, {0.f, -0.45f}, {0.f, 0.75f}, {-0.8f, 0.6f}}, Rgba::Hex(0xFFF3D6));
  Poly(l, k, {{0.f, -0.45f}, {0.8f, -0.6f}, {0.8f, 0.6f}, {0.f, 0.75f}}, Rgba::Hex(0xFFE9B8));
  for (int i = 0; i < 3; ++i) {
    // Three lines of text at -0.25, 0 and 0.25. Each drops 0.08 towards the spine, close to the
    // slope of the page edges, which fall 0.15 over 0.8.
    const float y = -0.25f + 0.25f * static_cast<float>(i);
    l.AddLine(k.P(-0.62f, y), k.P(-0.15f, y + 0.08f), k.L(0.05f), Rgba::Hex(0xB0A080));
    l.AddLine(k.P(0.15f, y + 0.08f), k.P(0.62f, y), k.L(0.05f), Rgba::Hex(0xB0A080));
  }
}

void GemIcon(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  const Rgba c = Rgba::Hex(0x40C4FF);
  // The base colour stays visible in the top middle facet, between the two upper triangles; the
  // four triangles below shade the other facets.
  Poly(l, k, {{-0.8f, -0.3f}, {-0.45f, -0.75f}, {0.45f, -0.75f}, {0.8f, -0.3f}, {0.f, 0.85f}}, c);
  l.AddTriangle(k.P(-0.45f, -0.75f), k.P(0.f, -0.3f), k.P(-0.8f, -0.3f), c.Shade(0.35f));
  l.AddTriangle(k.P(0.45f, -0.75f), k.P(0.8f, -0.3f), k.P(0.f, -0.3f), c.Shade(-0.1f));
  l.AddTriangle(k.P(-0.8f, -0.3f), k.P(0.f, -0.3f), k.P(0.f, 0.85f), c.Shade(0.1f));
  l.AddTriangle(k.P(0.f, -0.3f), k.P(0.8f, -0.3f), k.P(0.f, 0.85f), c.Shade(-0.25f));
}

void Vase(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  const Rgba c = Rgba::Hex(0xD4884A);
  l.AddEllipse(k.P(0, 0.25f), {k.L(0.68f), k.L(0.62f)}, kEdge, kEdge);
  l.AddEllipse(k.P(0, 0.25f), {k.L(0.6f), k.L(0.55f)}, c.Shade(0.15f), c.Shade(-0.15f));
  // The neck reaches down to -0.2, past the top of the belly at -0.3, so no gap opens between
  // them.
  Poly(l, k, {{-0.25f, -0.75f}, {0.25f, -0.75f}, {0.2f, -0.2f}, {-0.2f, -0.2f}}, c);
  l.AddLine(k.P(-0.5f, 0.2f), k.P(0.5f, 0.2f), k.L(0.08f), Rgba::Hex(0xF6E7C1));
}

void Shirt(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  // The sleeves with the shoulders and the body are two separate convex shapes, because the whole
  // outline turns inwards under the arms and the fill takes convex polygons.
  Poly(l, k, {{-0.35f, -0.75f}, {0.35f, -0.75f}, {0.9f, -0.35f}, {0.6f, 0.0f}, {-0.6f, 0.0f}, {-0.9f, -0.35f}},
       Rgba::Hex(0xF06292));
  Poly(l, k, {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.85f}, {-0.5f, 0.85f}}, Rgba::Hex(0xF06292));
  l.AddTriangle(k.P(-0.2f, -0.75f), k.P(0.2f, -0.75f), k.P(0.f, -0.5f), Rgba::Hex(0xFFFFFF));
}

void Rebirth(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  l.AddArc(k.c, k.L(0.45f), k.L(0.78f), 20.f, 320.f, kEdge, kEdge);
  // Stops 5 degrees short of the dark arc at both ends, so the edge goes around the ends as well
  // as along the sides.
  l.AddArc(k.c, k.L(0.52f), k.L(0.72f), 25.f, 315.f, Rgba::Hex(0xB388FF), Rgba::Hex(0x7C4DFF));
  // The arrow head sits where the dark arc ends. At 320 degrees tip is about (0.77, -0.64), which
  // puts the corners near (0.23, -0.29), (1.02, -0.69) and (0.94, 0). Changing the arc's end angle
  // means changing this one too.
  const float a = 320.f * engine::Mathf::Deg2Rad;
  const Vec2 tip{std::cos(a), std::sin(a)};
  Poly(l, k, {{tip.x * 0.3f, tip.y * 0.3f - 0.1f}, {tip.x * 1.0f + 0.25f, tip.y * 1.0f - 0.05f}, {tip.x * 0.7f + 0.4f, tip.y * 0.7f + 0.45f}},
       Rgba::Hex(0xB388FF));
}

void Clock(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Disc(l, k, 0, 0, 0.85f, Rgba::Hex(0xFFFFFF));
  l.AddLine(k.c, k.P(0, -0.55f), k.L(0.1f), kEdge);
  l.AddLine(k.c, k.P(0.4f, 0.1f), k.L(0.1f), kEdge);
}

void Play(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.5f, -0.75f}, {0.8f, 0.f}, {-0.5f, 0.75f}}, Rgba::Hex(0xFFFFFF));
}

void PlusMinus(DrawList& l, float w, float h, bool i_plus) {
  const Icon k(w, h);
  Disc(l, k, 0, 0, 0.85f, i_plus ? Rgba::Hex(0x43A047) : Rgba::Hex(0xE53935));
  // Both signs share this bar; the plus only adds the upright one across it.
  l.AddRect(k.P(-0.5f, -0.12f), k.P(0.5f, 0.12f), Rgba::Hex(0xFFFFFF));
  if (i_plus) l.AddRect(k.P(-0.12f, -0.5f), k.P(0.12f, 0.5f), Rgba::Hex(0xFFFFFF));
}

void Menu(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  for (int i = -1; i <= 1; ++i) {
    // Bars centred at -0.5, 0 and 0.5, each 0.28 high, which leaves gaps of 0.22.
    const float y = 0.5f * static_cast<float>(i);
    RoundedGradient(l, k.P(-0.8f, y - 0.14f), k.P(0.8f, y + 0.14f), k.L(0.12f), Rgba::Hex(0xFFFFFF),
                    Rgba::Hex(0xDDDDDD));
  }
}

void Spinner(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * 30.f * engine::Mathf::Deg2Rad;
    const Vec2 d{std::cos(a), std::sin(a)};
    // Runs from 40 for the first spoke to 40 + 11 * 18 = 238 for the last, so the spokes brighten
    // clockwise. A thirteenth spoke would come to 256 and wrap to 0 in the byte.
    const auto alpha = static_cast<std::uint8_t>(40 + i * 18);
    l.AddLine(k.P(d.x * 0.45f, d.y * 0.45f), k.P(d.x * 0.85f, d.y * 0.85f), k.L(0.16f), Rgba{255, 255, 255, alpha});
  }
}

void Boss(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Disc(l, k, 0, 0, 0.92f, Rgba::Hex(0x8E1B1B));
  Poly(l, k, {{-0.55f, 0.3f}, {-0.6f, -0.45f}, {-0.3f, -0.1f}, {0.f, -0.6f}, {0.3f, -0.1f}, {0.6f, -0.45f}, {0.55f, 0.3f}},
       Rgba::Hex(0xFFC83D));
  // Covers the outer half of the dark line along the crown's lower edge at 0.3, so crown and band
  // join without a seam.
  l.AddRect(k.P(-0.55f, 0.3f), k.P(0.55f, 0.48f), Rgba::Hex(0xFFC83D));
}

void PotionIcon(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Disc(l, k, 0, 0.25f, 0.6f, Rgba::Hex(0xAB47BC));
  // The neck ends at -0.25, just under the top of the flask at -0.35, and is drawn over it.
  Poly(l, k, {{-0.2f, -0.75f}, {0.2f, -0.75f}, {0.2f, -0.25f}, {-0.2f, -0.25f}}, Rgba::Hex(0xE1BEE7));
  l.AddEllipse(k.P(-0.2f, 0.05f), {k.L(0.14f), k.L(0.08f)}, Rgba{255, 255, 255, 200}, Rgba{255, 255, 255, 0}, -30.f);
}

void Sound(DrawList& l, float w, float h, std::string_view) {
  const Icon k(w, h);
  Poly(l, k, {{-0.8f, -0.25f}, {-0.4f, -0.25f}, {0.1f, -0.7f}, {0.1f, 0.7f}, {-0.4f, 0.25f}, {-0.8f, 0.25f}},
       Rgba::Hex(0xFFFFFF));
  // Both waves are centred on the speaker's mouth at x = 0.1 and open to the right, 50 degrees up
  // and down. The outer one reaches x = 0.84, within the icon's square.
  l.AddArc(k.P(0.1f, 0), k.L(0.35f), k.L(0.47f), -50.f, 50.f, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF));
  l.AddArc(k.P(0.1f, 0), k.L(0.62f), k.L(0.74f), -50.f, 50.f, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF));
}

}  // namespace

// EnsureBuiltIns calls this once. Painters that need an extra argument, such as a direction, are
// wrapped in lambdas because the Painter signature has no room for one. The strings are what
// images ask for: a misspelt one raises no error, its image just gets the default box.
void RegisterIconArt() {
  SpriteArt::Register("UI/Close", Close);
  SpriteArt::Register("UI/Arrow", [](DrawList& l, float w, float h, std::string_view) { Arrow(l, w, h, false); });
  SpriteArt::Register("UI/ArrowLeft", [](DrawList& l, float w, float h, std::string_view) { Arrow(l, w, h, true); });
  SpriteArt::Register("UI/Lock", Lock);
  SpriteArt::Register("UI/Pin", Pin);
  SpriteArt::Register("UI/Star", StarIcon);
  SpriteArt::Register("UI/Check", Check);
  SpriteArt::Register("UI/Gear", Gear);
  SpriteArt::Register("UI/Fist", Fist);
  SpriteArt::Register("UI/Sword", Sword);
  SpriteArt::Register("UI/Skull", Skull);
  SpriteArt::Register("UI/Insect", Insect);
  SpriteArt::Register("UI/Flame", Flame);
  SpriteArt::Register("UI/Map", Map);
  SpriteArt::Register("UI/Shop", Shop);
  SpriteArt::Register("UI/Trophy", Trophy);
  SpriteArt::Register("UI/People", People);
  SpriteArt::Register("UI/Book", Book);
  SpriteArt::Register("UI/Gem", GemIcon);
  SpriteArt::Register("UI/Vase", Vase);
  SpriteArt::Register("UI/Shirt", Shirt);
  SpriteArt::Register("UI/Rebirth", Rebirth);
  SpriteArt::Register("UI/Clock", Clock);
  SpriteArt::Register("UI/Play", Play);
  SpriteArt::Register("UI/Plus", [](DrawList& l, float w, float h, std::string_view) { PlusMinus(l, w, h, true); });
  SpriteArt::Register("UI/Minus", [](DrawList& l, float w, float h, std::string_view) { PlusMinus(l, w, h, false); });
  SpriteArt::Register("UI/Menu", Menu);
  SpriteArt::Register("UI/Spinner", Spinner);
  SpriteArt::Register("UI/Boss", Boss);
  SpriteArt::Register("UI/Potion", PotionIcon);
  SpriteArt::Register("UI/Sound", Sound);
}

}  // namespace rb::sdl
