/*
 * Shapes are turned into triangles by appending to two shared arrays, and the indices are absolute
 * positions in the vertex array. Each builder therefore notes the array size before it pushes its
 * vertices, then writes indices from that base. Points pass through the current transform at the
 * moment they are pushed, so a transform must be pushed before the shapes it should affect, and
 * popping it later moves nothing already stored. Text takes a separate path into its own list.
 * Since Clear empties all the lists together, indices from one frame never refer to vertices of
 * another.
 */
#include "look/draw_list.hpp"

#include <algorithm>
#include <cmath>

namespace rb::look {

using engine::Vec2;

namespace {

// Clamping comes first so that the rounded value fits a byte; 0.5 becomes 127.5 and rounds to 128,
// while 1.7 gives 255.
std::uint8_t ToByte(float i_value) {
  return static_cast<std::uint8_t>(std::lround(engine::Mathf::Clamp01(i_value) * 255.f));
}

// Radius 50 at scale 1 has a rim of about 314 units and gets 52 segments. Radius 5 would get 5 and
// is raised to 8, and from a radius of about 61 the count stays at 64.
int SegmentsFor(float i_radius, float i_scale) {
  // About one segment per 6 canvas units of rim, within sane bounds.
  const float rim = 2.f * engine::Mathf::PI * std::fabs(i_radius) * i_scale;
  return std::clamp(static_cast<int>(rim / 6.f), 8, 64);
}

}  // namespace

Rgba Rgba::FromColor(const engine::Color& i_color) {
  return {ToByte(i_color.r), ToByte(i_color.g), ToByte(i_color.b), ToByte(i_color.a)};
}

engine::Color Rgba::ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }

// Each channel goes through float and is rounded, so a step down cannot wrap as byte arithmetic
// would. From 10 to 20 at t 0.25 the value 12.5 gives 13. With t clamped the result lies between
// the two ends and fits a byte.
Rgba Rgba::Lerp(Rgba i_a, Rgba i_b, float i_t) {
  const float t = engine::Mathf::Clamp01(i_t);
  auto mix = [t](std::uint8_t x, std::uint8_t y) {
    return static_cast<std::uint8_t>(std::lround(x + (static_cast<float>(y) - x) * t));
  };
  return {mix(i_a.r, i_b.r), mix(i_a.g, i_b.g), mix(i_a.b, i_b.b), mix(i_a.a, i_b.a)};
}

// The target carries this colour's own alpha, so the blend leaves alpha unchanged. Shade(-0.2)
// takes a channel of 200 to 160; amounts beyond 1 or -1 end at pure white or black through the
// clamp in Lerp.
Rgba Rgba::Shade(float i_amount) const {
  const Rgba target = i_amount >= 0.f ? Rgba{255, 255, 255, a} : Rgba{0, 0, 0, a};
  return Lerp(*this, target, std::fabs(i_amount));
}

Rgba Rgba::Faded(float i_factor) const {
  return {r, g, b, static_cast<std::uint8_t>(std::lround(a * engine::Mathf::Clamp01(i_factor)))};
}

const char* ToString(TextAnchor i_anchor) {
  switch (i_anchor) {
    case TextAnchor::CENTER: return "CENTER";
    case TextAnchor::TOP_LEFT: return "TOP_LEFT";
    case TextAnchor::TOP: return "TOP";
    case TextAnchor::LEFT: return "LEFT";
    case TextAnchor::BOTTOM: return "BOTTOM";
  }
  return "CENTER";
}

// The determinant is the area factor, so its root is the length factor: axes scaled by 4 and 1
// give 2. The absolute value keeps the root real when the map mirrors.
float Transform2D::Scale() const { return std::sqrt(std::fabs(a * d - b * c)); }

// Order matters, because the inner offset goes through the outer axes. Translate(10, 0) *
// ScaleBy(2, 2) sends (1, 0) to (12, 0), whereas the reverse product sends it to (22, 0).
Transform2D Transform2D::operator*(const Transform2D& i_inner) const {
  const Transform2D& o = i_inner;
  Transform2D r;
  r.a = a * o.a + c * o.b;
  r.b = b * o.a + d * o.b;
  r.c = a * o.c + c * o.d;
  r.d = b * o.c + d * o.d;
  r.tx = a * o.tx + c * o.ty + tx;
  r.ty = b * o.tx + d * o.ty + ty;
  return r;
}

Transform2D Transform2D::Translate(Vec2 i_offset) { return {1.f, 0.f, 0.f, 1.f, i_offset.x, i_offset.y}; }

Transform2D Transform2D::Rotate(float i_degrees) {
  const float rad = i_degrees * engine::Mathf::Deg2Rad;
  const float cs = std::cos(rad);
  const float sn = std::sin(rad);
  return {cs, sn, -sn, cs, 0.f, 0.f};
}

Transform2D Transform2D::ScaleBy(Vec2 i_scale) { return {i_scale.x, 0.f, 0.f, i_scale.y, 0.f, 0.f}; }

// A point is scaled first, then turned, then moved, so i_position is neither scaled nor turned.
Transform2D Transform2D::Trs(Vec2 i_position, float i_degrees, Vec2 i_scale) {
  return Translate(i_position) * Rotate(i_degrees) * ScaleBy(i_scale);
}

// The backdrop marks are counts into the arrays emptied here, so they have to return to zero
// together with them. The clear colour is not touched and carries over to the next frame.
void DrawList::Clear() {
  _vertices.clear();
  _indices.clear();
  _texts.clear();
  _stack.clear();
  _transform = {};
  _backdropVertices = 0;
  _backdropIndices = 0;
  _backdropShift = {};
}

// The whole previous transform is saved, so a pop restores it exactly without inverting anything,
// even after a scale of zero.
void DrawList::PushTransform(const Transform2D& i_transform) {
  _stack.push_back(_transform);
  _transform = _transform * i_transform;
}

void DrawList::PopTransform() {
  // A pop without a matching push falls back to identity instead of reading an empty stack.
  if (_stack.empty()) {
    _transform = {};
    return;
  }
  _transform = _stack.back();
  _stack.pop_back();
}

int DrawList::PushVertex(Vec2 i_point, Rgba i_color) {
  const Vec2 p = _transform.Apply(i_point);
  _vertices.push_back({p.x, p.y, i_color, 0.f, 0.f});
  return static_cast<int>(_vertices.size() - 1);
}

void DrawList::AddTriangle(Vec2 i_a, Vec2 i_b, Vec2 i_c, Rgba i_ca, Rgba i_cb, Rgba i_cc) {
  // One corner with some alpha is enough to keep the triangle, since the colour fades across it.
  // Fully transparent ones add neither vertices nor indices.
  if (i_ca.a == 0 && i_cb.a == 0 && i_cc.a == 0) return;
  const int a = PushVertex(i_a, i_ca);
  const int b = PushVertex(i_b, i_cb);
  const int c = PushVertex(i_c, i_cc);
  _indices.insert(_indices.end(), {a, b, c});
}

void DrawList::AddQuad(Vec2 i_a, Vec2 i_b, Vec2 i_c, Vec2 i_d, Rgba i_ca, Rgba i_cb, Rgba i_cc, Rgba i_cd) {
  if (i_ca.a == 0 && i_cb.a == 0 && i_cc.a == 0 && i_cd.a == 0) return;
  const int a = PushVertex(i_a, i_ca);
  const int b = PushVertex(i_b, i_cb);
  const int c = PushVertex(i_c, i_cc);
  const int d = PushVertex(i_d, i_cd);
  // The quad is split along a-c and shares those two vertices. If a is vertex 8, the indices are
  // 8, 9, 10 and 8, 10, 11.
  _indices.insert(_indices.end(), {a, b, c, a, c, d});
}

void DrawList::AddRect(Vec2 i_min, Vec2 i_max, Rgba i_top, Rgba i_bottom) {
  // The corners run top left, top right, bottom right, bottom left, so the first two take i_top
  // and the last two i_bottom.
  AddQuad(i_min, {i_max.x, i_min.y}, i_max, {i_min.x, i_max.y}, i_top, i_top, i_bottom, i_bottom);
}

// A fan of n points costs n + 1 vertices and n triangles. It covers the shape correctly as long as
// the whole rim can be seen from the average of the points, which convexity guarantees.
void DrawList::AddConvexPolygon(std::span<const Vec2> i_points, Rgba i_center, Rgba i_edge) {
  const std::size_t n = i_points.size();
  if (n < 3 || (i_center.a == 0 && i_edge.a == 0)) return;
  Vec2 centroid;
  for (const Vec2& p : i_points) centroid += p;
  centroid /= static_cast<float>(n);
  const int c = PushVertex(centroid, i_center);
  const int first = static_cast<int>(_vertices.size());
  for (const Vec2& p : i_points) PushVertex(p, i_edge);
  for (std::size_t i = 0; i < n; ++i) {
    // The modulo closes the fan: with 4 points the last triangle joins rim point 3 back to rim
    // point 0.
    _indices.insert(_indices.end(), {c, first + static_cast<int>(i), first + static_cast<int>((i + 1) % n)});
  }
}

void DrawList::AddConvexPolygon(std::span<const Vec2> i_points, std::span<const Rgba> i_colors) {
  const std::size_t n = i_points.size();
  // Surplus colours are ignored, but too few would read past the end of the span, so nothing is
  // drawn then.
  if (n < 3 || i_colors.size() < n) return;
  Vec2 centroid;
  // The sums are floats because a few byte channels added together would exceed 255.
  float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
  for (std::size_t i = 0; i < n; ++i) {
    centroid += i_points[i];
    r += i_colors[i].r;
    g += i_colors[i].g;
    b += i_colors[i].b;
    a += i_colors[i].a;
  }
  const float inv = 1.f / static_cast<float>(n);
  const Rgba mean{static_cast<std::uint8_t>(r * inv), static_cast<std::uint8_t>(g * inv),
                  static_cast<std::uint8_t>(b * inv), static_cast<std::uint8_t>(a * inv)};
  const int c = PushVertex(centroid * inv, mean);
  const int first = static_cast<int>(_vertices.size());
  for (std::size_t i = 0; i < n; ++i) PushVertex(i_points[i], i_colors[i]);
  for (std::size_t i = 0; i < n; ++i) {
    _indices.insert(_indices.end(), {c, first + static_cast<int>(i), first + static_cast<int>((i + 1) % n)});
  }
}

void DrawList::AddEllipse(Vec2 i_center, Vec2 i_radius, Rgba i_centerColor, Rgba i_edgeColor, float i_degrees,
                          int i_segments) {
  if (i_radius.x <= 0.f || i_radius.y <= 0.f) return;
  if (i_centerColor.a == 0 && i_edgeColor.a == 0) return;
  // A fan needs at least three rim points, so a requested 1 or 2 is also replaced by the automatic
  // count. The transform's scale enters here, giving a zoomed-in shape a finer rim.
  const int n = i_segments > 2 ? i_segments : SegmentsFor(std::max(i_radius.x, i_radius.y), _transform.Scale());
  const float rot = i_degrees * engine::Mathf::Deg2Rad;
  const float cr = std::cos(rot), sr = std::sin(rot);
  const int c = PushVertex(i_center, i_centerColor);
  const int first = static_cast<int>(_vertices.size());
  for (int i = 0; i < n; ++i) {
    const float t = 2.f * engine::Mathf::PI * static_cast<float>(i) / static_cast<float>(n);
    const float lx = std::cos(t) * i_radius.x, ly = std::sin(t) * i_radius.y;
    // The rim point is turned about the ellipse's own centre before the centre is added; the
    // current transform is applied afterwards in PushVertex.
    PushVertex({i_center.x + lx * cr - ly * sr, i_center.y + lx * sr + ly * cr}, i_edgeColor);
  }
  for (int i = 0; i < n; ++i) _indices.insert(_indices.end(), {c, first + i, first + (i + 1) % n});
}

void DrawList::AddRing(Vec2 i_center, float i_inner, float i_outer, Rgba i_innerColor, Rgba i_outerColor,
                       int i_segments) {
  AddArc(i_center, i_inner, i_outer, 0.f, 360.f, i_innerColor, i_outerColor, i_segments);
}

void DrawList::AddArc(Vec2 i_center, float i_inner, float i_outer, float i_fromDeg, float i_toDeg, Rgba i_innerColor,
                      Rgba i_outerColor, int i_segments) {
  if (i_outer <= 0.f || i_outer <= i_inner) return;
  if (i_innerColor.a == 0 && i_outerColor.a == 0) return;
  // The sweep may be negative, in which case the points run the other way round. The segment count
  // below uses its absolute value.
  const float sweep = i_toDeg - i_fromDeg;
  if (std::fabs(sweep) < 1e-3f) return;
  int n = i_segments > 0 ? i_segments : SegmentsFor(i_outer, _transform.Scale());
  // The count, requested or automatic, is meant for a full circle and is cut to the arc's share. A
  // request of 16 over 110 degrees gives 4.89, rounded up to 5. Sweeps beyond one turn do not
  // raise it.
  n = std::max(2,
               static_cast<int>(std::ceil(static_cast<float>(n) * std::min(1.f, std::fabs(sweep) / 360.f))));
  const float inner = std::max(0.f, i_inner);
  const int first = static_cast<int>(_vertices.size());
  // One more pair than segments is pushed, because the band's end needs its own vertices. Inner
  // vertices get the even offsets and outer ones the odd, the layout the index loop relies on. A
  // full ring repeats its first pair at the seam.
  for (int i = 0; i <= n; ++i) {
    const float t = (i_fromDeg + sweep * static_cast<float>(i) / static_cast<float>(n)) * engine::Mathf::Deg2Rad;
    const Vec2 dir{std::cos(t), std::sin(t)};
    PushVertex(i_center + dir * inner, i_innerColor);
    PushVertex(i_center + dir * i_outer, i_outerColor);
  }
  for (int i = 0; i < n; ++i) {
    const int a = first + i * 2;
    _indices.insert(_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void DrawList::AddRoundedRect(Vec2 i_min, Vec2 i_max, float i_radius, Rgba i_color) {
  const float w = i_max.x - i_min.x, h = i_max.y - i_min.y;
  if (w <= 0.f || h <= 0.f) return;
  // The radius is held to half the shorter side so that corners cannot overlap: 100 x 40 with
  // radius 30 uses 20 and becomes a capsule. The size check above keeps the clamp's upper bound
  // positive.
  const float r = std::clamp(i_radius, 0.f, std::min(w, h) * 0.5f);
  if (r <= 0.f) {
    AddRect(i_min, i_max, i_color);
    return;
  }
  constexpr int kCorner = 6;
  Vec2 pts[4 * (kCorner + 1)];
  // The centres run top right, bottom right, bottom left, top left, matching start angles of -90,
  // 0, 90 and 180. The 28 points thus go round the outline once, and the straight sides appear
  // between one corner's last point and the next one's first.
  const Vec2 centers[4] = {{i_max.x - r, i_min.y + r}, {i_max.x - r, i_max.y - r}, {i_min.x + r, i_max.y - r},
                           {i_min.x + r, i_min.y + r}};
  int k = 0;
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -90.f + 90.f * static_cast<float>(corner);
    for (int i = 0; i <= kCorner; ++i) {
      const float t = (start + 90.f * static_cast<float>(i) / kCorner) * engine::Mathf::Deg2Rad;
      pts[k++] = centers[corner] + Vec2{std::cos(t), std::sin(t)} * r;
    }
  }
  AddConvexPolygon(pts, i_color);
}

void DrawList::AddLine(Vec2 i_a, Vec2 i_b, float i_width, Rgba i_color) {
  const Vec2 pts[2] = {i_a, i_b};
  AddPolyline(pts, i_width, i_color, false);
}

void DrawList::AddPolyline(std::span<const Vec2> i_points, float i_width, Rgba i_color, bool i_closed) {
  const std::size_t n = i_points.size();
  if (n < 2 || i_width <= 0.f || i_color.a == 0) return;
  const float half = i_width * 0.5f;
  const std::size_t segs = i_closed ? n : n - 1;
  // Offset of each point along its mitre, limited so sharp corners do not spike.
  auto normalOf = [&](std::size_t i, std::size_t j) {
    const Vec2 d = (i_points[j] - i_points[i]).Normalized();
    return Vec2{-d.y, d.x};
  };
  const int first = static_cast<int>(_vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    Vec2 nPrev, nNext;
    const bool hasPrev = i_closed || i > 0;
    const bool hasNext = i_closed || i + 1 < n;
    // Adding n before subtracting 1 keeps the unsigned index from wrapping at point 0, where a
    // closed line has to look back to the last point.
    if (hasPrev) nPrev = normalOf((i + n - 1) % n, i);
    if (hasNext) nNext = normalOf(i, (i + 1) % n);
    // An open end has one neighbouring segment, whose normal serves for both sides, so the line is
    // cut square there.
    if (!hasPrev) nPrev = nNext;
    if (!hasNext) nNext = nPrev;
    // The join follows the average of both normals and is lengthened by the cosine of half the
    // turn to keep the width constant. For a right-angle turn and a half width of 5 that is 5 /
    // 0.707, or 7.07. The limit of 4 half widths is what the division gives at 0.25, so the two
    // cases meet without a jump.
    Vec2 m = (nPrev + nNext).Normalized();
    float len = half;
    const float cosHalf = Vec2::Dot(m, nNext);
    // The normals cancel when the path doubles straight back. There is no mitre direction then, so
    // the next segment's normal is used at plain half width.
    if (m == Vec2::zero()) {
      m = nNext;
    } else if (cosHalf > 0.25f) {
      len = half / cosHalf;
    } else {
      len = half * 4.f;
    }
    PushVertex(i_points[i] + m * len, i_color);
    PushVertex(i_points[i] - m * len, i_color);
  }
  for (std::size_t s = 0; s < segs; ++s) {
    const int a = first + static_cast<int>(s) * 2;
    // The modulo takes effect only on a closed line, whose last segment returns to the first pair
    // of vertices.
    const int b = first + static_cast<int>((s + 1) % n) * 2;
    _indices.insert(_indices.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
}

void DrawList::AddTaperedLine(std::span<const Vec2> i_points, float i_widthFrom, float i_widthTo, Rgba i_from,
                              Rgba i_to) {
  const std::size_t n = i_points.size();
  if (n < 2) return;
  if (i_from.a == 0 && i_to.a == 0) return;
  const int first = static_cast<int>(_vertices.size());
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    // The direction runs from the previous point to the next one, held to the ends of the list, so
    // bends are smoothed. Unlike AddPolyline there is no mitre correction.
    const Vec2 d = (i_points[std::min(i + 1, n - 1)] - i_points[i == 0 ? 0 : i - 1]).Normalized();
    const Vec2 nrm{-d.y, d.x};
    // Width and colour advance by point number, not by distance along the path. Going from 10 to 2
    // over five points, the middle point is 6 wide however the points are spaced.
    const float half = engine::Mathf::Lerp(i_widthFrom, i_widthTo, t) * 0.5f;
    const Rgba c = Rgba::Lerp(i_from, i_to, t);
    PushVertex(i_points[i] + nrm * half, c);
    PushVertex(i_points[i] - nrm * half, c);
  }
  for (std::size_t s = 0; s + 1 < n; ++s) {
    const int a = first + static_cast<int>(s) * 2;
    _indices.insert(_indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
}

void DrawList::AddText(std::string i_text, Vec2 i_position, float i_size, Rgba i_color, TextAnchor i_anchor,
                       Rgba i_outline) {
  if (i_text.empty() || i_color.a == 0 || i_size <= 0.f) return;
  TextItem item;
  item.text = std::move(i_text);
  // Position and size are fixed here, but no angle is stored, so a rotated transform moves the
  // text without turning it.
  item.position = _transform.Apply(i_position);
  item.size = i_size * _transform.Scale();
  item.color = i_color;
  item.outline = i_outline;
  item.anchor = i_anchor;
  _texts.push_back(std::move(item));
}

}  // namespace rb::look
