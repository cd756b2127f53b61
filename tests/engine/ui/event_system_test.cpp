/*
 * Simulates presses, movements and releases and checks which widget answers them, then checks the
 * order in which widgets are drawn. Hits and drawing follow one idea of front and back: canvases
 * by sort order, then later siblings over earlier ones. A press goes to the frontmost widget that
 * catches the pointer, and a click follows only if the release lands on the same button. Inside a
 * scroll view, a movement beyond a tolerance turns the press into a drag. The click counters run
 * on through a test, so expected counts are totals.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_tree.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::Vec2;
using engine::ui::EventSystem;
using engine::ui::Rect;

class HitTest : public uitest::UiFixture {};

TEST_F(HitTest, LaterSiblingIsInFrontAndTakesTheTap) {
  auto back = MakeButton("Back", {100, 100, 200, 200});
  auto front = MakeButton("Front", {150, 150, 200, 200});
  // The expected counts are running totals, since both buttons live through all cases. Back covers
  // 100 to 300 and Front 150 to 350 on both axes, so (200, 200) lies in both and only Front's
  // count goes up.
  struct Case {
    Vec2 at;
    int back, front;
  };
  const Case cases[] = {
      {{120, 120}, 1, 0},  // only the back one is there
      {{200, 200}, 1, 1},  // both: the front one
      {{320, 320}, 1, 2},  // only the front one
      {{500, 500}, 1, 2},  // neither
  };
  for (const Case& c : cases) {
    Tap(c.at);
    EXPECT_EQ(*back.clicks, c.back) << c.at.x;
    EXPECT_EQ(*front.clicks, c.front) << c.at.x;
  }
}

TEST_F(HitTest, ButtonOverTheFieldKeepsTheFieldFromStriking) {
  // The battle field's tap area covers the screen; a menu button sits in front of it.
  auto field = MakeButton("TapArea", {0, 0, 720, 1280});
  auto menu = MakeButton("Menu", {600, 1100, 100, 100});

  Tap({650, 1150});
  EXPECT_EQ(*menu.clicks, 1);
  EXPECT_EQ(*field.clicks, 0);
  // True because a button acted on the tap, which lets game code ignore the same tap in this
  // frame.
  EXPECT_TRUE(EventSystem::TookTapThisFrame());

  Tap({300, 600});
  EXPECT_EQ(*field.clicks, 1);
  EXPECT_EQ(*menu.clicks, 1);

  // A greyed-out button still covers the field: the tap is simply lost.
  menu.button->interactable = false;
  Tap({650, 1150});
  EXPECT_EQ(*field.clicks, 1);
  EXPECT_EQ(*menu.clicks, 1);
  // The two queries differ here: the disabled button did not take the tap, but the pointer was
  // still over a widget.
  EXPECT_FALSE(EventSystem::TookTapThisFrame());
  EXPECT_TRUE(EventSystem::PointerOverUI());
}

TEST_F(HitTest, FieldWithoutWidgetsAsksTheEventSystem) {
  MakeButton("Menu", {600, 1100, 100, 100});
  Tap({300, 600});
  // The canvas covers this point too, but a canvas alone does not count as a widget under the
  // pointer.
  EXPECT_FALSE(EventSystem::PointerOverUI());
  EXPECT_FALSE(EventSystem::TookTapThisFrame());
  Tap({650, 1150});
  EXPECT_TRUE(EventSystem::PointerOverUI());
  EXPECT_TRUE(EventSystem::TookTapThisFrame());
  Step();  // the next frame starts clean
  EXPECT_FALSE(EventSystem::TookTapThisFrame());
}

TEST_F(HitTest, HigherSortOrderCanvasIsInFront) {
  auto low = MakeButton("Low", {0, 0, 300, 300});
  engine::Node* popupNode = world().CreateNode("Popup");
  auto* popup = popupNode->AddComponent<engine::ui::Canvas>();
  auto high = MakeButton("High", {0, 0, 300, 300}, popupNode);
  // Created later but drawn behind: sort order decides, not creation.
  _canvas->sortOrder = 10;
  // Low sits on _canvas with order 10, so it is in front of the popup until that gets 20.
  popup->sortOrder = 0;
  Tap({50, 50});
  EXPECT_EQ(*low.clicks, 1);
  EXPECT_EQ(*high.clicks, 0);
  popup->sortOrder = 20;
  Tap({50, 50});
  EXPECT_EQ(*high.clicks, 1);
}

TEST_F(HitTest, WhatDoesNotCatchThePointerLetsTheTapThrough) {
  auto back = MakeButton("Back", {0, 0, 400, 400});
  // A label over the button: texts are no raycast targets by default.
  engine::Node* label = Place("Label", {0, 0, 400, 400});
  label->AddComponent<engine::ui::Text>()->SetText("Start");
  Tap({50, 50});
  // The label and the image added next stay in place for the rest of the test, so each later count
  // also shows that they still let taps through.
  EXPECT_EQ(*back.clicks, 1);

  // An image that is told not to catch the pointer.
  engine::Node* decoration = Place("Glow", {0, 0, 400, 400});
  auto* glow = decoration->AddComponent<engine::ui::Image>();
  glow->raycastTarget = false;
  Tap({50, 50});
  EXPECT_EQ(*back.clicks, 2);

  // A panel whose group lets taps through, and one that blocks them.
  engine::Node* panel = Place("Panel", {0, 0, 400, 400});
  panel->AddComponent<engine::ui::Image>();
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  // The panel's own image would catch the tap, as the check with true shows; the group's setting
  // overrules it.
  group->blocksRaycasts = false;
  Tap({50, 50});
  EXPECT_EQ(*back.clicks, 3);
  group->blocksRaycasts = true;
  Tap({50, 50});
  EXPECT_EQ(*back.clicks, 3);

  // An inactive node catches nothing.
  panel->SetActive(false);
  Tap({50, 50});
  EXPECT_EQ(*back.clicks, 4);
}

TEST_F(HitTest, NotInteractableGroupDisablesTheButtonsInside) {
  engine::Node* panel = Place("Panel", {0, 0, 400, 400});
  auto* group = panel->AddComponent<engine::ui::CanvasGroup>();
  auto inner = MakeButton("Inner", {10, 10, 100, 100}, panel);
  group->interactable = false;
  Tap({50, 50});
  EXPECT_EQ(*inner.clicks, 0);
  // Click called directly is refused as well, so the group's rule holds in the button and not just
  // in the search for the widget under the pointer.
  EXPECT_FALSE(inner.button->Click());
  group->interactable = true;
  // No frame passes between the change and the tap: the group is asked when the tap arrives.
  Tap({50, 50});
  EXPECT_EQ(*inner.clicks, 1);
}

TEST_F(HitTest, ClickNeedsTheReleaseOnTheSameButton) {
  auto a = MakeButton("A", {0, 0, 100, 100});
  auto b = MakeButton("B", {200, 0, 100, 100});
  Down({50, 50});
  EXPECT_TRUE(a.button->isPressed());
  // The pointer leaves A while held and is released over B. A loses the click, and B gets none
  // because it was never pressed.
  MoveTo({250, 50});
  Up({250, 50});
  EXPECT_EQ(*a.clicks, 0);
  EXPECT_EQ(*b.clicks, 0);
  EXPECT_FALSE(a.button->isPressed());

  // Held across frames and released in place: a click on release, not on press.
  Down({50, 50});
  EXPECT_EQ(*a.clicks, 0);
  Step();
  // The release may be a little off the press point, as long as it is still on the same button.
  Up({52, 51});
  EXPECT_EQ(*a.clicks, 1);
}

TEST_F(HitTest, ButtonHiddenDuringThePressGetsNoClick) {
  auto a = MakeButton("A", {0, 0, 100, 100});
  Down({50, 50});
  // Hidden between press and release: the pending press must not turn into a click on a button
  // that is no longer there.
  a.node->SetActive(false);
  Up({50, 50});
  EXPECT_EQ(*a.clicks, 0);
}

// A list in a scroll view: small movements are taps on its rows, larger ones scroll it.
class ScrollHitTest : public uitest::UiFixture {
 protected:
  // The content is 1000 high in a view of 400, so it has 600 to scroll. Without inertia it rests
  // where the pointer left it, which lets the tests expect exact positions.
  void SetUp() override {
    UiFixture::SetUp();
    _view = Place("View", {100, 100, 400, 400});
    _view->AddComponent<engine::ui::Image>();
    _view->AddComponent<engine::ui::RectMask>();
    _scroll = _view->AddComponent<engine::ui::ScrollRect>();
    _scroll->horizontal = false;
    _scroll->inertia = false;
    _content = Place("Content", {100, 100, 400, 1000}, _view);
    _scroll->content = _content;
    // A child of the content, so it moves along when the content scrolls.
    _row = MakeButton("Row", {100, 100, 400, 100}, _content);
  }
  engine::Node* _view = nullptr;
  engine::Node* _content = nullptr;
  engine::ui::ScrollRect* _scroll = nullptr;
  Clickable _row{};
};

TEST_F(ScrollHitTest, SmallMovementIsStillATap) {
  Down({300, 150});
  // About 7 units away from the press, which is still within the tolerance; the content must not
  // have moved either.
  MoveTo({305, 155});
  Up({305, 155});
  EXPECT_EQ(*_row.clicks, 1);
  EXPECT_FLOAT_EQ(engine::ui::RectOf(_content).y, 100.f);
}

TEST_F(ScrollHitTest, DragBeyondTheToleranceScrollsInsteadOfClicking) {
  Down({300, 150});
  MoveTo({300, 110});
  EXPECT_TRUE(_scroll->isDragging());
  // Once the drag starts, the scroll view takes over and the row's press is cancelled, so the
  // later release cannot click it.
  EXPECT_FALSE(_row.button->isPressed());
  MoveTo({300, 60});
  Up({300, 60});
  EXPECT_EQ(*_row.clicks, 0);
  // The pointer went from y 150 to 60, so the content moves by the full 90, from 100 to 10,
  // including the part that started the drag.
  EXPECT_FLOAT_EQ(engine::ui::RectOf(_content).y, 10.f);  // moved up with the finger
  EXPECT_FALSE(_scroll->isDragging());
}

TEST_F(ScrollHitTest, RowScrolledOutOfTheViewCannotBeTapped) {
  _content->rect().anchoredPosition.y += 300.f;  // the row now sits above the viewport
  Tap({300, 80});
  EXPECT_EQ(*_row.clicks, 0);
  EXPECT_FALSE(EventSystem::PointerOverUI());
}

class DrawOrderTest : public uitest::UiFixture {};

TEST_F(DrawOrderTest, WidgetsComeBackToFrontWithTheirLook) {
  engine::Node* panel = Place("Panel", {0, 0, 720, 1280});
  panel->AddComponent<engine::ui::Image>()->color = {1.f, 0.f, 0.f, 1.f};
  panel->AddComponent<engine::ui::CanvasGroup>()->alpha = 0.5f;
  engine::Node* view = Place("View", {100, 100, 200, 200}, panel);
  view->AddComponent<engine::ui::RectMask>();
  engine::Node* label = Place("Label", {150, 150, 400, 50}, view);
  label->AddComponent<engine::ui::Text>()->SetText("hi");
  engine::Node* hidden = Place("Hidden", {0, 0, 10, 10}, panel);
  hidden->AddComponent<engine::ui::Image>();
  hidden->SetActive(false);
  engine::Node* top = world().CreateNode("Top");
  top->AddComponent<engine::ui::Canvas>()->sortOrder = 5;
  Place("Over", {0, 0, 10, 10}, top)->AddComponent<engine::ui::Image>();

  std::vector<std::string> order;
  std::vector<engine::ui::WidgetView> views;
  engine::ui::ForEachVisibleWidget([&](const engine::ui::WidgetView& i_view) {
    order.push_back(i_view.node->name());
    // Kept as copies, because the checks run after the walk has ended.
    views.push_back(i_view);
  });
  // View has a mask but neither image nor text, so it is not reported itself. Hidden is inactive,
  // and Over comes last because its canvas has the higher sort order.
  EXPECT_EQ(order, (std::vector<std::string>{"Panel", "Label", "Over"}));
  // The image's own alpha 1 times the group's 0.5; the colour handed out already includes the
  // group.
  EXPECT_FLOAT_EQ(views[0].color.a, 0.5f);
  EXPECT_FALSE(views[0].clipped);
  EXPECT_TRUE(views[1].clipped);
  // The clip is the view's rectangle, not the label's, which reaches from x 150 to 550 and so
  // beyond the view's right edge at 300.
  EXPECT_EQ(views[1].clip, (Rect{100, 100, 200, 200}));
  EXPECT_NE(views[1].text, nullptr);
  EXPECT_EQ(views[1].image, nullptr);
}

TEST_F(DrawOrderTest, PressedAndDisabledButtonsTintTheirImage) {
  auto b = MakeButton("B", {0, 0, 100, 100});
  auto* image = b.node->GetComponent<engine::ui::Image>();
  Step();
  EXPECT_EQ(image->EffectiveColor(), engine::Color::white());
  Down({50, 50});
  EXPECT_EQ(b.button->currentSelectionState(), engine::ui::SelectionState::PRESSED);
  // The state goes into the tint, which is kept apart from the image's own colour.
  EXPECT_EQ(image->tint, b.button->colors.pressedColor);
  Up({50, 50});
  b.button->interactable = false;
  // interactable is a plain field, so the image is checked only after a frame in which the button
  // can pass its new state on.
  Step();
  EXPECT_EQ(image->tint, b.button->colors.disabledColor);
}

}  // namespace
