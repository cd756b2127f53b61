/*
 * Builds a burst once from a rock's shape and then computes its state at any age from the stored
 * start values. The constructor draws the random numbers; PiecePosition and Paint change nothing,
 * so ages may be asked for in any order. Paint projects each living piece's centre and turns its
 * corners around that point on the canvas.
 */
#include "look/rock_burst.hpp"

#include <algorithm>
#include <cmath>

namespace rb::look {

using engine::Vec2;
using engine::Vec3;

namespace {

// A small fast generator: the same seed gives the same burst.
struct Rng {
  // Must not be zero: the shifts would keep it at zero and Next would return 0 for good.
  std::uint32_t state;
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 24 bits fit a float exactly, and both 0 and 1 can come out.
    return static_cast<float>(state & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

bool InPolygon(const std::vector<Vec2>& i_polygon, Vec2 i_point) {
  bool in = false;
  for (std::size_t i = 0, j = i_polygon.size() - 1; i < i_polygon.size(); j = i++) {
    const Vec2& a = i_polygon[i];
    const Vec2& b = i_polygon[j];
    // An edge counts when its ends lie on different sides of the point's height, which also keeps
    // the divisor from being zero. An odd number of crossings means inside.
    if ((a.y > i_point.y) != (b.y > i_point.y) && i_point.x < (b.x - a.x) * (i_point.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

// The colour of the model at a point: the topmost piece that covers it.
const ShapePiece* PieceAt(const RockShape& i_shape, Vec2 i_point) {
  for (auto it = i_shape.pieces.rbegin(); it != i_shape.pieces.rend(); ++it) {
    if (it->points.size() >= 3 && InPolygon(it->points, i_point)) return &*it;
  }
  return nullptr;
}

}  // namespace

RockBurst::RockBurst(const RockShape& i_shape, const RockPalette& i_palette, const Params& i_params) {
  const int count = std::max(0, i_params.pieceCount);
  if (count == 0) return;
  _pieces.reserve(static_cast<std::size_t>(count));
  // The order of the draws below is part of the result: adding or moving one changes the burst of
  // a given seed.
  Rng rng{i_params.seed * 2654435761u + 1u};
  const Vec2 lo = i_shape.Min(), hi = i_shape.Max();
  const Vec2 size = hi - lo;
  const Vec2 mid = (lo + hi) * 0.5f;
  const float scale = std::max(0.05f, i_params.modelScale);
  // Pieces share the model's area between them, larger with a larger break scale.
  const float area = std::max(1.f, i_shape.Area()) * scale * scale;
  // An area of 4 shared by 16 pieces at break scale 0.1 gives 0.5 * 1.05 = 0.525.
  const float radius = std::sqrt(area / static_cast<float>(count)) * (0.75f + std::clamp(i_params.breakScale, 0.f, 1.f) * 3.f);
  const float force = std::max(5.f, i_params.explosionForce) / 50.f;
  for (int i = 0; i < count; ++i) {
    Vec2 local = mid;
    const ShapePiece* source = nullptr;
    // Random points in the bounding box are tried until one hits the model. After 12 misses the
    // last point stays and the palette's base colour is used.
    for (int attempt = 0; attempt < 12 && source == nullptr; ++attempt) {
      local = {lo.x + size.x * rng.Next(), lo.y + size.y * rng.Next()};
      source = PieceAt(i_shape, local);
    }
    Piece p;
    const Rgba base = source != nullptr ? i_palette.Resolve(source->ink) : i_palette.base;
    p.color = base.Shade(rng.Range(-0.25f, 0.2f)).WithAlpha(std::max<std::uint8_t>(base.a, 200));
    p.start = i_params.origin + Vec3{local.x * scale, local.y * scale, rng.Range(-0.4f, 0.4f) * scale};
    // Directions spread from a point 35% up the model, so more of it lies above that point and is
    // thrown upwards.
    const Vec2 out = (local - Vec2{mid.x, lo.y + size.y * 0.35f}).Normalized();
    const float speed = rng.Range(2.5f, 7.5f) * force;
    // Pieces below that point get no downward push, and the random lift sends them up too.
    p.velocity = {out.x * speed + rng.Range(-1.f, 1.f), std::max(0.f, out.y) * speed * 0.6f + rng.Range(2.f, 6.f) * force,
                  rng.Range(-1.f, 2.5f) * force};
    const float r = radius * rng.Range(0.6f, 1.4f);
    const float a0 = rng.Range(0.f, 6.283f);
    for (int k = 0; k < 3; ++k) {
      // Corners sit a third of a turn apart. The jitter of 0.5 either way cannot make them swap
      // places.
      const float a = a0 + static_cast<float>(k) * 2.094f + rng.Range(-0.5f, 0.5f);
      const float rr = r * rng.Range(0.6f, 1.2f);
      p.corners[static_cast<std::size_t>(k)] = {std::cos(a) * rr, std::sin(a) * rr};
    }
    p.spin = rng.Range(-720.f, 720.f);
    // Lives run from 1.05 to 1.5 seconds and must not exceed kLife, which IsOver takes as the end.
    p.life = kLife * rng.Range(0.7f, 1.f);
    _pieces.push_back(p);
  }
}

Vec3 RockBurst::PiecePosition(int i_index, float i_age) const {
  const Piece& p = _pieces[static_cast<std::size_t>(i_index)];
  const float t = std::max(0.f, i_age);
  // Ballistic until it meets the floor, then one low bounce and a slide.
  const float vy = p.velocity.y, y0 = p.start.y;
  const float disc = vy * vy + 2.f * kGravity * std::max(0.f, y0);
  // The later root of the height equation. With vy 4 and y0 1.5, disc is 64 and the floor is met
  // at 0.75 s.
  const float tHit = (vy + std::sqrt(disc)) / kGravity;
  if (t <= tHit) {
    return {p.start.x + p.velocity.x * t, y0 + vy * t - 0.5f * kGravity * t * t, p.start.z + p.velocity.z * t};
  }
  const float after = t - tHit;
  // The square root is the speed at impact, 8 in that case, so the piece rebounds at 2.4.
  const float bounce = std::sqrt(disc) * 0.3f;
  const float y = std::max(0.f, bounce * after - 0.5f * kGravity * after * after);
  // The slide starts at half the flight speed and dies away, adding at most 0.125 s worth of
  // travel.
  const float slide = (1.f - std::exp(-after * 4.f)) / 4.f * 0.5f;
  return {p.start.x + p.velocity.x * (tHit + slide), y, p.start.z + p.velocity.z * (tHit + slide)};
}

int RockBurst::Paint(DrawList& o_list, const StageView& i_view, float i_age, Rgba i_fog) const {
  int drawn = 0;
  for (std::size_t i = 0; i < _pieces.size(); ++i) {
    const Piece& p = _pieces[i];
    if (i_age >= p.life) continue;
    const auto projected = i_view.Project(PiecePosition(static_cast<int>(i), i_age));
    if (!projected) continue;
    // Full strength until the last 35% of the life: a life of 1 s starts to fade at 0.65 s.
    const float fade = engine::Mathf::Clamp01((p.life - i_age) / (p.life * 0.35f));
    const float turn = p.spin * i_age * engine::Mathf::Deg2Rad;
    const float c = std::cos(turn), s = std::sin(turn);
    const float k = projected->scale;
    Vec2 v[3];
    for (int j = 0; j < 3; ++j) {
      const Vec2& q = p.corners[static_cast<std::size_t>(j)];
      // World heights grow upwards and canvas ones downwards, hence the minus.
      v[j] = projected->point + Vec2{(q.x * c - q.y * s) * k, -(q.x * s + q.y * c) * k};
    }
    // Fog sets in beyond depth 14 and is capped at 0.6, reached at depth 50. It takes the piece's
    // own alpha, so that it changes the colour alone.
    const Rgba base = Rgba::Lerp(p.color, i_fog.WithAlpha(p.color.a), std::min(0.6f, (projected->depth - 14.f) / 60.f)).Faded(fade);
    o_list.AddTriangle(v[0], v[1], v[2], base.Shade(0.25f), base, base.Shade(-0.3f));
    ++drawn;
  }
  return drawn;
}

}  // namespace rb::look
