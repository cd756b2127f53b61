/*
 * Drives a dropdown with simulated taps and checks its list, its caption and the values its
 * listeners hear. The fixture places one dropdown with three options at y 300 to 350 and records
 * each reported value in _heard. A tap on it opens a list whose rows are buttons; a tap on a row
 * sets the value, and one elsewhere only closes the list.
 */
#include "engine/ui/dropdown.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/text.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Dropdown;

class DropdownTest : public uitest::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    engine::Node* n = Place("FrameRate", {200, 300, 200, 50});
    n->AddComponent<engine::ui::Image>();
    _dropdown = n->AddComponent<Dropdown>();
    engine::Node* caption = Place("Caption", {200, 300, 200, 50}, n);
    _dropdown->captionText = caption->AddComponent<engine::ui::Text>();
    _dropdown->options = {{"30", ""}, {"45", ""}, {"60", ""}};
    // The options are assigned straight to the field, so the caption has to be refreshed by hand.
    // The listener is added after this, so _heard starts empty.
    _dropdown->RefreshShownValue();
    _dropdown->onValueChanged.Add(this, [this](int i_value) { _heard.push_back(i_value); });
  }
  Dropdown* _dropdown = nullptr;
  std::vector<int> _heard;
};

TEST_F(DropdownTest, TapOpensTheListAndAnOptionChoosesIt) {
  EXPECT_EQ(_dropdown->captionText->text(), "30");
  Tap({300, 325});
  ASSERT_TRUE(_dropdown->IsExpanded());
  // The rows hang below the dropdown, one row height each.
  const engine::ui::Rect third = engine::ui::RectOf(_dropdown->ItemButton(2)->node());
  EXPECT_FLOAT_EQ(third.y, 350.f + 2 * 50.f);
  EXPECT_FLOAT_EQ(third.x, 200.f);

  // Row 2 spans y 450 to 500, so 475 hits its middle.
  Tap({300, 475});  // the "60" row
  EXPECT_FALSE(_dropdown->IsExpanded());
  EXPECT_EQ(_dropdown->value(), 2);
  EXPECT_EQ(_dropdown->captionText->text(), "60");
  EXPECT_EQ(_heard, (std::vector<int>{2}));
  // The list is gone with the frame; taps there reach what is behind again.
  EXPECT_EQ(engine::World::Find("Dropdown List"), nullptr);
}

TEST_F(DropdownTest, TapBesideTheListClosesItWithoutAChange) {
  auto behind = MakeButton("Behind", {0, 1000, 720, 280});
  _canvasNode->GetChild(0)->SetAsLastSibling();  // the dropdown in front of the new button
  Tap({300, 325});
  ASSERT_TRUE(_dropdown->IsExpanded());
  // Inside the button behind, which starts at y 1000, and well below the list, which ends at 500.
  Tap({300, 1100});
  EXPECT_FALSE(_dropdown->IsExpanded());
  EXPECT_EQ(*behind.clicks, 0);  // the open list caught it
  EXPECT_TRUE(_heard.empty());
  Tap({300, 1100});
  EXPECT_EQ(*behind.clicks, 1);
}

TEST_F(DropdownTest, ValueStaysWithinTheOptions) {
  _dropdown->SetValue(7);
  EXPECT_EQ(_dropdown->value(), 2);
  _dropdown->SetValue(-1);
  EXPECT_EQ(_dropdown->value(), 0);
  // Listeners hear the value after clamping, 2 and 0, not the 7 and -1 that were passed.
  EXPECT_EQ(_heard, (std::vector<int>{2, 0}));
  _dropdown->SetValueWithoutNotify(1);
  EXPECT_EQ(_dropdown->captionText->text(), "45");
  EXPECT_EQ(_heard.size(), 2u);
}

TEST_F(DropdownTest, ListNearTheBottomOpensUpwards) {
  _dropdown->node()->rect().anchoredPosition.y = -1200.f;  // 1200 .. 1250 from the top
  Tap({300, 1225});
  ASSERT_TRUE(_dropdown->IsExpanded());
  const engine::ui::Rect first = engine::ui::RectOf(_dropdown->ItemButton(0)->node());
  // Three rows of 50 need 150, but below the dropdown only 1280 - 1250 = 30 are left. The list
  // therefore ends at the dropdown's top edge and starts at 1050.
  EXPECT_FLOAT_EQ(first.y, 1200.f - 150.f);
}

TEST_F(DropdownTest, HidingTheDropdownClosesItsList) {
  Tap({300, 325});
  ASSERT_TRUE(_dropdown->IsExpanded());
  _dropdown->node()->SetActive(false);
  // Closed at once, without waiting for a frame; the blocker's node is looked for only after the
  // next Step.
  EXPECT_FALSE(_dropdown->IsExpanded());
  Step();
  EXPECT_EQ(engine::World::Find("Dropdown Blocker"), nullptr);
}

}  // namespace
