/*
 * Draws the posed figure back to front as flat outlined shapes in one draw list. PaintFighter
 * solves the pose into joint positions once, pushes a transform from figure units (y up) to the
 * canvas, and hands one Pen and the skeleton to the part painters. Their call order is the depth
 * order, since later shapes cover earlier ones. The Pen carries the outline width and fog that the
 * parts share. Torso parts turn their points by the lean through OnTorso, while the head pushes a
 * second transform, within which the front hair and accessory are placed.
 */
#include "look/fighter_painter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "look/face_painter.hpp"
#include "look/rock_painter.hpp"

namespace rb::look {

using engine::Vec2;

namespace {

constexpr float kTau = 2.f * engine::Mathf::PI;

// Turns counterclockwise with y up, so {1, 0} by 90 gives {0, 1}. Skeleton angles are positive
// when leaning forward, which is clockwise, so callers pass them negated.
Vec2 Rotate(Vec2 i_v, float i_degrees) {
  const float r = i_degrees * engine::Mathf::Deg2Rad;
  const float c = std::cos(r), s = std::sin(r);
  return {i_v.x * c - i_v.y * s, i_v.x * s + i_v.y * c};
}

// Holds the draw list by reference, so a Pen must not outlive the list it was made with. Colours
// given to its shape methods should be unfogged, because those methods apply C themselves.
struct Pen {
  DrawList& list;
  float outline = 0.7f;  // figure units
  float fog = 0.f;
  Rgba fogColor{};

  // The fog colour first takes the alpha of i_color, so fog shifts the tint but leaves
  // transparency alone: a highlight with alpha 0 stays invisible in full fog.
  Rgba C(Rgba i_color) const { return fog > 0.f ? Rgba::Lerp(i_color, fogColor.WithAlpha(i_color.a), fog) : i_color; }
  // The outline is a much darker version of the fill, mixed 45% with one fixed dark tone so that
  // outlines of different parts look related. Pass the plain fill, as fog is added here.
  Rgba Line(Rgba i_fill) const { return C(Rgba::Lerp(i_fill.Shade(-0.72f), Rgba::Hex(0x3A2024), 0.45f)); }

  // A limb segment: rounded ends, outlined, the lit side a little brighter.
  void Capsule(Vec2 a, Vec2 b, float ra, float rb, Rgba fill) const {
    const Rgba line = Line(fill);
    // The outline is a fatter copy drawn first; the fill then covers all but a rim as wide as
    // outline. Swapping the two calls would hide the fill.
    Segment(a, b, ra + outline, rb + outline, line, line);
    Segment(a, b, ra, rb, C(fill.Shade(0.1f)), C(fill.Shade(-0.12f)));
  }
  // Built from a disc at each end and a quad between them, so ra and rb may differ and the limb
  // tapers.
  void Segment(Vec2 a, Vec2 b, float ra, float rb, Rgba lit, Rgba shade) const {
    const Vec2 d = (b - a).Normalized();
    // n is d turned a quarter counterclockwise. For a limb hanging straight down, d is {0, -1} and
    // n is {1, 0}; the dot product below is -0.6, so the +x side gets shade and the -x side gets
    // lit.
    const Vec2 n{-d.y, d.x};
    // The side whose normal points up-left is lit.
    const bool nLit = Vec2::Dot(n, Vec2{-0.6f, 0.8f}) > 0.f;
    const Rgba c1 = nLit ? lit : shade, c2 = nLit ? shade : lit;
    // The end discs take the midpoint of the two tones, so they blend with both edges of the quad.
    list.AddCircle(a, ra, Rgba::Lerp(lit, shade, 0.5f));
    list.AddCircle(b, rb, Rgba::Lerp(lit, shade, 0.5f));
    // The corner order must match the colours: the first two corners lie on the +n side and take
    // c1, the last two on the -n side and take c2.
    list.AddQuad(a + n * ra, b + n * rb, b - n * rb, a - n * ra, c1, c1, c2, c2);
  }
  // A filled outlined polygon (star-shaped about its centroid).
  void Shape(std::span<const Vec2> pts, Rgba fill, bool shaded = true) const {
    // The stroke is twice the outline width because the fill drawn next covers its inner half. The
    // last argument closes the loop.
    list.AddPolyline(pts, outline * 2.f, Line(fill), true);
    if (shaded) {
      list.AddConvexPolygon(pts, C(fill.Shade(0.08f)), C(fill.Shade(-0.08f)));
    } else {
      list.AddConvexPolygon(pts, C(fill));
    }
  }
  // Radii, unlike the widths in Tail, grow by one outline width, since a radius reaches only one
  // side.
  void Disc(Vec2 c, Vec2 r, Rgba fill, float degrees = 0.f) const {
    list.AddEllipse(c, r + Vec2{outline, outline}, Line(fill), Line(fill), degrees);
    list.AddEllipse(c, r, C(fill.Shade(0.1f)), C(fill.Shade(-0.08f)), degrees);
  }
  // w0 and w1 are full widths at the first and last point, so the outline is added twice, once for
  // each side. Points should run from root to tip.
  void Tail(std::span<const Vec2> pts, float w0, float w1, Rgba fill) const {
    list.AddTaperedLine(pts, w0 + outline * 2.f, w1 + outline * 2.f, Line(fill), Line(fill));
    list.AddTaperedLine(pts, w0, w1, C(fill), C(fill.Shade(-0.1f)));
  }
};

// A hanging lock of hair from i_root: starts toward i_startDeg, curls toward i_endDeg.
std::vector<Vec2> Chain(Vec2 i_root, int i_segments, float i_length, float i_startDeg, float i_endDeg, float i_sway) {
  // The result holds i_segments + 1 points, the root first. Angles follow LimbDirection in figure
  // axes, where 0 hangs down and negative values point behind her, so a lock hangs the same way
  // however the head is tilted.
  std::vector<Vec2> pts{i_root};
  Vec2 p = i_root;
  for (int i = 0; i < i_segments; ++i) {
    // Runs from 0 on the first segment to 1 on the last; the max avoids dividing by zero for a
    // single segment. The ponytail's six segments, without sway, take -120, -101, -82, -63, -44
    // and -25 degrees.
    const float t = static_cast<float>(i) / static_cast<float>(std::max(1, i_segments - 1));
    // Sway is scaled by t, so the first segment holds still and the tip swings the most.
    const float a = i_startDeg + (i_endDeg - i_startDeg) * t + i_sway * t;
    p += LimbDirection(a) * i_length;
    pts.push_back(p);
  }
  return pts;
}

void HairShine(const Pen& pen, std::span<const Vec2> i_pts, float i_width) {
  // This must come before the copy below: with fewer than two points, the range from begin + 1 to
  // end - 1 would be invalid.
  if (i_pts.size() < 3) return;
  // Dropping both end points keeps the shine off the root and tip. At least two must remain to
  // make a line, so a chain needs four points to get a shine.
  std::vector<Vec2> mid(i_pts.begin() + 1, i_pts.end() - 1);
  if (mid.size() < 2) return;
  pen.list.AddTaperedLine(mid, i_width, i_width * 0.3f, Rgba{255, 255, 255, 70}, Rgba{255, 255, 255, 0});
}

void PaintHairBack(const Pen& pen, const FighterLook& i_look, const FighterSkeleton& s) {
  const FighterOutfit& o = i_look.outfit;
  const Vec2 h = s.headCenter;
  // Degrees added to the locks: an idle swing of up to 9 either way, plus a response to the pose.
  // A torso lean of 20 adds 18, and a root.x of 5 takes away 4.
  const float sway = 9.f * std::sin(i_look.time * kTau * 0.9f) + i_look.pose.torso * 0.9f - i_look.pose.root.x * 0.8f;
  // Places a head-local point in figure space, so hair roots stay attached as the head nods.
  auto onHead = [&](Vec2 local) { return h + Rotate(local, -s.headAngle); };
  switch (o.hair) {
    case HAIR_STYLE::PONYTAIL: {
      const auto tail = Chain(onHead({-8.f, 6.f}), 6, 5.2f, -120.f, -25.f, sway);
      pen.Tail(tail, 6.f, 1.2f, o.hairColor);
      HairShine(pen, tail, 1.6f);
      pen.Disc(onHead({-8.5f, 5.5f}), {1.8f, 2.4f}, Rgba::Hex(0xE33B3B), -30.f);  // the scrunchie
      break;
    }
    case HAIR_STYLE::TWIN_TAILS: {
      for (int k = 0; k < 2; ++k) {
        // The first tail is rooted further back, is drawn under the second and is darker, which
        // sets it behind. Its fuller swing keeps the two from moving as one.
        const Vec2 root = onHead(k == 0 ? Vec2{-7.f, 7.5f} : Vec2{-1.f, 10.5f});
        const auto tail = Chain(root, 7, 4.8f, -70.f, -8.f, sway * (k == 0 ? 1.f : 0.7f));
        pen.Tail(tail, 5.f, 1.4f, k == 0 ? o.hairColor.Shade(-0.15f) : o.hairColor);
        HairShine(pen, tail, 1.3f);
        pen.Disc(root, {1.6f, 1.6f}, Rgba::Hex(0xFF5A9A));
      }
      break;
    }
    case HAIR_STYLE::BOB:
      pen.Disc(h + Vec2{-2.f, -0.5f}, {12.8f, 12.f}, o.hairColor);
      break;
    case HAIR_STYLE::BUN:
      pen.Disc(onHead({-6.5f, 8.5f}), {5.2f, 5.2f}, o.hairColor);
      pen.list.AddArc(onHead({-6.5f, 8.5f}), 2.f, 3.f, 200.f, 320.f, Rgba{255, 255, 255, 60}, Rgba{255, 255, 255, 0});
      break;
    case HAIR_STYLE::BRAID: {
      const auto braid = Chain(onHead({-9.f, 0.f}), 7, 3.6f, -40.f, -8.f, sway * 0.6f);
      // Each bead sits midway between two neighbouring chain points and shrinks toward the tip:
      // the radius goes from 2.62 at i = 1 to 1.54 at i = 7.
      for (std::size_t i = 1; i < braid.size(); ++i) {
        const float r = 2.8f - 0.18f * static_cast<float>(i);
        pen.Disc((braid[i - 1] + braid[i]) * 0.5f, {r, r * 1.25f}, o.hairColor, 0.f);
      }
      pen.Disc(braid.back(), {1.3f, 1.3f}, Rgba::Hex(0x3A7AE0));
      break;
    }
    case HAIR_STYLE::LONG:
    case HAIR_STYLE::WAVE:
    case HAIR_STYLE::SILVER_LONG: {
      // Turns the sway from degrees into a sideways shift in figure units: 9 degrees gives about
      // 1.1. The points at the crown ignore it and the lowest back point takes one and a half
      // times as much, so the hair swings from the top.
      const float flow = sway * 0.12f;
      const Vec2 pts[] = {h + Vec2{-10.5f, 5.f}, h + Vec2{-13.f + flow, -10.f}, h + Vec2{-12.f + flow * 1.5f, -27.f},
                          h + Vec2{-4.f + flow, -29.f}, h + Vec2{1.5f, -16.f}, h + Vec2{6.f, 2.f}, h + Vec2{0.f, 11.f}};
      pen.Shape(pts, o.hairColor);
      if (o.hair == HAIR_STYLE::WAVE) {
        // Bumps down the back edge break its straight line; t runs from 0 to 1, placing them from
        // 8 to 26 units below the head centre.
        for (int i = 0; i < 4; ++i) {
          const float t = static_cast<float>(i) / 3.f;
          pen.Disc(h + Vec2{-12.5f + flow * t, -8.f - 18.f * t}, {2.6f, 3.f}, o.hairColor);
        }
      }
      pen.list.AddTaperedLine(std::array<Vec2, 3>{h + Vec2{-9.f, 0.f}, h + Vec2{-10.f + flow, -12.f},
                                                  h + Vec2{-9.f + flow, -24.f}},
                              1.8f, 0.4f, Rgba{255, 255, 255, 60}, Rgba{255, 255, 255, 0});
      break;
    }
  }
}

// Coordinates are head-local with the origin at the head centre, so this must run while
// PaintHead's transform is pushed.
void PaintHairFront(const Pen& pen, const FighterLook& i_look) {
  const FighterOutfit& o = i_look.outfit;
  const float R = FighterSkeleton::kHeadRadius + 1.2f;
  std::vector<Vec2> cap;
  for (int i = 0; i <= 14; ++i) {
    // Fifteen points sweep over the crown from 200 degrees, low at the back, to 20 degrees at the
    // front. The bangs then continue from the front to the back, so the outline closes without
    // crossing itself.
    const float a = (200.f - 180.f * static_cast<float>(i) / 14.f) * engine::Mathf::Deg2Rad;
    cap.push_back({std::cos(a) * R, std::sin(a) * R + 0.5f});
  }
  // Bangs over the forehead, from the front back toward the crown.
  const float spike = o.hair == HAIR_STYLE::BOB ? 1.5f : 0.f;
  for (const Vec2& p : {Vec2{10.5f, 3.f}, Vec2{8.f, 1.2f - spike}, Vec2{6.8f, 4.2f}, Vec2{4.5f, 1.5f - spike},
                        Vec2{3.f, 4.8f}, Vec2{0.5f, 2.f}, Vec2{-2.5f, 3.5f}, Vec2{-6.f, 0.5f}}) {
    cap.push_back(p);
  }
  pen.Shape(cap, o.hairColor);
  // A soft sheen band across the crown.
  pen.list.AddArc({0.f, 0.5f}, R - 4.f, R - 2.2f, 100.f, 160.f, pen.C(Rgba{255, 255, 255, 0}), pen.C(Rgba{255, 255, 255, 80}));
  // Locks framing the face.
  const float lockLength = (o.hair == HAIR_STYLE::BOB || o.hair == HAIR_STYLE::LONG || o.hair == HAIR_STYLE::WAVE ||
                            o.hair == HAIR_STYLE::SILVER_LONG) ? 13.f : 9.f;
  const Vec2 lock[] = {{-1.f, 2.f}, {-1.6f, -lockLength * 0.5f}, {-0.6f, -lockLength}};
  pen.Tail(lock, 3.2f, 0.8f, o.hairColor);
  if (o.hair == HAIR_STYLE::BOB) {
    // The bob gets a second, thinner lock at the front edge of the face, so that hair frames both
    // sides.
    const Vec2 far[] = {{10.f, 3.f}, {10.8f, -5.f}, {10.f, -9.f}};
    pen.Tail(far, 2.4f, 0.8f, o.hairColor);
  }
}

// Works in the same head-local frame as PaintHairFront and is called after it, so accessories lie
// over the hair.
void PaintAccessory(const Pen& pen, const FighterOutfit& o) {
  const Rgba c = o.accessoryColor;
  switch (o.accessory) {
    case ACCESSORY::NONE: break;
    case ACCESSORY::HEADBAND: {
      std::vector<Vec2> band;
      for (int i = 0; i <= 10; ++i) {
        const float a = (175.f - 145.f * static_cast<float>(i) / 10.f) * engine::Mathf::Deg2Rad;
        band.push_back({std::cos(a) * 11.6f, std::sin(a) * 11.6f - 1.5f});
      }
      // The band is an open line, so it cannot go through Shape, which closes and fills its
      // points; the wider outline stroke is laid under it by hand.
      pen.list.AddPolyline(band, 2.6f + pen.outline * 2.f, pen.Line(c));
      pen.list.AddPolyline(band, 2.6f, pen.C(c));
      const Vec2 knot[] = {{-11.f, 0.f}, {-15.f, -3.f}, {-17.f, -7.f}};
      pen.Tail(knot, 2.2f, 0.8f, c);
      break;
    }
    case ACCESSORY::GLASSES: {
      const Rgba frame = pen.C(c);
      const Rgba lens = pen.C(Rgba{200, 230, 255, 60});
      // The lens ahead is narrower than the near one, 2.2 against 3.2, which suits the
      // three-quarter view of the face.
      pen.list.AddEllipse({2.2f, -0.6f}, {3.2f, 3.3f}, lens, lens);
      pen.list.AddEllipse({8.f, -0.2f}, {2.2f, 3.1f}, lens, lens);
      pen.list.AddRing({2.2f, -0.6f}, 3.0f, 3.7f, frame, frame);
      pen.list.AddPolyline(std::array<Vec2, 2>{Vec2{5.5f, 0.2f}, Vec2{6.1f, 0.3f}}, 0.7f, frame);
      pen.list.AddArc({8.f, -0.2f}, 2.6f, 3.2f, 0.f, 360.f, frame, frame);
      pen.list.AddLine({-1.3f, 0.f}, {-6.f, 1.f}, 0.7f, frame);
      break;
    }
    case ACCESSORY::CAT_EARS:
      for (float x : {-5.5f, 3.5f}) {
        const Vec2 ear[] = {{x - 3.2f, 9.f}, {x + 3.2f, 9.8f}, {x - 0.5f, 17.f}};
        pen.Shape(ear, c);
        const Vec2 inner[] = {{x - 1.8f, 10.f}, {x + 1.8f, 10.5f}, {x - 0.4f, 14.8f}};
        pen.list.AddConvexPolygon(inner, pen.C(Rgba::Hex(0xFF9AB8)));
      }
      break;
    case ACCESSORY::RIBBON: {
      const Vec2 l[] = {{-8.f, 9.f}, {-14.f, 13.f}, {-14.5f, 6.f}};
      const Vec2 r[] = {{-8.f, 9.f}, {-3.f, 14.5f}, {-2.f, 8.f}};
      pen.Shape(l, c);
      pen.Shape(r, c);
      // Drawn last to cover the corner at {-8, 9} where the two loops meet.
      pen.Disc({-8.f, 9.f}, {1.6f, 1.6f}, c.Shade(-0.1f));
      break;
    }
    case ACCESSORY::STAR_PIN: {
      std::vector<Vec2> star;
      // Points step by 36 degrees from straight up, alternating radius 3.4 for the tips and 1.5
      // for the notches. The first tip lands at {3, 12.9}.
      for (int i = 0; i < 10; ++i) {
        const float a = (90.f + 36.f * static_cast<float>(i)) * engine::Mathf::Deg2Rad;
        const float r = i % 2 == 0 ? 3.4f : 1.5f;
        star.push_back(Vec2{3.f, 9.5f} + Vec2{std::cos(a) * r, std::sin(a) * r});
      }
      pen.Shape(star, c, false);
      break;
    }
    case ACCESSORY::CROWN: {
      const Vec2 crown[] = {{-5.f, 10.f}, {5.f, 11.f}, {6.f, 17.f}, {3.f, 13.5f}, {0.5f, 18.5f}, {-2.f, 13.5f}, {-5.5f, 16.5f}};
      pen.Shape(crown, c);
      pen.list.AddCircle({0.3f, 12.f}, 1.1f, pen.C(Rgba::Hex(0xE0305A)));
      pen.list.AddCircle({0.5f, 18.5f}, 0.8f, pen.C(Rgba::Hex(0x7CF0FF)));
      break;
    }
  }
}

void PaintHead(const Pen& pen, const FighterLook& i_look, const FighterSkeleton& s) {
  const FighterOutfit& o = i_look.outfit;
  // From here to PopTransform the origin is the head centre and the axes tilt with the head. The
  // pop must stay paired with this push, or the near arm drawn afterwards would be placed relative
  // to the head.
  pen.list.PushTransform(Transform2D::Translate(s.headCenter) * Transform2D::Rotate(s.headAngle));
  const Rgba skin = o.skin;
  const Vec2 chin[] = {{3.5f, -6.f}, {10.4f, -3.5f}, {8.f, -10.2f}, {3.5f, -11.2f}, {-2.f, -8.5f}};
  // Both outlines, jaw and skull, go down before either fill. The fills then cover the lines where
  // the two shapes overlap, leaving one silhouette with no seam across the cheek.
  pen.list.AddPolyline(chin, pen.outline * 2.f, pen.Line(skin), true);
  pen.list.AddCircle({0.f, 0.f}, FighterSkeleton::kHeadRadius + pen.outline, pen.Line(skin));
  pen.list.AddConvexPolygon(chin, pen.C(skin));
  pen.list.AddEllipse({0.f, 0.f}, {FighterSkeleton::kHeadRadius, FighterSkeleton::kHeadRadius}, pen.C(skin.Shade(0.06f)),
                      pen.C(skin.Shade(-0.05f)));
  // Shadow under the hairline and the ear.
  pen.Disc({-2.6f, -1.5f}, {1.9f, 2.7f}, skin.Shade(-0.04f));
  FaceStyle face;
  // PaintFace receives the list and not the Pen, so these colours are fogged beforehand.
  face.eyes = pen.C(o.eyes);
  face.line = pen.C(Rgba::Hex(0x3A2024));
  face.skin = pen.C(skin);
  PaintFace(pen.list, i_look.face, i_look.blinking, face, i_look.gaze);
  PaintHairFront(pen, i_look);
  PaintAccessory(pen, o);
  pen.list.PopTransform();
}

// Torso-local frame: origin at the hips, y along the spine.
Vec2 OnTorso(const FighterSkeleton& s, Vec2 i_local) { return s.hip + Rotate(i_local, -s.torsoAngle); }

void PaintTorso(const Pen& pen, const FighterLook& i_look, const FighterSkeleton& s) {
  const FighterOutfit& o = i_look.outfit;
  auto T = [&](float x, float y) { return OnTorso(s, {x, y}); };
  // The body's skin shape, then the top over it.
  const Vec2 body[] = {T(-6.5f, -1.f), T(7.f, -1.f), T(5.5f, 14.f), T(7.5f, 22.f), T(5.f, 27.5f), T(-5.5f, 27.5f),
                       T(-5.5f, 14.f)};
  pen.Shape(body, o.skin);
  // The training top starts at 16 and the belt ends at 13.5, so a strip of skin shows between them
  // unless armor covers it. Other styles start below the hips.
  const float topFrom = o.body == BODY_STYLE::TRAINING ? 16.f : -1.f;
  const Vec2 top[] = {T(-5.9f, topFrom), T(6.f, topFrom), T(7.6f, 22.f), T(5.f, 27.8f), T(-5.7f, 27.8f)};
  pen.Shape(top, o.top);
  // Collar and trim.
  pen.list.AddLine(T(-3.f, 27.f), T(4.f, 27.f), 1.4f, pen.C(o.topTrim));
  if (o.body == BODY_STYLE::TRAINING) pen.list.AddLine(T(-5.6f, 16.8f), T(6.2f, 16.8f), 1.2f, pen.C(o.topTrim));
  if (o.body == BODY_STYLE::SCHOOL) {
    const Vec2 collar[] = {T(-6.f, 28.f), T(3.f, 28.f), T(1.f, 21.f), T(-5.f, 23.f)};
    pen.Shape(collar, o.topTrim, false);
  }
  if (o.body == BODY_STYLE::KARATE) {
    pen.list.AddLine(T(-2.f, 27.5f), T(5.f, 17.f), 1.2f, pen.C(o.topTrim));
  }
  // Order matters from here on: the plate covers the collar and trim, the bib covers the plate,
  // and the belt comes after both.
  if (o.armor) {
    const Vec2 plate[] = {T(-5.f, 13.f), T(6.5f, 13.f), T(8.f, 21.f), T(5.5f, 27.f), T(-4.5f, 27.f)};
    pen.Shape(plate, o.top.Shade(0.15f));
    pen.list.AddLine(T(0.f, 14.f), T(1.5f, 26.f), 0.8f, pen.C(o.topTrim));
  }
  if (o.apron) {
    const Vec2 bib[] = {T(-1.f, 12.f), T(6.5f, 12.f), T(6.8f, 21.f), T(0.f, 21.f)};
    pen.Shape(bib, Rgba::Hex(0xFFFFFF), false);
  }
  // Belt at the waist.
  const Vec2 belt[] = {T(-6.1f, 10.5f), T(6.f, 10.5f), T(5.7f, 13.5f), T(-5.8f, 13.5f)};
  pen.Shape(belt, o.belt, false);
  if (o.scarf) {
    if (o.body == BODY_STYLE::NINJA) {
      // The tip takes the full swing of 6 units, the middle point 30% of it and the root none. The
      // wrap at the neck is drawn after the tail and covers its root.
      const float flow = 6.f * std::sin(i_look.time * kTau * 1.1f);
      const Vec2 tail[] = {T(-3.f, 28.f), T(-10.f, 26.f + flow * 0.3f), T(-17.f, 22.f + flow)};
      pen.Tail(tail, 4.f, 1.5f, o.scarfColor);
      pen.Disc(T(0.f, 28.5f), {5.5f, 2.2f}, o.scarfColor);
    } else {
      pen.Disc(T(3.f, 24.f), {2.6f, 1.6f}, o.scarfColor, 30.f);
      pen.Disc(T(5.f, 23.f), {2.6f, 1.6f}, o.scarfColor, -30.f);
      pen.Disc(T(4.f, 23.5f), {1.2f, 1.2f}, o.scarfColor.Shade(-0.1f));
    }
  }
}

// Serves both arms; i_far only darkens the colours so that the far arm recedes. Its place behind
// the torso comes from when PaintFighter calls it.
void PaintArm(const Pen& pen, const FighterOutfit& o, Vec2 shoulder, Vec2 elbow, Vec2 hand, bool i_far) {
  const float shade = i_far ? -0.16f : 0.f;
  const Rgba skin = o.skin.Shade(shade);
  const Rgba sleeve = o.top.Shade(shade);
  // The value of sleeves works as a length: 0 leaves the arm bare, 1 colours the upper arm and
  // adds a wider sleeve over its first 55%, and 2 or more covers the forearm too.
  pen.Capsule(shoulder, elbow, 3.3f, 2.8f, o.sleeves >= 1 ? sleeve : skin);
  if (o.sleeves == 1) pen.Capsule(shoulder, shoulder + (elbow - shoulder) * 0.55f, 3.8f, 3.4f, sleeve);
  pen.Capsule(elbow, hand, 2.7f, 2.4f, o.sleeves >= 2 ? sleeve : skin);
  if (o.armor) pen.Disc(shoulder + Vec2{0.f, 0.5f}, {4.6f, 3.6f}, o.top.Shade(shade + 0.1f));
  // The glove: a big round fist with its cuff.
  const Vec2 d = (hand - elbow).Normalized();
  pen.Capsule(hand - d * 2.2f, hand - d * 0.8f, 3.2f, 3.2f, o.gloveCuff.Shade(shade));
  // The fist is centred 1.6 past the hand joint and turned along the forearm. Its fill reaches 2.8
  // back from the joint while the cuff reaches 5.4, so a band of cuff stays visible.
  pen.Disc(hand + d * 1.6f, {4.4f, 4.0f}, o.gloves.Shade(shade), std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg);
  // The offset is in figure axes and not along the forearm, so the glint stays up and to the left,
  // matching the lit side in Segment, whichever way the arm points.
  pen.list.AddCircle(hand + d * 1.6f + Vec2{-1.2f, 1.2f}, 1.3f, pen.C(Rgba{255, 255, 255, 90}));
}

void PaintLeg(const Pen& pen, const FighterOutfit& o, Vec2 hip, Vec2 knee, Vec2 ankle, Vec2 toe, bool i_far) {
  const float shade = i_far ? -0.16f : 0.f;
  const Rgba skin = o.skin.Shade(shade);
  const bool pants = o.bottom == BOTTOM::PANTS;
  const Rgba legColor = pants ? o.bottomColor.Shade(shade) : skin;
  pen.Capsule(hip, knee, 4.7f, 3.6f, legColor);
  pen.Capsule(knee, ankle, 3.5f, 2.7f, legColor);
  // Boot: shaft from mid-shin, then the foot.
  const Rgba boot = o.boots.Shade(shade);
  // The boot begins 42% of the way down the shin, about 9.7 units below the knee for a shin of 23.
  const Vec2 shaftTop = knee + (ankle - knee) * 0.42f;
  // The far leg of the shorts is drawn here so that it stays behind the torso. PaintBottom adds
  // the near one with the same proportions, so change both together.
  if (o.bottom == BOTTOM::SHORTS && i_far) pen.Capsule(hip, hip + (knee - hip) * 0.22f, 5.1f, 4.9f, o.bottomColor.Shade(shade));
  pen.Capsule(shaftTop, ankle, 3.7f, 3.4f, boot);
  pen.Capsule(ankle, toe, 3.3f, 2.8f, boot);
  const Vec2 d = (ankle - knee).Normalized();
  const Vec2 n{-d.y, d.x};
  // The trim crosses the shin at a right angle, 3.6 to each side, to fit the shaft's radius of 3.7
  // at that end.
  pen.list.AddLine(shaftTop - n * 3.6f, shaftTop + n * 3.6f, 1.5f, pen.C(o.bootTrim.Shade(shade)));
}

// Runs after both legs and the torso, so the garment covers the thighs and the bottom of the top.
void PaintBottom(const Pen& pen, const FighterLook& i_look, const FighterSkeleton& s) {
  const FighterOutfit& o = i_look.outfit;
  auto T = [&](float x, float y) { return OnTorso(s, {x, y}); };
  const float sway = 1.5f * std::sin(i_look.time * kTau * 0.8f) - i_look.pose.root.x * 0.3f;
  switch (o.bottom) {
    case BOTTOM::SHORTS: {
      const Vec2 hips[] = {T(-6.8f, 11.f), T(7.f, 11.f), T(7.6f, -2.f), T(-7.f, -2.f)};
      pen.Shape(hips, o.bottomColor);
      pen.Capsule(s.nearHip, s.nearHip + (s.nearKnee - s.nearHip) * 0.22f, 5.1f, 4.9f, o.bottomColor);
      pen.list.AddLine(T(-6.f, 3.f), T(-6.5f, -3.f), 1.f, pen.C(o.bottomTrim));
      break;
    }
    case BOTTOM::PANTS: {
      const Vec2 hips[] = {T(-6.8f, 11.f), T(7.f, 11.f), T(7.6f, -3.f), T(-7.f, -3.f)};
      pen.Shape(hips, o.bottomColor);
      break;
    }
    case BOTTOM::SKIRT:
    case BOTTOM::DRESS:
    case BOTTOM::GOWN: {
      // How far the hem hangs below the hip. With straight legs the solved hip is at 50, putting
      // the hem at 35 for a skirt, 23 for a dress and 6 for a gown.
      const float length = o.bottom == BOTTOM::SKIRT ? 15.f : o.bottom == BOTTOM::DRESS ? 27.f : 44.f;
      const float flare = o.bottom == BOTTOM::SKIRT ? 5.f : o.bottom == BOTTOM::DRESS ? 8.f : 13.f;
      // The hem hangs with gravity, not with the lean.
      const Vec2 waistL = T(-6.2f, 11.f), waistR = T(6.2f, 11.f);
      // The floor is y = 0. When she crouches the hem stops at 1, so its middle point, set one
      // unit lower, still does not go below the floor.
      const float hemY = std::max(1.f, s.hip.y - length);
      const Vec2 hemL{s.hip.x - 6.5f - flare + sway, hemY}, hemR{s.hip.x + 7.f + flare + sway, hemY};
      const Vec2 skirt[] = {waistL, waistR, hemR + Vec2{0.f, 1.f}, (hemL + hemR) * 0.5f + Vec2{0.f, -1.f}, hemL};
      pen.Shape(skirt, o.bottomColor);
      pen.list.AddLine(hemL + Vec2{0.8f, 1.f}, hemR + Vec2{-0.8f, 1.5f}, 1.6f, pen.C(o.bottomTrim));
      if (o.apron) {
        // The lower edge stops 4 units above the hem, which leaves the trim line visible beneath
        // it.
        const Vec2 apron[] = {T(-1.f, 10.f), T(6.5f, 10.f), hemR + Vec2{-2.f, 4.f}, Vec2{(hemL.x + hemR.x) * 0.5f + 1.f, hemY + 4.f}};
        pen.Shape(apron, Rgba::Hex(0xFFFFFF), false);
      }
      if (o.bottom == BOTTOM::SKIRT) {
        // Each pleat joins the same fraction of the waist and of the hem, so the lines spread
        // apart as the skirt flares.
        for (float u : {0.3f, 0.55f, 0.8f}) {
          const Vec2 top = waistL + (waistR - waistL) * u;
          const Vec2 bottom = hemL + (hemR - hemL) * u;
          pen.list.AddLine(top, bottom, 0.5f, pen.Line(o.bottomColor));
        }
      }
      break;
    }
  }
}

// Called before the body parts so that the glow and flames stay behind her. These colours go to
// the list without C, so fog does not tint them.
void PaintRage(const Pen& pen, const FighterLook& i_look, const FighterSkeleton& s) {
  const float t = i_look.time;
  const Vec2 c = (s.hip + s.neck) * 0.5f + Vec2{0.f, 4.f};
  // Swings between 0.7 and 1, three times a second.
  const float pulse = 0.85f + 0.15f * std::sin(t * kTau * 3.f);
  pen.list.AddEllipse(c, Vec2{36.f, 60.f} * pulse, Rgba{255, 210, 90, 120}, Rgba{255, 120, 40, 0});
  pen.list.AddEllipse(c, Vec2{22.f, 44.f} * pulse, Rgba{255, 245, 180, 90}, Rgba{255, 200, 80, 0});
  for (int i = 0; i < 11; ++i) {
    // Each flame repeats 1.8 times a second, and the 0.29 step staggers them. For time at or above
    // zero the phase stays from 0 up to 1, which keeps alpha within a byte.
    const float phase = std::fmod(t * 1.8f + static_cast<float>(i) * 0.29f, 1.f);
    const float x = -24.f + 48.f * static_cast<float>(i) / 10.f + std::sin(t * 5.f + static_cast<float>(i)) * 2.f;
    // Height is measured from the floor, not from c. At phase 0.5 the base is at 35, the flame is
    // 14 tall and alpha is 115, so flames shrink and fade as they rise.
    const Vec2 base{c.x + x, 4.f + phase * 62.f};
    const float h = 20.f * (1.f - phase) + 4.f;
    const auto alpha = static_cast<std::uint8_t>(230.f * (1.f - phase));
    pen.list.AddTriangle(base + Vec2{-4.5f, 0.f}, base + Vec2{4.5f, 0.f}, base + Vec2{0.f, h}, Rgba{255, 235, 120, alpha},
                         Rgba{255, 150, 40, alpha}, Rgba{255, 80, 20, 0});
  }
}

}  // namespace

Vec2 FigureToCanvas(const FighterPose& i_pose, Vec2 i_figurePoint, Vec2 i_feet, float i_scale) {
  const float facing = i_pose.facing;
  // The sign picks the side and the size squeezes the width, never below 20%, so she does not
  // vanish halfway through a turn: a facing of 0.1 draws at 0.2. PaintFighter repeats this
  // formula, and the two must agree for effects to land on her joints.
  const float sx = (facing < 0.f ? -1.f : 1.f) * std::max(0.2f, std::fabs(facing));
  // Canvas y grows downward, so height is subtracted. With facing -1, feet at {200, 400} and scale
  // 2, the figure point {10, 50} lands at {180, 300}.
  return {i_feet.x + i_figurePoint.x * sx * i_scale, i_feet.y - i_figurePoint.y * i_scale};
}

void PaintFighter(DrawList& o_list, const FighterLook& i_look, Vec2 i_feet, float i_scale) {
  // The outline width below is divided by the scale, so zero must leave here; a negative scale
  // would turn her upside down.
  if (i_scale <= 0.f) return;
  const FighterSkeleton s = FighterSkeleton::Solve(i_look.pose);
  const float facing = i_look.pose.facing;
  const float sx = (facing < 0.f ? -1.f : 1.f) * std::max(0.2f, std::fabs(facing));
  // The negative y scale turns the y-up figure onto the y-down canvas, with figure origin at
  // i_feet.
  o_list.PushTransform(Transform2D::Translate(i_feet) * Transform2D::ScaleBy({sx * i_scale, -i_scale}));
  // Dividing by the scale cancels the transform, so outlines stay about 0.8 of kOutlinePixels
  // thick on the canvas at any figure size.
  Pen pen{o_list, kOutlinePixels / i_scale * 0.8f, i_look.fog, i_look.fogColor};

  if (i_look.rage) PaintRage(pen, i_look, s);
  PaintHairBack(pen, i_look, s);
  PaintArm(pen, i_look.outfit, s.farShoulder, s.farElbow, s.farHand, true);
  PaintLeg(pen, i_look.outfit, s.farHip, s.farKnee, s.farAnkle, s.farToe, true);
  // The neck goes before the torso and head, which cover its two ends.
  pen.Capsule(s.neck, s.neck + (s.headCenter - s.neck) * 0.5f, 2.6f, 2.6f, i_look.outfit.skin.Shade(-0.06f));
  PaintTorso(pen, i_look, s);
  PaintLeg(pen, i_look.outfit, s.nearHip, s.nearKnee, s.nearAnkle, s.nearToe, false);
  PaintBottom(pen, i_look, s);
  PaintHead(pen, i_look, s);
  // The near arm comes last so that a raised glove passes in front of the face.
  PaintArm(pen, i_look.outfit, s.nearShoulder, s.nearElbow, s.nearHand, false);
  o_list.PopTransform();
}

}  // namespace rb::look
