/*
 * Checks how anchors, pivot, offset and size turn into screen rectangles, first with the bare
 * formula and then for nodes nested under a canvas. Offsets count y upwards while the resulting
 * rectangles count it downwards from the top, so signs flip between input and result. A node's
 * rectangle depends on its parent's, up to the canvas, whose size follows the device screen.
 */
#include "engine/ui/rect.hpp"

#include <gtest/gtest.h>

#include "engine/device.hpp"
#include "engine/node.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::RectData;
using engine::Vec2;
using engine::ui::ComputeRect;
using engine::ui::Rect;
using engine::ui::RectOf;

// Takes the five values in the order anchor min, anchor max, pivot, position, size, so that a case
// fits on a line; four of them have the same meaning of x and y, with y up.
RectData Data(Vec2 i_anchorMin, Vec2 i_anchorMax, Vec2 i_pivot, Vec2 i_position, Vec2 i_size) {
  RectData r;
  r.anchorMin = i_anchorMin;
  r.anchorMax = i_anchorMax;
  r.pivot = i_pivot;
  r.anchoredPosition = i_position;
  r.sizeDelta = i_size;
  return r;
}

void ExpectRect(const Rect& i_actual, const Rect& i_expected) {
  EXPECT_FLOAT_EQ(i_actual.x, i_expected.x);
  EXPECT_FLOAT_EQ(i_actual.y, i_expected.y);
  EXPECT_FLOAT_EQ(i_actual.w, i_expected.w);
  EXPECT_FLOAT_EQ(i_actual.h, i_expected.h);
}

TEST(AnchorFormulaTest, PlacesRectsInsideTheParent) {
  const Rect canvas{0.f, 0.f, 720.f, 1280.f};
  struct Case {
    const char* what;
    RectData data;
    Rect parent;
    Rect expected;
  };
  // Size is the anchored span plus sizeDelta: stretched with -40 gives 720 - 40 = 680, starting at
  // 20. For "offset parent" the parent's centre is (200, 200); 50 up makes y 150, and half the
  // size off gives (195, 145). The negative case would be 720 - 800 = -80 wide; the width becomes
  // 0 and x stays at the pivot, 360.
  const Case cases[] = {
      {"centred 100 x 100", Data({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 100}), canvas,
       {310, 590, 100, 100}},
      {"stretched over the parent", Data({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0}), canvas, {0, 0, 720, 1280}},
      {"stretched with 20 margins", Data({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -40}), canvas,
       {20, 20, 680, 1240}},
      {"top left corner, y up offsets", Data({0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}), canvas,
       {10, 20, 200, 50}},
      {"bottom right corner", Data({1, 0}, {1, 0}, {1, 0}, {-10, 10}, {100, 40}), canvas, {610, 1230, 100, 40}},
      {"tab button stretched along the top", Data({0, 1}, {1, 1}, {.5f, 1}, {0, -36}, {0, 70}), canvas,
       {0, 36, 720, 70}},
      {"pivot at its bottom left", Data({.5f, .5f}, {.5f, .5f}, {0, 0}, {0, 0}, {100, 100}), canvas,
       {360, 540, 100, 100}},
      {"hit-point bar at 30 % inside a bar", Data({0, 0}, {.3f, 1}, {.5f, .5f}, {0, 0}, {0, 0}),
       {100, 200, 400, 20}, {100, 200, 120, 20}},
      {"offset parent", Data({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 50}, {10, 10}), {100, 100, 200, 200},
       {195, 145, 10, 10}},
      {"negative size is empty", Data({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-800, 0}), canvas, {360, 0, 0, 1280}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectRect(ComputeRect(c.data, c.parent), c.expected);
  }
}

class RectOfTest : public uitest::UiFixture {};

TEST_F(RectOfTest, NestedWidgetsLayOutInTheirParents) {
  engine::Node* panel = world().CreateNode("Panel", _canvasNode);
  panel->rect() = Data({.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 100}, {400, 300});
  engine::Node* button = world().CreateNode("Button", panel);
  button->rect() = Data({0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50});

  ExpectRect(RectOf(_canvasNode), {0, 0, 720, 1280});
  // The canvas centre is (360, 640). The offset moves the pivot up to y 540, and half of 400 x 300
  // off gives (160, 390).
  ExpectRect(RectOf(panel), {160, 390, 400, 300});
  ExpectRect(RectOf(button), {170, 400, 100, 50});

  // Scale works about the pivot and carries the children with it.
  panel->SetLocalScale({2.f, 2.f, 1.f});
  // The pivot point (360, 540) stays put while the size doubles, so the left edge is 360 - 400 =
  // -40 and the top 540 - 300 = 240.
  ExpectRect(RectOf(panel), {-40, 240, 800, 600});
  // The button's margin of 10 doubles along with its size: -40 + 20 = -20 and 240 + 20 = 260.
  ExpectRect(RectOf(button), {-20, 260, 200, 100});

  // A local position moves the widget like its anchored position (y up).
  panel->SetLocalScale({1.f, 1.f, 1.f});
  panel->SetLocalPosition({5.f, -5.f, 0.f});
  ExpectRect(RectOf(panel), {165, 395, 400, 300});
  ExpectRect(RectOf(button), {175, 405, 100, 50});
}

TEST_F(RectOfTest, CanvasFollowsTheScreenByItsMatchRule) {
  engine::Node* footer = world().CreateNode("Footer", _canvasNode);
  footer->rect() = Data({0, 0}, {1, 0}, {.5f, 0}, {0, 0}, {0, 100});

  struct Case {
    int screenW, screenH;
    float match;
    Vec2 size;
  };
  // Match 0 keeps the width at 720 and lets the height follow: 1080 x 1920 is scaled by 1080 / 720
  // = 1.5, and 1920 / 1.5 = 1280. Match 1 keeps the height at 1280, so a square screen becomes
  // 1280 x 1280.
  const Case cases[] = {
      {720, 1280, 0.f, {720, 1280}},
      {1080, 1920, 0.f, {720, 1280}},
      {720, 1560, 0.f, {720, 1560}},   // a taller phone keeps the width
      {1280, 1280, 0.f, {720, 720}},
      {1280, 1280, 1.f, {1280, 1280}}, // matched on height
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.screenW) + "x" + std::to_string(c.screenH));
    engine::Device::SetScreen(c.screenW, c.screenH, 320.f);
    _canvas->matchWidthOrHeight = c.match;
    const Vec2 size = _canvas->size();
    // The size comes from a division by the scale, so a small tolerance is allowed.
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    // The footer stays at the bottom edge whatever the height.
    const Rect r = RectOf(footer);
    // Bottom edge equal to canvas height, since y counts downwards in the result.
    EXPECT_NEAR(r.yMax(), c.size.y, 1e-3f);
    EXPECT_NEAR(r.w, c.size.x, 1e-3f);
  }
}

TEST_F(RectOfTest, NodeWithoutCanvasUsesTheReferenceCanvas) {
  engine::Node* loose = world().CreateNode("Loose");
  loose->rect() = Data({0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {0, 0});
  // A stretched node needs a parent size; with no canvas above it, that is 720 x 1280.
  ExpectRect(RectOf(loose), {0, 0, 720, 1280});
}

TEST(RectTest, ContainsTakesTopLeftEdgesOnly) {
  const Rect r{10, 10, 20, 20};
  EXPECT_TRUE(r.Contains({10, 10}));
  // The rectangle covers 10 up to but not including 30, so two widgets that share an edge never
  // both contain a point on it.
  EXPECT_TRUE(r.Contains({29.9f, 29.9f}));
  EXPECT_FALSE(r.Contains({30, 15}));
  EXPECT_FALSE(r.Contains({15, 30}));
  // The two do not overlap. The width must come out as 0 and not negative, and an empty rectangle
  // contains no point, not even its own corner.
  const Rect none = Rect::Intersect(r, {40, 40, 5, 5});
  EXPECT_EQ(none.w, 0.f);
  EXPECT_FALSE(none.Contains({40, 40}));
}

}  // namespace
