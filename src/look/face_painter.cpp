/*
 * Draws a face from simple shapes, following a fixed recipe of eyes, brows, mouth and extra marks
 * chosen by the FACE_TYPE. PaintFace looks the recipe up with FaceOf, swaps the eyes for a blink,
 * then hands each part and its centre to PaintEye, PaintBrow or PaintMouth. Shapes pile up in call
 * order, so the sequence matters: cheeks lie lowest, a lid must follow the iris it hides, and an
 * outline follows its fill. Nothing is remembered between calls.
 */
#include "look/face_painter.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

namespace rb::look {

using engine::Vec2;

namespace {

enum class Eyes { OPEN, HAPPY, CLOSED, ANGRY, SQUEEZE, WIDE, HALF, CROSSED, SPARKLE, SAD };
enum class Brows { NORMAL, ANGRY, SAD, RAISED, ONE_UP, FURROW };
enum class Mouth { SMILE, OPEN_SMILE, GRIN, FLAT, FROWN, WAVY, GRIT, POUT, O, A, I, U, E, L, R };
// Bit flags, so a new mark needs the next free power of two; a face may combine several with |.
enum Extra : unsigned { NONE = 0, SWEAT = 1, TEAR = 2, BLUSH = 4, ANGER = 8 };

struct Face {
  Eyes eyes;
  Brows brows;
  Mouth mouth;
  unsigned extras;
};

Face FaceOf(FACE_TYPE i_type) {
  switch (i_type) {
    case FACE_TYPE::DEFAULT: return {Eyes::OPEN, Brows::NORMAL, Mouth::SMILE, NONE};
    case FACE_TYPE::SMILE: return {Eyes::HAPPY, Brows::RAISED, Mouth::OPEN_SMILE, BLUSH};
    case FACE_TYPE::ANGRY: return {Eyes::ANGRY, Brows::ANGRY, Mouth::GRIT, ANGER};
    case FACE_TYPE::CONFUSE: return {Eyes::OPEN, Brows::ONE_UP, Mouth::WAVY, SWEAT};
    case FACE_TYPE::SAD: return {Eyes::SAD, Brows::SAD, Mouth::FROWN, NONE};
    case FACE_TYPE::SCOLD: return {Eyes::HALF, Brows::ANGRY, Mouth::POUT, NONE};
    case FACE_TYPE::STRAIN: return {Eyes::SQUEEZE, Brows::FURROW, Mouth::GRIT, SWEAT};
    case FACE_TYPE::SURPRISE: return {Eyes::WIDE, Brows::RAISED, Mouth::O, NONE};
    case FACE_TYPE::DAMAGED: return {Eyes::CROSSED, Brows::SAD, Mouth::WAVY, TEAR};
    case FACE_TYPE::SMILE2: return {Eyes::SPARKLE, Brows::RAISED, Mouth::GRIN, BLUSH};
    case FACE_TYPE::RELAX: return {Eyes::HALF, Brows::NORMAL, Mouth::SMILE, BLUSH};
    case FACE_TYPE::EYE_CLOSE: return {Eyes::CLOSED, Brows::NORMAL, Mouth::FLAT, NONE};
    case FACE_TYPE::MOUTH_A: return {Eyes::OPEN, Brows::NORMAL, Mouth::A, NONE};
    case FACE_TYPE::MOUTH_I: return {Eyes::OPEN, Brows::NORMAL, Mouth::I, NONE};
    case FACE_TYPE::MOUTH_U: return {Eyes::OPEN, Brows::NORMAL, Mouth::U, NONE};
    case FACE_TYPE::MOUTH_E: return {Eyes::OPEN, Brows::NORMAL, Mouth::E, NONE};
    case FACE_TYPE::MOUTH_O: return {Eyes::OPEN, Brows::NORMAL, Mouth::O, NONE};
    case FACE_TYPE::MOUTH_L: return {Eyes::OPEN, Brows::NORMAL, Mouth::L, NONE};
    case FACE_TYPE::MOUTH_R: return {Eyes::OPEN, Brows::NORMAL, Mouth::R, NONE};
  }
  // Reached only by a value outside the enumerators, such as a bad cast; it gets the DEFAULT face.
  return {Eyes::OPEN, Brows::NORMAL, Mouth::SMILE, NONE};
}

// True for the kinds that PaintEye draws with a white and an iris. The two must agree: a new kind
// with an iris that is not listed here would never blink.
bool OpenKind(Eyes i_eyes) {
  return i_eyes == Eyes::OPEN || i_eyes == Eyes::ANGRY || i_eyes == Eyes::WIDE || i_eyes == Eyes::SPARKLE ||
         i_eyes == Eyes::SAD || i_eyes == Eyes::HALF;
}

// Points of an arc of an ellipse from a0 to a1 degrees (0 = +x, counter-clockwise, y up).
std::vector<Vec2> Arc(Vec2 c, Vec2 r, float a0, float a1, int n = 8) {
  std::vector<Vec2> pts;
  // Both ends are included, so n segments give n + 1 points; n must not be 0. From 180 to 360 with
  // n = 8 the points lie 22.5 degrees apart.
  for (int i = 0; i <= n; ++i) {
    const float a = (a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(n)) * engine::Mathf::Deg2Rad;
    pts.push_back({c.x + std::cos(a) * r.x, c.y + std::sin(a) * r.y});
  }
  return pts;
}

// One eye; i_squeeze narrows the far eye, i_side is -1 for the near eye and +1 for the far
// one (angry lids slope toward the nose, which is +x).
void PaintEye(DrawList& o, Eyes i_eyes, Vec2 c, float i_squeeze, float i_side, const FaceStyle& s, Vec2 i_gaze) {
  // Half-width and half-height: the near eye gets 2.3, the far one 2.3 * 0.7 = 1.61, both with the
  // same height.
  const float w = 2.3f * i_squeeze;
  const float h = 3.0f;
  switch (i_eyes) {
    // The kinds without an iris return from this switch; the rest share the white, iris and lid
    // steps below it.
    case Eyes::HAPPY: o.AddPolyline(Arc(c, {w, h * 0.7f}, 20.f, 160.f), 0.75f, s.line); return;
    case Eyes::CLOSED: o.AddPolyline(Arc(c + Vec2{0.f, 0.6f}, {w, h * 0.55f}, 200.f, 340.f), 0.7f, s.line); return;
    case Eyes::SQUEEZE: {
      const float d = i_side < 0.f ? 1.f : -1.f;  // > on the near eye, < on the far one
      const Vec2 pts[] = {c + Vec2{-w * d, h * 0.7f}, c + Vec2{w * d, 0.f}, c + Vec2{-w * d, -h * 0.7f}};
      o.AddPolyline(pts, 0.75f, s.line);
      return;
    }
    case Eyes::CROSSED: {
      o.AddLine(c + Vec2{-w, h * 0.7f}, c + Vec2{w, -h * 0.7f}, 0.65f, s.line);
      o.AddLine(c + Vec2{-w, -h * 0.7f}, c + Vec2{w, h * 0.7f}, 0.65f, s.line);
      return;
    }
    default: break;
  }
  // A wide eye has a taller white (3.3) but a smaller iris (half-height 1.8 against 2.4), so more
  // white shows around it.
  const float ry = i_eyes == Eyes::WIDE ? h * 1.1f : h;
  o.AddEllipse(c, {w + 0.1f, ry}, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xF0F0F8));
  const float irisScale = i_eyes == Eyes::WIDE ? 0.55f : 0.8f;
  // The iris stays inside the white wherever she looks.
  const Vec2 gaze{std::clamp(i_gaze.x, -1.f, 0.f), std::clamp(i_gaze.y, -1.f, 1.f)};
  // At rest the iris sits 0.45 toward the nose, as the head is turned that way. Gaze x of -1 moves
  // it to -0.65, and y runs from -1.2 to 0.6. A positive x counts as 0. The squeeze scales x only.
  const Vec2 iris = c + Vec2{(0.45f + 1.1f * gaze.x) * i_squeeze, -0.3f + 0.9f * gaze.y};
  o.AddEllipse(iris, {w * irisScale, ry * irisScale}, s.eyes.Shade(0.25f), s.eyes.Shade(-0.25f));
  o.AddEllipse(iris + Vec2{0.1f, 0.f}, {w * irisScale * 0.45f, ry * irisScale * 0.5f}, Rgba::Hex(0x1E1418),
               Rgba::Hex(0x1E1418));
  // The highlight sits up and left of the iris centre in both eyes, so the light seems to come
  // from one side.
  o.AddCircle(iris + Vec2{-w * 0.3f, ry * 0.35f}, 0.6f, Rgba::Hex(0xFFFFFF), 8);
  if (i_eyes == Eyes::SPARKLE) {
    // Two triangles sharing a base make a thin diamond, placed diagonally opposite the round
    // highlight so that the two stay apart.
    const Vec2 sp = iris + Vec2{w * 0.25f, -ry * 0.25f};
    o.AddTriangle(sp + Vec2{0.f, 0.9f}, sp + Vec2{0.3f, 0.f}, sp + Vec2{-0.3f, 0.f}, Rgba::Hex(0xFFFFFF));
    o.AddTriangle(sp + Vec2{0.f, -0.9f}, sp + Vec2{0.3f, 0.f}, sp + Vec2{-0.3f, 0.f}, Rgba::Hex(0xFFFFFF));
  }
  // Lids: the skin covers what the mood closes, the lash line sits on its edge.
  if (i_eyes == Eyes::HALF) {
    // The patch reaches 0.3 past each side while the white reaches only 0.1, so no white rim shows
    // beside the lid.
    o.AddRect(c + Vec2{-w - 0.3f, 0.f}, c + Vec2{w + 0.3f, ry + 0.4f}, s.skin);
    o.AddLine(c + Vec2{-w - 0.2f, 0.f}, c + Vec2{w + 0.3f, 0.f}, 0.8f, s.line);
  } else if (i_eyes == Eyes::ANGRY) {
    // The lid edge falls from 1.65 above the centre at the left to 0.15 at the right, in both eyes
    // alike; i_side plays no part here.
    const Vec2 a = c + Vec2{-w - 0.3f, ry * 0.55f}, b = c + Vec2{w + 0.3f, ry * 0.05f};
    o.AddQuad(a, b, c + Vec2{w + 0.3f, ry + 0.5f}, c + Vec2{-w - 0.3f, ry + 0.5f}, s.skin, s.skin, s.skin, s.skin);
    o.AddLine(a, b, 0.85f, s.line);
  } else if (i_eyes == Eyes::SAD) {
    // The opposite slope: 0.15 above the centre at the left, 1.5 at the right.
    const Vec2 a = c + Vec2{-w - 0.3f, ry * 0.05f}, b = c + Vec2{w + 0.3f, ry * 0.5f};
    o.AddQuad(a, b, c + Vec2{w + 0.3f, ry + 0.5f}, c + Vec2{-w - 0.3f, ry + 0.5f}, s.skin, s.skin, s.skin, s.skin);
    o.AddLine(a, b, 0.8f, s.line);
  } else {
    o.AddPolyline(Arc(c, {w + 0.15f, ry + 0.1f}, 15.f, 165.f), 0.9f, s.line);
    o.AddLine(c + Vec2{w, ry * 0.55f}, c + Vec2{w + 0.9f, ry * 0.85f}, 0.5f, s.line);  // a lash flick
  }
}

void PaintBrow(DrawList& o, Brows i_brows, Vec2 c, float i_squeeze, float i_side, const FaceStyle& s) {
  const float w = 2.2f * i_squeeze;
  // Inner end (toward +x, the nose) for the near eye is its right end.
  float inner = 0.f, outer = 0.f;
  // inner and outer lift the ends of the brow; negative values lower them.
  switch (i_brows) {
    case Brows::NORMAL: break;
    case Brows::ANGRY: inner = -1.1f; outer = 0.5f; break;
    case Brows::SAD: inner = 0.9f; outer = -0.5f; break;
    case Brows::RAISED: inner = 0.8f; outer = 0.8f; break;
    case Brows::ONE_UP: inner = i_side < 0.f ? 1.2f : -0.2f; outer = inner; break;
    case Brows::FURROW: inner = -0.8f; outer = 0.2f; break;
  }
  // The near brow's inner end is its right one, the far brow's its left one. For ANGRY the near
  // brow runs from 0.5 down to -1.1 and the far one from -1.1 up to 0.5, a V over the nose.
  const float leftY = i_side < 0.f ? outer : inner;
  const float rightY = i_side < 0.f ? inner : outer;
  // The middle point lies 0.3 above the mean of the ends, so even a level brow bows slightly.
  const Vec2 pts[] = {c + Vec2{-w, leftY}, c + Vec2{0.f, 0.3f + (leftY + rightY) * 0.5f}, c + Vec2{w, rightY}};
  o.AddPolyline(pts, 0.7f, s.line);
}

void PaintMouth(DrawList& o, Mouth i_mouth, Vec2 c, const FaceStyle& s) {
  const Rgba inside = Rgba::Hex(0x9A2E3A);
  const Rgba tongue = Rgba::Hex(0xF07A8A);
  const Rgba teeth = Rgba::Hex(0xFFFFFF);
  switch (i_mouth) {
    // Angles between 180 and 360 trace the lower half of an ellipse, which turns the corners up.
    case Mouth::SMILE: o.AddPolyline(Arc(c + Vec2{0.f, 0.8f}, {1.6f, 1.0f}, 210.f, 330.f), 0.6f, s.line); break;
    case Mouth::OPEN_SMILE: {
      // The half ellipse starts and ends at the same height, so closing it gives a straight upper
      // lip. The shape stays convex, as AddConvexPolygon needs.
      auto pts = Arc(c + Vec2{0.f, 0.4f}, {1.9f, 2.0f}, 180.f, 360.f);
      o.AddConvexPolygon(pts, inside);
      o.AddEllipse(c + Vec2{0.2f, -0.9f}, {0.9f, 0.6f}, tongue, tongue);
      o.AddPolyline(pts, 0.5f, s.line, true);
      break;
    }
    case Mouth::GRIN: {
      auto pts = Arc(c + Vec2{0.f, 0.6f}, {2.4f, 2.2f}, 180.f, 360.f);
      o.AddConvexPolygon(pts, inside);
      // The teeth hang from the upper lip at 0.6. Their half-width of 2.1 fits within the mouth,
      // which is still about 2.2 wide on each side at their lower edge.
      o.AddRect(c + Vec2{-2.1f, -0.1f}, c + Vec2{2.1f, 0.6f}, teeth);
      o.AddPolyline(pts, 0.5f, s.line, true);
      break;
    }
    case Mouth::FLAT: o.AddLine(c + Vec2{-1.2f, 0.f}, c + Vec2{1.2f, 0.f}, 0.55f, s.line); break;
    // The centre is lowered by the arc's own height, so the top of the curve lands on c and the
    // corners drop below it.
    case Mouth::FROWN: o.AddPolyline(Arc(c + Vec2{0.f, -0.9f}, {1.5f, 0.9f}, 30.f, 150.f), 0.6f, s.line); break;
    case Mouth::WAVY: {
      const Vec2 pts[] = {c + Vec2{-1.8f, 0.f}, c + Vec2{-0.9f, 0.5f}, c + Vec2{0.f, 0.f}, c + Vec2{0.9f, 0.5f},
                          c + Vec2{1.8f, 0.f}};
      o.AddPolyline(pts, 0.55f, s.line);
      break;
    }
    case Mouth::GRIT: {
      o.AddRoundedRect(c + Vec2{-2.0f, -1.0f}, c + Vec2{2.0f, 0.9f}, 0.6f, teeth);
      o.AddLine(c + Vec2{-1.9f, -0.05f}, c + Vec2{1.9f, -0.05f}, 0.3f, s.line);
      for (float x : {-1.0f, 0.f, 1.0f}) o.AddLine(c + Vec2{x, -0.9f}, c + Vec2{x, 0.8f}, 0.25f, s.line);
      const Vec2 box[] = {c + Vec2{-2.0f, -1.0f}, c + Vec2{2.0f, -1.0f}, c + Vec2{2.0f, 0.9f}, c + Vec2{-2.0f, 0.9f}};
      o.AddPolyline(box, 0.45f, s.line, true);
      break;
    }
    case Mouth::POUT: {
      o.AddEllipse(c, {0.9f, 0.6f}, inside.Shade(0.3f), inside);
      o.AddPolyline(Arc(c + Vec2{0.f, -0.5f}, {1.3f, 0.6f}, 20.f, 160.f), 0.5f, s.line);
      break;
    }
    case Mouth::O:
      o.AddEllipse(c, {1.1f, 1.5f}, inside, inside);
      // A full turn repeats its first point at the end, and closing the line then adds no visible
      // edge.
      o.AddPolyline(Arc(c, {1.1f, 1.5f}, 0.f, 360.f, 14), 0.5f, s.line, true);
      break;
    case Mouth::A: {
      auto pts = Arc(c + Vec2{0.f, 0.8f}, {1.7f, 2.6f}, 180.f, 360.f);
      o.AddConvexPolygon(pts, inside);
      o.AddEllipse(c + Vec2{0.f, -1.2f}, {0.9f, 0.55f}, tongue, tongue);
      o.AddPolyline(pts, 0.5f, s.line, true);
      break;
    }
    case Mouth::I:
      o.AddRoundedRect(c + Vec2{-1.9f, -0.6f}, c + Vec2{1.9f, 0.6f}, 0.5f, teeth);
      o.AddLine(c + Vec2{-1.8f, 0.f}, c + Vec2{1.8f, 0.f}, 0.25f, s.line);
      break;
    case Mouth::U:
      o.AddEllipse(c, {0.6f, 0.7f}, inside, inside);
      // The outline's radii exceed the fill's by 0.15, leaving the small opening ringed by a thick
      // lip.
      o.AddPolyline(Arc(c, {0.75f, 0.85f}, 0.f, 360.f, 10), 0.55f, s.line, true);
      break;
    case Mouth::E: {
      auto pts = Arc(c + Vec2{0.f, 0.5f}, {2.0f, 1.4f}, 180.f, 360.f);
      o.AddConvexPolygon(pts, inside);
      o.AddRect(c + Vec2{-1.8f, 0.f}, c + Vec2{1.8f, 0.5f}, teeth);
      o.AddPolyline(pts, 0.5f, s.line, true);
      break;
    }
    case Mouth::L: {
      auto pts = Arc(c + Vec2{0.f, 0.5f}, {1.5f, 1.9f}, 180.f, 360.f);
      o.AddConvexPolygon(pts, inside);
      // The tongue is raised: its centre is 0.4 below the upper lip, against 2.0 in the A mouth.
      o.AddEllipse(c + Vec2{0.f, 0.1f}, {0.8f, 0.7f}, tongue, tongue);
      o.AddPolyline(pts, 0.5f, s.line, true);
      break;
    }
    case Mouth::R:
      o.AddEllipse(c, {1.4f, 0.8f}, inside, inside);
      o.AddRect(c + Vec2{-1.1f, 0.2f}, c + Vec2{1.1f, 0.65f}, teeth);
      o.AddPolyline(Arc(c, {1.4f, 0.8f}, 0.f, 360.f, 14), 0.45f, s.line, true);
      break;
  }
}

}  // namespace

// Asks the recipe alone, so a blink in progress does not change the answer. Half-shut eyes count
// as open; happy, squeezed and crossed ones do not.
bool HasOpenEyes(FACE_TYPE i_face) { return OpenKind(FaceOf(i_face).eyes); }

void PaintFace(DrawList& o_list, FACE_TYPE i_face, bool i_blinking, const FaceStyle& i_style, Vec2 i_gaze) {
  Face face = FaceOf(i_face);
  // Only eyes with an iris are swapped. Happy or crossed eyes would otherwise flicker to a plain
  // lid line. Brows, mouth and extras stay as they were.
  if (i_blinking && OpenKind(face.eyes)) face.eyes = Eyes::CLOSED;
  // Both eyes lie right of the head's centre because of the three-quarter view; the far one is
  // narrowed to match.
  const Vec2 nearEye{2.2f, -0.6f};
  const Vec2 farEye{8.0f, -0.2f};
  const float farSqueeze = 0.7f;

  // Cheeks first, under everything.
  const Rgba blush = Rgba::Hex(0xFF7A8A, (face.extras & BLUSH) ? 150 : 70);
  o_list.AddEllipse({1.8f, -4.4f}, {2.0f, 1.0f}, blush, blush.WithAlpha(0));
  o_list.AddEllipse({8.6f, -4.0f}, {1.3f, 0.9f}, blush, blush.WithAlpha(0));

  PaintEye(o_list, face.eyes, nearEye, 1.f, -1.f, i_style, i_gaze);
  PaintEye(o_list, face.eyes, farEye, farSqueeze, 1.f, i_style, i_gaze);
  PaintBrow(o_list, face.brows, nearEye + Vec2{0.f, 4.4f}, 1.f, -1.f, i_style);
  PaintBrow(o_list, face.brows, farEye + Vec2{0.f, 4.4f}, farSqueeze, 1.f, i_style);
  // A small nose on the profile side.
  o_list.AddLine({10.4f, -2.0f}, {10.9f, -3.0f}, 0.5f, i_style.skin.Shade(-0.3f));
  PaintMouth(o_list, face.mouth, {6.0f, -6.2f}, i_style);

  // The marks are tested one by one, so a face can carry several. BLUSH was already spent on the
  // cheeks.
  if (face.extras & SWEAT) {
    const Rgba drop = Rgba::Hex(0x8FD8FF, 230);
    // The triangle's base is 2 wide, the same as the circle's diameter, so the two join into one
    // drop.
    o_list.AddTriangle({-3.5f, 7.5f}, {-4.5f, 5.0f}, {-2.5f, 5.0f}, drop);
    o_list.AddCircle({-3.5f, 4.8f}, 1.0f, drop, 10);
  }
  if (face.extras & TEAR) {
    const Rgba tear = Rgba::Hex(0x8FD8FF, 220);
    o_list.AddEllipse({2.8f, -4.0f}, {0.7f, 1.4f}, tear, tear);
  }
  if (face.extras & ANGER) {
    const Rgba red = Rgba::Hex(0xE8343A);
    const Vec2 c{-4.5f, 8.0f};
    for (float a : {45.f, 135.f, 225.f, 315.f}) {
      const float r = a * engine::Mathf::Deg2Rad;
      const Vec2 d{std::cos(r), std::sin(r)};
      const Vec2 n{-d.y, d.x};
      // Each diagonal gets a chevron with its tip at 1.6 from c. At 45 degrees the points are
      // about (0, 0.85), (1.13, 1.13) and (0.85, 0) from c; the next chevron also ends at (0,
      // 0.85), so the four close into a star.
      const Vec2 pts[] = {c + d * 0.6f + n * 0.6f, c + d * 1.6f, c + d * 0.6f - n * 0.6f};
      o_list.AddPolyline(pts, 0.5f, red);
    }
  }
}

}  // namespace rb::look
