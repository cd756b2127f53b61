/*
 * Checks cutting a triangle mesh down to a partly filled shape, and moving and tinting its
 * vertices. Most tests build a plain box, pass it through a clip and measure what is left: the
 * summed area tells how much was kept, and probe points tell which part. Both are needed, since a
 * fill from the wrong side would still have the right area.
 */
#include "sdl/mesh.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::ui::FillMethod;
using rb::look::Rgba;
using rb::look::Vertex;
using rb::sdl::ClipHalfPlane;
using rb::sdl::ClipToFill;
using rb::sdl::FillSpec;
using rb::sdl::Mesh;

// A w x h box as two triangles, in one colour.
Mesh Box(float i_w, float i_h, Rgba i_color = {255, 255, 255, 255}) {
  Mesh m;
  m.vertices = {{0, 0, i_color, 0, 0}, {i_w, 0, i_color, 0, 0}, {i_w, i_h, i_color, 0, 0}, {0, i_h, i_color, 0, 0}};
  m.indices = {0, 1, 2, 0, 2, 3};
  return m;
}

// Sums half the cross product of two edges per triangle. The absolute value makes winding
// irrelevant, but overlapping triangles count twice. Indices are not range-checked here, so they
// must all be valid.
float Area(const Mesh& i_mesh) {
  float area = 0.f;
  for (std::size_t i = 0; i + 2 < i_mesh.indices.size(); i += 3) {
    const Vertex& a = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i])];
    const Vertex& b = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i + 1])];
    const Vertex& c = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i + 2])];
    area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  return area;
}

// Whether some triangle of the mesh covers the point.
bool Covers(const Mesh& i_mesh, float i_x, float i_y) {
  for (std::size_t i = 0; i + 2 < i_mesh.indices.size(); i += 3) {
    const Vertex& a = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i])];
    const Vertex& b = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i + 1])];
    const Vertex& c = i_mesh.vertices[static_cast<std::size_t>(i_mesh.indices[i + 2])];
    const auto side = [&](const Vertex& p, const Vertex& q) {
      return (q.x - p.x) * (i_y - p.y) - (q.y - p.y) * (i_x - p.x);
    };
    // A triangle collapsed to one point gives zero for all three sides, which would pass as
    // covering every point.
    if (std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) < 1e-3f) continue;
    const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
    const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
    // Inside, the three signs agree whichever way the triangle winds; a zero means the point lies
    // on an edge line, so borders count as covered.
    if (!(neg && pos)) return true;
  }
  return false;
}

struct FillCase {
  FillMethod method;
  int origin;
  bool clockwise;
  float amount;
  // A point (in a 200 x 100 box, y down) that must be shown, and one that must not.
  float inX, inY, outX, outY;
};

class FillShape : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillShape, ShowsTheFilledPartOnly) {
  const FillCase c = GetParam();
  const Mesh box = Box(200.f, 100.f);
  const Mesh out = ClipToFill(box, 200.f, 100.f, FillSpec{c.method, c.origin, c.clockwise, c.amount});
  // The tolerance is one percent of the box, 200 of its 20000 square units.
  EXPECT_NEAR(Area(out), 200.f * 100.f * c.amount, 200.f * 100.f * 0.01f);
  EXPECT_TRUE(Covers(out, c.inX, c.inY));
  EXPECT_FALSE(Covers(out, c.outX, c.outY));
}

// The box is not square, so the 90 degree pie at 0.5 has to be cut along the diagonal: a true 45
// degree line from a corner would part off only 5000 of the 20000 units, not half.
INSTANTIATE_TEST_SUITE_P(
    Methods, FillShape,
    ::testing::Values(
        // Bars: from the left, the right, the bottom and the top.
        FillCase{FillMethod::HORIZONTAL, 0, true, 0.3f, 20, 50, 100, 50},
        FillCase{FillMethod::HORIZONTAL, 1, true, 0.3f, 180, 50, 100, 50},
        FillCase{FillMethod::VERTICAL, 0, true, 0.25f, 100, 90, 100, 50},
        FillCase{FillMethod::VERTICAL, 1, true, 0.25f, 100, 10, 100, 50},
        // Pies: a quarter from the bottom going clockwise covers the lower left.
        FillCase{FillMethod::RADIAL_360, 0, true, 0.25f, 40, 80, 160, 80},
        FillCase{FillMethod::RADIAL_360, 0, false, 0.25f, 160, 80, 40, 80},
        FillCase{FillMethod::RADIAL_360, 2, true, 0.5f, 160, 50, 40, 50},
        FillCase{FillMethod::RADIAL_360, 1, true, 0.75f, 20, 10, 190, 10},
        FillCase{FillMethod::RADIAL_180, 0, true, 0.5f, 20, 40, 180, 40},
        FillCase{FillMethod::RADIAL_90, 0, true, 0.5f, 20, 20, 190, 95}));

TEST(FillShape, EmptyAndFullEnds) {
  const Mesh box = Box(10.f, 10.f);
  for (const FillMethod m : {FillMethod::HORIZONTAL, FillMethod::VERTICAL, FillMethod::RADIAL_90,
                             FillMethod::RADIAL_180, FillMethod::RADIAL_360}) {
    EXPECT_TRUE(ClipToFill(box, 10.f, 10.f, FillSpec{m, 0, true, 0.f}).empty());
    // NaN compares false with everything, so a plain range check can let it through; it has to
    // count as empty.
    EXPECT_TRUE(ClipToFill(box, 10.f, 10.f, FillSpec{m, 0, true, std::nanf("")}).empty());
    EXPECT_NEAR(Area(ClipToFill(box, 10.f, 10.f, FillSpec{m, 0, true, 1.f})), 100.f, 1e-3f);
    EXPECT_NEAR(Area(ClipToFill(box, 10.f, 10.f, FillSpec{m, 0, true, 7.f})), 100.f, 1e-3f);
  }
}

TEST(FillShape, ColoursAreBlendedWhereTheCutFalls) {
  Mesh ramp = Box(100.f, 10.f, {0, 0, 0, 255});
  ramp.vertices[1].color = ramp.vertices[2].color = {200, 0, 0, 255};
  // The normal points to the side that is kept, here x up to 50. Red runs from 0 to 200 over 100
  // units, so new corners on the cut get 100.
  const Mesh half = ClipHalfPlane(ramp, {50.f, 0.f}, {-1.f, 0.f});
  bool sawCut = false;
  for (const Vertex& v : half.vertices) {
    EXPECT_LE(v.x, 50.001f);
    if (std::fabs(v.x - 50.f) < 1e-3f) {
      sawCut = true;
      EXPECT_NEAR(v.color.r, 100, 1);
    }
  }
  // Without this the colour check could pass by never running.
  EXPECT_TRUE(sawCut);
}

TEST(FillShape, BadIndicesAreSkipped) {
  Mesh m = Box(10.f, 10.f);
  // The box has four vertices, so index 7 is out of range. The plane runs along the left edge and
  // keeps the whole box, leaving the area at 100 if only the bad triangle is dropped.
  m.indices.insert(m.indices.end(), {0, 7, 2});
  EXPECT_NEAR(Area(ClipHalfPlane(m, {0.f, 0.f}, {1.f, 0.f})), 100.f, 1e-3f);
}

TEST(TransformMesh, TintMultipliesAndGreyKeepsBrightness) {
  Mesh m = Box(10.f, 10.f, {255, 0, 0, 255});
  // The tint is white at half alpha, so grey comes from the last argument alone and alpha drops
  // from 255 to about 128.
  rb::sdl::TransformMesh(m, rb::look::Transform2D::Translate({5.f, 6.f}), {1.f, 1.f, 1.f, 0.5f}, true);
  const Vertex& v = m.vertices[0];
  EXPECT_FLOAT_EQ(v.x, 5.f);
  EXPECT_FLOAT_EQ(v.y, 6.f);
  EXPECT_EQ(v.color.r, v.color.g);
  EXPECT_EQ(v.color.g, v.color.b);
  EXPECT_NEAR(v.color.r, 76, 1);  // 0.299 of full red
  EXPECT_NEAR(v.color.a, 128, 1);
}

}  // namespace
