#include "sdl/soft_raster.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rb::sdl {
namespace {

using look::Vertex;

inline std::uint32_t Blend(std::uint32_t i_dst, std::uint32_t i_r, std::uint32_t i_g, std::uint32_t i_b,
                           std::uint32_t i_a) {
  const std::uint32_t inv = 255u - i_a;
  const std::uint32_t dr = (i_dst >> 16) & 0xFFu, dg = (i_dst >> 8) & 0xFFu, db = i_dst & 0xFFu;
  const std::uint32_t da = i_dst >> 24;
  // x / 255 as (x + 128) * 257 >> 16, exact for the products here.
  const auto div = [](std::uint32_t x) { return ((x + 128u) * 257u) >> 16; };
  const std::uint32_t r = div(i_r * i_a + dr * inv);
  const std::uint32_t g = div(i_g * i_a + dg * inv);
  const std::uint32_t b = div(i_b * i_a + db * inv);
  const std::uint32_t a = i_a + div(da * inv);
  return a << 24 | r << 16 | g << 8 | b;
}

// Pixels x..i_last blended with one colour; with SSE2 four at a time, each channel worked out
// with the same integer steps as Blend.
inline void BlendRun(std::uint32_t* io_row, int i_x, int i_last, std::uint32_t i_r, std::uint32_t i_g, std::uint32_t i_b,
                     std::uint32_t i_a) {
  int x = i_x;
#if defined(__SSE2__)
  if (i_last - x >= 3) {
    const auto lane = [](std::uint32_t i_v) { return static_cast<short>(i_v); };
    const __m128i zero = _mm_setzero_si128();
    const __m128i inv = _mm_set1_epi16(lane(255u - i_a));
    // Lanes b, g, r, a of two pixels: the colour's share plus the rounding term; the alpha
    // lane blends the destination's alpha alone and gets i_a added after.
    const __m128i add = _mm_setr_epi16(lane(i_b * i_a + 128u), lane(i_g * i_a + 128u), lane(i_r * i_a + 128u), 128,
                                       lane(i_b * i_a + 128u), lane(i_g * i_a + 128u), lane(i_r * i_a + 128u), 128);
    const __m128i alpha = _mm_setr_epi16(0, 0, 0, lane(i_a), 0, 0, 0, lane(i_a));
    const __m128i k257 = _mm_set1_epi16(257);
    for (; x + 3 <= i_last; x += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(io_row + x));
      __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(p, zero), inv), add);
      __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(p, zero), inv), add);
      // (t * 257) >> 16 is Blend's division by 255.
      lo = _mm_add_epi16(_mm_mulhi_epu16(lo, k257), alpha);
      hi = _mm_add_epi16(_mm_mulhi_epu16(hi, k257), alpha);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(io_row + x), _mm_packus_epi16(lo, hi));
    }
  }
#endif
  for (; x <= i_last; ++x) io_row[x] = Blend(io_row[x], i_r, i_g, i_b, i_a);
}

#if !defined(__SSE2__)
// std::nextafter(i_v, +/-infinity) without the library call (it is on every row's span).
inline float NextUp(float i_v) {
  if (!(i_v < INFINITY)) return i_v;  // NaN and +infinity stay
  if (i_v == 0.f) return std::numeric_limits<float>::denorm_min();
  std::uint32_t bits;
  std::memcpy(&bits, &i_v, sizeof bits);
  bits = i_v > 0.f ? bits + 1u : bits - 1u;
  float out;
  std::memcpy(&out, &bits, sizeof out);
  return out;
}
inline float NextDown(float i_v) { return -NextUp(-i_v); }
#endif

// The colour byte of a channel value: branch-free, and what std::clamp would give.
inline std::uint32_t Channel(float i_v) { return static_cast<std::uint32_t>(std::min(std::max(i_v, 0.f), 255.f) + 0.5f); }

#if defined(__SSE2__)
// A gradient's channels in lanes b, g, r, a, stepped one pixel at a time: Take gives the
// pixel's channel values rounded as Channel rounds them (packed to bytes they read as one
// ARGB8888 pixel), then steps; Store puts the channels back where they stand.
class GradientLanes {
 public:
  GradientLanes(float i_r, float i_g, float i_b, float i_dr, float i_dg, float i_db)
      : _c(_mm_setr_ps(i_b, i_g, i_r, 0.f)), _d(_mm_setr_ps(i_db, i_dg, i_dr, 0.f)) {}
  __m128i Take() {
    const __m128i v =
        _mm_cvttps_epi32(_mm_add_ps(_mm_min_ps(_mm_max_ps(_c, _mm_setzero_ps()), _mm_set1_ps(255.f)), _mm_set1_ps(0.5f)));
    _c = _mm_add_ps(_c, _d);
    return v;
  }
  void Store(float& o_r, float& o_g, float& o_b) const {
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, _c);
    o_b = lanes[0];
    o_g = lanes[1];
    o_r = lanes[2];
  }

 private:
  __m128 _c;
  const __m128 _d;
};
#endif

// Pixels x..i_last of an opaque gradient row, the channels stepped from r, g, b by their
// slopes and left one step past i_last; with SSE2 the three channels step side by side, the
// same float additions in each lane as one at a time would make.
inline void OpaqueGradientRun(std::uint32_t* io_row, int i_x, int i_last, float& io_r, float& io_g, float& io_b,
                              float i_dr, float i_dg, float i_db) {
#if defined(__SSE2__)
  GradientLanes lanes(io_r, io_g, io_b, i_dr, i_dg, i_db);
  for (int x = i_x; x <= i_last; ++x) {
    const __m128i v = lanes.Take();
    const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(v, v), _mm_setzero_si128());
    io_row[x] = 0xFF000000u | static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
  }
  lanes.Store(io_r, io_g, io_b);
#else
  for (int x = i_x; x <= i_last; ++x) {
    io_row[x] = 0xFF000000u | Channel(io_r) << 16 | Channel(io_g) << 8 | Channel(io_b);
    io_r += i_dr;
    io_g += i_dg;
    io_b += i_db;
  }
#endif
}

// Pixels x..i_last of a gradient row of one alpha below 255 blended in, stepped like
// OpaqueGradientRun; with SSE2 each pixel's blend is Blend's integer steps side by side.
inline void BlendGradientRun(std::uint32_t* io_row, int i_x, int i_last, float& io_r, float& io_g, float& io_b,
                             float i_dr, float i_dg, float i_db, std::uint32_t i_a) {
#if defined(__SSE2__)
  const auto lane = [](std::uint32_t i_v) { return static_cast<short>(i_v); };
  GradientLanes lanes(io_r, io_g, io_b, i_dr, i_dg, i_db);
  const __m128i none = _mm_setzero_si128();
  const __m128i inv = _mm_set1_epi16(lane(255u - i_a));
  // Lanes b, g, r, a: the colour's share and the rounding term; the alpha lane blends the
  // destination's alpha alone and gets i_a added after.
  const __m128i share = _mm_setr_epi16(lane(i_a), lane(i_a), lane(i_a), 0, 0, 0, 0, 0);
  const __m128i rounding = _mm_setr_epi16(128, 128, 128, 128, 0, 0, 0, 0);
  const __m128i alpha = _mm_setr_epi16(0, 0, 0, lane(i_a), 0, 0, 0, 0);
  const __m128i k257 = _mm_set1_epi16(257);
  for (int x = i_x; x <= i_last; ++x) {
    const __m128i source = _mm_packs_epi32(lanes.Take(), none);
    const __m128i target = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(io_row[x])), none);
    __m128i t = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(target, inv), _mm_mullo_epi16(source, share)), rounding);
    t = _mm_add_epi16(_mm_mulhi_epu16(t, k257), alpha);
    io_row[x] = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(t, none)));
  }
  lanes.Store(io_r, io_g, io_b);
#else
  for (int x = i_x; x <= i_last; ++x) {
    io_row[x] = Blend(io_row[x], Channel(io_r), Channel(io_g), Channel(io_b), i_a);
    io_r += i_dr;
    io_g += i_dg;
    io_b += i_db;
  }
#endif
}

struct Edge {
  // E(x, y) = a * x + b * y + c; inside where E > 0, or E == 0 on a top-left edge.
  float a, b, c;
  bool topLeft;
};

Edge MakeEdge(const Vertex& i_p, const Vertex& i_q) {
  Edge e;
  e.a = i_p.y - i_q.y;
  e.b = i_q.x - i_p.x;
  e.c = i_p.x * i_q.y - i_p.y * i_q.x;
  // With the triangle wound so that the inside is positive: a top edge runs exactly
  // horizontal with the inside below, a left edge has the inside to its right.
  e.topLeft = (e.a == 0.f && e.b > 0.f) || e.a > 0.f;
  return e;
}

void FillTriangle(SDL_Surface* io_target, const PixelRect& i_clip, const PixelRect& i_only, const RedrawMask* i_mask,
                  Vertex i_a, Vertex i_b, Vertex i_c) {
  // Nothing to write: a part of the frame drawn again skips most triangles here.
  if (std::max({i_a.x, i_b.x, i_c.x}) < static_cast<float>(i_only.x) ||
      std::min({i_a.x, i_b.x, i_c.x}) > static_cast<float>(i_only.x + i_only.w) ||
      std::max({i_a.y, i_b.y, i_c.y}) < static_cast<float>(i_only.y) ||
      std::min({i_a.y, i_b.y, i_c.y}) > static_cast<float>(i_only.y + i_only.h)) {
    return;
  }
  // Far beyond any screen the float maths would overflow; such points are pulled in.
  for (Vertex* v : {&i_a, &i_b, &i_c}) {
    v->x = std::clamp(v->x, -1e6f, 1e6f);
    v->y = std::clamp(v->y, -1e6f, 1e6f);
  }
  float det = (i_b.x - i_a.x) * (i_c.y - i_a.y) - (i_c.x - i_a.x) * (i_b.y - i_a.y);
  if (!(std::fabs(det) > 1e-6f)) return;  // no area (or NaN)
  if (det < 0.f) {
    std::swap(i_b, i_c);
    det = -det;
  }
  const float minX = std::min({i_a.x, i_b.x, i_c.x}), maxX = std::max({i_a.x, i_b.x, i_c.x});
  const float minY = std::min({i_a.y, i_b.y, i_c.y}), maxY = std::max({i_a.y, i_b.y, i_c.y});
  if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY)) return;
  // Limited to the clip before turning into integers, so far-off points cannot overflow.
  const auto within = [](float i_v, int i_lo, int i_hi) {
    return std::clamp(i_v, static_cast<float>(i_lo), static_cast<float>(i_hi));
  };
  const int x0 = static_cast<int>(std::floor(within(minX, i_clip.x, i_clip.x + i_clip.w)));
  const int x1 = std::min(i_clip.x + i_clip.w - 1, static_cast<int>(std::ceil(within(maxX, i_clip.x - 1, i_clip.x + i_clip.w))));
  const int y0 = static_cast<int>(std::floor(within(minY, i_clip.y, i_clip.y + i_clip.h)));
  const int y1 = std::min(i_clip.y + i_clip.h - 1, static_cast<int>(std::ceil(within(maxY, i_clip.y - 1, i_clip.y + i_clip.h))));
  if (x0 > x1 || y0 > y1) return;
  // The rows and columns written; spans and colour steps still start where the clip puts them.
  const int wx0 = std::max(x0, i_only.x), wx1 = std::min(x1, i_only.x + i_only.w - 1);
  const int wy0 = std::max(y0, i_only.y), wy1 = std::min(y1, i_only.y + i_only.h - 1);
  if (wx0 > wx1 || wy0 > wy1) return;
  if (i_mask != nullptr && !i_mask->Touches(wx0, wy0, wx1, wy1)) return;

  // Inside is E >= 0 with y down and this winding.
  const Edge edges[3] = {MakeEdge(i_b, i_c), MakeEdge(i_c, i_a), MakeEdge(i_a, i_b)};

  // Colour planes: value(x, y) = v0 + dx * (x - ax) + dy * (y - ay).
  const float ex1 = i_b.x - i_a.x, ey1 = i_b.y - i_a.y, ex2 = i_c.x - i_a.x, ey2 = i_c.y - i_a.y;
  struct Plane {
    float v0, dx, dy;
  };
  const bool flat = i_a.color == i_b.color && i_a.color == i_c.color;
  if (flat && i_a.color.a == 0) return;
  // One colour (debris, most shapes) needs no colour planes.
  Plane pr{}, pg{}, pb{}, pa{};
#if defined(__SSE2__)
  // The four planes side by side (lanes r, g, b, a), the same float steps in each lane.
  __m128 planeV0 = _mm_setzero_ps(), planeDx = _mm_setzero_ps(), planeDy = _mm_setzero_ps();
  if (!flat) {
    const auto channels = [](const Vertex& i_v) {
      return _mm_setr_ps(i_v.color.r, i_v.color.g, i_v.color.b, i_v.color.a);
    };
    planeV0 = channels(i_a);
    const __m128 d1 = _mm_sub_ps(channels(i_b), planeV0), d2 = _mm_sub_ps(channels(i_c), planeV0);
    const __m128 d = _mm_set1_ps(det);
    planeDx = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(d1, _mm_set1_ps(ey2)), _mm_mul_ps(d2, _mm_set1_ps(ey1))), d);
    planeDy = _mm_div_ps(_mm_sub_ps(_mm_mul_ps(d2, _mm_set1_ps(ex1)), _mm_mul_ps(d1, _mm_set1_ps(ex2))), d);
    alignas(16) float v0[4], dx[4], dy[4];
    _mm_store_ps(v0, planeV0);
    _mm_store_ps(dx, planeDx);
    _mm_store_ps(dy, planeDy);
    pr = {v0[0], dx[0], dy[0]};
    pg = {v0[1], dx[1], dy[1]};
    pb = {v0[2], dx[2], dy[2]};
    pa = {v0[3], dx[3], dy[3]};
  }
#else
  const auto plane = [&](float i_va, float i_vb, float i_vc) {
    const float d1 = i_vb - i_va, d2 = i_vc - i_va;
    return Plane{i_va, (d1 * ey2 - d2 * ey1) / det, (d2 * ex1 - d1 * ex2) / det};
  };
  if (!flat) {
    pr = plane(i_a.color.r, i_b.color.r, i_c.color.r);
    pg = plane(i_a.color.g, i_b.color.g, i_c.color.g);
    pb = plane(i_a.color.b, i_b.color.b, i_c.color.b);
    pa = plane(i_a.color.a, i_b.color.a, i_c.color.a);
  }
#endif
  // Adding a zero step leaves a colour as it is, so such a row is one colour.
  const bool rowConstant = pr.dx == 0.f && pg.dx == 0.f && pb.dx == 0.f && pa.dx == 0.f;

  auto* base = static_cast<std::uint8_t*>(io_target->pixels);
  const int pitch = io_target->pitch;
  // One row, its span [lo, hi] (pixel centres) already solved from the edges.
  // One row, its columns sx..ex (sx <= ex) already solved from the edges.
  const auto fillRow = [&](int y, int sx, int ex) {
    const float py = static_cast<float>(y) + 0.5f;
    auto* row = reinterpret_cast<std::uint32_t*>(base + y * pitch);
    const int first = std::max(sx, wx0), last = std::min(ex, wx1);
    if (first > last) return;
    // The runs written: the span, or its parts the mask marks.
    const RedrawMask::Span whole{first, last + 1};
    const std::span<const RedrawMask::Span> runs = i_mask != nullptr ? i_mask->Row(y) : std::span(&whole, 1);

    if (flat) {
      const Vertex& v = i_a;
      const std::uint32_t c = 0xFF000000u | std::uint32_t(v.color.r) << 16 | std::uint32_t(v.color.g) << 8 | v.color.b;
      for (const RedrawMask::Span& run : runs) {
        const int from = std::max(first, run.x0), to = std::min(last, run.x1 - 1);
        if (from > to) continue;
        if (v.color.a == 255) {
          std::fill(row + from, row + to + 1, c);
        } else {
          BlendRun(row, from, to, v.color.r, v.color.g, v.color.b, v.color.a);
        }
      }
      return;
    }
    const float fx = static_cast<float>(sx) + 0.5f - i_a.x;
    const float fy = py - i_a.y;
#if defined(__SSE2__)
    alignas(16) float start[4];
    _mm_store_ps(start, _mm_add_ps(_mm_add_ps(planeV0, _mm_mul_ps(planeDx, _mm_set1_ps(fx))),
                                   _mm_mul_ps(planeDy, _mm_set1_ps(fy))));
    float r = start[0], g = start[1], b = start[2], a = start[3];
#else
    float r = pr.v0 + pr.dx * fx + pr.dy * fy;
    float g = pg.v0 + pg.dx * fx + pg.dy * fy;
    float b = pb.v0 + pb.dx * fx + pb.dy * fy;
    float a = pa.v0 + pa.dx * fx + pa.dy * fy;
#endif
    if (rowConstant) {
      // A vertical gradient: one colour along the row, so no stepping either.
      const std::uint32_t ca = Channel(a);
      std::uint32_t c = 0;
      if (ca >= 255u) {
        float cr = r, cg = g, cb = b;
        OpaqueGradientRun(&c, 0, 0, cr, cg, cb, 0.f, 0.f, 0.f);
      } else if (ca == 0u) {
        return;
      }
      for (const RedrawMask::Span& run : runs) {
        const int from = std::max(first, run.x0), to = std::min(last, run.x1 - 1);
        if (from > to) continue;
        if (ca >= 255u) {
          std::fill(row + from, row + to + 1, c);
        } else {
          BlendRun(row, from, to, Channel(r), Channel(g), Channel(b), ca);
        }
      }
      return;
    }
    // One alpha along the row (most gradients are opaque): decided once.
    const std::uint32_t rowAlpha = pa.dx == 0.f ? Channel(a) : 256u;
    if (rowAlpha == 0u) return;
    int x = sx;
    for (const RedrawMask::Span& run : runs) {
      const int from = std::max(first, run.x0), to = std::min(last, run.x1 - 1);
      if (from > to) continue;
      // Stepped, not jumped, to the first written pixel: the colours come out as a whole
      // span would give them.
      for (; x < from; ++x) {
        r += pr.dx;
        g += pg.dx;
        b += pb.dx;
        a += pa.dx;
      }
      if (rowAlpha >= 255u && rowAlpha != 256u) {
        OpaqueGradientRun(row, x, to, r, g, b, pr.dx, pg.dx, pb.dx);
        x = to + 1;
        continue;
      }
      if (rowAlpha != 256u) {
        BlendGradientRun(row, x, to, r, g, b, pr.dx, pg.dx, pb.dx, rowAlpha);
        x = to + 1;
        continue;
      }
      for (; x <= to; ++x) {
        const std::uint32_t ca = Channel(a);
        if (ca >= 255u) {
          row[x] = 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
        } else if (ca > 0u) {
          row[x] = Blend(row[x], Channel(r), Channel(g), Channel(b), ca);
        }
        r += pr.dx;
        g += pg.dx;
        b += pb.dx;
        a += pa.dx;
      }
    }
  };

#if defined(__SSE2__)
  // The edges solved for four rows at once: the same float operations in each lane as one
  // row at a time would make, so the spans come out the same.
  const __m128 zero = _mm_setzero_ps();
  const __m128 sign = _mm_set1_ps(-0.f);
  const __m128 infinity = _mm_set1_ps(INFINITY);
  const __m128i one = _mm_set1_epi32(1);
  const __m128i minusOne = _mm_set1_epi32(-1);
  const auto select = [](__m128i i_which, __m128i i_yes, __m128i i_no) {
    return _mm_or_si128(_mm_and_si128(i_which, i_yes), _mm_andnot_si128(i_which, i_no));
  };
  // NextUp lane by lane.
  const auto nextUp = [&](__m128 i_v) {
    const __m128i bits = _mm_castps_si128(i_v);
    __m128i up = _mm_add_epi32(bits, select(_mm_castps_si128(_mm_cmpgt_ps(i_v, zero)), one, minusOne));
    up = select(_mm_castps_si128(_mm_cmpeq_ps(i_v, zero)), one, up);
    return _mm_castsi128_ps(select(_mm_castps_si128(_mm_cmpnlt_ps(i_v, infinity)), bits, up));
  };
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 loStart = _mm_set1_ps(static_cast<float>(x0) + 0.5f);
  const __m128 hiStart = _mm_set1_ps(static_cast<float>(x1) + 0.5f);
  const __m128i firstColumn = _mm_set1_epi32(x0), lastColumn = _mm_set1_epi32(x1);
  // Each edge's terms in every lane, set up once.
  struct Lanes {
    __m128 a, b, c;
  };
  const Lanes lanes[3] = {{_mm_set1_ps(edges[0].a), _mm_set1_ps(edges[0].b), _mm_set1_ps(edges[0].c)},
                          {_mm_set1_ps(edges[1].a), _mm_set1_ps(edges[1].b), _mm_set1_ps(edges[1].c)},
                          {_mm_set1_ps(edges[2].a), _mm_set1_ps(edges[2].b), _mm_set1_ps(edges[2].c)}};
  alignas(16) std::int32_t starts[4], ends[4];
  for (int y = wy0; y <= wy1; y += 4) {
    if (i_mask != nullptr && !i_mask->Touches(wx0, y, wx1, std::min(y + 3, wy1))) continue;
    const __m128 py = _mm_add_ps(_mm_cvtepi32_ps(_mm_setr_epi32(y, y + 1, y + 2, y + 3)), half);
    __m128 lo = loStart, hi = hiStart;
    __m128 empty = zero;
    for (int n = 0; n < 3; ++n) {
      const Edge& e = edges[n];
      const __m128 k = _mm_add_ps(_mm_mul_ps(lanes[n].b, py), lanes[n].c);
      if (e.a == 0.f) {
        empty = _mm_or_ps(empty, _mm_cmplt_ps(k, zero));
        if (!e.topLeft) empty = _mm_or_ps(empty, _mm_cmpeq_ps(k, zero));
        continue;
      }
      const __m128 bound = _mm_div_ps(_mm_xor_ps(k, sign), lanes[n].a);
      if (e.a > 0.f) {
        lo = _mm_max_ps(e.topLeft ? bound : nextUp(bound), lo);
      } else {
        hi = _mm_min_ps(e.topLeft ? bound : _mm_xor_ps(nextUp(_mm_xor_ps(bound, sign)), sign), hi);
      }
    }
    // The span [lo, hi] as whole columns: both inside the clip where a row has pixels, so
    // truncation is floor there; ceil(lo - 0.5) and floor(hi - 0.5), kept inside the clip.
    const __m128 left = _mm_sub_ps(lo, half), right = _mm_sub_ps(hi, half);
    const __m128i tl = _mm_cvttps_epi32(left), tr = _mm_cvttps_epi32(right);
    __m128i sx = _mm_sub_epi32(tl, _mm_castps_si128(_mm_cmplt_ps(_mm_cvtepi32_ps(tl), left)));
    __m128i ex = _mm_add_epi32(tr, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(tr), right)));
    sx = select(_mm_cmpgt_epi32(firstColumn, sx), firstColumn, sx);
    ex = select(_mm_cmplt_epi32(lastColumn, ex), lastColumn, ex);
    // Rows without a pixel: an edge shuts them, the span is empty (or NaN), or no column.
    const int skip = _mm_movemask_ps(_mm_or_ps(_mm_or_ps(empty, _mm_cmpnle_ps(lo, hi)), _mm_castsi128_ps(_mm_cmpgt_epi32(sx, ex))));
    _mm_store_si128(reinterpret_cast<__m128i*>(starts), sx);
    _mm_store_si128(reinterpret_cast<__m128i*>(ends), ex);
    for (int i = 0; i < 4 && y + i <= wy1; ++i) {
      if ((skip >> i & 1) == 0) fillRow(y + i, starts[i], ends[i]);
    }
  }
#else
  for (int y = wy0; y <= wy1; ++y) {
    const float py = static_cast<float>(y) + 0.5f;
    // The row's span: where every edge holds, solved for x at pixel centres.
    float lo = static_cast<float>(x0) + 0.5f, hi = static_cast<float>(x1) + 0.5f;
    bool empty = false;
    for (const Edge& e : edges) {
      const float k = e.b * py + e.c;  // E = a * x + k
      if (e.a == 0.f) {
        if (k < 0.f || (k == 0.f && !e.topLeft)) empty = true;
        continue;
      }
      const float bound = -k / e.a;
      if (e.a > 0.f) {
        lo = std::max(lo, e.topLeft ? bound : NextUp(bound));
      } else {
        hi = std::min(hi, e.topLeft ? bound : NextDown(bound));
      }
    }
    if (empty || !(lo <= hi)) continue;
    // Both inside the clip here, so whole numbers hold them: ceil and floor by truncation.
    const float left = lo - 0.5f, right = hi - 0.5f;
    const int tl = static_cast<int>(left), tr = static_cast<int>(right);
    const int sx = std::max(x0, tl + (static_cast<float>(tl) < left ? 1 : 0));
    const int ex = std::min(x1, tr - (static_cast<float>(tr) > right ? 1 : 0));
    if (sx <= ex) fillRow(y, sx, ex);
  }
#endif
}

}  // namespace

void RasterTriangles(SDL_Surface* io_target, const PixelRect& i_clip, std::span<const Vertex> i_vertices,
                     std::span<const int> i_indices, const PixelRect* i_only, const RedrawMask* i_mask) {
  if (io_target == nullptr || io_target->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  PixelRect clip = i_clip;
  const int cx0 = std::max(0, clip.x), cy0 = std::max(0, clip.y);
  const int cx1 = std::min(io_target->w, clip.x + clip.w), cy1 = std::min(io_target->h, clip.y + clip.h);
  clip = {cx0, cy0, cx1 - cx0, cy1 - cy0};
  if (clip.w <= 0 || clip.h <= 0) return;
  PixelRect only = i_only != nullptr ? *i_only : clip;
  if (i_mask != nullptr) {
    // Only the box around the marked tiles is written: most triangles of a part drawn again
    // are turned away before any set-up.
    if (i_mask->empty()) return;
    const PixelRect marked = i_mask->bounds();
    const int x0 = std::max(only.x, marked.x), y0 = std::max(only.y, marked.y);
    const int x1 = std::min(only.x + only.w, marked.x + marked.w), y1 = std::min(only.y + only.h, marked.y + marked.h);
    only = {x0, y0, x1 - x0, y1 - y0};
  }
  if (only.w <= 0 || only.h <= 0) return;
  const bool locked = SDL_MUSTLOCK(io_target) && SDL_LockSurface(io_target) == 0;
  const auto count = static_cast<int>(i_vertices.size());
  for (std::size_t i = 0; i + 2 < i_indices.size(); i += 3) {
    const int a = i_indices[i], b = i_indices[i + 1], c = i_indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    FillTriangle(io_target, clip, only, i_mask, i_vertices[static_cast<std::size_t>(a)], i_vertices[static_cast<std::size_t>(b)],
                 i_vertices[static_cast<std::size_t>(c)]);
  }
  if (locked) SDL_UnlockSurface(io_target);
}

}  // namespace rb::sdl
