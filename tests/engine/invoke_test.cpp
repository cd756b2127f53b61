// Delayed calls by name (Behaviour::Invoke and friends).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/time.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::Node;
using engine::World;

namespace {

// Test behaviour whose methods leave traces: Break stores the frame number, so a test can check
// the exact frame of a call, while Tick only counts.
class Rock : public engine::Behaviour {
 public:
  void Break() { breaks.push_back(engine::Time::frameCount()); }
  void Tick() { ++ticks; }
  // Counts before it cancels, so a repeat that went on after the cancel would show as more than
  // one tick.
  void CancelSelf() {
    ++ticks;
    CancelInvoke(&Rock::CancelSelf);
  }
  std::vector<int> breaks;
  int ticks = 0;
};

class InvokeTest : public rbtest::WorldFixture {
 protected:
  Rock* rock = nullptr;
  void SetUp() override {
    WorldFixture::SetUp();
    rock = world().CreateNode("rock")->AddComponent<Rock>();
  }
};

TEST_F(InvokeTest, FiresInTheFrameWhereGameTimeReachesTheDelay) {
  rock->Invoke(&Rock::Break, 0.5f);
  EXPECT_TRUE(rock->IsInvoking(&Rock::Break));
  // 29 frames bring game time to 29/60, about 0.483 s, just short of 0.5. The second Run adds 60
  // more, and the recorded frame must still be 30, since 30/60 is 0.5.
  Run(29.f / 60.f);
  EXPECT_TRUE(rock->breaks.empty());
  Run(1.f);
  ASSERT_EQ(rock->breaks.size(), 1u);
  EXPECT_EQ(rock->breaks[0], 30);  // 30 frames of 1/60 s
  EXPECT_FALSE(rock->IsInvoking(&Rock::Break));
}

TEST_F(InvokeTest, FollowsTheTimeScale) {
  engine::Time::SetTimeScale(0.5f);
  rock->Invoke(&Rock::Break, 0.5f);
  // At half scale 0.9 real seconds are 0.45 game seconds, below the delay of 0.5; the next 0.2
  // real seconds bring it to 0.55.
  Run(0.9f);
  EXPECT_TRUE(rock->breaks.empty());
  Run(0.2f);
  EXPECT_EQ(rock->breaks.size(), 1u);
  // At scale 0 game time stands still, so even a delay of 0.01 s is not reached in five real
  // seconds and the count stays at 1.
  engine::Time::SetTimeScale(0.f);
  rock->Invoke(&Rock::Break, 0.01f);
  Run(5.f);
  EXPECT_EQ(rock->breaks.size(), 1u);
}

TEST_F(InvokeTest, CancelOneLeavesTheOthers) {
  rock->Invoke(&Rock::Break, 0.1f);
  rock->Invoke(&Rock::Tick, 0.1f);
  rock->CancelInvoke(&Rock::Break);
  EXPECT_FALSE(rock->IsInvoking(&Rock::Break));
  // Without an argument IsInvoking asks for a pending call of any method; Tick is still waiting.
  EXPECT_TRUE(rock->IsInvoking());
  Run(0.2f);
  EXPECT_TRUE(rock->breaks.empty());
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, CancelAllStopsEveryCallOfThatBehaviourOnly) {
  auto* other = world().CreateNode("other")->AddComponent<Rock>();
  rock->Invoke(&Rock::Break, 0.1f);
  rock->InvokeRepeating(&Rock::Tick, 0.1f, 0.1f);
  // The same method on a second Rock: the cancel below must go by object, not by method alone.
  other->Invoke(&Rock::Tick, 0.1f);
  rock->CancelInvoke();
  EXPECT_FALSE(rock->IsInvoking());
  Run(1.f);
  EXPECT_TRUE(rock->breaks.empty());
  EXPECT_EQ(rock->ticks, 0);
  EXPECT_EQ(other->ticks, 1);
}

TEST_F(InvokeTest, RepeatingRunsEveryPeriodUntilCancelled) {
  // The first number is the delay to the first call, the second the period after it.
  rock->InvokeRepeating(&Rock::Tick, 1.f, 0.5f);
  Run(2.f);  // at 1.0, 1.5 and 2.0
  EXPECT_EQ(rock->ticks, 3);
  Run(0.25f, 0.25f);  // one long frame has no catch-up beyond what is due
  EXPECT_EQ(rock->ticks, 3);
  Step(1.0f);  // 2.25 -> 3.25: due at 2.5, 3.0
  EXPECT_EQ(rock->ticks, 5);
  // Cancelled at 3.25, before the call due at 3.5.
  rock->CancelInvoke(&Rock::Tick);
  Run(2.f);
  EXPECT_EQ(rock->ticks, 5);
}

TEST_F(InvokeTest, ACallMayCancelItself) {
  // The cancel comes from inside the running call, so the entry must not be scheduled again once
  // that call returns.
  rock->InvokeRepeating(&Rock::CancelSelf, 0.f, 0.1f);
  Run(1.f);
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, KeepsRunningWhileDisabledOrInactive) {
  rock->Invoke(&Rock::Break, 0.1f);
  rock->Invoke(&Rock::Tick, 0.1f);
  // Both switches are turned off, the component's own and its node's; pending calls depend on
  // neither.
  rock->SetEnabled(false);
  rock->node()->SetActive(false);
  Run(0.2f);
  EXPECT_EQ(rock->breaks.size(), 1u);
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, DiesWithItsOwner) {
  rock->Invoke(&Rock::Break, 0.5f);
  World::Destroy(rock->node());
  // The node goes in this step, well before the call is due at 0.5 s. From here on rock dangles,
  // so the check below searches the world instead of using the pointer.
  Step();
  Run(1.f);  // ASan reports a call on the freed rock
  EXPECT_EQ(World::FindObjectOfType<Rock>(), nullptr);
}

TEST_F(InvokeTest, SameFrameCallsRunInDueOrder) {
  struct Order : engine::Behaviour {
    std::vector<char> seen;
    void A() { seen.push_back('a'); }
    void B() { seen.push_back('b'); }
    void C() { seen.push_back('c'); }
  };
  auto* o = world().CreateNode("o")->AddComponent<Order>();
  o->Invoke(&Order::A, 0.3f);
  o->Invoke(&Order::B, 0.1f);
  o->Invoke(&Order::C, 0.1f);
  // One long step makes all three due in the same frame. They run by due time, not by order of
  // request: B and C at 0.1 before A at 0.3. B and C tie, and the one asked for first goes first.
  Step(1.f);
  EXPECT_EQ(o->seen, (std::vector<char>{'b', 'c', 'a'}));
}

// A call named by a member of a base class, on a behaviour that is not the first base.
class Named {
 public:
  virtual ~Named() = default;
  int tag = 7;
};
// Named is the first base, so the Rock part normally does not start where the Crumble object
// starts. Fall reads tag from Named: called on an unadjusted pointer it would not find the 7.
class Crumble : public Named, public Rock {
 public:
  void Fall() { fell = tag; }
  int fell = 0;
};

TEST_F(InvokeTest, MembersOfBaseAndSecondaryBaseClassesAreCalledOnTheRightObject) {
  auto* crumble = world().CreateNode("crumble")->AddComponent<Crumble>();
  crumble->Invoke(&Crumble::Fall, 0.1f);
  crumble->Invoke(&Rock::Tick, 0.1f);
  Run(0.2f);
  EXPECT_EQ(crumble->fell, 7);
  EXPECT_EQ(crumble->ticks, 1);
  // The fixture's own rock must stay untouched.
  EXPECT_EQ(rock->ticks, 0);
}

struct NextCase {
  const char* name;
  float timeScale;
  float invokeIn;    // below 0: none
  double expected;   // real seconds; below 0: none scheduled
};

class SecondsToNextScheduled : public rbtest::WorldFixture, public ::testing::WithParamInterface<NextCase> {};

TEST_P(SecondsToNextScheduled, FollowsTheTimeScale) {
  const NextCase& c = GetParam();
  auto* r = world().CreateNode("rock")->AddComponent<Rock>();
  engine::Time::SetTimeScale(c.timeScale);
  if (c.invokeIn >= 0.f) r->Invoke(&Rock::Tick, c.invokeIn);
  const double next = world().SecondsToNextScheduled();
  // A negative expected value marks the cases where the world answers infinity.
  if (c.expected < 0.0) {
    EXPECT_TRUE(std::isinf(next));
  } else {
    EXPECT_NEAR(next, c.expected, 1e-6);
  }
  // Put back so that a scale such as the 0 of "stopped" is not left behind.
  engine::Time::SetTimeScale(1.f);
}

// The answer is in real seconds, delay divided by scale: 2 / 0.5 gives 4. In "stopped" a call is
// pending, but game time never gets to it. The names become parts of test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, SecondsToNextScheduled,
                         ::testing::Values(NextCase{"nothing", 1.f, -1.f, -1.0}, NextCase{"plain", 1.f, 2.f, 2.0},
                                           NextCase{"halfSpeed", 0.5f, 2.f, 4.0},
                                           NextCase{"stopped", 0.f, 2.f, -1.0}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(InvokeTest, TimedDestroysAndDestroyedOwnersCountForTheNextChange) {
  Node* n = world().CreateNode("debris");
  World::Destroy(n, 3.f);
  EXPECT_NEAR(world().SecondsToNextScheduled(), 3.0, 1e-6);
  // The nearest of calls and timed destroys counts: 3 s for the destroy alone, 1 s with this call,
  // and 3 s again once it is cancelled.
  rock->Invoke(&Rock::Tick, 1.f);
  EXPECT_NEAR(world().SecondsToNextScheduled(), 1.0, 1e-6);
  rock->CancelInvoke();
  EXPECT_NEAR(world().SecondsToNextScheduled(), 3.0, 1e-6);
}

}  // namespace
