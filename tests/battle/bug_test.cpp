/*
 * Runs insects through a stepped world: entry at an edge, the crawl across, death by a tap, the
 * spawner, and the choice of the insect under a tap. The fixture registers a template that builds
 * an insect, and each test makes its own from it. Size ties the checks together, since speed,
 * drawing order and reach are all compared with the scale.
 */
#include "battle/bug.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

namespace {

constexpr const char* kBeetle = "Prefabs/Bug/TestBeetle";

class BugTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    // The picture child is created before the component is added, so it is already there when the
    // insect wakes.
    engine::Prefabs::Register(kBeetle, [](engine::Node* i_parent) {
      engine::Node* node = engine::World::Current().CreateNode("Bug", i_parent);
      engine::World::Current().CreateNode(rb::Bug::kPictureName, node);
      node->AddComponent<rb::Bug>();
      return node;
    });
  }
  void TearDown() override {
    // Templates sit in a static registry that would outlast this test's world.
    engine::Prefabs::Clear();
    WorldFixture::TearDown();
  }

  rb::Bug* MakeBug() {
    engine::Node* node = engine::Prefabs::Instantiate(kBeetle);
    // One frame passes before the insect is read, so its starting values are in place.
    Step();
    return node->GetComponent<rb::Bug>();
  }
};

TEST_F(BugTest, AnInsectEntersAtAnEdgeAndCrawlsAcrossAtItsOwnSizeAndSpeed) {
  // Size, speed and side differ between insects, so twenty are checked against the ranges.
  for (int i = 0; i < 20; ++i) {
    rb::Bug* bug = MakeBug();
    const float s = bug->Scale();
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 0.7f);
    // A scale of 0.6 gives order 60, so a larger insect is drawn over a smaller one.
    EXPECT_EQ(bug->SortingOrder(), static_cast<int>(std::nearbyint(s * 100.f)));
    // The speed range grows with the size: at scale 0.6 it runs from 0.6 to 3 units a second.
    EXPECT_GE(bug->Speed(), s * 1.f);
    EXPECT_LE(bug->Speed(), s * 5.f);
    const engine::Vec3 pos = bug->node()->localPosition();
    // It started just outside the edge it crawls away from, mirrored when going left.
    EXPECT_GT(std::fabs(pos.x), rb::Bug::ViewHalfWidth() - 0.2f);
    EXPECT_EQ(pos.x < 0.f, bug->Direction() > 0.f);
    EXPECT_FLOAT_EQ(bug->node()->localScale().x, s * bug->Direction());
    EXPECT_LE(std::fabs(pos.y), rb::Bug::kViewHalfHeight);
  }
}

TEST_F(BugTest, AnInsectPastTheFarEdgeIsGone) {
  rb::Bug* bug = MakeBug();
  // The way is the whole view plus one body length. The checks fall 0.2 s before and 0.2 s after
  // that time, which leaves room for the frame MakeBug has already run.
  const float crossing = (2.f * rb::Bug::ViewHalfWidth() + bug->Scale()) / bug->Speed();
  Run(crossing - 0.2f);
  ASSERT_EQ(engine::World::FindObjectsOfType<rb::Bug>().size(), 1u);
  Run(0.4f);
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::Bug>().empty());
}

TEST_F(BugTest, ATapSlowsTurnsAndRemovesItASecondLater) {
  rb::Bug* bug = MakeBug();
  const float speed = bug->Speed();
  bug->OnTap();
  // The second tap must change nothing: the speed stays at half and does not drop to a quarter.
  bug->OnTap();
  EXPECT_TRUE(bug->IsDead());
  EXPECT_FLOAT_EQ(bug->Speed(), speed * 0.5f);
  Run(0.9f);
  EXPECT_EQ(engine::World::FindObjectsOfType<rb::Bug>().size(), 1u);
  Run(0.2f);
  EXPECT_TRUE(engine::World::FindObjectsOfType<rb::Bug>().empty());
}

TEST_F(BugTest, TheSpawnerKeepsMakingInsects) {
  auto* spawner = world().CreateNode("Bugs")->AddComponent<rb::Main>();
  spawner->bugs = {kBeetle};
  Run(5.f);
  // About two a second, each crawling for seconds.
  EXPECT_GE(engine::World::FindObjectsOfType<rb::Bug>().size(), 4u);
}

}  // namespace

namespace {

class BugTapTest : public BugTest {
 protected:
  // Two started insects of the spawner, placed by hand on top of each other.
  void SetUp() override {
    BugTest::SetUp();
    spawner = world().CreateNode("Bugs")->AddComponent<rb::Main>();
    // Both hang under the spawner's node, where the loop below collects them. The spawner's own
    // list is left empty, so it adds none and the count stays 2.
    for (int i = 0; i < 2; ++i) engine::Prefabs::Instantiate(kBeetle, spawner->node());
    Step();
    for (engine::Node* child : spawner->node()->children()) {
      child->SetLocalPosition({0.f, 0.f, 0.f});
      bugs.push_back(child->GetComponent<rb::Bug>());
    }
    ASSERT_EQ(bugs.size(), 2u);
    // With equal orders there would be no larger insect for the tap test to expect.
    ASSERT_NE(bugs[0]->SortingOrder(), bugs[1]->SortingOrder());
  }
  rb::Main* spawner = nullptr;
  std::vector<rb::Bug*> bugs;
};

TEST_F(BugTapTest, TheLargerOfTwoInsectsUnderATapIsSquashedAndOnlyOnce) {
  // The order is the rounded scale times 100, so the higher order belongs to the larger body.
  rb::Bug* larger = bugs[0]->SortingOrder() > bugs[1]->SortingOrder() ? bugs[0] : bugs[1];
  rb::Bug* smaller = larger == bugs[0] ? bugs[1] : bugs[0];
  EXPECT_TRUE(spawner->TapAt({0.1f, 0.f}));
  EXPECT_TRUE(larger->IsDead());
  EXPECT_FALSE(smaller->IsDead());
  // The next tap there finds the one still alive; then nothing is left to squash.
  EXPECT_TRUE(spawner->TapAt({0.1f, 0.f}));
  EXPECT_TRUE(smaller->IsDead());
  EXPECT_FALSE(spawner->TapAt({0.1f, 0.f}));
}

TEST_F(BugTapTest, ATapMissesBeyondTheBody) {
  // For a scale of 0.7 the reach is 0.42, so the taps land at 0.47, one to the side and one below.
  const float reach = 0.6f * std::max(bugs[0]->Scale(), bugs[1]->Scale());
  EXPECT_FALSE(spawner->TapAt({reach + 0.05f, 0.f}));
  EXPECT_FALSE(spawner->TapAt({0.f, -(reach + 0.05f)}));
  EXPECT_FALSE(bugs[0]->IsDead() || bugs[1]->IsDead());
}

TEST(BugViewTest, TheCanvasCentreIsTheViewsOriginAndItsTopEdgeItsTop) {
  // Across, 128 canvas units make one view unit: canvas x 0 lies 360 left of the centre, which
  // gives -2.8125.
  const struct {
    engine::Vec2 canvas;
    engine::Vec2 view;
  } cases[] = {{{360.f, 640.f}, {0.f, 0.f}}, {{360.f, 1280.f}, {0.f, rb::Bug::kViewHalfHeight}},
               {{0.f, 0.f}, {-360.f / 128.f, -rb::Bug::kViewHalfHeight}}};
  for (const auto& c : cases) {
    const engine::Vec2 v = rb::Bug::ViewPointOfCanvas(c.canvas);
    EXPECT_FLOAT_EQ(v.x, c.view.x);
    EXPECT_FLOAT_EQ(v.y, c.view.y);
  }
}

}  // namespace
