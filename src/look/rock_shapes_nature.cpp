// Rocks, logs, crystals, ice, and the grown things: cactus, pumpkin, snowman.
#include <cmath>

#include "look/rock_shape.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

// Returns a reference into the vector, which holds only until the next emplace_back, since growth
// may move the elements. Each maker below calls this once and is done with its shape before the
// next maker runs.
RockShape& Add(std::vector<RockShape>& o_shapes, const char* i_model) {
  o_shapes.emplace_back();
  o_shapes.back().model = i_model;
  return o_shapes.back();
}

void Rock01(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Rock01");
  ShapeBuilder b(s);
  b.Blob(Ink::Base(), {0.f, 1.4f}, {1.6f, 1.42f}, 11, 0.16f, 13);
  b.Blob(Ink::Dark(), {0.55f, 0.75f}, {0.9f, 0.7f}, 12, 0.2f, 9).outlined = false;
  b.Blob(Ink::Light(), {-0.5f, 2.05f}, {0.7f, 0.5f}, 13, 0.25f, 9).outlined = false;
  b.Line(Ink::Dark(), {{-0.2f, 2.5f}, {0.05f, 1.9f}, {-0.1f, 1.4f}, {0.25f, 0.9f}}, 0.07f);
  // The side crack starts at {0.05, 1.9}, the second point of the main crack, so the two join as a
  // fork. Move both points together.
  b.Line(Ink::Dark(), {{0.05f, 1.9f}, {0.55f, 1.75f}}, 0.05f);
}

void Rock02(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Rock02");
  ShapeBuilder b(s);
  b.Poly(Ink::Base(), {{-1.6f, 0.f}, {1.5f, 0.f}, {1.2f, 1.5f}, {0.35f, 3.1f}, {-0.6f, 2.4f}, {-1.45f, 1.1f}});
  // The two facets reuse corners of the base outline and share the inner point {-0.1, 1.2}, so the
  // ridge from there up to {0.35, 3.1} belongs to both. Shift such a corner in each polygon that
  // lists it, or a gap opens along the edge. The lower left of the outline stays uncovered and
  // keeps the base ink.
  b.Poly(Ink::Light(), {{-1.45f, 1.1f}, {-0.6f, 2.4f}, {0.35f, 3.1f}, {-0.1f, 1.2f}}).outlined = false;
  b.Poly(Ink::Dark(), {{0.35f, 3.1f}, {1.2f, 1.5f}, {1.5f, 0.f}, {0.4f, 0.f}, {-0.1f, 1.2f}}).outlined = false;
  b.Poly(Ink::Base(), {{0.9f, 0.f}, {2.0f, 0.f}, {1.75f, 0.9f}, {1.25f, 1.1f}});
  b.Line(Ink::Dark(), {{-0.1f, 1.2f}, {-0.9f, 0.5f}}, 0.05f);
}

void Boulder(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Boulder");
  ShapeBuilder b(s);
  // Centre height and vertical radius are both 1.35, which puts the bottom at about y = 0, where
  // the flat-bottomed shapes stand too.
  b.Blob(Ink::Base(), {0.f, 1.35f}, {1.8f, 1.35f}, 31, 0.08f, 16);
  b.Poly(Ink::Dark(), {{-1.62f, 0.9f}, {1.7f, 0.85f}, {1.62f, 0.55f}, {-1.55f, 0.6f}}).outlined = false;
  b.Poly(Ink::Light(), {{-1.75f, 1.55f}, {1.78f, 1.5f}, {1.7f, 1.25f}, {-1.72f, 1.3f}}).outlined = false;
  b.Ellipse(Ink::Light(), {-0.7f, 2.2f}, {0.5f, 0.3f}, 12, 20.f).outlined = false;
  b.Circle(Ink::Dark(), {0.9f, 2.0f}, 0.18f, 10).outlined = false;
  b.Circle(Ink::Dark(), {0.35f, 0.35f}, 0.13f, 10).outlined = false;
}

void Log(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Log");
  ShapeBuilder b(s);
  // Lying on its side, the cut end toward the viewer's right.
  b.RoundRect(Ink::Base(), -1.9f, 0.f, 1.3f, 1.9f, 0.5f);
  // Centred on the trunk's right edge, x = 1.3, with a half-height of 0.95, so it spans y 0 to 1.9
  // just as the trunk does. The rings after it keep this centre and only shrink.
  b.Ellipse(Ink::Light(), {1.3f, 0.95f}, {0.62f, 0.95f}, 24);
  b.Ellipse(Ink::Of(0xE9C48A), {1.3f, 0.95f}, {0.48f, 0.78f}, 22).outlined = false;
  b.Ellipse(Ink::Of(0xC9975A), {1.3f, 0.95f}, {0.3f, 0.5f}, 18).outlined = false;
  b.Ellipse(Ink::Of(0xA87640), {1.3f, 0.95f}, {0.1f, 0.16f}, 12).outlined = false;
  b.Line(Ink::Dark(), {{-1.6f, 1.4f}, {-0.5f, 1.5f}, {0.5f, 1.4f}}, 0.06f);
  b.Line(Ink::Dark(), {{-1.5f, 0.6f}, {-0.2f, 0.5f}, {0.6f, 0.6f}}, 0.06f);
  // The stub starts at y = 1.8, below the trunk's top edge at 1.9, so the two overlap without a
  // gap.
  b.Poly(Ink::Base(), {{-0.7f, 1.8f}, {-0.45f, 1.8f}, {-0.35f, 2.5f}, {-0.55f, 2.55f}});
  b.Ellipse(Ink::Of(0x7DBA4A), {-0.3f, 2.6f}, {0.32f, 0.16f}, 12, 25.f);
  s.nativeBase = Rgba::Hex(0x9A6535);
}

void Crystal(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Crystal");
  ShapeBuilder b(s);
  // x is the middle of the foot, w the half-width and h the shoulder height. lean shifts only the
  // upper points, so the foot stays put while the crystal tilts. For x = -0.95, w = 0.42, h = 1.6,
  // lean = -0.5 the foot runs from -1.37 to -0.53 and the tip lands at {-1.45, 2.188}.
  auto prism = [&](float x, float w, float h, float lean) {
    const float tx = x + lean;
    b.Poly(Ink::Base(), {{x - w, 0.f}, {x + w, 0.f}, {tx + w, h}, {tx, h + w * 1.4f}, {tx - w, h}});
    b.Poly(Ink::Light(), {{x - w, 0.f}, {x - w * 0.1f, 0.f}, {tx - w * 0.1f, h + w * 1.3f}, {tx - w, h}}).outlined =
        false;
  };
  prism(-0.95f, 0.42f, 1.6f, -0.5f);
  prism(0.95f, 0.4f, 1.35f, 0.45f);
  // The tall middle prism comes after its neighbours because its foot, -0.6 to 0.6, overlaps
  // theirs slightly and it should stand in front.
  prism(0.f, 0.6f, 2.3f, 0.f);
  b.Poly(Ink::Of(0xFFFFFF, 200), {{-0.25f, 1.2f}, {-0.1f, 1.2f}, {-0.1f, 2.1f}, {-0.25f, 2.2f}}).outlined = false;
  // Added last to hide the cut-off feet at y = 0: they reach from -1.37 to 1.35, within the blob's
  // half-width of 1.7.
  b.Blob(Ink::Of(0x7B756E), {0.f, 0.12f}, {1.7f, 0.28f}, 5, 0.1f, 10);
}

void IceBlock(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "IceBlock");
  ShapeBuilder b(s);
  // A cube in three-quarter view.
  b.Poly(Ink::Base(), {{-1.5f, 0.f}, {0.7f, 0.f}, {0.7f, 2.3f}, {-1.5f, 2.3f}});
  // Side and top faces use the same depth offset, {0.8, 0.55}, from the front corners: {0.7, 2.3}
  // goes to {1.5, 2.85}. Keep the offsets equal or the faces no longer meet.
  b.Poly(Ink::Dark(), {{0.7f, 0.f}, {1.5f, 0.55f}, {1.5f, 2.85f}, {0.7f, 2.3f}});
  b.Poly(Ink::Light(), {{-1.5f, 2.3f}, {0.7f, 2.3f}, {1.5f, 2.85f}, {-0.7f, 2.85f}});
  b.Poly(Ink::Of(0xFFFFFF, 170), {{-1.2f, 0.4f}, {-0.95f, 0.4f}, {-0.55f, 2.0f}, {-0.8f, 2.0f}}).outlined = false;
  b.Line(Ink::Of(0xFFFFFF, 200), {{0.2f, 1.7f}, {-0.1f, 1.2f}, {0.25f, 0.7f}}, 0.05f);
  s.nativeBase = Rgba::Hex(0xAEE6FA, 210);
}

void Cactus(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Cactus");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0x5BAA4A);
  s.accent = Rgba::Hex(0xC96A3C);  // pot
  s.detail = Rgba::Hex(0xFF6FA8);  // flower
  b.RoundRect(Ink::Base(), -0.45f, 0.7f, 0.45f, 3.0f, 0.44f);
  b.RoundRect(Ink::Base(), -1.25f, 1.6f, -0.85f, 2.55f, 0.2f);
  // Joins the upright arm to the trunk, running to x = -0.3, past the trunk's left edge at -0.45.
  // The right arm is built the same way, set lower.
  b.Rect(Ink::Base(), -1.2f, 1.6f, -0.3f, 1.95f);
  b.RoundRect(Ink::Base(), 0.85f, 1.3f, 1.25f, 2.2f, 0.2f);
  b.Rect(Ink::Base(), 0.3f, 1.3f, 1.2f, 1.62f);
  for (float x : {-0.15f, 0.15f}) b.Line(Ink::Dark(), {{x, 0.9f}, {x, 2.8f}}, 0.04f);
  // The pot follows the trunk and ribs so that it covers their lower ends, which start at y = 0.7
  // and 0.9, under the rim's top at 1.0.
  b.Poly(Ink::Accent(), {{-0.9f, 0.f}, {0.9f, 0.f}, {1.1f, 0.85f}, {-1.1f, 0.85f}});
  b.Rect(Ink::Accent(), -1.2f, 0.75f, 1.2f, 1.0f);
  b.Circle(Ink::Detail(), {0.f, 3.05f}, 0.2f, 10);
  b.Circle(Ink::Of(0xFFE066), {0.f, 3.05f}, 0.08f, 8).outlined = false;
}

void Pumpkin(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Pumpkin");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xF08A24);
  s.keepsNativeBase = true;
  s.accent = Rgba::Hex(0x5E8A2E);
  b.Ellipse(Ink::Base(), {-0.85f, 1.2f}, {0.85f, 1.15f}, 18);
  b.Ellipse(Ink::Base(), {0.85f, 1.2f}, {0.85f, 1.15f}, 18);
  // The side lobes just touch at x = 0. This middle lobe, 0.8 to either side, is laid over that
  // seam.
  b.Ellipse(Ink::Light(), {0.f, 1.25f}, {0.8f, 1.22f}, 18);
  b.Line(Ink::Dark(), {{-0.55f, 0.15f}, {-0.7f, 1.2f}, {-0.55f, 2.25f}}, 0.05f);
  b.Line(Ink::Dark(), {{0.55f, 0.15f}, {0.7f, 1.2f}, {0.55f, 2.25f}}, 0.05f);
  b.Poly(Ink::Accent(), {{-0.12f, 2.2f}, {0.14f, 2.2f}, {0.3f, 2.85f}, {0.1f, 2.9f}});
  b.Ellipse(Ink::Accent(), {-0.4f, 2.45f}, {0.35f, 0.14f}, 12, -20.f);
}

void Snowman(std::vector<RockShape>& o) {
  RockShape& s = Add(o, "Snowman");
  ShapeBuilder b(s);
  s.nativeBase = Rgba::Hex(0xF3F7FB);
  s.accent = Rgba::Hex(0xD8402E);  // scarf
  s.detail = Rgba::Hex(0x2A2A33);  // hat and eyes
  b.Circle(Ink::Base(), {0.f, 0.85f}, 0.95f, 24);
  b.Circle(Ink::Base(), {0.f, 2.1f}, 0.65f, 20);
  // The body ends at y = 1.8 and the head begins at 1.45, so the scarf lies across their overlap.
  b.Rect(Ink::Accent(), -0.6f, 1.55f, 0.6f, 1.78f);
  b.Poly(Ink::Accent(), {{0.25f, 1.6f}, {0.5f, 1.6f}, {0.62f, 1.05f}, {0.4f, 1.05f}});
  b.Rect(Ink::Detail(), -0.7f, 2.58f, 0.7f, 2.7f);
  b.Rect(Ink::Detail(), -0.42f, 2.65f, 0.42f, 3.25f);
  b.Circle(Ink::Detail(), {-0.2f, 2.22f}, 0.07f, 8).outlined = false;
  b.Circle(Ink::Detail(), {0.22f, 2.22f}, 0.07f, 8).outlined = false;
  b.Poly(Ink::Of(0xF07A1E), {{0.f, 2.05f}, {0.f, 1.93f}, {0.55f, 1.98f}}).outlined = false;
  for (float y : {1.2f, 0.8f, 0.4f}) b.Circle(Ink::Detail(), {0.05f, y}, 0.07f, 8).outlined = false;
}

}  // namespace

// Appends nine shapes in this order and clears nothing, so a second call on the same vector adds
// them again. References the caller holds to earlier elements may be invalid afterwards.
void BuildNatureShapes(std::vector<RockShape>& o_shapes) {
  Rock01(o_shapes);
  Rock02(o_shapes);
  Boulder(o_shapes);
  Log(o_shapes);
  Crystal(o_shapes);
  IceBlock(o_shapes);
  Cactus(o_shapes);
  Pumpkin(o_shapes);
  Snowman(o_shapes);
}

}  // namespace rb::look
