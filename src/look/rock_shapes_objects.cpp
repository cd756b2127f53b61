// Made things: crates, barrels, vases, boxes, furniture, machines.
#include <cmath>

#include "look/rock_shape.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

// Being in the unnamed namespace, this can share its name and signature with a helper in another
// source file without a clash at link time. The returned reference is good only until the vector
// grows again, so a maker must finish its shape before another one is added.
RockShape& Add(std::vector<RockShape>& o_shapes, const char* i_model) {
  o_shapes.emplace_back();
  o_shapes.back().model = i_model;
  return o_shapes.back();
}

// A box in three-quarter view: front face, right side, top.
void Box(ShapeBuilder& b, float x0, float x1, float h, float depth, Ink front = Ink::Base()) {
  // The back edges are the front ones moved by {dx, dy}, so the three faces share corners and
  // leave no gaps. With x1 = 0.85, h = 2.3 and depth = 0.7 the offset is {0.7, 0.42} and the far
  // top corner is {1.55, 2.72}. The side is drawn to the right only, which needs x0 < x1 and a
  // positive depth. front changes the front face alone; the other two stay dark and light.
  const float dx = depth, dy = depth * 0.6f;
  b.Poly(front, {{x0, 0.f}, {x1, 0.f}, {x1, h}, {x0, h}});
  b.Poly(Ink::Dark(), {{x1, 0.f}, {x1 + dx, dy}, {x1 + dx, h + dy}, {x1, h}});
  b.Poly(Ink::Light(), {{x0, h}, {x1, h}, {x1 + dx, h + dy}, {x0 + dx, h + dy}});
}

void Crate01(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Crate01");
  ShapeBuilder b(s);
  Box(b, -1.45f, 0.85f, 2.3f, 0.7f);
  for (float y : {0.25f, 2.05f}) b.Line(Ink::Dark(), {{-1.45f, y}, {0.85f, y}}, 0.1f);
  for (float x : {-1.25f, 0.65f}) b.Line(Ink::Dark(), {{x, 0.f}, {x, 2.3f}}, 0.1f);
  // The brace runs between the points where rails and posts cross, {-1.25, 0.25} and {0.65, 2.05},
  // so it must move with the values in the two loops above.
  b.Line(Ink::Dark(), {{-1.25f, 0.25f}, {0.65f, 2.05f}}, 0.14f);
  b.Line(Ink::Dark(), {{-0.7f, 0.25f}, {-0.7f, 0.9f}}, 0.04f);
}

void Crate02(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Crate02");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xE8443A);  // apples
  s.detail = Rgba::Hex(0xF5B731);  // oranges
  // Fruit heaped above an open slatted crate.
  const Vec2 fruit[] = {{-1.1f, 1.75f}, {-0.45f, 1.85f}, {0.2f, 1.8f}, {0.8f, 1.75f}, {-0.75f, 2.3f}, {-0.1f, 2.4f}, {0.5f, 2.3f}};
  // The 7 has to match the length of fruit, which the compiler takes from the list: a shorter list
  // would be read past its end, and extra entries would be skipped. Even indexes take the accent
  // and odd ones the detail, giving four of the first and three of the second.
  for (int i = 0; i < 7; ++i) b.Circle(i % 2 ? Ink::Detail() : Ink::Accent(), fruit[i], 0.38f, 14);
  // The front comes after the fruit to hide its lower part. The bottom row reaches down to about y
  // = 1.4, while the crate's top edge is at 1.75.
  b.Poly(Ink::Base(), {{-1.6f, 0.f}, {1.3f, 0.f}, {1.3f, 1.75f}, {-1.6f, 1.75f}});
  for (float y : {0.55f, 1.15f}) b.Rect(Ink::Dark(), -1.6f, y, 1.3f, y + 0.1f).outlined = false;
  b.Rect(Ink::Light(), -1.6f, 1.6f, 1.3f, 1.75f).outlined = false;
  // The label fits between the slats, which cover y 0.55 to 0.65 and 1.15 to 1.25.
  b.Poly(Ink::Of(0xF5EBD0), {{-0.5f, 0.7f}, {0.3f, 0.7f}, {0.3f, 1.05f}, {-0.5f, 1.05f}}).outlined = false;
}

void Barrel(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Barrel");
  ShapeBuilder b(s);
  s.detail = Rgba::Hex(0x5A5F66);  // hoops
  // The corners mirror each other about x = 0, widest at 1.4 halfway up and 1.05 at both ends. The
  // lid's half-width repeats that 1.05 so that it meets the rim.
  b.Poly(Ink::Base(), {{-1.05f, 0.f}, {1.05f, 0.f}, {1.35f, 0.8f}, {1.4f, 1.5f}, {1.35f, 2.2f}, {1.05f, 2.95f},
                       {-1.05f, 2.95f}, {-1.35f, 2.2f}, {-1.4f, 1.5f}, {-1.35f, 0.8f}});
  b.Ellipse(Ink::Light(), {0.f, 2.95f}, {1.05f, 0.25f}, 20);
  // Each stave is pulled in to 0.85 of its x at both ends to follow the bulge: 0.7 in the middle
  // becomes 0.595 at top and bottom.
  for (float x : {-0.7f, -0.25f, 0.25f, 0.7f}) b.Line(Ink::Dark(), {{x * 0.85f, 0.05f}, {x, 1.5f}, {x * 0.85f, 2.9f}}, 0.04f);
  // The middle point sits 0.1 lower than the ends, which bends the hoop as if it went round the
  // barrel. The ends at 1.28 reach just past the side, which is about 1.24 wide at y = 0.5.
  for (float y : {0.5f, 2.45f}) b.Line(Ink::Detail(), {{-1.28f, y}, {0.f, y - 0.1f}, {1.28f, y}}, 0.16f);
}

void Vase(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Vase");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xCC7A45);
  s.accent = Rgba::Hex(0x2E3A5C);
  b.Ellipse(Ink::Base(), {0.f, 1.2f}, {1.15f, 1.15f}, 24);
  // Neck, lip and foot each overlap their neighbour: the belly rises to 2.35 while the neck starts
  // at 2.1, and the lip starts at 2.75, below the neck's end at 2.8.
  b.Poly(Ink::Base(), {{-0.45f, 2.1f}, {0.45f, 2.1f}, {0.35f, 2.8f}, {-0.35f, 2.8f}});
  b.Rect(Ink::Base(), -0.6f, 2.75f, 0.6f, 2.98f);
  b.Poly(Ink::Base(), {{-0.55f, 0.f}, {0.55f, 0.f}, {0.45f, 0.25f}, {-0.45f, 0.25f}});
  // The half-width of 1.08 keeps the band's square corners inside the belly, which is still about
  // 1.13 wide at y = 1.4. A taller or wider band would stick out.
  b.Rect(Ink::Accent(), -1.08f, 1.05f, 1.08f, 1.4f).outlined = false;
  for (float x : {-0.75f, -0.25f, 0.25f, 0.75f})
    b.Poly(Ink::Of(0xF0C27A), {{x - 0.12f, 1.1f}, {x + 0.12f, 1.1f}, {x, 1.35f}}).outlined = false;
  b.Poly(Ink::Base(), {{-1.1f, 2.0f}, {-0.45f, 2.5f}, {-0.45f, 2.3f}, {-0.95f, 1.85f}});
  b.Poly(Ink::Base(), {{1.1f, 2.0f}, {0.45f, 2.5f}, {0.45f, 2.3f}, {0.95f, 1.85f}});
}

void Tire(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Tire");
  ShapeBuilder b(s);
  s.detail = Rgba::Hex(0xB8BEC6);  // hub
  // Standing on its tread, seen a little from the side.
  b.Ellipse(Ink::Of(0x2E2E33), {0.f, 1.45f}, {1.25f, 1.45f}, 28);
  // Rim, hub and bolts are centred at x = 0.15 instead of the tyre's 0, which gives the slight
  // side view. Shift them together.
  b.Ellipse(Ink::Dark(), {0.15f, 1.45f}, {0.75f, 0.9f}, 22).outlined = false;
  b.Ellipse(Ink::Detail(), {0.15f, 1.45f}, {0.5f, 0.6f}, 18);
  for (int i = 0; i < 5; ++i) {
    // The step is a fifth of a full turn in radians, so five bolts close the circle. The radii 0.3
    // and 0.36 have the hub's proportions, 0.5 to 0.6. Bolt 1 lands near {0.24, 1.79}.
    const float a = static_cast<float>(i) * 1.2566f;
    b.Circle(Ink::Dark(), {0.15f + std::cos(a) * 0.3f, 1.45f + std::sin(a) * 0.36f}, 0.06f, 6).outlined = false;
  }
  for (int i = 0; i < 12; ++i) {
    // A twelfth of a turn per tread mark. The outer end p lies just inside the tyre's edge, and
    // the inner end is p scaled by 0.88 about the centre {0, 1.45}. That is why y has the 1.45
    // taken off and put back while x is simply multiplied: for i = 3, y goes from 2.83 to about
    // 2.66.
    const float a = static_cast<float>(i) * 0.5236f;
    const Vec2 p{std::cos(a) * 1.18f, 1.45f + std::sin(a) * 1.38f};
    b.Line(Ink::Of(0x4A4A52), {p * 1.f, Vec2{p.x * 0.88f, 1.45f + (p.y - 1.45f) * 0.88f}}, 0.08f);
  }
  // No part above asks for Ink::Base(); the rubber has a fixed ink. Tire is also the only shape
  // here that sets keepsNativeBase.
  s.nativeBase = Rgba::Hex(0x3A3A40);
  s.keepsNativeBase = true;
}

void Bottle(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Bottle");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xF2E2B8);  // label or rolled message
  s.detail = Rgba::Hex(0x9C6B3A);  // cork
  b.RoundRect(Ink::Base(), -0.75f, 0.f, 0.75f, 2.0f, 0.25f);
  // Shoulders, neck and cork each begin 0.05 to 0.1 below the top of the piece beneath, so the
  // joints stay closed.
  b.Poly(Ink::Base(), {{-0.75f, 1.9f}, {0.75f, 1.9f}, {0.3f, 2.55f}, {-0.3f, 2.55f}});
  b.Rect(Ink::Base(), -0.28f, 2.5f, 0.28f, 3.05f);
  b.Rect(Ink::Detail(), -0.24f, 3.0f, 0.24f, 3.3f);
  b.Rect(Ink::Accent(), -0.75f, 0.55f, 0.75f, 1.35f);
  b.Line(Ink::Dark(), {{-0.45f, 0.95f}, {0.45f, 0.95f}}, 0.05f);
  // The shine comes last because it runs from y = 0.2 to 1.8, across the label as well as the
  // glass.
  b.Poly(Ink::Of(0xFFFFFF, 190), {{-0.55f, 0.2f}, {-0.4f, 0.2f}, {-0.4f, 1.8f}, {-0.55f, 1.8f}}).outlined = false;
}

void Safe(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Safe");
  ShapeBuilder b(s);
  s.detail = Rgba::Hex(0xE6C14A);  // brass
  Box(b, -1.4f, 0.9f, 2.5f, 0.6f);
  b.Rect(Ink::Dark(), -1.2f, 0.2f, 0.7f, 2.3f).outlined = false;
  // This panel is inset by 0.1 on each side, so the dark one beneath shows as an even frame around
  // the door.
  b.Rect(Ink::Base(), -1.1f, 0.3f, 0.6f, 2.2f).outlined = false;
  b.Circle(Ink::Detail(), {-0.25f, 1.25f}, 0.45f, 20);
  b.Circle(Ink::Dark(), {-0.25f, 1.25f}, 0.2f, 14).outlined = false;
  for (int i = 0; i < 8; ++i) {
    // An eighth of a turn, rounded. The ticks run from radius 0.3 to 0.4, between the knob at 0.2
    // and the dial's edge at 0.45; for i = 2 that is a short upright stroke from y = 1.55 to 1.65.
    const float a = static_cast<float>(i) * 0.785f;
    b.Line(Ink::Dark(), {{-0.25f + std::cos(a) * 0.3f, 1.25f + std::sin(a) * 0.3f},
                         {-0.25f + std::cos(a) * 0.4f, 1.25f + std::sin(a) * 0.4f}}, 0.04f);
  }
  b.Rect(Ink::Detail(), 0.3f, 0.9f, 0.45f, 1.6f);
  b.Rect(Ink::Dark(), -1.3f, -0.1f, -0.9f, 0.05f);
  b.Rect(Ink::Dark(), 0.4f, -0.1f, 0.8f, 0.05f);
}

void Statue(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Statue");
  ShapeBuilder b(s);
  b.Rect(Ink::Dark(), -1.15f, 0.f, 1.15f, 0.8f);
  b.Rect(Ink::Base(), -1.3f, 0.7f, 1.3f, 0.95f);
  // A lion-like sitting bust on a pedestal.
  b.Ellipse(Ink::Base(), {0.f, 1.7f}, {0.9f, 0.8f}, 20);
  b.Blob(Ink::Base(), {0.1f, 2.55f}, {0.8f, 0.7f}, 77, 0.12f, 14);
  // The face sits right of the mane's centre, and eyes and nose follow it: the eyes at 0.25 and
  // 0.6 have the nose midway at about 0.43. This turns the head to the viewer's right.
  b.Ellipse(Ink::Light(), {0.35f, 2.5f}, {0.42f, 0.45f}, 16);
  b.Circle(Ink::Dark(), {0.25f, 2.6f}, 0.07f, 8).outlined = false;
  b.Circle(Ink::Dark(), {0.6f, 2.6f}, 0.07f, 8).outlined = false;
  b.Poly(Ink::Dark(), {{0.35f, 2.4f}, {0.5f, 2.4f}, {0.43f, 2.3f}}).outlined = false;
  b.Line(Ink::Dark(), {{-0.5f, 1.0f}, {-0.4f, 1.5f}}, 0.05f);
  b.Line(Ink::Dark(), {{0.4f, 1.0f}, {0.45f, 1.5f}}, 0.05f);
}

void GiftBox(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "GiftBox");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFFD34D);  // ribbon
  Box(b, -1.3f, 0.9f, 2.0f, 0.6f);
  b.Rect(Ink::Accent(), -0.4f, 0.f, 0.0f, 2.0f).outlined = false;
  // The ribbon's side and top pieces repeat by hand the offset Box derives from depth 0.6, namely
  // {0.6, 0.36}: {0.9, 0.9} goes to {1.5, 1.26}, and {-0.4, 2.0} to {0.2, 2.36}. Change the box
  // and these numbers have to be worked out again.
  b.Poly(Ink::Accent(), {{0.9f, 0.9f}, {1.5f, 1.26f}, {1.5f, 1.5f}, {0.9f, 1.15f}}).outlined = false;
  b.Poly(Ink::Accent(), {{-0.4f, 2.0f}, {0.f, 2.0f}, {0.6f, 2.36f}, {0.2f, 2.36f}}).outlined = false;
  b.Ellipse(Ink::Accent(), {-0.25f, 2.65f}, {0.45f, 0.28f}, 14, 30.f);
  b.Ellipse(Ink::Accent(), {0.45f, 2.65f}, {0.45f, 0.28f}, 14, -30.f);
  // The knot lies at x = 0.1, midway between the loops at -0.25 and 0.45, and comes last to cover
  // their inner ends.
  b.Circle(Ink::Accent(), {0.1f, 2.45f}, 0.18f, 10);
}

void OilDrum(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "OilDrum");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xF2C230);  // hazard band
  b.Rect(Ink::Base(), -1.05f, 0.f, 1.05f, 2.9f);
  b.Ellipse(Ink::Light(), {0.f, 2.9f}, {1.05f, 0.28f}, 20);
  b.Circle(Ink::Dark(), {0.45f, 2.92f}, 0.12f, 8).outlined = false;
  // The ribs stand out 0.05 beyond the drum on both sides, which breaks up its straight outline.
  for (float y : {0.95f, 1.95f}) b.Rect(Ink::Dark(), -1.1f, y - 0.07f, 1.1f, y + 0.07f);
  b.Rect(Ink::Accent(), -1.05f, 1.2f, 1.05f, 1.7f).outlined = false;
  // Each stripe leans right by 0.25 over the band's height, and its y values are the band's own,
  // 1.2 and 1.7. The last one starts at 0.4 and ends at 0.9, still inside the drum's edge at 1.05.
  for (float x : {-0.8f, -0.2f, 0.4f}) b.Poly(Ink::Dark(), {{x, 1.2f}, {x + 0.25f, 1.2f}, {x + 0.5f, 1.7f}, {x + 0.25f, 1.7f}}).outlined = false;
  b.Rect(Ink::Light(), -0.8f, 0.1f, -0.6f, 2.8f).outlined = false;
}

void Cabinet(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Cabinet");
  ShapeBuilder b(s);
  s.detail = Rgba::Hex(0xE8C25A);
  Box(b, -1.1f, 0.9f, 3.0f, 0.45f);
  b.Rect(Ink::Dark(), -1.0f, 1.55f, -0.1f, 2.9f).outlined = false;
  b.Rect(Ink::Dark(), 0.0f, 1.55f, 0.8f, 2.9f).outlined = false;
  b.Rect(Ink::Light(), -0.92f, 1.63f, -0.18f, 2.82f).outlined = false;
  b.Rect(Ink::Light(), 0.08f, 1.63f, 0.72f, 2.82f).outlined = false;
  for (float y : {0.35f, 0.95f}) {
    // y is the middle of a drawer 0.5 high, so the two cover 0.1 to 0.6 and 0.7 to 1.2 with a gap
    // of 0.1. The knob's x, -0.1, is the middle of the drawer's width.
    b.Rect(Ink::Dark(), -1.0f, y - 0.25f, 0.8f, y + 0.25f).outlined = false;
    b.Circle(Ink::Detail(), {-0.1f, y}, 0.08f, 8).outlined = false;
  }
  b.Circle(Ink::Detail(), {-0.25f, 2.2f}, 0.07f, 8).outlined = false;
  b.Circle(Ink::Detail(), {0.15f, 2.2f}, 0.07f, 8).outlined = false;
}

void Anvil(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Anvil");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x8A5A34);  // stump
  b.Poly(Ink::Accent(), {{-0.9f, 0.f}, {0.9f, 0.f}, {0.8f, 1.1f}, {-0.8f, 1.1f}});
  b.Ellipse(Ink::Of(0xD9A56A), {0.f, 1.1f}, {0.8f, 0.18f}, 16);
  b.Poly(Ink::Base(), {{-0.6f, 1.15f}, {0.6f, 1.15f}, {0.45f, 1.6f}, {-0.45f, 1.6f}});
  // Foot, waist and top block overlap by 0.05 at each joint. Horn and heel then attach at the
  // block's ends, x = 1.0 and -1.2, and share its top edge at y = 2.5.
  b.Poly(Ink::Base(), {{-0.3f, 1.55f}, {0.3f, 1.55f}, {0.3f, 2.0f}, {-0.3f, 2.0f}});
  b.Poly(Ink::Base(), {{-1.2f, 1.95f}, {1.0f, 1.95f}, {1.0f, 2.5f}, {-1.2f, 2.5f}});
  b.Poly(Ink::Base(), {{1.0f, 2.0f}, {1.9f, 2.45f}, {1.0f, 2.5f}});
  b.Poly(Ink::Base(), {{-1.2f, 2.1f}, {-1.6f, 2.4f}, {-1.6f, 2.5f}, {-1.2f, 2.5f}});
  b.Rect(Ink::Light(), -1.2f, 2.38f, 1.0f, 2.5f).outlined = false;
}

void Mailbox(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Mailbox");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x7A5534);  // post
  s.detail = Rgba::Hex(0xF2D13D);  // flag
  b.Rect(Ink::Accent(), -0.18f, 0.f, 0.18f, 1.6f);
  b.Rect(Ink::Base(), -1.2f, 1.55f, 1.0f, 2.4f);
  // Centre and radius match the box below: -0.1 plus or minus 1.1 gives its edges, -1.2 and 1.0.
  // The upper half makes the rounded roof, and the lower half falls within the box.
  b.Ellipse(Ink::Base(), {-0.1f, 2.4f}, {1.1f, 0.55f}, 22);
  b.Ellipse(Ink::Dark(), {1.0f, 2.1f}, {0.22f, 0.55f}, 14);
  b.Rect(Ink::Detail(), 0.55f, 2.2f, 0.65f, 3.0f);
  b.Rect(Ink::Detail(), 0.55f, 2.7f, 1.05f, 3.0f);
  b.Rect(Ink::Light(), -1.0f, 2.5f, 0.6f, 2.65f).outlined = false;
}

void Television(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Television");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x3ECFE0);  // screen glow
  s.detail = Rgba::Hex(0x2B2B33);
  b.Rect(Ink::Detail(), -1.0f, 0.f, -0.7f, 0.4f);
  b.Rect(Ink::Detail(), 0.7f, 0.f, 1.0f, 0.4f);
  b.RoundRect(Ink::Base(), -1.6f, 0.35f, 1.6f, 2.55f, 0.25f);
  auto& screen = b.RoundRect(Ink::Accent(), -1.35f, 0.6f, 0.75f, 2.3f, 0.3f);
  // Set before another part is added, so the reference is not relied on after the builder has gone
  // on to further parts.
  screen.glows = true;
  // The strips are inset 0.1 from the screen's left and right edges, so they need adjusting if the
  // screen is resized.
  for (float y : {0.9f, 1.3f, 1.7f, 2.05f})
    b.Rect(Ink::Of(0xFFFFFF, 60), -1.25f, y, 0.65f, y + 0.06f).outlined = false;
  b.Circle(Ink::Detail(), {1.15f, 1.9f}, 0.16f, 10);
  b.Circle(Ink::Detail(), {1.15f, 1.35f}, 0.16f, 10);
  b.Line(Ink::Detail(), {{-0.1f, 2.55f}, {-0.7f, 3.3f}}, 0.05f);
  b.Line(Ink::Detail(), {{0.1f, 2.55f}, {0.6f, 3.35f}}, 0.05f);
}

void Aquarium(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Aquarium");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0xFF8A2A);  // fish
  s.detail = Rgba::Hex(0x3FA560);  // weed
  b.Rect(Ink::Of(0x3B3B45), -1.7f, 0.f, 1.7f, 0.25f);
  b.Poly(Ink::Base(), {{-1.6f, 0.25f}, {1.6f, 0.25f}, {1.6f, 2.4f}, {-1.6f, 2.4f}});
  // The water stops at y = 2.0, leaving air below the tank's top at 2.4. The sand follows it, and
  // the weeds come after the sand with their feet at 0.5, just under its surface at 0.55.
  b.Rect(Ink::Of(0x3C8FD0, 150), -1.55f, 0.3f, 1.55f, 2.0f).outlined = false;
  b.Rect(Ink::Of(0xE8D29A), -1.55f, 0.3f, 1.55f, 0.55f).outlined = false;
  b.Poly(Ink::Detail(), {{-1.1f, 0.5f}, {-0.9f, 0.5f}, {-0.8f, 1.5f}, {-1.05f, 1.3f}}).outlined = false;
  b.Poly(Ink::Detail(), {{0.9f, 0.5f}, {1.1f, 0.5f}, {1.25f, 1.2f}, {1.0f, 1.1f}}).outlined = false;
  b.Ellipse(Ink::Accent(), {0.1f, 1.3f}, {0.35f, 0.2f}, 12).outlined = false;
  // The tail's point touches the left end of the body, 0.1 - 0.35 = -0.25, and the eye is on the
  // other side, so the fish swims right.
  b.Poly(Ink::Accent(), {{-0.25f, 1.3f}, {-0.5f, 1.5f}, {-0.5f, 1.1f}}).outlined = false;
  b.Circle(Ink::Of(0xFFFFFF), {0.3f, 1.35f}, 0.05f, 6).outlined = false;
  b.Rect(Ink::Of(0x3B3B45), -1.7f, 2.35f, 1.7f, 2.55f);
}

void PiggyBank(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "PiggyBank");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xF7A3B8);
  s.detail = Rgba::Hex(0x3A2A30);
  for (float x : {-1.0f, -0.45f, 0.45f, 1.0f}) b.Rect(Ink::Dark(), x - 0.2f, 0.f, x + 0.2f, 0.6f);
  b.Ellipse(Ink::Base(), {0.f, 1.4f}, {1.55f, 1.0f}, 26);
  // The snout is centred on the body's right tip at x = 1.55, so half of it stands out. The tail
  // line starts from the opposite tip, -1.55.
  b.Ellipse(Ink::Base(), {1.55f, 1.45f}, {0.3f, 0.36f}, 14);
  b.Ellipse(Ink::Dark(), {1.62f, 1.45f}, {0.16f, 0.2f}, 10).outlined = false;
  b.Circle(Ink::Detail(), {1.0f, 1.85f}, 0.08f, 8).outlined = false;
  b.Poly(Ink::Base(), {{0.45f, 2.15f}, {0.95f, 2.2f}, {0.6f, 2.75f}});
  b.Rect(Ink::Detail(), -0.35f, 2.3f, 0.25f, 2.4f).outlined = false;
  b.Line(Ink::Dark(), {{-1.55f, 1.5f}, {-1.85f, 1.7f}, {-1.7f, 1.9f}, {-1.9f, 2.0f}}, 0.06f);
  b.Ellipse(Ink::Light(), {-0.4f, 1.9f}, {0.5f, 0.25f}, 14).outlined = false;
}

void Robot(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Robot");
  ShapeBuilder b(s);
  s.accent = Rgba::Hex(0x7CF0FF);  // eyes
  s.detail = Rgba::Hex(0x3A3E48);
  for (float x : {-0.55f, 0.35f}) b.Rect(Ink::Detail(), x - 0.2f, 0.f, x + 0.2f, 0.8f);
  b.RoundRect(Ink::Base(), -0.95f, 0.75f, 0.85f, 1.95f, 0.15f);
  b.Rect(Ink::Detail(), -1.3f, 1.0f, -0.95f, 1.8f);
  b.Rect(Ink::Detail(), 0.85f, 1.0f, 1.2f, 1.8f);
  b.Rect(Ink::Detail(), -0.2f, 1.95f, 0.1f, 2.1f);
  // Head, eyes, mouth, aerial, neck and chest buttons are all centred on x = -0.05, the middle of
  // the torso, not on 0. Keep to that axis when moving any of them.
  b.RoundRect(Ink::Base(), -0.75f, 2.05f, 0.65f, 2.95f, 0.18f);
  // glows is set on the part that Circle returns, so it applies to each eye separately. The
  // aerial's bulb and the chest buttons do the same.
  for (float x : {-0.35f, 0.25f}) b.Circle(Ink::Accent(), {x, 2.55f}, 0.14f, 10).glows = true;
  b.Rect(Ink::Detail(), -0.35f, 2.2f, 0.25f, 2.3f).outlined = false;
  b.Line(Ink::Detail(), {{-0.05f, 2.95f}, {-0.05f, 3.3f}}, 0.05f);
  b.Circle(Ink::Of(0xFF5A4A), {-0.05f, 3.35f}, 0.1f, 8).glows = true;
  b.Rect(Ink::Light(), -0.6f, 1.3f, 0.5f, 1.6f).outlined = false;
  for (float x : {-0.4f, -0.05f, 0.3f}) b.Circle(Ink::Of(0xFF5A4A), {x, 1.45f}, 0.07f, 6).glows = true;
}

}  // namespace

// Appends seventeen shapes after whatever the vector already holds, in the order of the calls.
// Nothing checks for duplicates, so a repeated call adds the whole set again. A new maker has to
// be called here to take effect, since the makers are not visible outside this source file.
void BuildObjectShapes(std::vector<RockShape>& o_shapes) {
  Crate01(o_shapes);
  Crate02(o_shapes);
  Barrel(o_shapes);
  Vase(o_shapes);
  Tire(o_shapes);
  Bottle(o_shapes);
  Safe(o_shapes);
  Statue(o_shapes);
  GiftBox(o_shapes);
  OilDrum(o_shapes);
  Cabinet(o_shapes);
  Anvil(o_shapes);
  Mailbox(o_shapes);
  Television(o_shapes);
  Aquarium(o_shapes);
  PiggyBank(o_shapes);
  Robot(o_shapes);
}

}  // namespace rb::look
