// Canvas groups and the canvas above a widget, found through their component tags.
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include "engine/world.hpp"
#include "ui_fixture.hpp"

namespace {

using engine::ui::Canvas;
using engine::ui::CanvasGroup;

// A game's own group type still counts as a group.
class FadingGroup : public CanvasGroup {};

class CanvasTest : public uitest::UiFixture {};

TEST_F(CanvasTest, GroupsOnAnyAncestorCombineAndLeaveWithTheirComponent) {
  engine::Node* panel = Place("Panel", {0, 0, 400, 400});
  engine::Node* row = Place("Row", {0, 0, 400, 100}, panel);
  engine::Node* button = Place("Button", {0, 0, 100, 100}, row);
  auto* outer = panel->AddComponent<CanvasGroup>();
  auto* inner = row->AddComponent<FadingGroup>();
  outer->alpha = 0.5f;
  inner->alpha = 0.5f;
  inner->interactable = false;
  // The alphas multiply along the ancestors: 0.5 * 0.5 = 0.25. For interactable a single group
  // that says no is enough.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(button), 0.25f);
  EXPECT_FALSE(CanvasGroup::InteractableAt(button));
  EXPECT_TRUE(CanvasGroup::BlocksRaycastsAt(button));

  // A disabled group stays attached but no longer counts, so only the outer 0.5 is left.
  inner->SetEnabled(false);
  EXPECT_TRUE(CanvasGroup::InteractableAt(button));
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(button), 0.5f);

  // Enabled again first, so that the checks below show the effect of the removal and not of the
  // disabling.
  inner->SetEnabled(true);
  engine::World::Destroy(inner);
  Step();
  EXPECT_TRUE(CanvasGroup::InteractableAt(button));
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(button), 0.5f);
  // Asking for the base kind must not turn up the removed FadingGroup.
  EXPECT_EQ(row->GetComponentOfKind<CanvasGroup>(), nullptr);
}

TEST_F(CanvasTest, TheTopmostCanvasIsTheRootAndOnlyActiveRootsDrawInOrder) {
  engine::Node* nested = Place("Nested", {0, 0, 100, 100});
  nested->AddComponent<Canvas>();
  // The nested node has a canvas of its own, yet the answer is the one furthest up.
  EXPECT_EQ(Canvas::RootOf(nested), _canvas);

  engine::Node* front = world().CreateNode("Front");
  auto* frontCanvas = front->AddComponent<Canvas>();
  frontCanvas->sortOrder = 5;
  engine::Node* back = world().CreateNode("Back");
  auto* backCanvas = back->AddComponent<Canvas>();
  backCanvas->sortOrder = -1;
  // Ascending sort order, with the last one in front. The nested canvas is left out because it is
  // not a root.
  EXPECT_EQ(Canvas::SortedCanvases(), (std::vector<Canvas*>{backCanvas, _canvas, frontCanvas}));

  back->SetActive(false);
  engine::World::Destroy(front);
  Step();
  EXPECT_EQ(Canvas::SortedCanvases(), std::vector<Canvas*>{_canvas});
}

}  // namespace
