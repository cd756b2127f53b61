// The screens' own frames and decorations for SpriteArt: backgrounds, bars, plates, buttons,
// map pins and tiles, banners and light effects, the gem-box insect, and the menu's icon
// tiles. Frames are drawn near white so the colour a screen gives its Image decides the look.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "sdl/sprite_art.hpp"
#include "sdl/sprite_shapes.hpp"

namespace rb::sdl {
namespace {

using engine::Vec2;
using look::DrawList;
using look::Rgba;
using namespace shapes;

constexpr Rgba kWhite{255, 255, 255, 255};
// Dark, slightly see-through outline colour shared by Pin and GemBox, so the two sets of art keep
// the same edge.
const Rgba kEdge = Rgba::Hex(0x1E1A28, 230);

// A full-screen backdrop: a soft vertical gradient, a glow high up and a darker foot.
void Backdrop(DrawList& l, float w, float h, std::string_view) {
  // The two gradients meet at 60% of the height with the same grey, so no seam shows there; change
  // one of the 0xD8D8DE values and the other must follow.
  l.AddRect({0, 0}, {w, h * 0.6f}, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xD8D8DE));
  l.AddRect({0, h * 0.6f}, {w, h}, Rgba::Hex(0xD8D8DE), Rgba::Hex(0x9C9CA6));
  // Centre and radius are both 0.3 of the height, so the glow starts at the top edge and has faded
  // to nothing exactly where the lower gradient begins.
  l.AddEllipse({w * 0.5f, h * 0.3f}, {w * 0.5f, h * 0.3f}, Rgba{255, 255, 255, 90}, Rgba{255, 255, 255, 0});
}

// The map's ground: a backdrop with scattered tufts, the same for the same size.
void MapBack(DrawList& l, float w, float h, std::string_view i_name) {
  l.AddRect({0, 0}, {w, h}, Rgba::Hex(0xF4F4F4), Rgba::Hex(0xD4D4D4));
  // Seeding from the name and size instead of a global random source keeps the tufts in place when
  // the ground is painted again.
  std::uint32_t seed = Hash(i_name) ^ static_cast<std::uint32_t>(w * 7.f + h * 13.f);
  // A linear congruential step that relies on unsigned wrap-around. The low bits of such a
  // generator repeat quickly, so they are dropped; the 24 bits kept fit a float exactly and give a
  // value from 0 up to but not including 1.
  const auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  // Tuft count follows the area: 1080 by 1920 gives 230, while 300 by 200 gives 6 and is raised to
  // 8. The cap of 400 limits the geometry on very large maps.
  const int count = std::clamp(static_cast<int>(w * h / 9000.f), 8, 400);
  for (int i = 0; i < count; ++i) {
    // Braces evaluate left to right, so x is always drawn before y. A tuft uses four draws (x, y,
    // radius, shade), and adding or reordering one changes the whole pattern.
    const Vec2 at{next() * w, next() * h};
    const float r = 3.f + next() * 9.f;
    const bool light = next() > 0.5f;
    // Centre and rim share the same RGB and differ in alpha, so a tuft fades out without shifting
    // colour.
    l.AddEllipse(at, {r * 1.6f, r}, light ? Rgba{255, 255, 255, 70} : Rgba{120, 120, 120, 50},
                 light ? Rgba{255, 255, 255, 0} : Rgba{120, 120, 120, 0});
  }
}

void PanelBack(DrawList& l, float w, float h, std::string_view) {
  // Capping the side at 200 stops the corner radius at 24, so large panels keep modest corners.
  const float r = std::min({w, h, 200.f}) * 0.12f;
  const float rim = std::clamp(std::min(w, h) * 0.012f, 2.f, 5.f);
  RoundedGradient(l, {0, 0}, {w, h}, r, kWhite, Rgba::Hex(0xE8E8E8));
  // The inner face is inset by the rim and its radius shrinks by the same amount, which keeps the
  // rim evenly wide around the corners. On tiny panels the rim can exceed the radius, hence the
  // floor at zero.
  RoundedGradient(l, {rim, rim}, {w - rim, h - rim}, std::max(0.f, r - rim), Rgba::Hex(0xC8C8CC), Rgba::Hex(0xA8A8B0));
}

void TopBar(DrawList& l, float w, float h, std::string_view) {
  l.AddRect({0, 0}, {w, h}, Rgba::Hex(0xE8E8EC), Rgba::Hex(0xC0C0C8));
  const float edge = std::clamp(h * 0.04f, 2.f, 5.f);
  l.AddRect({0, h - edge}, {w, h}, kWhite);
  // This shadow lies below h, outside the bar's own box, so it falls on whatever was drawn beneath
  // the bar. A bar 100 high has an edge of 4 and a shadow 8 deep.
  l.AddRect({0, h}, {w, h + edge * 2.f}, Rgba{0, 0, 0, 60}, Rgba{0, 0, 0, 0});
}

// Pills and plates behind numbers and names.
void Plate(DrawList& l, float w, float h, float i_roundness) {
  const float r = std::min(w, h) * i_roundness;
  RoundedGradient(l, {0, 0}, {w, h}, r, kWhite, Rgba::Hex(0xE6E6E6));
}

// Draws a dark body shifted down by the lip, then a light face that stops one lip short of the
// bottom, so the body shows as a raised lower edge. At a height of 80 the lip is 6.4 and the face
// ends at 73.6. ButtonBoss and ButtonNext paint this first and add their symbol on top.
void Button(DrawList& l, float w, float h, std::string_view) {
  const float r = std::min(w, h) * 0.26f;
  const float lip = std::clamp(h * 0.08f, 2.f, 8.f);
  RoundedGradient(l, {0, lip}, {w, h}, r, Rgba::Hex(0x8C8C96), Rgba::Hex(0x6C6C74));
  RoundedGradient(l, {0, 0}, {w, h - lip}, r, kWhite, Rgba::Hex(0xD2D2DA));
  RoundedGradient(l, {w * 0.05f, h * 0.07f}, {w * 0.95f, h * 0.4f}, r * 0.6f, Rgba{255, 255, 255, 160},
                  Rgba{255, 255, 255, 20});
}

void ButtonBoss(DrawList& l, float w, float h, std::string_view i_name) {
  Button(l, w, h, i_name);
  // A small crown at the left end.
  const float s = std::min(w, h) * 0.42f;
  // 0.46 of the height is the middle of the button's face rather than of its box, since the lip
  // usually takes the bottom 8%. On a 300 by 80 button s is 33.6, so x becomes 43.68 instead of 54
  // and the crown stays near the left end.
  const Vec2 c{std::min(w * 0.18f, s * 1.3f), h * 0.46f};
  // Seven points running from the left foot over three tips and two notches to the right foot. The
  // notches make the shape concave, so it can't go through AddConvexPolygon.
  const std::vector<Vec2> crown{{c.x - s * 0.6f, c.y + s * 0.4f}, {c.x - s * 0.7f, c.y - s * 0.45f},
                                {c.x - s * 0.25f, c.y - s * 0.05f}, {c.x, c.y - s * 0.6f},
                                {c.x + s * 0.25f, c.y - s * 0.05f}, {c.x + s * 0.7f, c.y - s * 0.45f},
                                {c.x + s * 0.6f, c.y + s * 0.4f}};
  // The outline goes down before the fill, which then covers its inner half.
  l.AddPolyline(crown, s * 0.12f, Rgba{60, 40, 20, 200}, true);
  // Fans out from the middle of the crown's base, a point that sees the whole outline. The loop
  // covers the five edges from point 1 to point 6 and the line after it adds edge 0 to 1; the base
  // edge needs no triangle because the fan's centre lies on it.
  for (std::size_t i = 1; i + 1 < crown.size(); ++i) l.AddTriangle({c.x, c.y + s * 0.4f}, crown[i], crown[i + 1], Rgba::Hex(0xFFE08A));
  l.AddTriangle(crown[0], crown[1], {c.x, c.y + s * 0.4f}, Rgba::Hex(0xFFE08A));
}

void ButtonClose(DrawList& l, float w, float h, std::string_view) {
  const float s = std::min(w, h) * 0.5f;
  const Vec2 c{w * 0.5f, h * 0.5f};
  l.AddCircle(c, s, Rgba::Hex(0x707078));
  // The face is 12% smaller than the disc beneath it, and that difference is the visible rim.
  l.AddEllipse(c, {s * 0.88f, s * 0.88f}, kWhite, Rgba::Hex(0xD6D6DE));
  l.AddLine({c.x - s * 0.38f, c.y - s * 0.38f}, {c.x + s * 0.38f, c.y + s * 0.38f}, s * 0.2f, Rgba::Hex(0x505058));
  l.AddLine({c.x + s * 0.38f, c.y - s * 0.38f}, {c.x - s * 0.38f, c.y + s * 0.38f}, s * 0.2f, Rgba::Hex(0x505058));
}

void ButtonNext(DrawList& l, float w, float h, std::string_view i_name) {
  Button(l, w, h, i_name);
  const float s = std::min(w, h) * 0.22f;
  // The arrow sits at least twice its size from the right end, or 12% of the width if that is
  // more: on a 300 by 80 button 36 beats 35.2, giving x = 264. The height matches the middle of
  // the face, as in ButtonBoss.
  const Vec2 c{w - std::max(s * 2.f, w * 0.12f), h * 0.46f};
  l.AddTriangle({c.x - s * 0.6f, c.y - s}, {c.x + s * 0.8f, c.y}, {c.x - s * 0.6f, c.y + s}, Rgba{60, 60, 60, 170});
}

void LightRays(DrawList& l, float w, float h, std::string_view) {
  const Vec2 c{w * 0.5f, h * 0.5f};
  const float r = std::min(w, h) * 0.5f;
  constexpr int kRays = 14;
  // Rays start 360/14, about 25.7 degrees, apart and are about 11.6 degrees wide, so the gaps are
  // a little wider than the rays. The colour runs from nearly solid at the centre to clear at the
  // rim.
  for (int i = 0; i < kRays; ++i) {
    const float a0 = (static_cast<float>(i) / kRays) * 2.f * engine::Mathf::PI;
    const float a1 = a0 + engine::Mathf::PI / kRays * 0.9f;
    l.AddTriangle(c, {c.x + std::cos(a0) * r, c.y + std::sin(a0) * r}, {c.x + std::cos(a1) * r, c.y + std::sin(a1) * r},
                  Rgba{255, 255, 255, 230}, Rgba{255, 255, 255, 0}, Rgba{255, 255, 255, 0});
  }
  // A soft glow over the hub hides the point where the triangles meet.
  l.AddEllipse(c, {r * 0.45f, r * 0.45f}, Rgba{255, 255, 255, 200}, Rgba{255, 255, 255, 0});
}

void Ring(DrawList& l, float w, float h, std::string_view) {
  const float r = std::min(w, h) * 0.5f;
  // The band takes the outer fifth of the radius and stays circular in a box that isn't square,
  // unlike Dot, which stretches to fill its box.
  l.AddRing({w * 0.5f, h * 0.5f}, r * 0.8f, r, kWhite, kWhite);
}

void Dot(DrawList& l, float w, float h, std::string_view) {
  l.AddEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, kWhite, Rgba::Hex(0xE0E0E0));
}

// A pin is a round head plus a triangle whose top corners lie inside the head, so the join is
// hidden. Both are drawn in the edge colour first and then slightly smaller in i_color, leaving an
// outline. In a 100 by 100 box the head is centred at y = 35 with its top at 9, the tip is at 90
// and the ground shadow at 91.
void Pin(DrawList& l, float w, float h, Rgba i_color, bool i_glow, bool i_locked) {
  const float s = std::min(w, h) * 0.5f;
  const Vec2 c{w * 0.5f, h * 0.5f};
  if (i_glow) l.AddEllipse(c, {s, s}, Rgba{255, 230, 120, 160}, Rgba{255, 230, 120, 0});
  const Vec2 head{c.x, c.y - s * 0.3f};
  l.AddEllipse({c.x, c.y + s * 0.82f}, {s * 0.35f, s * 0.12f}, Rgba{0, 0, 0, 90}, Rgba{0, 0, 0, 0});
  l.AddTriangle({head.x - s * 0.44f, head.y + s * 0.16f}, {head.x + s * 0.44f, head.y + s * 0.16f}, {c.x, c.y + s * 0.8f},
                kEdge);
  l.AddCircle(head, s * 0.52f, kEdge);
  l.AddTriangle({head.x - s * 0.38f, head.y + s * 0.16f}, {head.x + s * 0.38f, head.y + s * 0.16f}, {c.x, c.y + s * 0.7f},
                i_color);
  l.AddCircle(head, s * 0.46f, i_color);
  l.AddEllipse({head.x - s * 0.14f, head.y - s * 0.16f}, {s * 0.14f, s * 0.1f}, Rgba{255, 255, 255, 200},
               Rgba{255, 255, 255, 0});
  if (i_locked) {
    l.AddRect({head.x - s * 0.2f, head.y - s * 0.05f}, {head.x + s * 0.2f, head.y + s * 0.22f}, Rgba::Hex(0x40404A));
    // With y pointing down, 180 to 360 degrees is the upper half of the circle, which forms the
    // padlock's shackle above its body.
    l.AddArc({head.x, head.y - s * 0.05f}, s * 0.09f, s * 0.15f, 180.f, 360.f, Rgba::Hex(0x40404A), Rgba::Hex(0x40404A));
  } else {
    l.AddCircle(head, s * 0.17f, kWhite);
  }
}

void AreaTile(DrawList& l, float w, float h, Rgba i_top, Rgba i_bottom, bool i_selected, bool i_locked) {
  const float r = std::min(w, h) * 0.2f;
  // The gold plate reaches 4 units beyond the tile on each side and must be drawn first; the tile
  // then covers its middle and leaves a frame. The screen needs that much free space around a
  // selected tile.
  if (i_selected) RoundedGradient(l, {-4.f, -4.f}, {w + 4.f, h + 4.f}, r + 4.f, Rgba::Hex(0xFFE27A), Rgba::Hex(0xF0A030));
  RoundedGradient(l, {0, 0}, {w, h}, r, i_top, i_bottom);
  RoundedGradient(l, {w * 0.08f, h * 0.06f}, {w * 0.92f, h * 0.38f}, r * 0.6f, Rgba{255, 255, 255, 90},
                  Rgba{255, 255, 255, 0});
  if (i_locked) {
    const float s = std::min(w, h) * 0.2f;
    // The padlock sits slightly below the middle to leave room for the shackle. On a 100 by 100
    // tile s is 20, so the body spans x 30 to 70 and y 49 to 73.
    const Vec2 c{w * 0.5f, h * 0.55f};
    l.AddArc({c.x, c.y - s * 0.3f}, s * 0.45f, s * 0.7f, 180.f, 360.f, Rgba::Hex(0x505058), Rgba::Hex(0x505058));
    RoundedGradient(l, {c.x - s, c.y - s * 0.3f}, {c.x + s, c.y + s * 0.9f}, s * 0.2f, Rgba::Hex(0x606068),
                    Rgba::Hex(0x484850));
  }
}

void TabCursor(DrawList& l, float w, float h, std::string_view) {
  const float r = std::min(w, h) * 0.3f;
  RoundedGradient(l, {0, 0}, {w, h}, r, Rgba{255, 255, 255, 255}, Rgba{255, 255, 255, 170});
}

// A flame drawn light, so its colour comes from the screen.
void Fire(DrawList& l, float w, float h, std::string_view) {
  // The tallest tongue rises 2.1 times s above the base, so 0.42 of the height keeps it inside the
  // box: at 100 by 100 its tip is at 92 - 88.2 = 3.8.
  const float s = std::min(w * 0.5f, h * 0.42f);
  const float base = h * 0.92f;
  // One tongue is a tip followed by 15 points around a circle that rests on the base line, swept
  // from the right side through the bottom to the left. The circle moves by half of i_dx and the
  // tip by all of it, so side tongues lean outwards.
  const auto tongue = [&](float i_scale, float i_dx, Rgba i_color) {
    std::vector<Vec2> pts{{w * 0.5f + i_dx * s, base - s * 2.1f * i_scale}};
    for (int i = 0; i <= 14; ++i) {
      // The arc runs from -33 to 213 degrees. On an upright tongue these ends are close to where
      // lines from the tip touch the circle, so the straight sides run smoothly into the round
      // foot.
      const float a = (-33.f + 246.f * static_cast<float>(i) / 14.f) * engine::Mathf::Deg2Rad;
      pts.push_back({w * 0.5f + i_dx * s * 0.5f + std::cos(a) * s * 0.75f * i_scale,
                     base - s * 0.75f * i_scale + std::sin(a) * s * 0.75f * i_scale});
    }
    l.AddConvexPolygon(pts, i_color);
  };
  // Painted back to front: the side tongues first, then ever smaller and lighter ones sharing the
  // same base, which build up the bright core.
  tongue(0.75f, -0.55f, Rgba{255, 150, 150, 170});
  tongue(0.75f, 0.55f, Rgba{255, 150, 150, 170});
  tongue(1.f, 0.f, Rgba{255, 190, 170, 220});
  tongue(0.62f, 0.f, Rgba{255, 235, 215, 240});
  tongue(0.32f, 0.f, kWhite);
}

// A band across the screen, fading out at both ends (banners, the boss message).
void Band(DrawList& l, float w, float h, float i_edgeFade) {
  const float fade = w * 0.18f;
  const Rgba solid{255, 255, 255, 255};
  const Rgba clear{255, 255, 255, 0};
  const float top = h * i_edgeFade, bottom = h * (1.f - i_edgeFade);
  // One row is three quads: fade in, solid, fade out. i_a colours the upper edge and i_b the
  // lower; at a width of 1000 the solid part runs from 180 to 820.
  const auto row = [&](float i_y0, float i_y1, Rgba i_a, Rgba i_b) {
    l.AddQuad({0, i_y0}, {fade, i_y0}, {fade, i_y1}, {0, i_y1}, clear, i_a, i_b, clear);
    l.AddQuad({fade, i_y0}, {w - fade, i_y0}, {w - fade, i_y1}, {fade, i_y1}, i_a, i_a, i_b, i_b);
    l.AddQuad({w - fade, i_y0}, {w, i_y0}, {w, i_y1}, {w - fade, i_y1}, i_a, clear, clear, i_b);
  };
  // With no vertical fade the outer rows would have zero height, so they are skipped.
  if (top > 0.f) row(0.f, top, clear, solid);
  row(top, bottom, solid, solid);
  if (top > 0.f) row(bottom, h, solid, clear);
}

void GemBox(DrawList& l, float w, float h, std::string_view) {
  const float s = std::min(w, h) * 0.5f;
  const Vec2 c{w * 0.5f, h * 0.52f};
  // Wings behind, then the shell with a ruby on it.
  l.AddEllipse({c.x - s * 0.5f, c.y - s * 0.35f}, {s * 0.5f, s * 0.28f}, Rgba{230, 245, 255, 210}, Rgba{170, 210, 255, 90},
               -25.f);
  l.AddEllipse({c.x + s * 0.5f, c.y - s * 0.35f}, {s * 0.5f, s * 0.28f}, Rgba{230, 245, 255, 210}, Rgba{170, 210, 255, 90},
               25.f);
  l.AddLine({c.x - s * 0.12f, c.y - s * 0.5f}, {c.x - s * 0.3f, c.y - s * 0.85f}, s * 0.05f, kEdge);
  l.AddLine({c.x + s * 0.12f, c.y - s * 0.5f}, {c.x + s * 0.3f, c.y - s * 0.85f}, s * 0.05f, kEdge);
  // The dark ellipse is 0.06 of s larger than the gold one drawn over it, which leaves the
  // outline.
  l.AddEllipse(c, {s * 0.5f, s * 0.6f}, kEdge, kEdge);
  l.AddEllipse(c, {s * 0.44f, s * 0.54f}, Rgba::Hex(0xFFD54F), Rgba::Hex(0xC98A0A));
  l.AddLine({c.x, c.y - s * 0.5f}, {c.x, c.y + s * 0.5f}, s * 0.04f, Rgba{90, 60, 10, 200});
  l.AddCircle({c.x, c.y - s * 0.58f}, s * 0.18f, Rgba::Hex(0x3A2A10));
  const std::vector<Vec2> gem{{c.x - s * 0.22f, c.y - s * 0.02f}, {c.x, c.y - s * 0.24f}, {c.x + s * 0.22f, c.y - s * 0.02f},
                              {c.x, c.y + s * 0.3f}};
  // Drawn after the shell's centre line so the ruby covers it. The four points form a convex kite,
  // as the fill call needs.
  l.AddPolyline(gem, s * 0.05f, kEdge, true);
  l.AddConvexPolygon(gem, Rgba::Hex(0xF0508A), Rgba::Hex(0xB0104A));
  l.AddEllipse({c.x - s * 0.06f, c.y - s * 0.08f}, {s * 0.06f, s * 0.035f}, Rgba{255, 255, 255, 220}, Rgba{255, 255, 255, 0});
}

// Menu tiles: a light rounded tile (the button's colour) with the icon pressed into it.
std::string IconFor(std::string_view i_name) {
  struct Alias {
    std::string_view name;
    std::string_view icon;
  };
  // Maps menu entry names to icon names that differ from them. Keep the array size equal to the
  // number of entries: spare slots would hold empty names, which an empty i_name would match.
  static constexpr std::array<Alias, 14> kAliases{{{"Map", "UI/Map"},         {"Skill", "UI/Book"},
                                                   {"Merc", "UI/People"},     {"Artifact", "UI/Vase"},
                                                   {"Achieve", "UI/Trophy"},  {"Rank", "UI/Star"},
                                                   {"Rebirth", "UI/Rebirth"}, {"Dungeon", "UI/Skull"},
                                                   {"Cloth", "UI/Shirt"},     {"Shop", "UI/Shop"},
                                                   {"Setting", "UI/Gear"},    {"Relic", "UI/Gem"},
                                                   {"Boss", "UI/Boss"},       {"Potion", "UI/Potion"}}};
  for (const Alias& a : kAliases) {
    if (a.name == i_name) return std::string(a.icon);
  }
  // Names without an alias are looked up under UI/ unchanged; IconTile checks whether such an icon
  // exists.
  return "UI/" + std::string(i_name);
}

// Paints the tile, draws the icon into a list of its own, then copies those triangles twice in
// grey tones to make it look pressed in. i_name must begin with the full family prefix, since its
// length is cut off unchecked and substr throws on a shorter name.
void IconTile(DrawList& l, float w, float h, std::string_view i_name) {
  const std::string_view key = i_name.substr(std::string_view("Image/Icon/").size());
  const float r = std::min(w, h) * 0.24f;
  RoundedGradient(l, {0, 0}, {w, h}, r, kWhite, Rgba::Hex(0xC8C8C8));
  RoundedGradient(l, {w * 0.07f, h * 0.06f}, {w * 0.93f, h * 0.4f}, r * 0.6f, Rgba{255, 255, 255, 150},
                  Rgba{255, 255, 255, 10});
  const std::string icon = IconFor(key);
  // The icon gets a separate list so its vertices can be shifted and recoloured before they reach
  // l. Reading from glyph while appending to l also keeps the vertex references below valid.
  DrawList glyph;
  const float inset = std::min(w, h) * 0.16f;
  if (SpriteArt::Has(icon)) {
    SpriteArt::Paint(icon, w - inset * 2.f, h - inset * 2.f, glyph);
  } else {
    // Fallback for an unregistered icon. The inset is subtracted here because the copy step adds
    // it back, which puts the star at the tile's centre.
    Star(glyph, {w * 0.5f - inset, h * 0.5f - inset}, std::min(w, h) * 0.32f, std::min(w, h) * 0.14f, 5, kWhite);
  }
  // Pressed in: each colour becomes a dark tone of its brightness, with a light lower edge.
  const auto& v = glyph.vertices();
  const auto& idx = glyph.indices();
  // Reduces a colour to a grey of i_base plus i_gain times its brightness and keeps the alpha, so
  // soft edges stay soft. With 0.12 and 0.3, black becomes 30 and white 107; with 0.95 and 0.05
  // the result stays between 242 and 255.
  const auto tone = [](Rgba i_c, float i_base, float i_gain) {
    const float lum = (0.299f * i_c.r + 0.587f * i_c.g + 0.114f * i_c.b) / 255.f;
    const auto c = static_cast<std::uint8_t>(std::clamp((i_base + i_gain * lum) * 255.f, 0.f, 255.f));
    return Rgba{c, c, c, i_c.a};
  };
  // The light copy goes first, moved down by 2% of the height but at least 1, and the dark copy
  // then covers all but its lower edge. Swapping the passes would hide the dark icon.
  for (int pass = 0; pass < 2; ++pass) {
    const float dy = pass == 0 ? std::max(1.f, h * 0.02f) : 0.f;
    // Indices come in threes; writing the test as i + 2 < size also copes with an empty list,
    // where size - 2 would wrap.
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
      const auto& a = v[static_cast<std::size_t>(idx[i])];
      const auto& b = v[static_cast<std::size_t>(idx[i + 1])];
      const auto& c = v[static_cast<std::size_t>(idx[i + 2])];
      const auto at = [&](const look::Vertex& p) { return Vec2{p.x + inset, p.y + inset + dy}; };
      if (pass == 0) {
        l.AddTriangle(at(a), at(b), at(c), tone(a.color, 0.95f, 0.05f), tone(b.color, 0.95f, 0.05f),
                      tone(c.color, 0.95f, 0.05f));
      } else {
        l.AddTriangle(at(a), at(b), at(c), tone(a.color, 0.12f, 0.3f), tone(b.color, 0.12f, 0.3f),
                      tone(c.color, 0.12f, 0.3f));
      }
    }
  }
}

}  // namespace

// Ties the painters to the names screens ask for, so it has to run before those sprites are
// painted. The icons used by IconTile are looked up at paint time and may be registered after
// this.
void RegisterScreenArt() {
  for (const char* name : {"UI/TitleBack", "UI/IntroBack", "UI/ReviveBack", "UI/ClothBack"}) {
    SpriteArt::Register(name, Backdrop);
  }
  SpriteArt::Register("UI/MapBack", MapBack);
  SpriteArt::Register("UI/PanelBack", PanelBack);
  SpriteArt::Register("UI/TopBar", TopBar);
  SpriteArt::Register("UI/BarBack", [](DrawList& l, float w, float h, std::string_view) {
    const float r = std::min(w, h) * 0.5f;
    // The gradient runs from grey down to white, the reverse of Plate, so the bar looks sunken
    // rather than raised.
    RoundedGradient(l, {0, 0}, {w, h}, r, Rgba::Hex(0xE8E8E8), kWhite);
  });
  SpriteArt::Register("UI/CurrencyBack", [](DrawList& l, float w, float h, std::string_view) { Plate(l, w, h, 0.5f); });
  SpriteArt::Register("UI/CountBack", [](DrawList& l, float w, float h, std::string_view) {
    l.AddEllipse({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, kWhite, Rgba::Hex(0xE6E6E6));
  });
  SpriteArt::Register("UI/InfoBack", [](DrawList& l, float w, float h, std::string_view) { Plate(l, w, h, 0.12f); });
  SpriteArt::Register("UI/NamePlate", [](DrawList& l, float w, float h, std::string_view) { Plate(l, w, h, 0.5f); });
  SpriteArt::Register("UI/ButtonStart", Button);
  SpriteArt::Register("UI/ButtonNext", ButtonNext);
  SpriteArt::Register("UI/ButtonBoss", ButtonBoss);
  SpriteArt::Register("UI/ButtonClose", ButtonClose);
  SpriteArt::Register("UI/RageButton", [](DrawList& l, float w, float h, std::string_view) {
    l.AddRect({0, 0}, {w, h}, kWhite);
  });
  SpriteArt::Register("UI/LightRays", LightRays);
  SpriteArt::Register("UI/Ring", Ring);
  SpriteArt::Register("UI/PathDot", Dot);
  SpriteArt::Register("UI/MapPin", [](DrawList& l, float w, float h, std::string_view) {
    Pin(l, w, h, Rgba::Hex(0xE0443C), false, false);
  });
  SpriteArt::Register("UI/MapPinSelected", [](DrawList& l, float w, float h, std::string_view) {
    Pin(l, w, h, Rgba::Hex(0xFFC83D), true, false);
  });
  SpriteArt::Register("UI/MapPinLocked", [](DrawList& l, float w, float h, std::string_view) {
    Pin(l, w, h, Rgba::Hex(0x8A8A94), false, true);
  });
  SpriteArt::Register("UI/AreaSelected", [](DrawList& l, float w, float h, std::string_view) {
    AreaTile(l, w, h, Rgba::Hex(0x7ED957), Rgba::Hex(0x3F9A2E), true, false);
  });
  SpriteArt::Register("UI/AreaOpen", [](DrawList& l, float w, float h, std::string_view) {
    AreaTile(l, w, h, Rgba::Hex(0x6CC4E8), Rgba::Hex(0x2F7FB0), false, false);
  });
  SpriteArt::Register("UI/AreaLocked", [](DrawList& l, float w, float h, std::string_view) {
    AreaTile(l, w, h, Rgba::Hex(0x9A9AA4), Rgba::Hex(0x6A6A74), false, true);
  });
  SpriteArt::Register("UI/TabCursor", TabCursor);
  SpriteArt::Register("UI/Fire", Fire);
  // The boss band keeps hard upper and lower edges, while the banner shadow also fades vertically.
  SpriteArt::Register("UI/BossBand", [](DrawList& l, float w, float h, std::string_view) { Band(l, w, h, 0.f); });
  SpriteArt::Register("UI/BannerShadow", [](DrawList& l, float w, float h, std::string_view) { Band(l, w, h, 0.3f); });
  SpriteArt::Register("Image/GemBox", GemBox);
  // This prefix and the one IconTile strips must change together, or the icon keys would be cut in
  // the wrong place.
  SpriteArt::RegisterFamily("Image/Icon/", IconTile);
  // Every achievement wears the trophy tile of its menu entry.
  SpriteArt::RegisterFamily("Image/Achieve/",
                            [](DrawList& l, float w, float h, std::string_view) { IconTile(l, w, h, "Image/Icon/Achieve"); });
}

}  // namespace rb::sdl
