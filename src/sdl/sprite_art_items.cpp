// The game's item pictures for SpriteArt: currencies, potions, reward backgrounds, and the
// families of pictures named per record (mercenaries, outfits, relics, skills, artifacts,
// backdrops, floors), where the name picks the colours and details.
#include <algorithm>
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

// Same value as the constant in sprite_art_icons.cpp, but a separate one: change both to keep
// items and icons alike.
const Rgba kEdge = Rgba::Hex(0x1E1A28, 230);

// Maps picture coordinates of -1..1, y down, onto the centred square of the box. At 100 x 60, c is
// (50, 30) and s is 30, so P(-0.5, 0.5) gives (35, 45).
struct Box {
  Vec2 c;
  float s;  // half of the smaller side
  Box(float i_w, float i_h) : c{i_w * 0.5f, i_h * 0.5f}, s(std::min(i_w, i_h) * 0.5f) {}
  Vec2 P(float i_x, float i_y) const { return {c.x + i_x * s, c.y + i_y * s}; }
  float L(float i_len) const { return i_len * s; }
};

void CoinGold(DrawList& l, float w, float h, std::string_view) {
  const Box b(w, h);
  ShinyDisc(l, b.c, b.L(0.95f), Rgba::Hex(0xFFD54F), Rgba::Hex(0xE0A800));
  // An embossed star on the face.
  Star(l, b.P(0.02f, 0.04f), b.L(0.42f), b.L(0.19f), 5, Rgba::Hex(0xC78C00));
  // Slightly smaller than the dark star and not shifted, so the dark one shows mainly at the lower
  // right, like a shadow.
  Star(l, b.c, b.L(0.4f), b.L(0.18f), 5, Rgba::Hex(0xFFF3B0));
}

void CoinCrystal(DrawList& l, float w, float h, std::string_view) {
  const Box b(w, h);
  const Rgba ruby = Rgba::Hex(0xE91E63);
  const std::vector<Vec2> outline{b.P(-0.55f, -0.8f), b.P(0.55f, -0.8f), b.P(0.95f, -0.25f), b.P(0.f, 0.95f),
                                  b.P(-0.95f, -0.25f)};
  // The fill that follows covers the inner half of this line, leaving a rim of 0.05 outside the
  // stone.
  l.AddPolyline(outline, b.L(0.1f), kEdge, true);
  l.AddConvexPolygon(outline, ruby);
  // Five facets meet at (0, -0.25) and together cover the whole outline. Their shades, from 0.55
  // at the top to -0.3 at the lower right, suggest light from the upper left.
  l.AddTriangle(b.P(-0.55f, -0.8f), b.P(0.f, -0.25f), b.P(-0.95f, -0.25f), ruby.Shade(0.35f));
  l.AddTriangle(b.P(-0.55f, -0.8f), b.P(0.55f, -0.8f), b.P(0.f, -0.25f), ruby.Shade(0.55f));
  l.AddTriangle(b.P(0.55f, -0.8f), b.P(0.95f, -0.25f), b.P(0.f, -0.25f), ruby.Shade(0.1f));
  l.AddTriangle(b.P(-0.95f, -0.25f), b.P(0.f, -0.25f), b.P(0.f, 0.95f), ruby.Shade(-0.05f));
  l.AddTriangle(b.P(0.f, -0.25f), b.P(0.95f, -0.25f), b.P(0.f, 0.95f), ruby.Shade(-0.3f));
  l.AddEllipse(b.P(-0.45f, -0.5f), {b.L(0.16f), b.L(0.08f)}, Rgba{255, 255, 255, 220}, Rgba{255, 255, 255, 0}, -35.f);
}

void CoinRevive(DrawList& l, float w, float h, std::string_view) {
  const Box b(w, h);
  ShinyDisc(l, b.c, b.L(0.95f), Rgba::Hex(0x9575CD), Rgba::Hex(0x5E35B1));
  l.AddArc(b.c, b.L(0.3f), b.L(0.45f), 30.f, 320.f, Rgba::Hex(0xEDE7F6), Rgba::Hex(0xEDE7F6));
  // The arrow head belongs at the end of the arc: 320 degrees, at radius 0.375, midway between the
  // arc's radii of 0.3 and 0.45. That is about (0.29, -0.24) from the centre.
  const float a = 320.f * engine::Mathf::Deg2Rad;
  const Vec2 end = b.P(std::cos(a) * 0.375f, std::sin(a) * 0.375f);
  l.AddTriangle({end.x - b.L(0.2f), end.y - b.L(0.12f)}, {end.x + b.L(0.2f), end.y - b.L(0.12f)},
                {end.x + b.L(0.05f), end.y + b.L(0.22f)}, Rgba::Hex(0xEDE7F6));
}

void Bottle(DrawList& l, float w, float h, Rgba i_liquid) {
  const Box b(w, h);
  // Neck and cork, then the round belly with the liquid and a glint.
  RoundedGradient(l, b.P(-0.24f, -0.95f), b.P(0.24f, -0.7f), b.L(0.06f), Rgba::Hex(0xB07A4A), Rgba::Hex(0x7A4E2A));
  l.AddRect(b.P(-0.18f, -0.72f), b.P(0.18f, -0.25f), Rgba{220, 235, 245, 200});
  l.AddCircle(b.P(0.f, 0.3f), b.L(0.66f), kEdge);
  l.AddCircle(b.P(0.f, 0.3f), b.L(0.6f), Rgba{220, 235, 245, 200});
  // Smaller than the glass and set 0.06 lower, so a gap of 0.16 stays clear above the liquid but
  // only 0.04 below it, and the bottle looks not quite full.
  l.AddEllipse(b.P(0.f, 0.36f), {b.L(0.53f), b.L(0.5f)}, i_liquid.Shade(0.3f), i_liquid.Shade(-0.2f));
  l.AddEllipse(b.P(-0.25f, 0.1f), {b.L(0.12f), b.L(0.2f)}, Rgba{255, 255, 255, 210}, Rgba{255, 255, 255, 0}, 20.f);
}

// Works from w and h directly, not through Box, so the background fills a box of any proportions.
void Gradient(DrawList& l, float w, float h, Rgba i_top, Rgba i_bottom) {
  const float r = std::min(w, h) * 0.14f;
  RoundedGradient(l, {0, 0}, {w, h}, r, i_top, i_bottom);
  // The soft light spans 0.05 to 0.95 of the width and 0.02 to 0.82 of the height, so it stays
  // within the box.
  l.AddEllipse({w * 0.5f, h * 0.42f}, {w * 0.45f, h * 0.4f}, Rgba{255, 255, 255, 90}, Rgba{255, 255, 255, 0});
}

// The hook of the question mark runs from 180 to 405 degrees, that is from the left over the top
// and on to 45 degrees, at the lower right.
void RelicNone(DrawList& l, float w, float h, std::string_view) {
  const Box b(w, h);
  RoundedGradient(l, b.P(-0.9f, -0.9f), b.P(0.9f, 0.9f), b.L(0.2f), Rgba::Hex(0x5A5A66), Rgba::Hex(0x3A3A44));
  // A question mark.
  l.AddArc(b.P(0.f, -0.25f), b.L(0.22f), b.L(0.38f), 180.f, 405.f, Rgba::Hex(0xC8C8D0), Rgba::Hex(0xC8C8D0));
  l.AddRect(b.P(-0.08f, -0.02f), b.P(0.08f, 0.3f), Rgba::Hex(0xC8C8D0));
  l.AddCircle(b.P(0.f, 0.55f), b.L(0.1f), Rgba::Hex(0xC8C8D0));
}

// i_color paints the cloth and i_hash picks only the trim. The plain outfit passes 0, which gives
// the upright stripe.
void Outfit(DrawList& l, float w, float h, Rgba i_color, std::uint32_t i_hash) {
  const Box b(w, h);
  const std::vector<Vec2> body{b.P(-0.35f, -0.8f), b.P(0.35f, -0.8f), b.P(0.9f, -0.4f), b.P(0.62f, -0.05f),
                               b.P(0.5f, -0.15f), b.P(0.5f, 0.85f), b.P(-0.5f, 0.85f), b.P(-0.5f, -0.15f),
                               b.P(-0.62f, -0.05f), b.P(-0.9f, -0.4f)};
  // The ten-point outline serves only for this dark line. It goes first, so the cloth drawn over
  // it hides the inner half.
  l.AddPolyline(body, b.L(0.1f), kEdge, true);
  // Not convex: a body and two sleeves.
  l.AddQuad(b.P(-0.5f, -0.6f), b.P(0.5f, -0.6f), b.P(0.5f, 0.85f), b.P(-0.5f, 0.85f), i_color, i_color,
            i_color.Shade(-0.2f), i_color.Shade(-0.2f));
  // The shoulders, in the same colour as the top edge of the body, so no seam shows where they
  // meet at -0.6.
  l.AddQuad(b.P(-0.35f, -0.8f), b.P(0.35f, -0.8f), b.P(0.5f, -0.6f), b.P(-0.5f, -0.6f), i_color, i_color, i_color,
            i_color);
  l.AddQuad(b.P(0.35f, -0.8f), b.P(0.9f, -0.4f), b.P(0.62f, -0.05f), b.P(0.5f, -0.6f), i_color.Shade(-0.1f),
            i_color.Shade(-0.1f), i_color.Shade(-0.1f), i_color.Shade(-0.1f));
  l.AddQuad(b.P(-0.35f, -0.8f), b.P(-0.5f, -0.6f), b.P(-0.62f, -0.05f), b.P(-0.9f, -0.4f), i_color.Shade(-0.1f),
            i_color.Shade(-0.1f), i_color.Shade(-0.1f), i_color.Shade(-0.1f));
  l.AddTriangle(b.P(-0.18f, -0.8f), b.P(0.18f, -0.8f), b.P(0.f, -0.5f), Rgba::Hex(0xFFFFFF));
  // A stripe or a belt, by name.
  const Rgba trim = HueColor(i_hash >> 9, 0.5f, 0.95f);
  // The lowest bit decides: an odd hash gets a belt across the waist, an even one a stripe down
  // the front.
  if (i_hash & 1u) {
    l.AddRect(b.P(-0.5f, 0.25f), b.P(0.5f, 0.4f), trim);
  } else {
    // Starts at -0.5, where the white collar ends in a point.
    l.AddRect(b.P(-0.08f, -0.5f), b.P(0.08f, 0.85f), trim);
  }
}

// Every choice comes from the hash of the full name, so a name gets the same face each time it is
// painted. Different shifts feed different features, so that they do not all change together.
// Altering Hash or a shift gives existing characters new faces.
void Portrait(DrawList& l, float w, float h, std::string_view i_name) {
  const Box b(w, h);
  const std::uint32_t hash = Hash(i_name);
  const Rgba back = HueColor(hash, 0.35f, 0.75f);
  // The last argument runs from 0.45 to 0.84, as the remainder is at most 39.
  const Rgba hair = HueColor(hash >> 8, 0.55f, 0.45f + static_cast<float>((hash >> 16) % 40u) / 100.f);
  // The fraction is at most 99 / 160, about 0.62, so the skin never reaches the darker of the two
  // colours.
  const Rgba skin = Rgba::Lerp(Rgba::Hex(0xFFD8B8), Rgba::Hex(0xB07850), static_cast<float>((hash >> 20) % 100u) / 160.f);
  RoundedGradient(l, b.P(-0.95f, -0.95f), b.P(0.95f, 0.95f), b.L(0.2f), back.Shade(0.2f), back.Shade(-0.2f));
  // Shoulders, head, hair, eyes.
  // Shoulders: the top half of an ellipse standing on the frame's lower edge.
  std::vector<Vec2> shoulders;
  for (int i = 0; i <= 16; ++i) {
    // 180 to 360 degrees is the upper half with y down: the points go from (-0.75, 0.95) over (0,
    // 0.45) to (0.75, 0.95).
    const float a = (180.f + 180.f * static_cast<float>(i) / 16.f) * engine::Mathf::Deg2Rad;
    shoulders.push_back(b.P(std::cos(a) * 0.75f, 0.95f + std::sin(a) * 0.5f));
  }
  l.AddConvexPolygon(shoulders, HueColor(hash >> 4, 0.6f, 0.7f), HueColor(hash >> 4, 0.6f, 0.55f));
  // Hair is drawn twice: this larger ellipse behind the face, then a flat one over the forehead
  // once the face is done.
  l.AddEllipse(b.P(0.f, -0.22f), {b.L(0.5f), b.L(0.55f)}, hair, hair);
  l.AddEllipse(b.P(0.f, -0.05f), {b.L(0.4f), b.L(0.45f)}, skin.Shade(0.1f), skin);
  l.AddEllipse(b.P(0.f, -0.5f), {b.L(0.44f), b.L(0.2f)}, hair, hair);
  l.AddCircle(b.P(-0.16f, -0.05f), b.L(0.06f), kEdge);
  l.AddCircle(b.P(0.16f, -0.05f), b.L(0.06f), kEdge);
  l.AddLine(b.P(-0.1f, 0.2f), b.P(0.1f, 0.2f), b.L(0.05f), skin.Shade(-0.4f));
  // Depends on a single bit, so half of all hash values give one. Drawn last, to lie over the hair
  // on the forehead.
  if (hash & 4u) l.AddRect(b.P(-0.45f, -0.42f), b.P(0.45f, -0.32f), HueColor(hash >> 12, 0.8f, 0.9f));  // a headband
}

void RelicGem(DrawList& l, float w, float h, std::string_view i_name) {
  const Box b(w, h);
  const std::uint32_t hash = Hash(i_name);
  const Rgba c = HueColor(hash, 0.7f, 0.95f);
  // Gives 5 to 8 sides: a hash of 10 leaves 2, so 7 sides.
  const int sides = 5 + static_cast<int>(hash % 4u);
  std::vector<Vec2> outer;
  for (int i = 0; i < sides; ++i) {
    // Starting at -90 degrees puts the first corner at the top, so the gem stands upright whatever
    // its number of sides.
    const float a = (-90.f + 360.f * static_cast<float>(i) / static_cast<float>(sides)) * engine::Mathf::Deg2Rad;
    outer.push_back(b.P(std::cos(a) * 0.88f, std::sin(a) * 0.88f));
  }
  l.AddPolyline(outer, b.L(0.1f), kEdge, true);
  for (int i = 0; i < sides; ++i) {
    // 6.283 is one full turn, so the facets go once from light to dark and back around the gem,
    // within 0.35 either way. The first facet gets 0.35 * cos(0.8), about 0.24.
    const float shade = 0.35f * std::cos(static_cast<float>(i) / static_cast<float>(sides) * 6.283f + 0.8f);
    // The remainder joins the last corner to the first and closes the ring.
    l.AddTriangle(b.c, outer[static_cast<std::size_t>(i)], outer[static_cast<std::size_t>((i + 1) % sides)],
                  c.Shade(shade));
  }
  l.AddCircle(b.c, b.L(0.3f), c.Shade(0.4f));
  l.AddEllipse(b.P(-0.3f, -0.35f), {b.L(0.14f), b.L(0.07f)}, Rgba{255, 255, 255, 220}, Rgba{255, 255, 255, 0}, -35.f);
}

// The name sets the tile's colour and one of four white symbols, so different skills can share a
// symbol.
void SkillEmblem(DrawList& l, float w, float h, std::string_view i_name) {
  const Box b(w, h);
  const std::uint32_t hash = Hash(i_name);
  const Rgba c = HueColor(hash, 0.6f, 0.85f);
  RoundedGradient(l, b.P(-0.95f, -0.95f), b.P(0.95f, 0.95f), b.L(0.25f), c.Shade(0.25f), c.Shade(-0.3f));
  RoundedOutline(l, b.P(-0.95f, -0.95f), b.P(0.95f, 0.95f), b.L(0.25f), b.L(0.08f), Rgba{255, 255, 255, 150});
  switch (hash % 4u) {
    case 0: Star(l, b.c, b.L(0.6f), b.L(0.25f), 5, Rgba::Hex(0xFFFFFF)); break;
    case 1: l.AddRing(b.c, b.L(0.3f), b.L(0.55f), Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF)); break;
    case 2:
      l.AddTriangle(b.P(0.f, -0.65f), b.P(0.6f, 0.5f), b.P(-0.6f, 0.5f), Rgba::Hex(0xFFFFFF));
      break;
    default:
      // A slanted bar, symmetric about the tile's centre: its opposite corners differ only in
      // sign.
      l.AddQuad(b.P(0.15f, -0.7f), b.P(-0.35f, 0.1f), b.P(-0.15f, 0.7f), b.P(0.35f, -0.1f), Rgba::Hex(0xFFFFFF),
                Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF));
      break;
  }
}

// Built like the vase icon, but coloured by the name. The band uses a shifted hash, so its hue is
// not simply that of the clay.
void ArtifactVase(DrawList& l, float w, float h, std::string_view i_name) {
  const Box b(w, h);
  const std::uint32_t hash = Hash(i_name);
  const Rgba c = HueColor(hash, 0.45f, 0.8f);
  l.AddEllipse(b.P(0.f, 0.25f), {b.L(0.68f), b.L(0.64f)}, kEdge, kEdge);
  l.AddEllipse(b.P(0.f, 0.25f), {b.L(0.6f), b.L(0.56f)}, c.Shade(0.2f), c.Shade(-0.25f));
  // Drawn after the belly, because its foot at -0.2 reaches past the belly's top at -0.31.
  l.AddQuad(b.P(-0.28f, -0.8f), b.P(0.28f, -0.8f), b.P(0.2f, -0.2f), b.P(-0.2f, -0.2f), c, c, c.Shade(-0.1f),
            c.Shade(-0.1f));
  l.AddRect(b.P(-0.55f, 0.15f), b.P(0.55f, 0.27f), HueColor(hash >> 10, 0.7f, 0.95f));
}

void Backdrop(DrawList& l, float w, float h, std::string_view i_name) {
  const std::uint32_t hash = Hash(i_name);
  const Rgba sky = HueColor(hash, 0.35f, 0.95f);
  l.AddRect({0, 0}, {w, h}, sky.Shade(0.3f), sky.Shade(-0.1f));
  // Two rows of hills.
  for (int row = 0; row < 2; ++row) {
    // The front row takes its hue from a number 25 higher and is a little brighter, which keeps
    // the two rows apart.
    const Rgba hill = HueColor((hash >> 8) + static_cast<std::uint32_t>(row) * 25u, 0.45f, 0.55f + 0.15f * static_cast<float>(row));
    // At a height of 200 the rows are centred on 124 and 152, and each swings 16 up and down. The
    // later row stands lower and is painted over the earlier one.
    const float base = h * (0.62f + 0.14f * static_cast<float>(row));
    std::vector<Vec2> pts{{0.f, h}};
    for (int i = 0; i <= 16; ++i) {
      const float x = w * static_cast<float>(i) / 16.f;
      // The angle grows to 16 * 0.7 = 11.2, a little under two waves across the width. The hash
      // shifts the waves by name, and row shifts them one radian more, so the crests of the two
      // rows do not line up.
      const float y = base - h * 0.08f *
                                 std::sin(static_cast<float>(i) * 0.7f +
                                          static_cast<float>(hash % 7u + static_cast<std::uint32_t>(row)));
      pts.push_back({x, y});
    }
    pts.push_back({w, h});
    // A fan from the bottom centre keeps the wavy top.
    for (std::size_t i = 1; i + 2 < pts.size(); ++i) l.AddTriangle({w * 0.5f, h}, pts[i], pts[i + 1], hill);
  }
}

// Tiles are stretched with the box: eight by eight whatever its shape, so they are square only in
// a square box.
void FloorTiles(DrawList& l, float w, float h, std::string_view i_name) {
  const std::uint32_t hash = Hash(i_name);
  const Rgba a = HueColor(hash, 0.3f, 0.7f);
  const Rgba b = a.Shade(-0.15f);
  const int n = 8;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const Rgba c = ((x + y) % 2 == 0) ? a : b;
      // Both edges are worked out from the tile's index instead of by adding a width, so
      // neighbours meet at the same coordinate. At a width of 100, tile 3 runs from 37.5 to 50,
      // where tile 4 begins.
      l.AddRect({w * static_cast<float>(x) / n, h * static_cast<float>(y) / n},
                {w * static_cast<float>(x + 1) / n, h * static_cast<float>(y + 1) / n}, c);
    }
  }
}

}  // namespace

// The order of these calls does not matter, since Find tries exact names before families and
// families are sorted by length.
void RegisterItemArt() {
  SpriteArt::Register("Image/CoinGold", CoinGold);
  SpriteArt::Register("Image/CoinCrystal", CoinCrystal);
  SpriteArt::Register("Image/CoinRevive", CoinRevive);
  SpriteArt::Register("Image/Potion/bottle_fire",
                      [](DrawList& l, float w, float h, std::string_view) { Bottle(l, w, h, Rgba::Hex(0xFF5A36)); });
  SpriteArt::Register("Image/Potion/bottle_leaf",
                      [](DrawList& l, float w, float h, std::string_view) { Bottle(l, w, h, Rgba::Hex(0x5CCB4B)); });
  SpriteArt::Register("Image/grad01", [](DrawList& l, float w, float h, std::string_view) {
    Gradient(l, w, h, Rgba::Hex(0xFFE28A), Rgba::Hex(0xE0902A));
  });
  SpriteArt::Register("Image/grad02", [](DrawList& l, float w, float h, std::string_view) {
    Gradient(l, w, h, Rgba::Hex(0xD1A8FF), Rgba::Hex(0x6A3FC0));
  });
  SpriteArt::Register("Image/grad03", [](DrawList& l, float w, float h, std::string_view) {
    Gradient(l, w, h, Rgba::Hex(0xA8F0B0), Rgba::Hex(0x2E9E5A));
  });
  SpriteArt::Register("Image/RelicNone", RelicNone);
  // An exact name, so this grey outfit wins although the "Image/Cloth/" family below also matches
  // it.
  SpriteArt::Register("Image/Cloth/cloth", [](DrawList& l, float w, float h, std::string_view) {
    Outfit(l, w, h, Rgba::Hex(0x9E9EAA), 0u);
  });
  SpriteArt::RegisterFamily("Image/Cloth/", [](DrawList& l, float w, float h, std::string_view i_name) {
    // The hash takes in the prefix, so the same last part in two families gives unrelated colours.
    const std::uint32_t hash = Hash(i_name);
    Outfit(l, w, h, HueColor(hash, 0.55f, 0.85f), hash);
  });
  SpriteArt::RegisterFamily("Image/Merc/", Portrait);
  SpriteArt::RegisterFamily("Image/Relic/", RelicGem);
  SpriteArt::RegisterFamily("Image/Skill/", SkillEmblem);
  SpriteArt::RegisterFamily("Image/Artifact/", ArtifactVase);
  SpriteArt::RegisterFamily("Image/Back/", Backdrop);
  SpriteArt::RegisterFamily("Image/Floor/Material/", FloorTiles);
}

}  // namespace rb::sdl
