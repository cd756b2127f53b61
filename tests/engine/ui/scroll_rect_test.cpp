#include "engine/ui/scroll_rect.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/time.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::RectOf;
using engine::ui::ScrollRect;

// A 400 x 400 view over a list 1000 high, scrolled by dragging.
class ScrollRectTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::Node* view = Place("View", {100, 100, 400, 400});
    view->AddComponent<engine::ui::Image>();
    _scroll = view->AddComponent<ScrollRect>();
    _scroll->horizontal = false;
    _content = Place("Content", {100, 100, 400, 1000}, view);
    _scroll->content = _content;
  }
  float Top() const { return RectOf(_content).y; }
  void Drag(float i_fromY, float i_toY) {
    Down({300, i_fromY});
    const int steps = 5;
    for (int i = 1; i <= steps; ++i)
      MoveTo({300, i_fromY + (i_toY - i_fromY) * static_cast<float>(i) / steps});
    Up({300, i_toY});
  }
  ScrollRect* _scroll = nullptr;
  engine::Node* _content = nullptr;
};

TEST_F(ScrollRectTest, NormalizedPositionRunsFromTopToBottom) {
  EXPECT_FLOAT_EQ(_scroll->verticalNormalizedPosition(), 1.f);  // showing the top
  _scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_FLOAT_EQ(Top(), 100.f - 600.f);  // the content's bottom at the view's bottom
  _scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(Top(), 100.f - 300.f);
  EXPECT_FLOAT_EQ(_scroll->verticalNormalizedPosition(), 0.5f);
}

TEST_F(ScrollRectTest, FlingGlidesOnAndSlowsDown) {
  Drag(450, 250);
  const float released = Top();
  Step();
  const float afterOne = Top();
  EXPECT_LT(afterOne, released);  // still moving up
  const float speedAtRelease = std::fabs(_scroll->velocity().y);
  Run(0.5f);
  EXPECT_LT(std::fabs(_scroll->velocity().y), speedAtRelease);
  Run(10.f);
  EXPECT_EQ(_scroll->velocity().y, 0.f);  // comes to rest
  EXPECT_GE(Top(), 100.f - 600.f - 0.5f);  // and never past the end
}

TEST_F(ScrollRectTest, WithoutInertiaItStopsOnRelease) {
  _scroll->inertia = false;
  Drag(450, 250);
  const float released = Top();
  Run(1.f);
  EXPECT_FLOAT_EQ(Top(), released);
}

TEST_F(ScrollRectTest, PulledPastTheTopItResistsAndSpringsBack) {
  _scroll->inertia = false;
  Down({300, 150});
  for (int y = 150; y <= 450; y += 50) MoveTo({300, static_cast<float>(y)});
  const float pulled = Top() - 100.f;
  EXPECT_GT(pulled, 0.f);
  EXPECT_LT(pulled, 300.f);  // the rubber band gives less than the finger moved
  Up({300, 450});
  Run(2.f);
  EXPECT_NEAR(Top(), 100.f, 0.5f);
}

TEST_F(ScrollRectTest, ClampedStopsAtTheEdge) {
  _scroll->movementType = engine::ui::ScrollMovementType::CLAMPED;
  Drag(150, 450);
  EXPECT_FLOAT_EQ(Top(), 100.f);
  Drag(450, 50);
  Drag(450, 50);
  Run(2.f);
  EXPECT_FLOAT_EQ(Top(), 100.f - 600.f);
}

TEST_F(ScrollRectTest, KeepsMovingWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0.f);
  Drag(450, 250);
  const float released = Top();
  Run(0.5f);
  EXPECT_LT(Top(), released);
}

TEST_F(ScrollRectTest, OnlyTheScrollableAxisMoves) {
  Drag(450, 250);
  Down({300, 300});
  MoveTo({100, 300});
  Up({100, 300});
  EXPECT_FLOAT_EQ(RectOf(_content).x, 100.f);
}

}  // namespace

namespace {

TEST_F(ScrollRectTest, MouseWheelOverTheViewScrollsWithinTheEnds) {
  struct Case {
    engine::Vec2 pointer;  // top-left canvas units
    float notches;
    float top;             // the content's top afterwards
  };
  const Case cases[] = {
      {{300, 300}, -1.f, 100.f - 80.f},  // towards the player: the later rows come up
      {{300, 300}, 1.f, 100.f},          // and back
      {{300, 300}, 3.f, 100.f},          // never past the top
      {{650, 300}, -1.f, 100.f},         // beside the view: nothing moves
      {{300, 300}, -20.f, 100.f - 600.f},  // never past the bottom
  };
  for (const Case& c : cases) {
    engine::Input::SetPointerPosition({c.pointer.x, 1280.f - c.pointer.y});
    engine::Input::AddScrollWheel(c.notches);
    Step();
    EXPECT_FLOAT_EQ(Top(), c.top) << c.notches << " at " << c.pointer.x;
    Run(1.f);  // nothing glides on after a notch
    EXPECT_FLOAT_EQ(Top(), c.top);
  }
  EXPECT_EQ(engine::Input::scrollWheel(), 0.f);  // notches last one frame
}

}  // namespace
