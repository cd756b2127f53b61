// The bosses: bigger, busier models with faces and glowing parts.
#include <cmath>

#include "look/rock_shape.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

// Starts a shape at the end of the list. The reference points into the vector and holds only until
// the next shape is added, so each builder below finishes its model before another one starts. The
// name is the key that RockShapeFor compares.
RockShape& Add(std::vector<RockShape>& o_shapes, const char* i_model) {
  o_shapes.emplace_back();
  o_shapes.back().model = i_model;
  return o_shapes.back();
}

// Two angry glowing eyes.
void Eyes(ShapeBuilder& b, Vec2 i_center, float i_spread, float i_size, Ink i_ink) {
  // The eyes sit i_spread to either side of the centre. glows is set through the reference that
  // Poly returns; FinishColor then keeps the fog off them, so they stay bright in full fog.
  for (float side : {-1.f, 1.f}) {
    const Vec2 c{i_center.x + side * i_spread, i_center.y};
    b.Poly(i_ink, {{c.x - i_size, c.y + i_size * 0.5f * side}, {c.x + i_size, c.y - i_size * 0.5f * side},
                   {c.x + i_size * 0.8f, c.y - i_size * 0.6f}, {c.x - i_size * 0.8f, c.y - i_size * 0.6f}})
        .glows = true;
  }
}

void Golem(std::vector<RockShape>& o) {
  // Pieces are painted in the order written, so the torso, starting near y 0.6, hides the tops of
  // the feet, which reach up to about 1.05. The seeds 1 to 9 give the lumps different outlines;
  // changing one reshapes that lump alone.
  RockShape& s = Add(o, "BossGolem");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x7CFF9A);
  b.Blob(Ink::Base(), {-0.7f, 0.5f}, {0.5f, 0.55f}, 1, 0.15f, 9);
  b.Blob(Ink::Base(), {0.7f, 0.5f}, {0.5f, 0.55f}, 2, 0.15f, 9);
  b.Blob(Ink::Base(), {0.f, 1.6f}, {1.3f, 1.0f}, 3, 0.12f, 12);
  b.Blob(Ink::Base(), {-1.55f, 1.4f}, {0.45f, 0.9f}, 4, 0.15f, 9);
  b.Blob(Ink::Base(), {1.55f, 1.4f}, {0.45f, 0.9f}, 5, 0.15f, 9);
  b.Blob(Ink::Dark(), {-1.6f, 0.55f}, {0.45f, 0.4f}, 6, 0.15f, 8);
  b.Blob(Ink::Dark(), {1.6f, 0.55f}, {0.45f, 0.4f}, 7, 0.15f, 8);
  b.Blob(Ink::Base(), {0.f, 2.85f}, {0.75f, 0.6f}, 8, 0.12f, 10);
  Eyes(b, {0.f, 2.9f}, 0.3f, 0.14f, Ink::Accent());
  // The crack is a stroke, and strokes are painted after every piece, so its place among these
  // calls does not matter.
  b.Line(Ink::Dark(), {{-0.5f, 1.9f}, {0.f, 1.5f}, {0.4f, 1.8f}}, 0.07f);
  b.Blob(Ink::Of(0x6FAF5A), {-0.5f, 3.3f}, {0.35f, 0.15f}, 9, 0.2f, 8).outlined = false;
}

void Moai(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossMoai");
  ShapeBuilder b(s);
  // The features must follow this slab to stay visible on it. The nose keeps the default outline,
  // but with an opaque base no line shows around it, because the slab's fill is painted over all
  // the outlines. The ears do get a line, as they reach past the slab to x 1.35.
  b.Poly(Ink::Base(), {{-1.1f, 0.f}, {1.1f, 0.f}, {1.0f, 2.5f}, {0.85f, 3.7f}, {-0.85f, 3.7f}, {-1.0f, 2.5f}});
  b.Rect(Ink::Dark(), -0.95f, 3.4f, 0.95f, 3.75f);
  b.Poly(Ink::Dark(), {{-0.8f, 2.75f}, {-0.15f, 2.75f}, {-0.2f, 2.55f}, {-0.75f, 2.6f}}).outlined = false;
  b.Poly(Ink::Dark(), {{0.15f, 2.75f}, {0.8f, 2.75f}, {0.75f, 2.6f}, {0.2f, 2.55f}}).outlined = false;
  b.Poly(Ink::Light(), {{-0.15f, 2.55f}, {0.15f, 2.55f}, {0.35f, 1.6f}, {-0.35f, 1.6f}});
  b.Rect(Ink::Dark(), -0.55f, 1.05f, 0.55f, 1.22f).outlined = false;
  b.Poly(Ink::Base(), {{-1.35f, 1.7f}, {-1.0f, 2.9f}, {-1.0f, 1.6f}});
  b.Poly(Ink::Base(), {{1.35f, 1.7f}, {1.0f, 2.9f}, {1.0f, 1.6f}});
  b.Blob(Ink::Of(0x7FA35A), {0.6f, 0.2f}, {0.5f, 0.2f}, 3, 0.2f, 8).outlined = false;
}

void Totem(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossTotem");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xD94A3A);
  s.detail = Rgba::Hex(0x2F7FC2);
  // Three blocks of height h stack from y 0 to 3.45. The wings and the point on top use fixed
  // heights that assume this, so a new h or count means moving them too.
  const float h = 1.15f;
  for (int i = 0; i < 3; ++i) {
    const float y = static_cast<float>(i) * h;
    b.Rect(i % 2 ? Ink::Dark() : Ink::Base(), -0.9f, y, 0.9f, y + h);
    const Ink eye = i == 1 ? Ink::Accent() : Ink::Detail();
    b.Circle(eye, {-0.4f, y + 0.72f}, 0.2f, 12).outlined = false;
    b.Circle(eye, {0.4f, y + 0.72f}, 0.2f, 12).outlined = false;
    b.Circle(Ink::Of(0xFFFFFF), {-0.4f, y + 0.72f}, 0.08f, 8).outlined = false;
    b.Circle(Ink::Of(0xFFFFFF), {0.4f, y + 0.72f}, 0.08f, 8).outlined = false;
    b.Rect(Ink::Of(0x2A1A14), -0.45f, y + 0.22f, 0.45f, y + 0.36f).outlined = false;
  }
  b.Poly(Ink::Accent(), {{-0.9f, 2.9f}, {-2.1f, 3.3f}, {-0.9f, 3.2f}});
  b.Poly(Ink::Accent(), {{0.9f, 2.9f}, {2.1f, 3.3f}, {0.9f, 3.2f}});
  b.Poly(Ink::Detail(), {{-0.5f, 3.45f}, {0.5f, 3.45f}, {0.f, 4.0f}});
}

void Vault(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossVault");
  ShapeBuilder b(s);
  s.detail = Rgba::Hex(0xE8C04A);
  // A round vault door standing on its plinth, hinges on the left.
  b.Rect(Ink::Dark(), -1.3f, 0.f, 1.3f, 0.45f);
  b.Rect(Ink::Dark(), -2.05f, 1.2f, -1.45f, 1.7f);
  b.Rect(Ink::Dark(), -2.05f, 2.5f, -1.45f, 3.0f);
  // The discs go from the largest inward: the light one of 1.35 shows as a ring 0.15 wide around
  // the base one of 1.2. The hinges come earlier, so their inner edges at x -1.45 are tucked under
  // the door, whose rim is still at about -1.47 level with the top of the upper hinge.
  b.Circle(Ink::Base(), {0.f, 2.05f}, 1.75f, 32);
  b.Circle(Ink::Light(), {0.f, 2.05f}, 1.35f, 28).outlined = false;
  b.Circle(Ink::Base(), {0.f, 2.05f}, 1.2f, 28).outlined = false;
  for (int i = 0; i < 6; ++i) {
    // 1.0472 radians is a sixth of a turn. The dark studs are turned by a further 0.5, about 29
    // degrees, to sit between the spokes; at 1.55 from the centre they lie on the band between
    // radius 1.35 and 1.75.
    const float a = static_cast<float>(i) * 1.0472f;
    b.Line(Ink::Detail(), {{std::cos(a) * 0.25f, 2.05f + std::sin(a) * 0.25f}, {std::cos(a) * 0.95f, 2.05f + std::sin(a) * 0.95f}}, 0.12f);
    b.Circle(Ink::Dark(), {std::cos(a + 0.5f) * 1.55f, 2.05f + std::sin(a + 0.5f) * 1.55f}, 0.09f, 8).outlined = false;
  }
  b.Circle(Ink::Detail(), {0.f, 2.05f}, 0.3f, 16);
}

void Chest(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossChest");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xE8B830);  // gold trim
  s.detail = Rgba::Hex(0xFFE27A);  // coins
  for (int i = 0; i < 7; ++i) {
    const Vec2 at{-1.2f + static_cast<float>(i) * 0.4f, 2.05f + static_cast<float>(i % 2) * 0.15f};
    b.Circle(Ink::Detail(), at, 0.3f, 12).glows = true;
  }
  // The dark inside of the chest. The lid painted next starts at y 2.3 and the body ends at 1.95,
  // so this shows mainly in the strip between them and has to come before both.
  b.Poly(Ink::Dark(), {{-1.7f, 1.9f}, {1.7f, 1.9f}, {1.5f, 3.3f}, {-1.5f, 3.3f}});
  b.Poly(Ink::Base(), {{-1.65f, 2.3f}, {1.65f, 2.3f}, {1.45f, 3.5f}, {-1.45f, 3.5f}});
  b.Rect(Ink::Base(), -1.8f, 0.f, 1.8f, 1.95f);
  for (float x : {-1.2f, 1.2f}) {
    b.Rect(Ink::Accent(), x - 0.15f, 0.f, x + 0.15f, 1.95f).outlined = false;
    b.Poly(Ink::Accent(), {{x - 0.15f, 2.3f}, {x + 0.15f, 2.3f}, {x + 0.12f, 3.5f}, {x - 0.12f, 3.5f}}).outlined = false;
  }
  b.Rect(Ink::Accent(), -1.8f, 1.8f, 1.8f, 1.95f).outlined = false;
  b.RoundRect(Ink::Accent(), -0.3f, 1.2f, 0.3f, 1.95f, 0.1f);
  b.Circle(Ink::Of(0x2A1A14), {0.f, 1.55f}, 0.09f, 8).outlined = false;
}

void CrystalHeart(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossCrystal");
  ShapeBuilder b(s);
  b.Blob(Ink::Of(0x6E6A80), {0.f, 0.25f}, {1.6f, 0.35f}, 9, 0.15f, 10);
  // A heart is not convex, so it is made of two circles and a triangle. At the triangle's top
  // edge, y 2.2, the circles reach to about x 1.65 and its corners to 1.62, so the corners stay
  // within the circles and do not stick out.
  b.Circle(Ink::Base(), {-0.75f, 2.5f}, 0.95f, 22);
  b.Circle(Ink::Base(), {0.75f, 2.5f}, 0.95f, 22);
  b.Poly(Ink::Base(), {{-1.62f, 2.2f}, {1.62f, 2.2f}, {0.f, 0.35f}});
  b.Poly(Ink::Light(), {{-1.3f, 2.9f}, {-0.6f, 3.3f}, {-0.2f, 2.2f}, {-0.9f, 1.6f}}).outlined = false;
  b.Poly(Ink::Dark(), {{0.3f, 2.0f}, {1.4f, 2.1f}, {0.f, 0.45f}}).outlined = false;
  b.Poly(Ink::Of(0xFFFFFF, 210), {{-0.9f, 3.0f}, {-0.7f, 3.1f}, {-0.5f, 2.6f}, {-0.7f, 2.55f}}).outlined = false;
  // Inks are roles resolved at paint time, so this can be set after the pieces. It takes effect
  // for a DEFAULT material; stone, metal and the like bring their own base.
  s.nativeBase = Rgba::Hex(0xFF6FA0);
}

void Boiler(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossBoiler");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xC2763A);  // copper pipes
  s.detail = Rgba::Hex(0xFFF2C0);  // gauge face
  b.Rect(Ink::Dark(), -1.4f, 0.f, 1.4f, 0.4f);
  b.RoundRect(Ink::Base(), -1.2f, 0.35f, 1.2f, 3.0f, 0.9f);
  for (float y : {1.0f, 2.2f}) b.Rect(Ink::Dark(), -1.2f, y - 0.06f, 1.2f, y + 0.06f).outlined = false;
  b.Rect(Ink::Accent(), 1.15f, 0.8f, 1.9f, 1.05f);
  b.Rect(Ink::Accent(), 1.65f, 0.8f, 1.9f, 3.2f);
  b.Rect(Ink::Accent(), -0.2f, 2.9f, 0.2f, 3.6f);
  b.Rect(Ink::Accent(), -0.35f, 3.55f, 0.35f, 3.75f);
  b.Circle(Ink::Detail(), {-0.3f, 1.6f}, 0.42f, 18);
  // The needle starts at the gauge's centre and is about 0.35 long, so its tip stays inside the
  // dial of radius 0.42.
  b.Line(Ink::Of(0xD83A2E), {{-0.3f, 1.6f}, {-0.05f, 1.85f}}, 0.06f);
  b.Circle(Ink::Of(0xFF7A2A), {0.55f, 0.65f}, 0.18f, 10).glows = true;
}

void Dino(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossDino");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFFD84A);  // spikes
  s.detail = Rgba::Hex(0x2A2A33);
  b.Rect(Ink::Dark(), -0.9f, 0.f, -0.4f, 1.0f);
  b.Rect(Ink::Dark(), 0.3f, 0.f, 0.8f, 1.0f);
  b.Poly(Ink::Base(), {{-1.0f, 0.9f}, {-2.3f, 0.4f}, {-1.2f, 1.6f}});
  b.Ellipse(Ink::Base(), {-0.1f, 1.45f}, {1.2f, 0.85f}, 22);
  b.Poly(Ink::Base(), {{0.4f, 1.5f}, {1.1f, 1.6f}, {1.3f, 2.8f}, {0.7f, 2.8f}});
  b.RoundRect(Ink::Base(), 0.5f, 2.5f, 2.0f, 3.4f, 0.35f);
  b.Circle(Ink::Of(0xFFFFFF), {1.35f, 3.1f}, 0.15f, 10).outlined = false;
  b.Circle(Ink::Detail(), {1.4f, 3.1f}, 0.07f, 8).outlined = false;
  b.Line(Ink::Detail(), {{1.1f, 2.7f}, {1.9f, 2.75f}}, 0.05f);
  // The spikes stand 0.38 apart and are 0.34 wide, which leaves 0.04 between them. The sine makes
  // the row arch: y is 2.1 at i 0, about 2.25 at i 2 and 2.15 at i 4.
  for (int i = 0; i < 5; ++i) {
    const float x = -1.0f + static_cast<float>(i) * 0.38f;
    const float y = 2.1f + std::sin(static_cast<float>(i) * 0.7f) * 0.15f;
    b.Poly(Ink::Accent(), {{x - 0.17f, y}, {x + 0.17f, y}, {x, y + 0.4f}});
  }
  b.Rect(Ink::Base(), 0.5f, 1.6f, 1.0f, 1.8f);
  s.nativeBase = Rgba::Hex(0x6CCB5A);
}

void Sphinx(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossSphinx");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x2E5FA8);  // headdress stripes
  b.Rect(Ink::Dark(), -2.0f, 0.f, 2.0f, 0.45f);
  b.RoundRect(Ink::Base(), -1.9f, 0.4f, 1.0f, 1.5f, 0.4f);
  b.Rect(Ink::Base(), 0.8f, 0.4f, 2.1f, 0.75f);
  b.Poly(Ink::Base(), {{-0.1f, 1.3f}, {1.3f, 1.3f}, {1.45f, 2.9f}, {0.7f, 3.6f}, {-0.25f, 2.9f}});
  // The stripes at 0.4 and 0.8 run behind the face, which is painted afterwards from y 1.8 up, so
  // just their lower ends show. Those at 0 and 1.2 pass beside it.
  for (float x : {0.f, 0.4f, 0.8f, 1.2f})
    b.Poly(Ink::Accent(), {{x - 0.06f, 1.5f}, {x + 0.08f, 1.5f}, {x + 0.08f, 2.8f}, {x - 0.06f, 2.8f}}).outlined = false;
  b.RoundRect(Ink::Light(), 0.2f, 1.8f, 1.0f, 3.0f, 0.35f);
  b.Circle(Ink::Of(0x2A1A14), {0.45f, 2.55f}, 0.07f, 8).outlined = false;
  b.Circle(Ink::Of(0x2A1A14), {0.8f, 2.55f}, 0.07f, 8).outlined = false;
  b.Rect(Ink::Of(0x2A1A14), 0.45f, 2.05f, 0.8f, 2.12f).outlined = false;
}

void Ship(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossShip");
  ShapeBuilder b(s);
  // The alpha of 210 reaches the painter in any material, because For() copies the accent
  // unchanged and gives the glass alpha to base, dark and light alone.
  s.accent = Rgba::Hex(0xD9F2E6, 210);  // ghostly sails
  s.detail = Rgba::Hex(0x7CFFC9);       // ghost lights
  b.Rect(Ink::Dark(), -0.08f, 1.2f, 0.08f, 4.0f);
  b.Poly(Ink::Accent(), {{-0.05f, 1.9f}, {-1.4f, 2.0f}, {-1.2f, 3.8f}, {-0.05f, 3.7f}});
  b.Poly(Ink::Accent(), {{0.05f, 2.2f}, {1.1f, 2.3f}, {0.9f, 3.5f}, {0.05f, 3.4f}});
  b.Poly(Ink::Base(), {{-2.0f, 1.5f}, {2.1f, 1.5f}, {1.4f, 0.f}, {-1.5f, 0.f}});
  b.Rect(Ink::Dark(), -2.0f, 1.3f, 2.1f, 1.5f).outlined = false;
  for (float x : {-1.0f, -0.2f, 0.6f}) b.Circle(Ink::Detail(), {x, 0.8f}, 0.16f, 10).glows = true;
  b.Poly(Ink::Of(0x2A1A14), {{-0.8f, 3.95f}, {-0.1f, 4.05f}, {-0.1f, 3.8f}});
  s.nativeBase = Rgba::Hex(0x5E4A3A);
}

void Iceberg(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossIceberg");
  ShapeBuilder b(s);
  b.Poly(Ink::Base(), {{-2.0f, 0.f}, {1.9f, 0.f}, {1.3f, 1.6f}, {0.6f, 3.8f}, {0.f, 2.6f}, {-0.9f, 3.2f}, {-1.6f, 1.2f}});
  // The facets reuse corners of the body, such as the peaks at (-0.9, 3.2) and (0.6, 3.8). Move a
  // peak and its facets have to move with it.
  b.Poly(Ink::Light(), {{-1.6f, 1.2f}, {-0.9f, 3.2f}, {-0.5f, 1.0f}}).outlined = false;
  b.Poly(Ink::Light(), {{0.f, 2.6f}, {0.6f, 3.8f}, {0.4f, 1.4f}}).outlined = false;
  b.Poly(Ink::Dark(), {{0.6f, 3.8f}, {1.3f, 1.6f}, {1.9f, 0.f}, {0.5f, 0.f}}).outlined = false;
  b.Poly(Ink::Of(0xFFFFFF, 230), {{-1.0f, 3.0f}, {-0.75f, 3.15f}, {-0.6f, 2.6f}}).outlined = false;
  // The water band has alpha 170 and comes last, so the foot of the ice shows through it. Being
  // unoutlined, it is not taken for part of the silhouette when overlay marks are placed.
  b.Rect(Ink::Of(0x2C7FC0, 170), -2.1f, 0.f, 2.0f, 0.35f).outlined = false;
}

void GiantRobot(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossRobot");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFF4A3A);  // visor
  s.detail = Rgba::Hex(0x3A3E48);
  for (float x : {-0.7f, 0.7f}) {
    b.Rect(Ink::Detail(), x - 0.35f, 0.f, x + 0.35f, 1.2f);
    b.Rect(Ink::Base(), x - 0.45f, 0.f, x + 0.45f, 0.3f);
  }
  b.Poly(Ink::Base(), {{-1.4f, 1.1f}, {1.4f, 1.1f}, {1.7f, 2.7f}, {-1.7f, 2.7f}});
  b.Circle(Ink::Of(0x7CF0FF), {0.f, 1.9f}, 0.32f, 16).glows = true;
  for (float side : {-1.f, 1.f}) {
    b.Circle(Ink::Dark(), {side * 1.9f, 2.45f}, 0.45f, 16);
    // The edges are a centre plus or minus a half width, so x0 stays below x1 on the left side
    // too. Multiplying the edges themselves by side would swap them there, and RoundRect would
    // clamp its radius to a negative number.
    b.Rect(Ink::Detail(), side * 1.9f - 0.3f, 1.0f, side * 1.9f + 0.3f, 2.2f);
    b.RoundRect(Ink::Base(), side * 1.9f - 0.4f, 0.6f, side * 1.9f + 0.4f, 1.1f, 0.15f);
  }
  b.RoundRect(Ink::Base(), -0.8f, 2.65f, 0.8f, 3.7f, 0.25f);
  b.Rect(Ink::Accent(), -0.6f, 3.05f, 0.6f, 3.35f).glows = true;
  b.Poly(Ink::Dark(), {{-0.25f, 3.7f}, {0.25f, 3.7f}, {0.f, 4.2f}});
}

void Meteor(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossMeteor");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFF8A2A);
  b.Blob(Ink::Base(), {0.f, 1.75f}, {1.85f, 1.75f}, 64, 0.14f, 16);
  // Each crater is a dark ellipse with a smaller light one shifted up and to the left. For r 0.5
  // the dark half-axes are 0.5 and 0.4, the light ones 0.3 and 0.175, moved by -0.075 and 0.1.
  for (const auto& [c, r] : std::initializer_list<std::pair<Vec2, float>>{
           {{-0.6f, 2.3f}, 0.42f}, {{0.8f, 1.2f}, 0.5f}, {{0.5f, 2.7f}, 0.25f}, {{-0.9f, 0.9f}, 0.3f}}) {
    b.Ellipse(Ink::Dark(), c, {r, r * 0.8f}, 14).outlined = false;
    b.Ellipse(Ink::Light(), c + Vec2{-r * 0.15f, r * 0.2f}, {r * 0.6f, r * 0.35f}, 12).outlined = false;
  }
  b.Line(Ink::Accent(), {{-1.2f, 1.6f}, {-0.3f, 1.4f}, {0.2f, 1.9f}, {1.2f, 2.1f}}, 0.08f);
  b.Line(Ink::Accent(), {{-0.3f, 1.4f}, {-0.1f, 0.5f}}, 0.06f);
}

void Gumball(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossGumball");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xE03A3A);  // machine
  b.Poly(Ink::Accent(), {{-1.0f, 0.f}, {1.0f, 0.f}, {0.75f, 1.3f}, {-0.75f, 1.3f}});
  b.Rect(Ink::Of(0xB8BEC6), -0.3f, 0.45f, 0.3f, 0.95f);
  b.Circle(Ink::Base(), {0.f, 2.45f}, 1.35f, 30);
  const std::uint32_t colors[] = {0xFF5A7A, 0xFFD84A, 0x5AC8FF, 0x7CE05A, 0xB07AFF, 0xFF9A3A};
  int k = 0;
  // The grid is cut down to a disc: a ball is kept if its centre lies within about 1.02 of the
  // globe's centre. With a radius of 0.2 it then ends near 1.22, inside the glass at 1.35. k
  // advances for kept balls alone, so the six colours follow one another without gaps.
  for (float y = 1.5f; y < 3.3f; y += 0.42f) {
    for (float x = -1.0f; x <= 1.01f; x += 0.42f) {
      const float dx = x + (static_cast<int>(y * 10) % 2 ? 0.2f : 0.f);
      if (dx * dx + (y - 2.45f) * (y - 2.45f) < 1.05f) b.Circle(Ink::Of(colors[k++ % 6]), {dx, y}, 0.2f, 10).outlined = false;
    }
  }
  b.Ellipse(Ink::Of(0xFFFFFF, 170), {-0.55f, 3.0f}, {0.25f, 0.4f}, 12, -30.f).outlined = false;
  b.Rect(Ink::Accent(), -0.35f, 3.75f, 0.35f, 4.0f);
  s.nativeBase = Rgba::Hex(0xD6F2FF, 150);
}

void Bell(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossBell");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x8A3A2A);  // beam
  b.Rect(Ink::Accent(), -2.0f, 3.6f, 2.0f, 3.9f);
  b.Rect(Ink::Dark(), -0.15f, 3.2f, 0.15f, 3.65f);
  b.Poly(Ink::Base(), {{-0.8f, 3.25f}, {0.8f, 3.25f}, {1.1f, 1.2f}, {1.6f, 0.35f}, {-1.6f, 0.35f}, {-1.1f, 1.2f}});
  b.Rect(Ink::Dark(), -1.65f, 0.25f, 1.65f, 0.5f);
  for (float y : {1.4f, 2.4f}) b.Line(Ink::Dark(), {{-1.0f - (2.4f - y) * 0.15f, y}, {1.0f + (2.4f - y) * 0.15f, y}}, 0.07f);
  b.Circle(Ink::Light(), {0.f, 0.95f}, 0.28f, 14);
  // Painted after the rim, so it hangs in front of it. It reaches below the base line to y -0.17,
  // which is the lower bound that Min reports.
  b.Circle(Ink::Dark(), {0.f, 0.05f}, 0.22f, 12);
}

void PumpkinKing(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossPumpkin");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xF07C1E);
  // A stone or metal pumpkin stays orange, but a word in the kind's name can still recolour it,
  // since For() applies the tint after choosing the base.
  s.keepsNativeBase = true;
  s.accent = Rgba::Hex(0xFFD23A);  // crown and glowing face
  s.detail = Rgba::Hex(0x4F7A2A);
  b.Ellipse(Ink::Base(), {-1.1f, 1.45f}, {1.0f, 1.4f}, 20);
  b.Ellipse(Ink::Base(), {1.1f, 1.45f}, {1.0f, 1.4f}, 20);
  b.Ellipse(Ink::Light(), {0.f, 1.5f}, {1.05f, 1.48f}, 20);
  // Mirroring by side reverses the winding of one eye. That is allowed: Inside works with either
  // winding and Area takes absolute values.
  for (float side : {-1.f, 1.f}) b.Poly(Ink::Accent(), {{side * 0.8f, 2.0f}, {side * 0.25f, 2.0f}, {side * 0.5f, 2.5f}}).glows = true;
  b.Poly(Ink::Accent(), {{-0.9f, 1.1f}, {0.9f, 1.1f}, {0.6f, 0.6f}, {-0.6f, 0.6f}}).glows = true;
  b.Poly(Ink::Accent(), {{-1.0f, 2.9f}, {1.0f, 2.9f}, {1.0f, 3.7f}, {0.5f, 3.3f}, {0.f, 3.8f}, {-0.5f, 3.3f}, {-1.0f, 3.7f}});
  b.Circle(Ink::Of(0xE0305A), {0.f, 3.25f}, 0.12f, 8).outlined = false;
}

void Arcade(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossArcade");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x3AF0C0);  // screen
  s.detail = Rgba::Hex(0xFFD84A);  // marquee
  b.Poly(Ink::Base(), {{-1.2f, 0.f}, {1.2f, 0.f}, {1.2f, 1.6f}, {1.5f, 2.0f}, {1.2f, 4.0f}, {-1.2f, 4.0f}});
  b.Rect(Ink::Detail(), -1.1f, 3.4f, 1.1f, 3.9f).glows = true;
  b.Poly(Ink::Dark(), {{-1.05f, 1.9f}, {1.2f, 1.9f}, {1.05f, 3.3f}, {-1.05f, 3.3f}}).outlined = false;
  // The screen has to follow its dark surround, and the glint below has to follow the screen, or
  // they would be covered. Both glow, as the marquee does, so fog dims the cabinet and leaves them
  // bright.
  b.Rect(Ink::Accent(), -0.9f, 2.05f, 0.9f, 3.15f).glows = true;
  b.Poly(Ink::Light(), {{-1.2f, 1.55f}, {1.2f, 1.55f}, {1.5f, 1.95f}, {-1.2f, 1.95f}});
  b.Circle(Ink::Of(0xE03A3A), {-0.5f, 1.75f}, 0.12f, 8);
  b.Circle(Ink::Of(0x3A7AE0), {0.3f, 1.75f}, 0.1f, 8);
  b.Circle(Ink::Of(0x3AE07A), {0.6f, 1.75f}, 0.1f, 8);
  b.Rect(Ink::Dark(), -0.4f, 0.5f, 0.4f, 0.9f).outlined = false;
  b.Rect(Ink::Of(0xFFFFFF, 200), -0.5f, 2.6f, -0.3f, 2.8f).glows = true;
}

void DragonEgg(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossEgg");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0x8A5AC8);
  s.accent = Rgba::Hex(0xFFD84A);
  b.Blob(Ink::Of(0x6A5A4A), {0.f, 0.3f}, {1.6f, 0.4f}, 12, 0.2f, 10);
  std::vector<Vec2> egg;
  // Walks the outline counter-clockwise and narrows the upper half in proportion to height. At y
  // 0.5 the half width is 1.3 * 0.866 * 0.875, about 0.99, against 1.13 at y -0.5. The egg spans
  // 0.25 to 3.65.
  for (int i = 0; i < 28; ++i) {
    const float t = 2.f * engine::Mathf::PI * static_cast<float>(i) / 28.f;
    const float y = std::sin(t);
    egg.push_back({std::cos(t) * 1.3f * (y > 0.f ? 1.f - 0.25f * y : 1.f), 1.95f + y * 1.7f});
  }
  b.Poly(Ink::Base(), egg);
  for (const Vec2& c : {Vec2{-0.6f, 1.4f}, Vec2{0.5f, 2.2f}, Vec2{-0.2f, 2.9f}, Vec2{0.7f, 1.0f}})
    b.Ellipse(Ink::Dark(), c, {0.25f, 0.18f}, 10).outlined = false;
  b.Line(Ink::Accent(), {{-0.3f, 3.4f}, {0.f, 2.9f}, {-0.2f, 2.5f}, {0.2f, 2.1f}}, 0.07f).width = 0.07f;
  b.Ellipse(Ink::Light(), {-0.5f, 2.6f}, {0.3f, 0.5f}, 12, -20.f).outlined = false;
}

void Lighthouse(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossLighthouse");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xE0403A);  // stripes
  s.detail = Rgba::Hex(0xFFF07A);  // lamp
  b.Blob(Ink::Of(0x7A746C), {0.f, 0.3f}, {1.8f, 0.45f}, 21, 0.2f, 10);
  b.Poly(Ink::Base(), {{-0.9f, 0.5f}, {0.9f, 0.5f}, {0.6f, 3.3f}, {-0.6f, 3.3f}});
  for (float y : {1.1f, 2.3f}) {
    // 0.107 is the tower's taper: it loses 0.3 of half width over 2.8 of height. The lower stripe
    // gets 0.836 at y 1.1 and 0.777 at its top, 1.65, so its ends lie flush with the walls. If the
    // tower's corners change, this factor has to follow.
    const float w0 = 0.9f - (y - 0.5f) * 0.107f, w1 = 0.9f - (y + 0.55f - 0.5f) * 0.107f;
    b.Poly(Ink::Accent(), {{-w0, y}, {w0, y}, {w1, y + 0.55f}, {-w1, y + 0.55f}}).outlined = false;
  }
  b.Rect(Ink::Of(0x3A3E48), -0.8f, 3.25f, 0.8f, 3.4f);
  b.Rect(Ink::Detail(), -0.45f, 3.4f, 0.45f, 3.95f).glows = true;
  b.Poly(Ink::Accent(), {{-0.6f, 3.95f}, {0.6f, 3.95f}, {0.f, 4.4f}});
  b.Rect(Ink::Of(0x3A3E48), -0.18f, 0.5f, 0.18f, 1.0f).outlined = false;
}

void Idol(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossIdol");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xE8B830);
  // Gold whatever the material. Translucency and shine still come from the material, so a glass
  // idol is gold but see-through.
  s.keepsNativeBase = true;
  s.accent = Rgba::Hex(0x3AD07A);  // emerald eyes
  b.Rect(Ink::Dark(), -1.3f, 0.f, 1.3f, 0.6f);
  b.Poly(Ink::Base(), {{-1.0f, 0.55f}, {1.0f, 0.55f}, {0.75f, 2.2f}, {-0.75f, 2.2f}});
  b.Poly(Ink::Base(), {{-1.35f, 3.0f}, {1.35f, 3.0f}, {1.0f, 2.0f}, {-1.0f, 2.0f}});
  b.RoundRect(Ink::Base(), -0.85f, 2.1f, 0.85f, 3.6f, 0.5f);
  b.Poly(Ink::Light(), {{-0.6f, 3.6f}, {0.6f, 3.6f}, {0.f, 4.2f}});
  for (float side : {-1.f, 1.f}) b.Circle(Ink::Accent(), {side * 0.35f, 3.0f}, 0.15f, 10).glows = true;
  b.Rect(Ink::Dark(), -0.35f, 2.45f, 0.35f, 2.55f).outlined = false;
  b.Circle(Ink::Of(0xE0305A), {0.f, 1.4f}, 0.22f, 12).glows = true;
  b.Line(Ink::Dark(), {{-0.6f, 0.9f}, {0.6f, 0.9f}}, 0.05f);
}

void Titan(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossTitan");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFF6A1E);
  b.Poly(Ink::Base(), {{-1.2f, 0.f}, {-0.3f, 0.f}, {-0.4f, 1.3f}, {-1.1f, 1.3f}});
  b.Poly(Ink::Base(), {{0.3f, 0.f}, {1.2f, 0.f}, {1.1f, 1.3f}, {0.4f, 1.3f}});
  b.Poly(Ink::Base(), {{-1.5f, 1.2f}, {1.5f, 1.2f}, {2.0f, 3.1f}, {-2.0f, 3.1f}});
  b.Poly(Ink::Dark(), {{-2.0f, 3.1f}, {-2.6f, 1.0f}, {-2.0f, 0.8f}, {-1.5f, 2.4f}});
  b.Poly(Ink::Dark(), {{2.0f, 3.1f}, {2.6f, 1.0f}, {2.0f, 0.8f}, {1.5f, 2.4f}});
  b.Poly(Ink::Base(), {{-0.6f, 3.0f}, {0.6f, 3.0f}, {0.5f, 3.9f}, {-0.5f, 3.9f}});
  Eyes(b, {0.f, 3.5f}, 0.25f, 0.12f, Ink::Accent());
  // The second line starts at the first one's second point, so it reads as a branch; the third
  // stands alone.
  for (const auto& line : std::initializer_list<std::vector<Vec2>>{
           {{-1.2f, 2.8f}, {-0.5f, 2.2f}, {0.2f, 2.5f}, {1.0f, 1.7f}}, {{-0.5f, 2.2f}, {-0.7f, 1.4f}}, {{0.7f, 2.9f}, {1.3f, 2.4f}}}) {
    b.Line(Ink::Accent(), line, 0.09f);
  }
}

void Fortress(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "BossFortress");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x3A5AA8);  // roofs
  s.detail = Rgba::Hex(0xFFE07A);  // windows
  // The rock narrows to a tip at (0, 0), the model's base centre. The walls start at 1.1, which is
  // 0.1 below its top, so no gap opens between them.
  b.Poly(Ink::Of(0x7A6A5A), {{-2.0f, 1.2f}, {2.0f, 1.2f}, {1.0f, 0.2f}, {0.f, 0.f}, {-1.1f, 0.3f}});
  b.Rect(Ink::Base(), -1.6f, 1.1f, 1.6f, 2.3f);
  // Seven merlons with left edges from x -1.6 to 1.4, each 0.28 wide with a gap of 0.22 and set
  // 0.05 into the wall. The towers and the keep are painted later and cover the parts in their
  // way.
  for (float x = -1.6f; x < 1.5f; x += 0.5f) b.Rect(Ink::Base(), x, 2.25f, x + 0.28f, 2.5f);
  for (float x : {-1.3f, 1.3f}) {
    b.Rect(Ink::Base(), x - 0.35f, 1.1f, x + 0.35f, 3.2f);
    b.Poly(Ink::Accent(), {{x - 0.48f, 3.2f}, {x + 0.48f, 3.2f}, {x, 4.0f}});
    b.Rect(Ink::Detail(), x - 0.1f, 2.5f, x + 0.1f, 2.8f).glows = true;
  }
  b.Rect(Ink::Base(), -0.4f, 1.1f, 0.4f, 3.6f);
  b.Poly(Ink::Accent(), {{-0.55f, 3.6f}, {0.55f, 3.6f}, {0.f, 4.5f}});
  b.RoundRect(Ink::Dark(), -0.25f, 1.1f, 0.25f, 1.7f, 0.2f).outlined = false;
  b.Rect(Ink::Detail(), -0.1f, 2.8f, 0.1f, 3.1f).glows = true;
  b.Ellipse(Ink::Of(0xFFFFFF, 200), {-1.9f, 0.6f}, {0.6f, 0.25f}, 12).outlined = false;
  b.Ellipse(Ink::Of(0xFFFFFF, 200), {1.8f, 0.8f}, {0.7f, 0.28f}, 12).outlined = false;
}

}  // namespace

// The order here sets the order of KnownRockModels and of the search in RockShapeFor, which
// returns the first match, so a second shape with a name already used would not be found. A new
// boss needs a call here to be known.
void BuildBossShapes(std::vector<RockShape>& o_shapes) {
  Golem(o_shapes);
  Moai(o_shapes);
  Totem(o_shapes);
  Vault(o_shapes);
  Chest(o_shapes);
  CrystalHeart(o_shapes);
  Boiler(o_shapes);
  Dino(o_shapes);
  Sphinx(o_shapes);
  Ship(o_shapes);
  Iceberg(o_shapes);
  GiantRobot(o_shapes);
  Meteor(o_shapes);
  Gumball(o_shapes);
  Bell(o_shapes);
  PumpkinKing(o_shapes);
  Arcade(o_shapes);
  DragonEgg(o_shapes);
  Lighthouse(o_shapes);
  Idol(o_shapes);
  Titan(o_shapes);
  Fortress(o_shapes);
}

}  // namespace rb::look
