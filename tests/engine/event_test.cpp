// Listener lists changed while they are raised.
#include "engine/event.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/world.hpp"
#include "support/world_fixture.hpp"

namespace {

struct Screen {
  std::vector<std::string>* heard = nullptr;
  std::string name;
  // The damage is cut to a whole number to keep the expected strings short: 5.0 on screen "a" is
  // logged as "a:5".
  void OnDamaged(double i_damage) { heard->push_back(name + ":" + std::to_string(static_cast<int>(i_damage))); }
  void OnBroken(double) { heard->push_back(name + ":broken"); }
};

class EventTest : public ::testing::Test {
 protected:
  // Both screens log into the one `heard` list, so its order is the order in which the event
  // called them.
  engine::Event<double> event;
  std::vector<std::string> heard;
  Screen a{&heard, "a"};
  Screen b{&heard, "b"};
};

TEST_F(EventTest, MemberListenersHearInOrderAndRemoveByPair) {
  EXPECT_FALSE(event.HasListeners());
  event.Add<&Screen::OnDamaged>(&a);
  event.Add<&Screen::OnDamaged>(&b);
  event.Add<&Screen::OnBroken>(&a);
  event.Raise(5);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:5", "b:5", "a:broken"}));
  heard.clear();
  event.Remove<&Screen::OnDamaged>(&a);  // only this pair
  event.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:1", "a:broken"}));
  event.Clear();
  EXPECT_FALSE(event.HasListeners());
}

TEST_F(EventTest, DuplicatesAreKeptAndRemoveTakesTheLastOne) {
  event.Add<&Screen::OnDamaged>(&a);
  event.Add<&Screen::OnDamaged>(&b);
  event.Add<&Screen::OnDamaged>(&a);
  // The list a, b, a becomes a, b. Had the first entry gone instead, the raise would log b:2
  // before a:2.
  event.Remove<&Screen::OnDamaged>(&a);
  event.Raise(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"a:2", "b:2"}));
  EXPECT_EQ(event.ListenerCount(), 2u);
}

TEST_F(EventTest, AListenerAddedDuringARaiseHearsTheNextOne) {
  // A lambda has no object of its own, so an address is passed as the key by which Remove finds it
  // later; here it is that of `heard`.
  event.Add(&heard, [&](double) {
    heard.push_back("adder");
    event.Add<&Screen::OnDamaged>(&b);
  });
  event.Raise(3);
  EXPECT_EQ(heard, (std::vector<std::string>{"adder"}));
  heard.clear();
  // Without this the adder would run again in the second raise, logging itself and adding b a
  // second time.
  event.Remove(&heard);
  event.Raise(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"b:4"}));
}

TEST_F(EventTest, AListenerRemovedDuringARaiseIsNotCalledAfterwards) {
  // Registered ahead of b, so b is still waiting its turn when it is removed.
  event.Add(&a, [&](double) {
    heard.push_back("remover");
    event.Remove<&Screen::OnDamaged>(&b);
    event.Remove(&a);  // itself
  });
  event.Add<&Screen::OnDamaged>(&b);
  event.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"remover"}));
  EXPECT_FALSE(event.HasListeners());
}

TEST_F(EventTest, ClearDuringARaiseStopsTheRest) {
  event.Add(&a, [&](double) { event.Clear(); });
  event.Add<&Screen::OnDamaged>(&b);
  event.Raise(1);
  EXPECT_TRUE(heard.empty());
}

TEST_F(EventTest, ANestedRaiseSeesTheListAsItIsThen) {
  int depth = 0;
  event.Add(&a, [&](double d) {
    heard.push_back("outer" + std::to_string(static_cast<int>(d)));
    // Only the first call nests. Raise(1) logs outer1, adds b and raises 9, which logs outer9 and
    // b:9; back in the outer raise b is not called, so there is no "b:1".
    if (depth++ == 0) {
      event.Add<&Screen::OnDamaged>(&b);
      event.Raise(9);
    }
  });
  event.Raise(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"outer1", "outer9", "b:9"}));
}

class Listener : public engine::Behaviour {
 public:
  int calls = 0;
  void OnHit(double) { ++calls; }
};

class EventBehaviourTest : public rbtest::WorldFixture {};

TEST_F(EventBehaviourTest, ABehaviourListenerIsDroppedWhenItIsDestroyed) {
  engine::Event<double> event;
  auto* listener = world().CreateNode("l")->AddComponent<Listener>();
  event.Add<&Listener::OnHit>(listener);
  event.Raise(1);
  EXPECT_EQ(listener->calls, 1);
  engine::World::Destroy(listener->node());
  // The destruction is complete only after the step, so the list is checked then; `listener` must
  // not be read from here on.
  Step();
  EXPECT_FALSE(event.HasListeners());
  event.Raise(1);  // ASan reports a call on the freed listener
}

}  // namespace
