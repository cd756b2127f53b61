/*
 * Paints the scene behind a battle as flat shapes appended to a draw list: sky gradient, layered
 * silhouettes above the horizon, then a projected tile floor. PaintSky fills the whole viewport,
 * so it has to come first; PaintBackdrop follows, and PaintFloor comes last to cover the feet of
 * the silhouettes, which reach a few units below the horizon. Nothing is kept between calls:
 * scatter comes from an integer hash, and motion from the look's time, the floor travel and the
 * view's heading, so equal inputs give an equal picture. The area and material names select
 * colours and shapes, with a default for unknown names.
 */
#include "look/scenery_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>

namespace rb::look {

using engine::Vec2;
using engine::Vec3;

namespace {

// Maps a position and a seed to a repeatable value from 0 to 1, both ends included, since the low
// 16 bits are divided by 65535. The arithmetic is unsigned so that negative positions and overflow
// wrap in a defined way. Changing a constant reshuffles every scattered item in the scenery.
float Hash(int i_x, int i_seed) {
  auto h = static_cast<unsigned>(i_x) * 374761393u + static_cast<unsigned>(i_seed) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  h ^= h >> 16;
  return static_cast<float>(h & 0xFFFF) / 65535.f;
}

// Smooth value noise over x, period-free.
float Noise1(float i_x, int i_seed) {
  // Floor, not a cast, keeps the fraction in 0 to 1 left of zero as well: -0.25 gives cell -1 and
  // fraction 0.75. A cast would round toward zero and break the curve there.
  const float f = std::floor(i_x);
  const float t = i_x - f;
  // Smoothstep weight with zero slope at both ends, so neighbouring cells join without a kink: t =
  // 0.25 gives about 0.16 and t = 0.5 gives 0.5.
  const float s = t * t * (3.f - 2.f * t);
  return Hash(static_cast<int>(f), i_seed) * (1.f - s) + Hash(static_cast<int>(f) + 1, i_seed) * s;
}

// The drawing context shared by the backdrop helpers. It is filled by position in PaintBackdrop,
// so the order of the fields matters. The list is held by reference and must outlive this object;
// the const methods still append to it.
struct Layers {
  DrawList& o;
  float horizon;
  float left;
  float right;
  // Each layer multiplies this by its own depth factor, so a larger factor slides faster and looks
  // nearer. It is subtracted from positions, so a growing value moves the picture left.
  float parallax;  // canvas units the view has turned
  float scale;     // height scale of the picture
  float alpha;
  Rgba fog;
  float time;

  // The fog takes on the colour's own alpha before blending, so haze changes the hue but not the
  // opacity; the picture's fade is applied afterwards.
  Rgba Tint(Rgba i_color, float i_fog) const {
    return Rgba::Lerp(i_color, fog.WithAlpha(i_color.a), i_fog).Faded(alpha);
  }
  // A strip from the horizon up to the height function, drawn column by column.
  void Ridge(Rgba i_color, float i_fog, float i_depth, const std::function<float(float)>& i_height, float i_step = 18.f) const {
    const Rgba top = Tint(i_color.Shade(0.06f), i_fog);
    // The foot gets 0.15 more fog than the crest, capped at 1, so each ridge grows paler toward
    // the horizon and the next layer stands out against it.
    const Rgba bottom = Tint(i_color.Shade(-0.06f), std::min(1.f, i_fog + 0.15f));
    const float shift = parallax * i_depth;
    float prevX = left;
    float prevH = i_height(prevX + shift) * scale;
    // Running one step past the right edge covers the last partial column when the width is no
    // multiple of the step. Each quad reuses the previous sample as its left side, so columns meet
    // without gaps.
    for (float x = left + i_step; x <= right + i_step; x += i_step) {
      const float h = i_height(x + shift) * scale;
      o.AddQuad({prevX, horizon - prevH}, {x, horizon - h}, {x, horizon + 2.f}, {prevX, horizon + 2.f}, top, top, bottom, bottom);
      prevX = x;
      prevH = h;
    }
  }
  // Places i_count items across the view, repeating every i_period canvas units.
  void Repeat(float i_depth, float i_period, int i_count, int i_seed, const std::function<void(float, float)>& i_draw) const {
    const float shift = parallax * i_depth;
    // Starts a cell early so that an item rooted off screen can still reach into the view. With
    // left -20, no shift and period 260, the floor is -1 and the walk starts at cell -2.
    const float start = std::floor((left + shift) / i_period) - 1.f;
    for (float cell = start; cell * i_period - shift < right + i_period; cell += 1.f) {
      for (int k = 0; k < i_count; ++k) {
        // The id depends on the cell number and not on the screen position, so an item keeps its
        // place and size while the view turns. Ids stay distinct as long as i_count is at most 31.
        const int id = static_cast<int>(cell) * 31 + k;
        // Each of the i_count items has its own slot of period / count and is jittered inside it.
        // With period 70 and count 2, item 1 lands between 35 and 70 within its cell, so items do
        // not bunch up at random.
        const float x = cell * i_period +
                        (static_cast<float>(k) + Hash(id, i_seed)) * i_period / static_cast<float>(i_count) -
                        shift;
        i_draw(x, Hash(id, i_seed + 7));
      }
    }
  }
};

// Two translucent halos go down first, wide and faint and then tighter and stronger, so they add
// up toward the disc painted over them.
void Sun(const Layers& l, Vec2 c, float r, Rgba i_color) {
  l.o.AddCircle(c, r * 2.2f, i_color.WithAlpha(40).Faded(l.alpha));
  l.o.AddCircle(c, r * 1.5f, i_color.WithAlpha(70).Faded(l.alpha));
  l.o.AddEllipse(c, {r, r}, Rgba::Hex(0xFFFFF0).Faded(l.alpha), i_color.Faded(l.alpha));
}

void Clouds(const Layers& l, float i_y, Rgba i_color) {
  const float drift = l.time * 6.f;
  l.Repeat(0.15f, 260.f, 1, 3, [&](float x, float r) {
    const float cx = x + drift;
    const float cy = i_y - r * 90.f * l.scale;
    const Rgba c = i_color.Faded(l.alpha);
    for (int i = 0; i < 4; ++i) {
      // The four puffs sit at -39, -13, 13 and 39 around the centre, with the odd ones 12 higher.
      // At 60 units wide and 26 apart they overlap into one cloud.
      l.o.AddEllipse({cx + static_cast<float>(i) * 26.f - 39.f, cy - (i % 2 ? 12.f : 0.f)}, {30.f, 20.f}, c, c.WithAlpha(static_cast<std::uint8_t>(c.a * 0.7f)));
    }
  });
}

// Three tiers start at 0.2, 0.45 and 0.7 of h, with half widths 0.34, 0.26 and 0.18, and each
// rises 0.42 h. They overlap, and the top ends at 1.12 h, so the tree is a little taller than h.
// The trunk reaches 0.25 h, tucked behind the lowest tier.
void Pine(const Layers& l, float x, float base, float h, Rgba c) {
  l.o.AddRect({x - h * 0.04f, base - h * 0.25f}, {x + h * 0.04f, base}, c.Shade(-0.3f));
  for (int i = 0; i < 3; ++i) {
    const float y = base - h * (0.2f + 0.25f * static_cast<float>(i));
    const float w = h * (0.34f - 0.08f * static_cast<float>(i));
    l.o.AddTriangle({x - w, y}, {x + w, y}, {x, y - h * 0.42f}, c, c, c.Shade(0.15f));
  }
}

// The trunk runs up to half of h while the main crown starts at 0.36 h, so its end is hidden. The
// crown's top is 0.68 + 0.32 = 1.0 h. Two side blobs, painted last, break up the oval.
void RoundTree(const Layers& l, float x, float base, float h, Rgba c, Rgba trunk) {
  l.o.AddRect({x - h * 0.05f, base - h * 0.5f}, {x + h * 0.05f, base}, trunk);
  l.o.AddEllipse({x, base - h * 0.68f}, {h * 0.34f, h * 0.32f}, c.Shade(0.12f), c);
  l.o.AddEllipse({x - h * 0.18f, base - h * 0.55f}, {h * 0.22f, h * 0.2f}, c.Shade(0.05f), c.Shade(-0.05f));
  l.o.AddEllipse({x + h * 0.2f, base - h * 0.56f}, {h * 0.22f, h * 0.2f}, c, c.Shade(-0.1f));
}

// Here x is the left edge of the wall, not its centre as for the trees. The value r only seeds the
// window pattern; the height is already worked out by the caller.
void Building(const Layers& l, float x, float base, float w, float h, Rgba c, Rgba window, float r) {
  l.o.AddRect({x, base - h}, {x + w, base}, c.Shade(0.05f), c.Shade(-0.05f));
  // The loop limits keep the 6 by 8 windows inside the wall, at least 4 above the base and 2 from
  // the right edge. A wall 60 wide gets four columns, at 6, 19, 32 and 45.
  for (float wy = base - h + 10.f; wy < base - 12.f; wy += 16.f) {
    for (float wx = x + 6.f; wx < x + w - 8.f; wx += 13.f) {
      if (Hash(static_cast<int>(wx * 3.f + wy), static_cast<int>(r * 100.f)) < 0.55f) {
        l.o.AddRect({wx, wy}, {wx + 6.f, wy + 8.f}, window);
      }
    }
  }
}

// Stars ignore the parallax and stay fixed while the view turns, as if infinitely far away. They
// fill the top 85 percent of the space between i_top and the horizon.
void Stars(const Layers& l, float i_top, int i_count) {
  for (int i = 0; i < i_count; ++i) {
    const float x = l.left + Hash(i, 91) * (l.right - l.left);
    const float y = i_top + Hash(i, 92) * (l.horizon - i_top) * 0.85f;
    // Twinkle swings from 0.2 to 1.0, which makes the alpha below run from 44 to 220 and stay
    // within a byte. Adding the index puts the stars out of step with each other.
    const float tw = 0.6f + 0.4f * std::sin(l.time * 2.f + static_cast<float>(i));
    const float r = 1.f + 2.f * Hash(i, 93);
    const Rgba c = Rgba{255, 255, 240, static_cast<std::uint8_t>(220.f * tw)}.Faded(l.alpha);
    // Two triangles on a shared base form a diamond, 2 r wide and 5 r tall.
    l.o.AddTriangle({x - r, y}, {x + r, y}, {x, y - r * 2.5f}, c);
    l.o.AddTriangle({x - r, y}, {x + r, y}, {x, y + r * 2.5f}, c);
  }
}

// Selects the scene by an exact, case-sensitive match on the bare name, so any path has to be cut
// off first. Within a scene the calls paint back to front: later layers generally have a larger
// depth factor and less fog. Reordering them puts distant shapes over near ones.
void PaintTheme(const Layers& l, std::string_view i_name) {
  // Heights run from lift to lift + amp before scaling. One noise cell is 1 / freq units wide, so
  // a freq of 0.005 gives a new control height every 200 units.
  auto hills = [&](Rgba c, float fog, float depth, float amp, float freq, int seed, float lift) {
    l.Ridge(c, fog, depth, [=](float x) { return lift + amp * Noise1(x * freq, seed); });
  };
  auto peaks = [&](Rgba c, float fog, float depth, float amp, float freq, int seed, float lift) {
    l.Ridge(c, fog, depth, [=](float x) {
      const float u = x * freq;
      const float f = u - std::floor(u);
      // A triangle wave: 0 at both ends of a cell and 1 in its middle. Each cell scales it by its
      // own 0.4 to 1.0, so the back range of the snow scene, with amp 230 and lift 20, has summits
      // between 112 and 250 and valleys at 20.
      const float tri = 1.f - std::fabs(f * 2.f - 1.f);
      return lift + amp * (0.4f + 0.6f * Hash(static_cast<int>(std::floor(u)), seed)) * tri;
    }, 12.f);
  };
  const float H = l.horizon;
  if (i_name == "back_forest") {
    hills(Rgba::Hex(0x4F8A5A), 0.45f, 0.2f, 60.f, 0.006f, 2, 70.f);
    l.Repeat(0.35f, 70.f, 2, 5, [&](float x, float r) { Pine(l, x, H + 2.f, (110.f + 70.f * r) * l.scale, l.Tint(Rgba::Hex(0x2E6B3E), 0.3f)); });
    l.Repeat(0.55f, 90.f, 2, 6, [&](float x, float r) { Pine(l, x, H + 4.f, (150.f + 60.f * r) * l.scale, l.Tint(Rgba::Hex(0x24573A), 0.12f)); });
  } else if (i_name == "back_beach") {
    Sun(l, {l.left + (l.right - l.left) * 0.75f, H - 230.f * l.scale}, 38.f, Rgba::Hex(0xFFE37A));
    Clouds(l, H - 180.f * l.scale, Rgba::Hex(0xFFFFFF, 220));
    l.o.AddRect({l.left, H - 28.f * l.scale}, {l.right, H + 2.f}, l.Tint(Rgba::Hex(0x2E9BE0), 0.2f), l.Tint(Rgba::Hex(0x58C3F0), 0.1f));
    for (int i = 0; i < 5; ++i) {
      const float y = H - 22.f * l.scale + static_cast<float>(i) * 5.f * l.scale;
      l.o.AddRect({l.left, y}, {l.right, y + 1.5f}, Rgba{255, 255, 255, 90}.Faded(l.alpha));
    }
    l.Repeat(0.5f, 380.f, 1, 9, [&](float x, float r) {
      const float h = (150.f + 40.f * r) * l.scale;
      const Rgba trunk = l.Tint(Rgba::Hex(0x8A6A42), 0.1f);
      const Vec2 pts[] = {{x, H + 4.f}, {x + 10.f, H - h * 0.5f}, {x + 26.f, H - h}};
      l.o.AddTaperedLine(pts, 12.f, 7.f, trunk, trunk);
      for (int k = 0; k < 5; ++k) {
        // The five fronds point at -160, -125, -90, -55 and -20 degrees. Canvas y grows downward
        // and these sines are negative, so every tip hangs below the crown, by about 0.37 h in the
        // middle and 0.21 h at the sides. The midpoint is raised by 12 to arch the frond.
        const float a = (-160.f + 35.f * static_cast<float>(k)) * engine::Mathf::Deg2Rad;
        const Vec2 tip{x + 26.f + std::cos(a) * h * 0.45f, H - h - std::sin(a) * h * 0.25f + h * 0.12f};
        const Vec2 frond[] = {{x + 26.f, H - h}, (Vec2{x + 26.f, H - h} + tip) * 0.5f + Vec2{0.f, -12.f}, tip};
        l.o.AddTaperedLine(frond, 12.f, 2.f, l.Tint(Rgba::Hex(0x3FA060), 0.1f), l.Tint(Rgba::Hex(0x2E8048), 0.1f));
      }
    });
  } else if (i_name == "back_desert") {
    Sun(l, {l.left + (l.right - l.left) * 0.3f, H - 260.f * l.scale}, 44.f, Rgba::Hex(0xFFD070));
    l.Repeat(0.12f, 520.f, 1, 4, [&](float x, float r) {
      const float h = (120.f + 40.f * r) * l.scale;
      l.o.AddTriangle({x - h * 1.1f, H}, {x + h * 1.1f, H}, {x, H - h}, l.Tint(Rgba::Hex(0xE3B06A), 0.45f), l.Tint(Rgba::Hex(0xC28A4A), 0.45f),
                      l.Tint(Rgba::Hex(0xF0C888), 0.4f));
    });
    hills(Rgba::Hex(0xE8B874), 0.3f, 0.3f, 40.f, 0.01f, 3, 10.f);
    l.Repeat(0.55f, 300.f, 1, 8, [&](float x, float r) {
      const float h = (60.f + 30.f * r) * l.scale;
      const Rgba c = l.Tint(Rgba::Hex(0x4E8A3A), 0.1f);
      l.o.AddRoundedRect({x - 7.f, H - h}, {x + 7.f, H + 2.f}, 7.f, c);
      l.o.AddRoundedRect({x - 22.f, H - h * 0.7f}, {x - 14.f, H - h * 0.35f}, 4.f, c);
      // The crossbar runs from the arm's outer edge to one unit inside the trunk, and shares the
      // arm's lower end, so the three pieces read as one cactus.
      l.o.AddRect({x - 22.f, H - h * 0.42f}, {x - 6.f, H - h * 0.35f}, c);
    });
  } else if (i_name == "back_canyon") {
    auto mesa = [&](Rgba c, float fog, float depth, float top, int seed) {
      l.Ridge(c, fog, depth, [=](float x) {
        const float n = Noise1(x * 0.004f, seed);
        // Cutting the smooth noise at 0.45 turns it into flat tops and low gaps. With top 200 the
        // tables stand 160 to 240 high and the gaps 50. The step of 10 keeps the cliff sides
        // steep, because a jump is spread over a single column.
        return n > 0.45f ? top * (0.8f + 0.4f * Hash(static_cast<int>(x * 0.004f), seed)) : top * 0.25f;
      }, 10.f);
    };
    mesa(Rgba::Hex(0xC86A42), 0.45f, 0.15f, 200.f, 4);
    mesa(Rgba::Hex(0xA8502E), 0.2f, 0.35f, 120.f, 5);
  } else if (i_name == "back_snow") {
    peaks(Rgba::Hex(0xDDEBF5), 0.35f, 0.12f, 230.f, 0.005f, 6, 20.f);
    peaks(Rgba::Hex(0xB8D0E2), 0.25f, 0.25f, 140.f, 0.008f, 7, 10.f);
    l.Repeat(0.5f, 80.f, 2, 8, [&](float x, float r) { Pine(l, x, H + 4.f, (90.f + 50.f * r) * l.scale, l.Tint(Rgba::Hex(0x3E6B5A), 0.15f)); });
    const float fall = l.time * 40.f;
    for (int i = 0; i < 40; ++i) {
      // The remainder sends a flake back to the left edge once it passes the right one. The
      // divisor cannot be zero for a viewport of non-negative width, since PaintBackdrop widens
      // the span by 20 on each side.
      const float x = l.left + std::fmod(Hash(i, 40) * (l.right - l.left) + fall * 0.3f, l.right - l.left);
      // Flakes cycle through a band from 400 above the horizon to 20 below it, once every 420 / 40
      // = 10.5 seconds. A flake with hash 0.5 starts at 210; after 6 seconds 210 + 240 wraps to
      // 30, which is 370 above the horizon.
      const float y = H - 400.f + std::fmod(Hash(i, 41) * 420.f + fall, 420.f);
      l.o.AddCircle({x, y}, 2.f + 2.f * Hash(i, 42), Rgba{255, 255, 255, 200}.Faded(l.alpha), 6);
    }
  } else if (i_name == "back_cave") {
    l.o.AddRect({l.left, H - 520.f}, {l.right, H - 300.f}, l.Tint(Rgba::Hex(0x2A2240), 0.1f), l.Tint(Rgba::Hex(0x3A2F58), 0.2f));
    l.Repeat(0.3f, 60.f, 1, 11, [&](float x, float r) {
      const float h = (40.f + 120.f * r) * l.scale;
      // The spikes hang from the ceiling's lower edge and use the same colour and fog as that
      // edge, so no seam shows. Both need the same 300 if the ceiling is moved.
      l.o.AddTriangle({x - 18.f, H - 300.f}, {x + 18.f, H - 300.f}, {x, H - 300.f + h}, l.Tint(Rgba::Hex(0x3A2F58), 0.2f));
    });
    hills(Rgba::Hex(0x3E3466), 0.25f, 0.25f, 80.f, 0.01f, 8, 30.f);
    l.Repeat(0.45f, 160.f, 1, 12, [&](float x, float r) {
      const float h = (30.f + 40.f * r) * l.scale;
      // The same random value sets height and colour, so the crystals taller than 50 units before
      // scaling are the cyan ones and the shorter ones are violet.
      const Rgba glow = Rgba::Hex(r > 0.5f ? 0x7CF0FF : 0xD07AFF);
      l.o.AddCircle({x, H - h * 0.5f}, h, glow.WithAlpha(40).Faded(l.alpha));
      l.o.AddTriangle({x - 8.f, H + 2.f}, {x + 8.f, H + 2.f}, {x, H - h}, glow.Faded(l.alpha), glow.Faded(l.alpha), Rgba::Hex(0xFFFFFF).Faded(l.alpha));
    });
  } else if (i_name == "back_swamp") {
    hills(Rgba::Hex(0x52704E), 0.5f, 0.2f, 50.f, 0.008f, 9, 30.f);
    l.Repeat(0.45f, 200.f, 1, 13, [&](float x, float r) {
      const float h = (120.f + 60.f * r) * l.scale;
      const Rgba c = l.Tint(Rgba::Hex(0x3A3A30), 0.25f);
      const Vec2 trunk[] = {{x, H + 2.f}, {x + 6.f, H - h * 0.5f}, {x - 4.f, H - h}};
      l.o.AddTaperedLine(trunk, 14.f, 4.f, c, c);
      const Vec2 b1[] = {{x + 4.f, H - h * 0.6f}, {x + 30.f, H - h * 0.75f}, {x + 40.f, H - h * 0.95f}};
      const Vec2 b2[] = {{x, H - h * 0.75f}, {x - 28.f, H - h * 0.9f}};
      l.o.AddTaperedLine(b1, 5.f, 1.5f, c, c);
      l.o.AddTaperedLine(b2, 5.f, 1.5f, c, c);
    });
    for (int i = 0; i < 3; ++i) {
      const float y = H - 20.f - 25.f * static_cast<float>(i);
      // Each mist band sways 30 units either way, taking about 21 seconds. The phase of one radian
      // per band keeps the three from moving as one sheet.
      const float drift = std::sin(l.time * 0.3f + static_cast<float>(i)) * 30.f;
      l.o.AddEllipse({(l.left + l.right) * 0.5f + drift, y}, {(l.right - l.left) * 0.7f, 16.f}, Rgba{230, 240, 220, 60}.Faded(l.alpha), Rgba{230, 240, 220, 0});
    }
  } else if (i_name == "back_sakura") {
    hills(Rgba::Hex(0x9CC48A), 0.45f, 0.15f, 70.f, 0.006f, 10, 40.f);
    l.Repeat(0.45f, 150.f, 1, 14, [&](float x, float r) {
      RoundTree(l, x, H + 4.f, (130.f + 50.f * r) * l.scale, l.Tint(Rgba::Hex(0xFFA8C8), 0.12f), l.Tint(Rgba::Hex(0x6A4A3A), 0.12f));
    });
    const float fall = l.time * 30.f;
    for (int i = 0; i < 30; ++i) {
      const float x = l.left + std::fmod(Hash(i, 50) * (l.right - l.left) + fall, l.right - l.left);
      // Petals sink at 0.8 of their sideways speed, 24 units a second, and wrap in a band of 400,
      // so one fall takes about 17 seconds.
      const float y = H - 380.f + std::fmod(Hash(i, 51) * 400.f + fall * 0.8f, 400.f);
      l.o.AddEllipse({x, y}, {4.f, 2.5f}, Rgba::Hex(0xFFC0D8).Faded(l.alpha), Rgba::Hex(0xFF90B8).Faded(l.alpha), fall + static_cast<float>(i) * 40.f);
    }
  } else if (i_name == "back_temple") {
    hills(Rgba::Hex(0xB89860), 0.45f, 0.12f, 90.f, 0.004f, 11, 40.f);
    l.Repeat(0.3f, 420.f, 1, 15, [&](float x, float) {
      const Rgba c = l.Tint(Rgba::Hex(0x8A4A3A), 0.25f);
      const Rgba roof = l.Tint(Rgba::Hex(0x4A3A3A), 0.25f);
      for (int k = 0; k < 3; ++k) {
        // Storeys are 60 apart but their walls are only 45 tall. The roof fills the 15 between
        // them and runs up 10 behind the next wall, which hides its tip because the storeys are
        // painted from the bottom up.
        const float y = H - (50.f + 60.f * static_cast<float>(k)) * l.scale;
        const float w = (80.f - 18.f * static_cast<float>(k)) * l.scale;
        l.o.AddRect({x - w * 0.6f, y}, {x + w * 0.6f, y + 45.f * l.scale}, c);
        l.o.AddTriangle({x - w * 1.1f, y + 5.f}, {x + w * 1.1f, y + 5.f}, {x, y - 25.f * l.scale}, roof);
      }
    });
    l.Repeat(0.55f, 120.f, 1, 16, [&](float x, float) {
      l.o.AddRect({x - 9.f, H - 110.f * l.scale}, {x + 9.f, H + 2.f}, l.Tint(Rgba::Hex(0xE8D8B0), 0.1f), l.Tint(Rgba::Hex(0xC8B890), 0.1f));
      l.o.AddRect({x - 13.f, H - 118.f * l.scale}, {x + 13.f, H - 108.f * l.scale}, l.Tint(Rgba::Hex(0xD8C8A0), 0.1f));
    });
  } else if (i_name == "back_city") {
    Stars(l, H - 600.f, 40);
    l.o.AddCircle({l.left + (l.right - l.left) * 0.78f, H - 300.f * l.scale}, 30.f, Rgba::Hex(0xFFF6D0).Faded(l.alpha));
    l.Repeat(0.15f, 70.f, 1, 17, [&](float x, float r) {
      Building(l, x, H + 2.f, 60.f, (120.f + 160.f * r) * l.scale, l.Tint(Rgba::Hex(0x2A3A6A), 0.3f), Rgba::Hex(0xFFE08A, 120).Faded(l.alpha), r);
    });
    l.Repeat(0.4f, 90.f, 1, 18, [&](float x, float r) {
      // Adding 1 to r moves the window seed from 0 to 100 up to 100 to 200, so the near row does
      // not repeat the window patterns of the far row.
      Building(l, x, H + 2.f, 75.f, (70.f + 110.f * r) * l.scale, l.Tint(Rgba::Hex(0x1A2240), 0.1f), Rgba::Hex(0xFFD060, 200).Faded(l.alpha), r + 1.f);
    });
  } else if (i_name == "back_volcano") {
    // The cone is a single shape outside Repeat, so it has to apply the parallax itself. Its glow,
    // lava and smoke are all placed from cx and therefore turn with it.
    const float cx = (l.left + l.right) * 0.5f - l.parallax * 0.12f;
    const float h = 330.f * l.scale;
    const Vec2 cone[] = {{cx - 330.f, H + 2.f}, {cx + 330.f, H + 2.f}, {cx + 60.f, H - h}, {cx - 60.f, H - h}};
    l.o.AddConvexPolygon(cone, l.Tint(Rgba::Hex(0x5A2A24), 0.3f), l.Tint(Rgba::Hex(0x3A1A18), 0.3f));
    const float glow = 0.7f + 0.3f * std::sin(l.time * 3.f);
    l.o.AddEllipse({cx, H - h}, {90.f, 40.f}, Rgba{255, 140, 40, static_cast<std::uint8_t>(150 * glow)}.Faded(l.alpha), Rgba{255, 60, 20, 0});
    const Vec2 lava[] = {{cx - 20.f, H - h}, {cx - 40.f, H - h * 0.6f}, {cx - 90.f, H - h * 0.2f}};
    l.o.AddTaperedLine(lava, 16.f, 6.f, Rgba::Hex(0xFF7A1E).Faded(l.alpha), Rgba::Hex(0xFF3A10).Faded(l.alpha));
    for (int i = 0; i < 6; ++i) {
      // Six puffs share one cycle of about 6.7 seconds, each a sixth apart, so the column of smoke
      // never has a gap. A puff rises 260, grows from 30 to 80 and fades from 140 to 0, which
      // hides its jump back to the crater.
      const float t = std::fmod(l.time * 0.15f + static_cast<float>(i) / 6.f, 1.f);
      l.o.AddCircle({cx + 20.f * std::sin(static_cast<float>(i) + l.time * 0.5f) + t * 80.f, H - h - t * 260.f}, 30.f + 50.f * t,
                    Rgba{70, 60, 60, static_cast<std::uint8_t>(140.f * (1.f - t))}.Faded(l.alpha));
    }
    hills(Rgba::Hex(0x3A2220), 0.15f, 0.4f, 50.f, 0.01f, 19, 10.f);
  } else if (i_name == "back_ruins") {
    for (int i = 0; i < 5; ++i) {
      const float x = l.left + (l.right - l.left) * (0.1f + 0.2f * static_cast<float>(i)) - l.parallax * 0.05f;
      const Vec2 ray[] = {{x - 20.f, H - 700.f}, {x + 20.f, H - 700.f}, {x + 90.f, H}, {x - 10.f, H}};
      const Rgba c{200, 255, 255, 30};
      l.o.AddQuad(ray[0], ray[1], ray[2], ray[3], c.Faded(l.alpha), c.Faded(l.alpha), Rgba{200, 255, 255, 0}, Rgba{200, 255, 255, 0});
    }
    hills(Rgba::Hex(0x1E5A6E), 0.35f, 0.2f, 40.f, 0.008f, 20, 20.f);
    l.Repeat(0.45f, 160.f, 1, 21, [&](float x, float r) {
      const float h = (60.f + 120.f * r) * l.scale;
      const Rgba c = l.Tint(Rgba::Hex(0x8AA8A0), 0.3f);
      l.o.AddRect({x - 12.f, H - h}, {x + 12.f, H + 2.f}, c.Shade(0.1f), c.Shade(-0.1f));
      l.o.AddTriangle({x - 12.f, H - h}, {x + 12.f, H - h}, {x + 12.f, H - h - 14.f}, c);
    });
    for (int i = 0; i < 24; ++i) {
      // The hash gives each bubble its own starting point in a 5 second climb of 600 units, so
      // they do not rise in a row.
      const float t = std::fmod(l.time * 0.2f + Hash(i, 60), 1.f);
      const float x = l.left + Hash(i, 61) * (l.right - l.left) + std::sin(l.time * 2.f + static_cast<float>(i)) * 6.f;
      l.o.AddRing({x, H - t * 600.f}, 3.f, 5.f + 3.f * Hash(i, 62), Rgba{220, 255, 255, 40}.Faded(l.alpha), Rgba{255, 255, 255, 150}.Faded(l.alpha), 10);
    }
  } else if (i_name == "back_space") {
    Stars(l, H - 900.f, 90);
    l.o.AddEllipse({l.left + (l.right - l.left) * 0.25f - l.parallax * 0.05f, H - 380.f * l.scale}, {70.f, 70.f},
                   Rgba::Hex(0xE08A5A).Faded(l.alpha), Rgba::Hex(0x8A3A4A).Faded(l.alpha));
    // The ring must use the same centre expression as the planet above, parallax included, or the
    // two drift apart when the view turns. Its inner radius of 95 leaves a gap of 25 around the
    // disc.
    l.o.AddArc({l.left + (l.right - l.left) * 0.25f - l.parallax * 0.05f, H - 380.f * l.scale}, 95.f, 110.f, -20.f, 200.f,
               Rgba::Hex(0xF0D0A0, 160).Faded(l.alpha), Rgba::Hex(0xF0D0A0, 40).Faded(l.alpha));
    hills(Rgba::Hex(0x5A5A70), 0.2f, 0.2f, 40.f, 0.01f, 22, 10.f);
  } else {
    // The meadow, and any picture the look does not know.
    Sun(l, {l.left + (l.right - l.left) * 0.8f, H - 280.f * l.scale}, 34.f, Rgba::Hex(0xFFF07A));
    Clouds(l, H - 200.f * l.scale, Rgba::Hex(0xFFFFFF, 230));
    hills(Rgba::Hex(0x7FC46A), 0.45f, 0.1f, 90.f, 0.005f, 1, 50.f);
    hills(Rgba::Hex(0x5DAF55), 0.2f, 0.3f, 60.f, 0.008f, 2, 15.f);
    // Two hill layers lie behind the trees, whose larger depth factor of 0.5 makes them slide
    // ahead of both.
    l.Repeat(0.5f, 180.f, 1, 3, [&](float x, float r) {
      RoundTree(l, x, H + 3.f, (80.f + 40.f * r) * l.scale, l.Tint(Rgba::Hex(0x4C9A48), 0.1f), l.Tint(Rgba::Hex(0x7A5A3A), 0.1f));
    });
  }
}

// How one floor material looks. Colour a matters beyond the pattern: PaintFloor also uses it for
// the fill under the tiles and mixes it into the haze.
struct FloorStyle {
  Rgba a;
  Rgba b;
  enum class Pattern { CHECKER, STRIPES, TILES, NOISE } pattern = Pattern::NOISE;
  enum class Detail { NONE, TUFTS, PEBBLES, PETALS, CRACKS_GLOW, CRATERS, DASHES, SHELLS, BUBBLES, LEAVES } detail = Detail::NONE;
  // Also used for the joint lines of the TILES pattern, so it matters even where detail is NONE.
  Rgba detailColor;
};

// Matches the bare material name exactly, including case. An empty or unknown name falls through
// to the grass at the end, so the floor always has a usable style.
FloorStyle FloorOf(std::string_view i_name) {
  using P = FloorStyle::Pattern;
  using D = FloorStyle::Detail;
  if (i_name == "Asphalt") return {Rgba::Hex(0x55585E), Rgba::Hex(0x4A4D52), P::NOISE, D::DASHES, Rgba::Hex(0xF2D13D)};
  if (i_name == "CaveStone") return {Rgba::Hex(0x5A4E72), Rgba::Hex(0x4C4262), P::NOISE, D::PEBBLES, Rgba::Hex(0x7CF0FF)};
  if (i_name == "Coral") return {Rgba::Hex(0xE8C896), Rgba::Hex(0xD8B480), P::NOISE, D::SHELLS, Rgba::Hex(0xFF7A8A)};
  if (i_name == "DesertSand") return {Rgba::Hex(0xEBC283), Rgba::Hex(0xDDB070), P::STRIPES, D::PEBBLES, Rgba::Hex(0xB8884E)};
  if (i_name == "ForestMoss") return {Rgba::Hex(0x5E8A3E), Rgba::Hex(0x4E7A34), P::NOISE, D::LEAVES, Rgba::Hex(0xC87A3A)};
  if (i_name == "Lava") return {Rgba::Hex(0x3A2A2A), Rgba::Hex(0x2E2022), P::NOISE, D::CRACKS_GLOW, Rgba::Hex(0xFF6A1E)};
  if (i_name == "Moon") return {Rgba::Hex(0x9A9AA8), Rgba::Hex(0x8A8A98), P::NOISE, D::CRATERS, Rgba::Hex(0x6A6A78)};
  if (i_name == "Petals") return {Rgba::Hex(0x8CC070), Rgba::Hex(0x7DB062), P::CHECKER, D::PETALS, Rgba::Hex(0xFFB0CC)};
  if (i_name == "RedRock") return {Rgba::Hex(0xB8603E), Rgba::Hex(0xA85434), P::STRIPES, D::PEBBLES, Rgba::Hex(0x7A3A22)};
  if (i_name == "Sand") return {Rgba::Hex(0xF2D8A0), Rgba::Hex(0xE8CC90), P::STRIPES, D::SHELLS, Rgba::Hex(0xFFFFFF)};
  if (i_name == "Snow") return {Rgba::Hex(0xF2F8FF), Rgba::Hex(0xE2ECF6), P::NOISE, D::NONE, Rgba::Hex(0xFFFFFF)};
  if (i_name == "SwampMud") return {Rgba::Hex(0x5A5A3E), Rgba::Hex(0x4C4C34), P::NOISE, D::BUBBLES, Rgba::Hex(0x8AA86A)};
  if (i_name == "TempleTiles") return {Rgba::Hex(0xD8C8A0), Rgba::Hex(0xB8A880), P::TILES, D::NONE, Rgba::Hex(0x8A7A5A)};
  return {Rgba::Hex(0x78C05A), Rgba::Hex(0x6AB04E), P::CHECKER, D::TUFTS, Rgba::Hex(0x4E9A3E)};  // Grass
}

}  // namespace

// Accepts both slash directions. The result points into the caller's text, so that text must
// outlive it. A name without a slash comes back whole, and a path ending in one gives an empty
// name, which the painters treat as unknown and draw with their defaults.
std::string_view LeafName(std::string_view i_path) {
  const std::size_t slash = i_path.find_last_of("/\\");
  return slash == std::string_view::npos ? i_path : i_path.substr(slash + 1);
}

// Clear up to depth 18, then rising by 1/60 per unit: depth 48 gives 0.5, and from 54 on it stays
// at 0.6, so far tiles keep some of their own colour.
float FogAt(float i_depth) { return engine::Mathf::Clamp((i_depth - 18.f) / 60.f, 0.f, 0.6f); }

void PaintSky(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look) {
  const float top = i_viewport.y;
  const float bottom = i_viewport.y + i_viewport.height;
  // The clamp keeps the gradient inside the viewport when the camera looks far up or down. With
  // the horizon above the top edge, nearly everything becomes the plain low colour.
  const float horizon = std::clamp(i_view.HorizonY(), top, bottom);
  const Rgba high = i_look.sky.Shade(-0.12f);
  const Rgba low = Rgba::Lerp(i_look.sky, i_look.fog, 0.5f).Shade(0.18f);
  const float left = i_viewport.x, right = i_viewport.x + i_viewport.width;
  // Two units of overlap with the fill below hide a possible hairline at the horizon.
  o_list.AddRect({left, top}, {right, horizon + 2.f}, high, low);
  if (horizon < bottom) o_list.AddRect({left, horizon}, {right, bottom}, low);
  const float m = i_look.margin;
  // Written as a negated comparison so that NaN leaves here as well as zero and negative margins.
  if (!(m > 0.f)) return;
  // Only outside the viewport, so the picture inside is the same with or without them.
  o_list.AddRect({left - m, top - m}, {right + m, top}, high);
  // The side strips repeat the top and bottom of the main gradient, so their colours continue it
  // at every height. The corners above belong to the top strip.
  o_list.AddRect({left - m, top}, {left, horizon + 2.f}, high, low);
  o_list.AddRect({right, top}, {right + m, horizon + 2.f}, high, low);
  if (horizon < bottom) {
    o_list.AddRect({left - m, horizon}, {left, bottom + m}, low);
    o_list.AddRect({right, horizon}, {right + m, bottom + m}, low);
    o_list.AddRect({left, bottom}, {right, bottom + m}, low);
  }
}

void PaintBackdrop(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look) {
  if (i_look.backAlpha <= 0.f) return;
  // The layouts are written for a viewport 1280 high; a height of 640 halves the parallax, the
  // height scale and the haze band.
  const float pixels = i_viewport.height / 1280.f;
  Layers layers{o_list,
                i_view.HorizonY(),
                i_viewport.x - 20.f,
                i_viewport.x + i_viewport.width + 20.f,
                i_view.Heading() * 9.f * pixels - i_look.backOffset.x * 40.f * pixels,
                std::max(0.3f, i_look.backScale.y / 1.2f) * pixels,
                engine::Mathf::Clamp01(i_look.backAlpha),
                i_look.fog,
                i_look.time};
  PaintTheme(layers, LeafName(i_look.backSprite));
  // Haze where the land meets the sky.
  const Rgba haze = i_look.fog.WithAlpha(static_cast<std::uint8_t>(110.f * layers.alpha));
  // Painted after the theme so it veils the feet of all its layers. Both ends share one colour and
  // differ only in alpha, which keeps the fade free of a dark or tinted edge.
  o_list.AddRect({layers.left, layers.horizon - 60.f * pixels}, {layers.right, layers.horizon + 4.f}, haze.WithAlpha(0), haze);
}

void PaintFloor(DrawList& o_list, const StageView& i_view, const Viewport& i_viewport, const SceneryLook& i_look) {
  const FloorStyle style = FloorOf(LeafName(i_look.floorMaterial));
  // Multiplies channel by channel, with 255 meaning unchanged: 200 under a tint of 128 becomes
  // 100. The result is always opaque, whatever the tint's alpha.
  auto tint = [&](Rgba c) {
    return Rgba{static_cast<std::uint8_t>(c.r * i_look.floorTint.r / 255), static_cast<std::uint8_t>(c.g * i_look.floorTint.g / 255),
                static_cast<std::uint8_t>(c.b * i_look.floorTint.b / 255), 255};
  };
  const Rgba a = tint(style.a), b = tint(style.b);
  // The floor fades toward a haze of its own colour, not the sky's, or it reads as water.
  const Rgba haze = Rgba::Lerp(i_look.fog, a, 0.45f);
  const float horizon = i_view.HorizonY();
  const float bottom = i_viewport.y + i_viewport.height;
  // The far floor fades into the fog at the horizon; the grid lies on top.
  if (horizon < bottom) {
    const float left = i_viewport.x, right = i_viewport.x + i_viewport.width;
    const float top = std::max(i_viewport.y, horizon);
    // The 0.6 equals the cap in FogAt, so the fill behind the grid has the tone of its most
    // distant tiles. Change the two together.
    const Rgba far = Rgba::Lerp(a, haze, 0.6f);
    o_list.AddRect({left, top}, {right, bottom}, far, a);
    if (const float m = i_look.margin; m > 0.f) {
      o_list.AddRect({left - m, top}, {left, bottom}, far, a);
      o_list.AddRect({right, top}, {right + m, bottom}, far, a);
      o_list.AddRect({left - m, bottom}, {right + m, bottom + m}, a);
    }
  }
  constexpr float kTile = 4.f;
  constexpr int kHalf = 11;  // tiles each way from the battle's centre
  const Vec3 center = StageView::kPivot;
  // The slide: whole tiles renumber the pattern (it moves on with the floor), the rest shifts it.
  const float travel = std::max(0.f, i_look.floorTravel);
  // Travel 10 gives 2 whole tiles and a slide of 2. When travel reaches 12 the slide drops to 0
  // while the renumbering grows by one, so the tile that was in one row is now drawn by the next
  // at the same spot and no jump is seen.
  const float wholeTiles = std::floor(travel / kTile);
  const float slide = travel - wholeTiles * kTile;
  // The remainder keeps the cast within int range on long travels. 4096 is even, so checks and
  // stripes keep their parity when it wraps.
  const int shift = static_cast<int>(std::fmod(wholeTiles, 4096.f));
  for (int row = -kHalf; row < kHalf; ++row) {
    // The pattern number of the row, as opposed to row, which is its place in the world. Colours
    // and details must use iz or they would stay behind while the floor slides.
    const int iz = row - shift;
    for (int ix = -kHalf; ix < kHalf; ++ix) {
      const float x0 = center.x + static_cast<float>(ix) * kTile;
      const float z0 = center.z + static_cast<float>(row) * kTile + slide;
      const auto p0 = i_view.Project({x0, 0.f, z0});
      const auto p1 = i_view.Project({x0 + kTile, 0.f, z0});
      const auto p2 = i_view.Project({x0 + kTile, 0.f, z0 + kTile});
      const auto p3 = i_view.Project({x0, 0.f, z0 + kTile});
      // A tile is dropped whole if any corner has no projection; the fill painted earlier shows in
      // its place.
      if (!p0 || !p1 || !p2 || !p3) continue;
      Rgba c;
      // Masking the low bit also works for negative sums, where a remainder would give -1 for odd
      // numbers.
      const bool odd = ((ix + iz) & 1) != 0;
      switch (style.pattern) {
        case FloorStyle::Pattern::CHECKER: c = odd ? a : b; break;
        case FloorStyle::Pattern::STRIPES: c = (iz & 1) ? a : b; break;
        case FloorStyle::Pattern::TILES: c = odd ? a : a.Shade(0.06f); break;
        case FloorStyle::Pattern::NOISE: c = Rgba::Lerp(a, b, Hash(ix * 7 + 100, iz + 100)); break;
      }
      // Fog is taken per corner instead of per tile, so the shading runs smoothly across the grid
      // without steps at tile edges.
      auto fogged = [&](const Projected& p) { return Rgba::Lerp(c, haze, FogAt(p.depth)); };
      o_list.AddQuad(p0->point, p1->point, p2->point, p3->point, fogged(*p0), fogged(*p1), fogged(*p2), fogged(*p3));
      if (style.pattern == FloorStyle::Pattern::TILES) {
        const Rgba grout = Rgba::Lerp(tint(style.detailColor), haze, FogAt(p0->depth)).WithAlpha(150);
        // Only two edges are drawn for each tile; the neighbours supply the others, so no joint is
        // painted twice. The minimum width of 0.5 keeps distant joints from vanishing.
        o_list.AddLine(p0->point, p1->point, std::max(0.5f, p0->scale * 0.08f), grout);
        o_list.AddLine(p0->point, p3->point, std::max(0.5f, p0->scale * 0.08f), grout);
      }
      // Scattered details on the nearer tiles.
      if (style.detail == FloorStyle::Detail::NONE || std::abs(ix) > 7 || row < -8) continue;
      for (int k = 0; k < 2; ++k) {
        // Built from the pattern numbers, so a detail keeps its shape and place on its tile as the
        // floor moves. Each tile has two candidates and each is kept about 55 percent of the time,
        // roughly one detail per tile.
        const int id = (ix + 50) * 131 + (iz + 50) * 7 + k;
        if (Hash(id, 5) > 0.55f) continue;
        const Vec3 w{x0 + Hash(id, 6) * kTile, 0.f, z0 + Hash(id, 7) * kTile};
        const auto p = i_view.Project(w);
        if (!p) continue;
        // Turns world sizes into canvas sizes at this depth, so the details shrink with distance
        // like the tiles.
        const float s = p->scale;
        const float fog = FogAt(p->depth);
        const Rgba dc = Rgba::Lerp(tint(style.detailColor), haze, fog);
        const Vec2 q = p->point;
        switch (style.detail) {
          case FloorStyle::Detail::TUFTS:
            // Three blades whose tips spread 1.6 times as far as their roots: a root at 0.12 leans
            // out to 0.192. Negative y points up on the canvas.
            for (float dx : {-0.12f, 0.f, 0.12f}) o_list.AddTriangle(q + Vec2{dx * s - 0.05f * s, 0.f}, q + Vec2{dx * s + 0.05f * s, 0.f}, q + Vec2{dx * s * 1.6f, -0.28f * s}, dc);
            break;
          case FloorStyle::Detail::PEBBLES:
            o_list.AddEllipse(q, {0.16f * s, 0.07f * s}, dc.Shade(0.1f), dc);
            break;
          case FloorStyle::Detail::PETALS:
            o_list.AddEllipse(q, {0.12f * s, 0.05f * s}, dc, dc.Shade(-0.1f), Hash(id, 8) * 180.f);
            break;
          case FloorStyle::Detail::CRACKS_GLOW: {
            const float glow = 0.7f + 0.3f * std::sin(i_look.time * 2.f + static_cast<float>(id));
            const Vec2 crack[] = {q + Vec2{-0.5f * s, 0.f}, q + Vec2{-0.1f * s, -0.05f * s}, q + Vec2{0.2f * s, 0.04f * s}, q + Vec2{0.6f * s, -0.02f * s}};
            // Takes the style's colour directly, without tint or fog, so the cracks look lit from
            // within. The pulse keeps alpha between 88 and 220, and the id in its phase stops them
            // from beating together.
            o_list.AddPolyline(crack, std::max(1.f, 0.08f * s), style.detailColor.WithAlpha(static_cast<std::uint8_t>(220 * glow)));
            break;
          }
          case FloorStyle::Detail::CRATERS:
            o_list.AddEllipse(q, {0.4f * s, 0.12f * s}, dc, dc.Shade(0.15f));
            break;
          case FloorStyle::Detail::DASHES:
            // Restricted to one column of tiles, so the marks form a single lane along the
            // direction in which the floor slides.
            if (ix == 0) o_list.AddEllipse(q, {0.08f * s, 0.4f * s * 0.3f}, dc, dc);
            break;
          case FloorStyle::Detail::SHELLS:
            o_list.AddArc(q, 0.f, 0.12f * s, 180.f, 360.f, dc, dc.Shade(-0.15f), 6);
            break;
          case FloorStyle::Detail::BUBBLES:
            o_list.AddRing(q, 0.06f * s, 0.1f * s, dc.WithAlpha(60), dc.WithAlpha(200), 10);
            break;
          case FloorStyle::Detail::LEAVES:
            o_list.AddEllipse(q, {0.14f * s, 0.05f * s}, dc, dc.Shade(-0.2f), Hash(id, 9) * 180.f);
            break;
          case FloorStyle::Detail::NONE: break;
        }
      }
    }
  }
}

}  // namespace rb::look
