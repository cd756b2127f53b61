// Delayed calls by name (Behaviour::Invoke and friends).
#include <gtest/gtest.h>

#include <vector>

#include "engine/time.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::World;

namespace {

class Rock : public engine::Behaviour {
 public:
  void Break() { breaks.push_back(engine::Time::frameCount()); }
  void Tick() { ++ticks; }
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
  Run(0.9f);
  EXPECT_TRUE(rock->breaks.empty());
  Run(0.2f);
  EXPECT_EQ(rock->breaks.size(), 1u);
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
  EXPECT_TRUE(rock->IsInvoking());
  Run(0.2f);
  EXPECT_TRUE(rock->breaks.empty());
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, CancelAllStopsEveryCallOfThatBehaviourOnly) {
  auto* other = world().CreateNode("other")->AddComponent<Rock>();
  rock->Invoke(&Rock::Break, 0.1f);
  rock->InvokeRepeating(&Rock::Tick, 0.1f, 0.1f);
  other->Invoke(&Rock::Tick, 0.1f);
  rock->CancelInvoke();
  EXPECT_FALSE(rock->IsInvoking());
  Run(1.f);
  EXPECT_TRUE(rock->breaks.empty());
  EXPECT_EQ(rock->ticks, 0);
  EXPECT_EQ(other->ticks, 1);
}

TEST_F(InvokeTest, RepeatingRunsEveryPeriodUntilCancelled) {
  rock->InvokeRepeating(&Rock::Tick, 1.f, 0.5f);
  Run(2.f);  // at 1.0, 1.5 and 2.0
  EXPECT_EQ(rock->ticks, 3);
  Run(0.25f, 0.25f);  // one long frame has no catch-up beyond what is due
  EXPECT_EQ(rock->ticks, 3);
  Step(1.0f);  // 2.25 -> 3.25: due at 2.5, 3.0
  EXPECT_EQ(rock->ticks, 5);
  rock->CancelInvoke(&Rock::Tick);
  Run(2.f);
  EXPECT_EQ(rock->ticks, 5);
}

TEST_F(InvokeTest, ACallMayCancelItself) {
  rock->InvokeRepeating(&Rock::CancelSelf, 0.f, 0.1f);
  Run(1.f);
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, KeepsRunningWhileDisabledOrInactive) {
  rock->Invoke(&Rock::Break, 0.1f);
  rock->Invoke(&Rock::Tick, 0.1f);
  rock->SetEnabled(false);
  rock->node()->SetActive(false);
  Run(0.2f);
  EXPECT_EQ(rock->breaks.size(), 1u);
  EXPECT_EQ(rock->ticks, 1);
}

TEST_F(InvokeTest, DiesWithItsOwner) {
  rock->Invoke(&Rock::Break, 0.5f);
  World::Destroy(rock->node());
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
  Step(1.f);
  EXPECT_EQ(o->seen, (std::vector<char>{'b', 'c', 'a'}));
}

}  // namespace
