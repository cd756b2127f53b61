/*
 * Drives a slider and a toggle through simulated pointer input and direct setters, and checks both
 * the stored value and the change events. The slider tests share a fixture whose listener appends
 * each reported value to a list, so a test that cares about later events only clears that list
 * first. Each pointer helper steps a frame after its action, so the widgets get to handle the
 * input before the next line checks them.
 */
#include "engine/ui/slider.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/toggle.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Slider;

class SliderTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    _node = Place("Volume", {100, 500, 400, 40});
    _node->AddComponent<engine::ui::Image>();
    _slider = _node->AddComponent<Slider>();
    engine::Node* fill = world().CreateNode("Fill", _node);
    // Anchors at 0 and 1 with no size delta stretch the fill over the whole bar, so its width
    // follows from anchorMax.x alone: 0.1 gives 40 of the 400 units.
    fill->rect().anchorMin = {0.f, 0.f};
    fill->rect().anchorMax = {1.f, 1.f};
    fill->rect().sizeDelta = {0.f, 0.f};
    _slider->fillRect = fill;
    _slider->SetMaxValue(100.f);
    _slider->onValueChanged.Add(this, [this](float i_value) { _heard.push_back(i_value); });
  }
  engine::Node* _node = nullptr;
  Slider* _slider = nullptr;
  std::vector<float> _heard;
};

TEST_F(SliderTest, SetValueClampsRoundsAndTellsOnlyChanges) {
  struct Case {
    float set;
    bool whole;
    float stored;
  };
  // The cases run in turn on one slider. 150 and -5 lie outside 0..100 and clamp to the ends; the
  // last case leaves 34 stored, which the unchanged-value check below relies on.
  const Case cases[] = {{50.f, false, 50.f}, {150.f, false, 100.f}, {-5.f, false, 0.f},
                        {33.3f, false, 33.3f}, {33.6f, true, 34.f}};
  for (const Case& c : cases) {
    _slider->SetWholeNumbers(c.whole);
    _slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(_slider->value(), c.stored) << c.set;
  }
  _heard.clear();
  _slider->SetValue(34.f);  // unchanged: no event
  _slider->SetValueWithoutNotify(10.f);
  EXPECT_TRUE(_heard.empty());
  EXPECT_FLOAT_EQ(_slider->value(), 10.f);
  // The fill shows the value.
  EXPECT_FLOAT_EQ(_slider->fillRect->rect().anchorMax.x, 0.1f);
}

TEST_F(SliderTest, PressAndDragMoveTheValueAlongTheBar) {
  Down({200, 520});  // a quarter along
  // The bar starts at x 100 and is 400 wide, so x 200 gives (200 - 100) / 400 of the range, and
  // the press alone sets it.
  EXPECT_FLOAT_EQ(_slider->value(), 25.f);
  MoveTo({400, 520});
  MoveTo({700, 520});  // past the end holds at the maximum
  Up({700, 520});
  EXPECT_FLOAT_EQ(_slider->value(), 100.f);
  // The release at x 700 repeats the value already stored, so it adds no fourth event.
  EXPECT_EQ(_heard, (std::vector<float>{25.f, 75.f, 100.f}));
  EXPECT_FLOAT_EQ(engine::ui::RectOf(_slider->fillRect).w, 400.f);
}

TEST_F(SliderTest, LockedSliderIgnoresThePointer) {
  _slider->interactable = false;
  Down({200, 520});
  MoveTo({400, 520});
  Up({400, 520});
  EXPECT_FLOAT_EQ(_slider->value(), 0.f);
  EXPECT_TRUE(_heard.empty());
}

TEST_F(SliderTest, NarrowingTheRangeMovesTheValueIntoIt) {
  _slider->SetValue(80.f);
  _heard.clear();
  _slider->SetMaxValue(3.f);  // the debris slider's 0..3
  EXPECT_FLOAT_EQ(_slider->value(), 3.f);
  // 80 lies outside the new range, so the listener hears the drop to 3 without a SetValue call.
  EXPECT_EQ(_heard, (std::vector<float>{3.f}));
}

class ToggleTest : public uitest::UiFixture {};

TEST_F(ToggleTest, TapFlipsItAndShowsTheCheckMark) {
  engine::Node* n = Place("Sound", {0, 0, 100, 100});
  n->AddComponent<engine::ui::Image>();
  auto* toggle = n->AddComponent<engine::ui::Toggle>();
  engine::Node* check = Place("Check", {0, 0, 100, 100}, n);
  toggle->graphic = check->AddComponent<engine::ui::Image>();
  // The check mark covers the same square as the toggle; this keeps it out of the pointer hit
  // test.
  toggle->graphic->raycastTarget = false;
  std::vector<bool> heard;
  toggle->onValueChanged.Add(this, [&](bool i_on) { heard.push_back(i_on); });
  // A new toggle is on, so the first tap switches it off and hides the graphic.
  Tap({50, 50});
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FALSE(toggle->graphic->enabled());
  Tap({50, 50});
  EXPECT_TRUE(toggle->isOn());
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(heard.size(), 2u);
}

}  // namespace
