/*
 * Effects are drawn as functions of age: nothing is remembered between calls, and each frame
 * rebuilds the shapes from position, age and seed. A name is first mapped to a kind, the kind
 * gives a duration, and PaintEffect turns the age into progress t from 0 to 1. World positions are
 * projected through the StageView, whose scale then sizes the shapes in canvas units. Shapes are
 * appended to the DrawList back to front, so the order of the calls is the layering. The seed must
 * stay the same through an effect's life, or its particles would jump from frame to frame.
 */
#include "look/effect_painter.hpp"

#include <algorithm>
#include <cmath>

namespace rb::look {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kDeg = engine::Mathf::Deg2Rad;

// The same seed and index give the same value, so a particle keeps its angle and speed from frame
// to frame without being stored. Callers add offsets such as 20 or 40 to the index to draw
// separate values for one particle. The low 16 bits are mapped to 0..1, both ends included.
float Hash01(std::uint32_t i_seed, std::uint32_t i_index) {
  std::uint32_t h = i_seed * 0x9E3779B1u ^ (i_index * 0x85EBCA77u + 0x165667B1u);
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFF) / 65535.f;
}

std::uint8_t A(float i_alpha) { return static_cast<std::uint8_t>(std::lround(255.f * engine::Mathf::Clamp01(i_alpha))); }

// A four-pointed twinkle.
void Twinkle(DrawList& o, Vec2 c, float r, Rgba color) {
  // The tips keep the colour's own red, green and blue and lose only alpha, so they fade out
  // without darkening.
  const Rgba edge = color.WithAlpha(0);
  // Each spike has a base 0.44 r wide across the centre and a transparent tip at distance r. The
  // white core is drawn last to cover the place where the four bases cross.
  o.AddTriangle(c + Vec2{0.f, -r}, c + Vec2{r * 0.22f, 0.f}, c + Vec2{-r * 0.22f, 0.f}, edge, color, color);
  o.AddTriangle(c + Vec2{0.f, r}, c + Vec2{r * 0.22f, 0.f}, c + Vec2{-r * 0.22f, 0.f}, edge, color, color);
  o.AddTriangle(c + Vec2{-r, 0.f}, c + Vec2{0.f, r * 0.22f}, c + Vec2{0.f, -r * 0.22f}, edge, color, color);
  o.AddTriangle(c + Vec2{r, 0.f}, c + Vec2{0.f, r * 0.22f}, c + Vec2{0.f, -r * 0.22f}, edge, color, color);
  o.AddCircle(c, r * 0.25f, Rgba{255, 255, 255, color.a}, 8);
}

void StarBurst(DrawList& o, Vec2 c, float s, float t, std::uint32_t seed) {
  // Growth is fast at first and then slows: at t 0.5 it has already reached 0.75.
  const float grow = 1.f - (1.f - t) * (1.f - t);
  const float fade = 1.f - t;
  o.AddCircle(c, s * (0.5f + 0.9f * grow), Rgba{255, 250, 200, A(fade * 0.8f)});
  o.AddRing(c, s * (1.1f + 1.3f * grow), s * (1.3f + 1.5f * grow), Rgba{255, 220, 80, 0}, Rgba{255, 230, 120, A(fade)});
  for (std::uint32_t i = 0; i < 12; ++i) {
    // Rays sit in 30 degree slots with up to 14 degrees of jitter, so they look irregular but
    // never swap places: the first lies in 0..14, the second in 30..44.
    const float a = (static_cast<float>(i) * 30.f + Hash01(seed, i) * 14.f) * kDeg;
    const Vec2 d{std::cos(a), std::sin(a)};
    const Vec2 n{-d.y, d.x};
    const float len = s * (1.2f + 1.6f * Hash01(seed, i + 20)) * (0.4f + grow);
    // The base narrows as the burst fades while the length still grows, so rays thin out into
    // needles.
    const float w = s * 0.14f * fade;
    o.AddTriangle(c + n * w + d * s * 0.3f, c - n * w + d * s * 0.3f, c + d * len, Rgba{255, 255, 230, A(fade)},
                  Rgba{255, 255, 230, A(fade)}, Rgba{255, 180, 40, 0});
  }
}

void Dust(DrawList& o, Vec2 c, float s, float t, std::uint32_t seed, Rgba color, int count) {
  for (int i = 0; i < count; ++i) {
    const float a = (static_cast<float>(i) / static_cast<float>(count) * 360.f + Hash01(seed, static_cast<std::uint32_t>(i)) * 40.f) * kDeg;
    const float dist = s * (0.3f + 1.4f * t) * (0.6f + 0.6f * Hash01(seed, static_cast<std::uint32_t>(i) + 40));
    // The spread is flattened to 0.6 vertically, and the cloud as a whole rises by half of s over
    // its life, since smaller y is higher.
    const Vec2 p = c + Vec2{std::cos(a) * dist, std::sin(a) * dist * 0.6f - t * s * 0.5f};
    const float r = s * (0.3f + 0.5f * t);
    // The alpha passed in is the peak: 170 at t 0.5 gives 85.
    o.AddCircle(p, r, color.WithAlpha(A((1.f - t) * color.a / 255.f)));
  }
}

}  // namespace

const char* ToString(EFFECT_KIND i_kind) {
  switch (i_kind) {
    case EFFECT_KIND::UNKNOWN: return "UNKNOWN";
    case EFFECT_KIND::PUNCH_HIT: return "PUNCH_HIT";
    case EFFECT_KIND::ROCK_HIT: return "ROCK_HIT";
    case EFFECT_KIND::PUNCH_SLASH: return "PUNCH_SLASH";
    case EFFECT_KIND::KICK_SLASH: return "KICK_SLASH";
    case EFFECT_KIND::BOSS_DOWN: return "BOSS_DOWN";
    case EFFECT_KIND::MAGIC_HIT: return "MAGIC_HIT";
    case EFFECT_KIND::LEVEL_UP: return "LEVEL_UP";
    case EFFECT_KIND::VICTORY: return "VICTORY";
  }
  return "UNKNOWN";
}

EFFECT_KIND EffectKindOf(std::string_view i_name) {
  const std::size_t slash = i_name.find_last_of("/\\");
  // Folders are dropped for either kind of slash, so "fx/EffPunchHit_2" is matched as
  // "EffPunchHit_2". The prefix tests ignore what follows but are case-sensitive. No prefix here
  // begins another, so their order does not matter.
  if (slash != std::string_view::npos) i_name = i_name.substr(slash + 1);
  if (i_name.starts_with("EffPunchHit")) return EFFECT_KIND::PUNCH_HIT;
  if (i_name.starts_with("CFX2_RockHit")) return EFFECT_KIND::ROCK_HIT;
  if (i_name.starts_with("EffPunchSlash")) return EFFECT_KIND::PUNCH_SLASH;
  if (i_name.starts_with("EffKickSlash")) return EFFECT_KIND::KICK_SLASH;
  if (i_name.starts_with("EffBossDown")) return EFFECT_KIND::BOSS_DOWN;
  if (i_name.starts_with("EffMagicHit")) return EFFECT_KIND::MAGIC_HIT;
  if (i_name.starts_with("Eff_LevelUP")) return EFFECT_KIND::LEVEL_UP;
  if (i_name.starts_with("Eff_Victory")) return EFFECT_KIND::VICTORY;
  return EFFECT_KIND::UNKNOWN;
}

// Durations are in the same unit as the i_age given to PaintEffect. UNKNOWN and values outside the
// enum get 0.4, so they still have a nonzero length to divide by.
float EffectDuration(EFFECT_KIND i_kind) {
  switch (i_kind) {
    case EFFECT_KIND::PUNCH_HIT: return 0.35f;
    case EFFECT_KIND::ROCK_HIT: return 0.55f;
    case EFFECT_KIND::PUNCH_SLASH: return 0.22f;
    case EFFECT_KIND::KICK_SLASH: return 0.28f;
    case EFFECT_KIND::BOSS_DOWN: return 1.1f;
    case EFFECT_KIND::MAGIC_HIT: return 0.7f;
    case EFFECT_KIND::LEVEL_UP: return 1.8f;
    case EFFECT_KIND::VICTORY: return 2.f;
    case EFFECT_KIND::UNKNOWN: break;
  }
  return 0.4f;
}

void PaintEffect(DrawList& o, const StageView& i_view, EFFECT_KIND i_kind, Vec3 i_position, float i_age, std::uint32_t i_seed) {
  const float duration = EffectDuration(i_kind);
  // The end is excluded, so t stays below 1 and the 1 - t factors below remain positive.
  if (i_age < 0.f || i_age >= duration) return;
  const auto p = i_view.Project(i_position);
  if (!p) return;
  const float t = i_age / duration;
  const float s = p->scale;  // canvas units per world unit here
  const Vec2 c = p->point;
  switch (i_kind) {
    case EFFECT_KIND::PUNCH_HIT: StarBurst(o, c, s * 0.9f, t, i_seed); break;
    case EFFECT_KIND::ROCK_HIT: {
      Dust(o, c, s * 0.5f, t, i_seed, Rgba{235, 225, 205, 170}, 6);
      for (std::uint32_t i = 0; i < 7; ++i) {
        const float a = (200.f + 140.f * Hash01(i_seed, i)) * kDeg;
        const float speed = s * (1.5f + 2.5f * Hash01(i_seed, i + 9));
        // Angles of 200 to 340 degrees have negative sines, which is upward on a canvas with y
        // down, and the t squared term pulls the chips back. At 270 degrees and speed 2.5 s, a
        // chip at t 0.5 has risen 1.25 s and fallen 1.5 s, so it is 0.25 s below its start.
        const Vec2 q = c + Vec2{std::cos(a) * speed * t, -std::sin(a) * speed * t * -1.f + 6.f * s * t * t};
        const float r = s * 0.1f * (1.f - t * 0.5f);
        o.AddTriangle(q + Vec2{-r, r}, q + Vec2{r, r * 0.6f}, q + Vec2{0.f, -r}, Rgba{120, 110, 100, A(1.f - t)});
      }
      // The flash comes after the dust and chips so that it covers them at the start, then shrinks
      // to uncover them.
      o.AddCircle(c, s * 0.35f * (1.f - t), Rgba{255, 255, 240, A((1.f - t) * 0.9f)});
      break;
    }
    case EFFECT_KIND::PUNCH_SLASH:
    case EFFECT_KIND::KICK_SLASH: {
      // A crescent swoosh along the blow, toward the rock (+x on screen), a little below the
      // spawn point where the fist or foot meets the rock's face.
      const bool kick = i_kind == EFFECT_KIND::KICK_SLASH;
      const float r = s * (kick ? 1.6f : 1.15f);
      // The arc's centre lies 0.55 r to the left, which puts the crescent's rim about 0.45 r to
      // the right of the hit point.
      const Vec2 centre = c + Vec2{-r * 0.55f, s * (kick ? 1.2f : 0.9f)};
      const float grow = 1.f - (1.f - t) * (1.f - t);
      // The swoosh opens from 35 percent of its half angle to the full one: a punch goes from
      // 19.25 towards 55 degrees. Tilt turns its middle downwards when positive and upwards when
      // negative.
      const float half = (kick ? 75.f : 55.f) * (0.35f + 0.65f * grow);
      const float tilt = kick ? -10.f : 8.f;
      const Rgba inner = kick ? Rgba{120, 220, 255, 0} : Rgba{255, 220, 110, 0};
      const Rgba outer = kick ? Rgba{225, 250, 255, A(1.f - t)} : Rgba{255, 252, 230, A(1.f - t)};
      // The 16 is a full-circle count that AddArc cuts to the sweep, so a nearly finished punch is
      // drawn with 5 segments.
      o.AddArc(centre, r * 0.62f, r, tilt - half, tilt + half, inner, outer, 16);
      // A thin white band straddles the rim and covers 80 percent of the angle, so the crescent's
      // ends stay softer than its middle.
      o.AddArc(centre, r * 0.94f, r * 1.06f, tilt - half * 0.8f, tilt + half * 0.8f, Rgba{255, 255, 255, A(1.f - t)},
               Rgba{255, 255, 255, 0}, 12);
      for (std::uint32_t i = 0; i < 3; ++i) {
        // Streak angles stay within 0.7 of the half angle on either side of the tilt, so they
        // leave from the crescent and not beyond its ends.
        const float a = (tilt + (Hash01(i_seed, i) - 0.5f) * half * 1.4f) * kDeg;
        const Vec2 d{std::cos(a), std::sin(a)};
        o.AddLine(centre + d * r * (1.1f + 0.3f * grow), centre + d * r * (1.3f + 0.5f * grow), s * 0.06f, outer);
      }
      break;
    }
    case EFFECT_KIND::BOSS_DOWN: {
      // A ring of dust rolling out along the floor under the boss (the effect is spawned
      // above and behind it).
      const Vec3 ground{i_position.x, 0.f, i_position.z + 3.f};
      for (std::uint32_t i = 0; i < 14; ++i) {
        const float a = static_cast<float>(i) / 14.f * 360.f * kDeg;
        const float dist = 1.2f + 4.5f * (1.f - (1.f - t) * (1.f - t));
        // The puffs are placed in world space and projected one by one, so perspective sizes each
        // of them. Their ring widens from 1.2 towards 5.7 world units and is squeezed to 0.7 in
        // depth.
        const Vec3 w{ground.x + std::cos(a) * dist, 0.3f + 0.6f * t, ground.z + std::sin(a) * dist * 0.7f};
        const auto q = i_view.Project(w);
        // A point that cannot be projected drops just this puff; the rest of the ring is still
        // drawn.
        if (!q) continue;
        const float r = q->scale * (0.7f + 1.1f * t) * (0.8f + 0.4f * Hash01(i_seed, i));
        o.AddEllipse(q->point, {r, r * 0.7f}, Rgba{225, 210, 185, A((1.f - t) * 0.85f)}, Rgba{200, 185, 160, 0});
      }
      for (std::uint32_t i = 0; i < 8; ++i) {
        const float a = (20.f + 140.f * Hash01(i_seed, i + 30)) * kDeg;
        const float speed = 5.f + 4.f * Hash01(i_seed, i + 40);
        const float tt = i_age;
        // Flight uses the age itself rather than t, so the arc does not depend on the effect's
        // duration. Thrown straight up at speed 7, a chunk is 1.5 high at age 0.5 and lands at
        // 0.875. The max then holds it at floor level, though its sideways motion goes on.
        const Vec3 w{ground.x + std::cos(a) * speed * tt, std::max(0.f, std::sin(a) * speed * tt - 8.f * tt * tt), ground.z};
        const auto q = i_view.Project(w);
        if (!q) continue;
        const float r = q->scale * 0.2f;
        o.AddTriangle(q->point + Vec2{-r, r}, q->point + Vec2{r, r}, q->point + Vec2{0.f, -r}, Rgba{110, 100, 90, A(1.f - t)});
      }
      break;
    }
    case EFFECT_KIND::MAGIC_HIT: {
      o.AddCircle(c, s * (0.4f + 1.2f * t), Rgba{200, 140, 255, A((1.f - t) * 0.5f)});
      for (std::uint32_t i = 0; i < 10; ++i) {
        // Ten twinkles stand 36 degrees apart and the whole ring turns by 20 degrees while it
        // widens. Odd and even ones alternate between two colours.
        const float a = (static_cast<float>(i) * 36.f + 20.f * t) * kDeg;
        const float dist = s * (0.3f + 1.6f * t);
        Twinkle(o, c + Vec2{std::cos(a) * dist, std::sin(a) * dist}, s * 0.35f * (1.f - t),
                i % 2 ? Rgba{150, 240, 255, A(1.f - t)} : Rgba{230, 160, 255, A(1.f - t)});
      }
      break;
    }
    case EFFECT_KIND::LEVEL_UP: {
      // A pillar of light with golden rings climbing it.
      const float fade = t < 0.8f ? 1.f : (1.f - t) / 0.2f;
      const float w = s * 1.6f;
      const float h = s * 7.f;
      o.AddQuad(c + Vec2{-w, 0.f}, c + Vec2{w, 0.f}, c + Vec2{w * 0.6f, -h}, c + Vec2{-w * 0.6f, -h},
                Rgba{255, 240, 150, A(0.45f * fade)}, Rgba{255, 240, 150, A(0.45f * fade)}, Rgba{255, 255, 220, 0},
                Rgba{255, 255, 220, 0});
      for (int i = 0; i < 3; ++i) {
        // Rings start a third of the height apart and wrap to the bottom: at t 0.5 the second has
        // 0.75 + 0.333 and restarts at 0.083. Their alpha falls to zero towards the top, so the
        // wrap is not seen as a jump.
        const float u = std::fmod(t * 1.5f + static_cast<float>(i) / 3.f, 1.f);
        const Vec2 rc = c + Vec2{0.f, -h * u};
        const float rr = w * (1.1f - 0.4f * u);
        o.AddArc(rc, rr * 0.85f, rr, 0.f, 360.f, Rgba{255, 210, 60, A(fade * (1.f - u))}, Rgba{255, 250, 190, A(fade * (1.f - u))}, 20);
      }
      for (std::uint32_t i = 0; i < 12; ++i) {
        // The hash gives each sparkle its own starting height, and a second value, offset by 50,
        // its column within 1.2 w either side.
        const float u = std::fmod(t * 1.2f + Hash01(i_seed, i), 1.f);
        const Vec2 q = c + Vec2{(Hash01(i_seed, i + 50) - 0.5f) * w * 2.4f, -h * u};
        Twinkle(o, q, s * 0.3f * (1.f - u * 0.5f), Rgba{255, 240, 160, A(fade * (1.f - u))});
      }
      break;
    }
    case EFFECT_KIND::VICTORY: {
      const float fade = t < 0.75f ? 1.f : (1.f - t) / 0.25f;
      // Rays behind, then confetti falling from above.
      const Vec2 top = c + Vec2{0.f, -s * 4.f};
      for (int i = 0; i < 10; ++i) {
        // The ten rays turn together by 40 degrees per unit of age, 80 over the effect's duration
        // of 2.
        const float a = (static_cast<float>(i) * 36.f + i_age * 40.f) * kDeg;
        const Vec2 d{std::cos(a), std::sin(a)};
        const Vec2 n{-d.y, d.x};
        o.AddTriangle(top, top + d * s * 6.f + n * s * 0.7f, top + d * s * 6.f - n * s * 0.7f, Rgba{255, 240, 160, A(0.35f * fade)},
                      Rgba{255, 240, 160, 0}, Rgba{255, 240, 160, 0});
      }
      const Rgba colors[] = {Rgba::Hex(0xFF5A7A), Rgba::Hex(0xFFD84A), Rgba::Hex(0x5AC8FF), Rgba::Hex(0x7CE05A), Rgba::Hex(0xB07AFF)};
      for (std::uint32_t i = 0; i < 40; ++i) {
        const float vx = (Hash01(i_seed, i) - 0.5f) * 9.f;
        const float vy = 4.f + 5.f * Hash01(i_seed, i + 100);
        const float tt = i_age;
        // Pieces first shoot up from the top point and then fall. With vy 8 a piece is 4 s above
        // it at age 1 and level with it again at age 2; with vy 4 it is back at age 1.
        const Vec2 q = top + Vec2{vx * tt * s, (-vy * tt + 4.f * tt * tt) * s};
        const float turn = (tt * 400.f + static_cast<float>(i) * 37.f) * kDeg;
        // The half-width vector runs round a flat ellipse while the strip's vertical thickness
        // stays fixed, which looks like tumbling. Multiplying by i staggers the turns so that the
        // pieces do not spin in step.
        const Vec2 d{std::cos(turn) * s * 0.22f, std::sin(turn) * s * 0.1f};
        const Rgba col = colors[i % 5].WithAlpha(A(fade));
        o.AddQuad(q - d + Vec2{0.f, -s * 0.06f}, q + d + Vec2{0.f, -s * 0.06f}, q + d + Vec2{0.f, s * 0.06f}, q - d + Vec2{0.f, s * 0.06f},
                  col, col, col.Shade(-0.2f), col.Shade(-0.2f));
      }
      break;
    }
    case EFFECT_KIND::UNKNOWN:
      Twinkle(o, c, s * 0.5f * (1.f - t), Rgba{255, 255, 255, A(1.f - t)});
      break;
  }
}

void PaintShadow(DrawList& o_list, const StageView& i_view, Vec3 i_above, float i_radius, float i_strength) {
  // Height is replaced by 0, so the shadow stays on the floor under the object however high it is.
  // Any weakening with height has to come through i_strength.
  const auto p = i_view.Project({i_above.x, 0.f, i_above.z});
  if (!p || i_strength <= 0.f) return;
  const float r = i_radius * p->scale;
  // At full strength the centre has alpha 82 and the rim 0, giving a soft edge.
  o_list.AddEllipse(p->point, {r, r * 0.28f}, Rgba{30, 20, 30, A(0.32f * engine::Mathf::Clamp01(i_strength))}, Rgba{30, 20, 30, 0});
}

void PaintCoin(DrawList& o_list, const StageView& i_view, Vec3 i_position, float i_spinDegrees, float i_alpha) {
  if (i_alpha <= 0.f) return;
  // The shadow goes first so that the coin covers it. It weakens with height, half strength at 2
  // and none from 4 upwards.
  PaintShadow(o_list, i_view, i_position, 0.35f, i_alpha * (1.f - engine::Mathf::Clamp01(i_position.y / 4.f)));
  const auto p = i_view.Project(i_position + Vec3{0.f, 0.3f, 0.f});
  if (!p) return;
  const float r = p->scale * 0.32f;
  // The spin is shown by narrowing the coin by the cosine of its angle. The floor of 0.12 keeps an
  // edge-on coin visible as a thin strip.
  const float w = std::max(0.12f, std::fabs(std::cos(i_spinDegrees * kDeg)));
  const std::uint8_t a = A(i_alpha);
  const Rgba rim = Rgba::Hex(0xB07A10, a);
  // Adding a fixed 1.5 canvas units keeps the dark outline equally thick at any distance and any
  // spin.
  o_list.AddEllipse(p->point, {r * w + 1.5f, r + 1.5f}, Rgba::Hex(0x6A4A10, a), Rgba::Hex(0x6A4A10, a));
  o_list.AddEllipse(p->point, {r * w, r}, rim, rim);
  o_list.AddEllipse(p->point, {r * w * 0.78f, r * 0.78f}, Rgba::Hex(0xFFE27A, a), Rgba::Hex(0xF2B830, a));
  // Once the coin is turned more than about 69.5 degrees from facing the viewer, the star would be
  // too thin to read and is left out.
  if (w > 0.35f) {
    // The coin's star, squeezed with the spin.
    Vec2 star[10];
    for (int i = 0; i < 10; ++i) {
      // Starting at 90 degrees with the sine negated puts the first point at the top. Even points
      // lie at 0.45 r and odd ones at 0.2 r, which makes five tips.
      const float ang = (90.f + 36.f * static_cast<float>(i)) * kDeg;
      const float rr = (i % 2 == 0 ? 0.45f : 0.2f) * r;
      star[i] = p->point + Vec2{std::cos(ang) * rr * w, -std::sin(ang) * rr};
    }
    // A star is not convex, but its whole outline can be seen from its centre, so the centroid fan
    // still fills it correctly.
    o_list.AddConvexPolygon(star, Rgba::Hex(0xFFF4C0, a), Rgba::Hex(0xE8A820, a));
  }
  // The highlight is drawn last, up and to the left; its offset and width shrink with w so that it
  // stays on the narrowed face.
  o_list.AddEllipse(p->point + Vec2{-r * w * 0.35f, -r * 0.4f}, {r * w * 0.25f, r * 0.18f}, Rgba{255, 255, 255, static_cast<std::uint8_t>(a * 0.8f)},
                    Rgba{255, 255, 255, 0});
}

}  // namespace rb::look
