/*
 * Checks the list that shapes are drawn into: it turns them into coloured triangles with indices
 * and keeps texts as separate items. The current transform is applied when a shape or text is
 * added, so the tests read final positions straight from the list. Clearing drops the geometry,
 * the texts and the transforms. One test rasters a list to compare real pixels, and the last one
 * covers the colour arithmetic.
 */
#include "look/draw_list.hpp"

#include <gtest/gtest.h>

#include <cstddef>

#include "look/raster.hpp"

namespace rb::look {
namespace {

using engine::Vec2;

// The colour takes four bytes between two pairs of floats. Adding, widening or reordering a field
// moves the later offsets, and code that reads the array as SDL_Vertex would then take wrong
// values.
TEST(DrawList, VertexMatchesTheFrontEndsLayout) {
  // SDL_Vertex: SDL_FPoint position, SDL_Color color, SDL_FPoint tex_coord.
  EXPECT_EQ(offsetof(Vertex, x), 0u);
  EXPECT_EQ(offsetof(Vertex, y), 4u);
  EXPECT_EQ(offsetof(Vertex, color), 8u);
  EXPECT_EQ(offsetof(Vertex, u), 12u);
  EXPECT_EQ(offsetof(Vertex, v), 16u);
}

TEST(DrawList, ShapesBecomeTrianglesWithValidIndices) {
  DrawList list;
  const Vec2 hexagon[] = {{0, 0}, {2, 0}, {3, 1}, {2, 2}, {0, 2}, {-1, 1}};
  list.AddConvexPolygon(hexagon, Rgba::Hex(0xFF0000));
  // The counts run on from shape to shape: 6 for the hexagon's edges, 2 for the rectangle, 12 for
  // the circle's segments and 2 for each of the polyline's two segments, which makes 24.
  EXPECT_EQ(list.triangleCount(), 6u);  // a fan from the centroid
  list.AddRect({0, 0}, {10, 10}, Rgba::Hex(0x00FF00));
  EXPECT_EQ(list.triangleCount(), 8u);
  list.AddCircle({5, 5}, 4, Rgba::Hex(0x0000FF), 12);
  EXPECT_EQ(list.triangleCount(), 20u);
  const Vec2 line[] = {{0, 0}, {5, 0}, {5, 5}};
  list.AddPolyline(line, 1.f, Rgba::Hex(0xFFFFFF));
  EXPECT_EQ(list.triangleCount(), 24u);
  for (int index : list.indices()) {
    // Tested before the cast below, which would turn a negative index into a huge unsigned number.
    ASSERT_GE(index, 0);
    ASSERT_LT(static_cast<std::size_t>(index), list.vertices().size());
  }
}

TEST(DrawList, InvisibleAndDegenerateShapesAddNothing) {
  DrawList list;
  list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Rgba{255, 255, 255, 0});
  list.AddCircle({0, 0}, 0.f, Rgba::Hex(0xFFFFFF));
  // The first radius, 5, is larger than the second, 4, so no ring is left to fill.
  list.AddArc({0, 0}, 5.f, 4.f, 0.f, 90.f, Rgba::Hex(0xFFFFFF), Rgba::Hex(0xFFFFFF));
  const Vec2 two[] = {{0, 0}, {1, 1}};
  list.AddConvexPolygon(two, Rgba::Hex(0xFFFFFF));
  list.AddText("", {0, 0}, 20.f, Rgba::Hex(0xFFFFFF));
  EXPECT_EQ(list.triangleCount(), 0u);
  EXPECT_TRUE(list.texts().empty());
}

TEST(DrawList, TransformsNestAndPopBack) {
  DrawList list;
  list.PushTransform(Transform2D::Translate({100, 50}));
  list.PushTransform(Transform2D::ScaleBy({2, -2}));
  list.AddTriangle({1, 1}, {2, 1}, {1, 2}, Rgba::Hex(0xFFFFFF));
  list.PopTransform();
  list.AddTriangle({1, 1}, {2, 1}, {1, 2}, Rgba::Hex(0xFFFFFF));
  list.PopTransform();
  list.PopTransform();  // one pop too many leaves the identity, not garbage
  list.AddTriangle({1, 1}, {2, 1}, {1, 2}, Rgba::Hex(0xFFFFFF));
  const auto& v = list.vertices();
  // The innermost transform applies first: (1, 1) is scaled to (2, -2), then moved to (102, 48).
  // Each triangle appends three vertices, so the three triangles start at 0, 3 and 6.
  EXPECT_FLOAT_EQ(v[0].x, 102.f);
  EXPECT_FLOAT_EQ(v[0].y, 48.f);
  EXPECT_FLOAT_EQ(v[3].x, 101.f);
  EXPECT_FLOAT_EQ(v[3].y, 51.f);
  EXPECT_FLOAT_EQ(v[6].x, 1.f);
  EXPECT_FLOAT_EQ(v[6].y, 1.f);
}

TEST(DrawList, RotationTurnsClockwiseOnScreen) {
  const Vec2 p = Transform2D::Rotate(90.f).Apply({1, 0});
  EXPECT_NEAR(p.x, 0.f, 1e-5f);
  EXPECT_NEAR(p.y, 1.f, 1e-5f);  // +x turns to +y, which is down on the canvas
}

TEST(DrawList, TextFollowsTheTransform) {
  DrawList list;
  // The right factor applies first: 2 * 3 + 10 = 16 and 2 * 3 + 20 = 26. Swapped, the text would
  // land at (36, 66).
  list.PushTransform(Transform2D::Translate({10, 20}) * Transform2D::ScaleBy({3, 3}));
  list.AddText("1.5K", {2, 2}, 10.f, Rgba::Hex(0xFFFF00), TextAnchor::BOTTOM);
  ASSERT_EQ(list.texts().size(), 1u);
  const TextItem& t = list.texts()[0];
  EXPECT_EQ(t.text, "1.5K");
  EXPECT_FLOAT_EQ(t.position.x, 16.f);
  EXPECT_FLOAT_EQ(t.position.y, 26.f);
  // The size follows the scale as well, 10 * 3.
  EXPECT_FLOAT_EQ(t.size, 30.f);
  EXPECT_EQ(t.anchor, TextAnchor::BOTTOM);
}

TEST(DrawList, ClearKeepsNothingButTheClearColour) {
  DrawList list;
  list.SetClearColor(Rgba::Hex(0x123456));
  list.PushTransform(Transform2D::Translate({5, 5}));
  list.AddRect({0, 0}, {1, 1}, Rgba::Hex(0xFFFFFF));
  list.AddText("x", {0, 0}, 10.f, Rgba::Hex(0xFFFFFF));
  list.Clear();
  EXPECT_EQ(list.triangleCount(), 0u);
  EXPECT_TRUE(list.vertices().empty());
  EXPECT_TRUE(list.texts().empty());
  list.AddTriangle({0, 0}, {1, 0}, {0, 1}, Rgba::Hex(0xFFFFFF));
  EXPECT_FLOAT_EQ(list.vertices()[0].x, 0.f);  // the transform went too
  EXPECT_EQ(list.clearColor(), Rgba::Hex(0x123456));
}

TEST(DrawList, RasterFillsWhatTheTrianglesCover) {
  DrawList list;
  list.AddRect({2, 2}, {6, 6}, Rgba::Hex(0xFF0000));
  list.AddRect({4, 4}, {8, 8}, Rgba{0, 0, 255, 128});
  Raster raster(10, 10);
  raster.Clear(Rgba::Hex(0x000000));
  raster.Draw(list);
  EXPECT_EQ(raster.At(3, 3), Rgba::Hex(0xFF0000));
  EXPECT_EQ(raster.At(0, 0), Rgba::Hex(0x000000));
  const Rgba mixed = raster.At(5, 5);  // half-transparent blue over red
  EXPECT_NEAR(mixed.r, 127, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  // Two squares of 4 by 4 pixels share a 2 by 2 corner, which must be counted once: 28. Pixels
  // filled beyond a shape's edge would raise the number.
  EXPECT_EQ(raster.CountDifferent(Rgba::Hex(0x000000)), 16 + 16 - 4);
}

TEST(Rgba, ShadeAndFade) {
  const Rgba c{100, 100, 100, 200};
  // The extra parentheses are needed, as the macro would otherwise split its arguments at the
  // commas inside the braces.
  EXPECT_EQ(c.Shade(1.f), (Rgba{255, 255, 255, 200}));
  EXPECT_EQ(c.Shade(-1.f), (Rgba{0, 0, 0, 200}));
  EXPECT_EQ(c.Faded(0.5f).a, 100);
  // 0.5 * 255 is 127.5 and is expected to round up to 128, not to be cut to 127.
  EXPECT_EQ(Rgba::FromColor({1.f, 0.f, 0.5f, 1.f}), (Rgba{255, 0, 128, 255}));
  EXPECT_EQ(Rgba::Hex(0x0B8CFF), (Rgba{0x0B, 0x8C, 0xFF, 255}));
}

}  // namespace
}  // namespace rb::look
