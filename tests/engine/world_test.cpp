/*
 * Pins down the order in which a world calls its behaviours, and when nodes and components enter
 * and leave it. Probes append entries such as a.Start to a shared journal, and comparing it in
 * full makes a missing, extra or misplaced call fail the test. Awake and enable calls come at
 * once, Start waits for a step, and what is passed to Destroy stays until a frame's end. The find
 * tests check that lookups keep up with these changes.
 */
#include "engine/world.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "probe.hpp"
#include "support/world_fixture.hpp"

using engine::Node;
using engine::World;
using rbtest::Journal;
using rbtest::Probe;
using ::testing::ElementsAre;

namespace {

class WorldTest : public rbtest::WorldFixture {
 protected:
  // One journal serves all the probes of a test, so it records the order across components and not
  // just within each.
  Journal journal;
};

TEST_F(WorldTest, AwakeAndOnEnableAtOnceStartBeforeFirstUpdate) {
  Node* node = world().CreateNode("a");
  node->AddComponent<Probe>(journal, "a");
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable"));
  journal.clear();
  // The second step shows that Start comes once while the two updates repeat.
  Step();
  Step();
  EXPECT_THAT(journal, ElementsAre("a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"));
}

TEST_F(WorldTest, UpdatesRunInCreationOrderAndStartsComeFirst) {
  world().CreateNode("b")->AddComponent<Probe>(journal, "b");
  world().CreateNode("a")->AddComponent<Probe>(journal, "a");
  journal.clear();
  Step();
  // Each phase finishes for both components before the next begins, and b leads because it was
  // created first, whatever its name.
  EXPECT_THAT(journal, ElementsAre("b.Start", "a.Start", "b.Update", "a.Update", "b.LateUpdate", "a.LateUpdate"));
}

TEST_F(WorldTest, ComponentAddedDuringUpdateStartsAndUpdatesNextFrame) {
  struct Spawner : engine::Behaviour {
    Journal* journal = nullptr;
    void Update() override {
      // The spawner is alone on its node only the first time, so the second step adds no further
      // probe.
      if (node()->componentCount() == 1) node()->AddComponent<Probe>(*journal, "late");
    }
  };
  world().CreateNode("s")->AddComponent<Spawner>()->journal = &journal;
  Step();
  // The probe was added before this frame's LateUpdate pass, yet that pass leaves it out too.
  EXPECT_THAT(journal, ElementsAre("late.Awake", "late.OnEnable"));
  journal.clear();
  Step();
  EXPECT_THAT(journal, ElementsAre("late.Start", "late.Update", "late.LateUpdate"));
}

// Re-enabled during Update by another component: one created later still updates this frame,
// one created earlier waits for the next, as in one pass in creation order.
TEST_F(WorldTest, ComponentEnabledDuringUpdateUpdatesThisFrameOnlyWhenStillAhead) {
  struct Enabler : engine::Behaviour {
    engine::Behaviour* target = nullptr;
    void Update() override {
      if (target != nullptr) target->SetEnabled(true);
      // Works once per setting: the test names a new target for each frame in which something
      // should be enabled.
      target = nullptr;
    }
  };
  Node* node = world().CreateNode("n");
  auto* before = node->AddComponent<Probe>(journal, "before");
  auto* enabler = node->AddComponent<Enabler>();
  auto* after = node->AddComponent<Probe>(journal, "after");
  // Uses up the Start calls, so the lists compared below hold only enables and updates.
  Step();
  before->SetEnabled(false);
  after->SetEnabled(false);
  Step();  // both leave the frame's lists
  journal.clear();
  enabler->target = before;
  Step();
  // The Update walk had already passed this component's place when it was enabled, but the
  // LateUpdate walk starts afterwards and includes it.
  EXPECT_THAT(journal, ElementsAre("before.OnEnable", "before.LateUpdate"));
  after->SetEnabled(false);
  journal.clear();
  enabler->target = after;
  Step();
  // This one sits behind the enabler in creation order, so the same Update walk still reaches it.
  EXPECT_THAT(journal, ElementsAre("before.Update", "after.OnEnable", "after.Update", "before.LateUpdate",
                                   "after.LateUpdate"));
}

// A class without an Update of its own leaves the Update walk; its LateUpdate still runs, and
// after a disable and enable nothing is lost.
TEST_F(WorldTest, ClassWithoutUpdateStillGetsItsLateUpdate) {
  struct LateOnly : engine::Behaviour {
    Journal* journal = nullptr;
    void LateUpdate() override { journal->push_back("late"); }
  };
  auto* late = world().CreateNode("n")->AddComponent<LateOnly>();
  late->journal = &journal;
  Step();
  Step();
  late->SetEnabled(false);
  Step();
  late->SetEnabled(true);
  Step();
  // Four steps with the component disabled for one of them give three entries.
  EXPECT_THAT(journal, ElementsAre("late", "late", "late"));
}

TEST_F(WorldTest, ComponentOnInactiveNodeWaitsForActivationToEnableAndStart) {
  Node* node = world().CreateNode("a");
  node->SetActive(false);
  auto* probe = node->AddComponent<Probe>(journal, "a");
  // Keeps the per-frame entries out of the journal, so only the lifecycle calls are compared.
  probe->LogUpdates(false);
  Step();
  EXPECT_THAT(journal, ElementsAre("a.Awake"));
  node->SetActive(true);
  Step();
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.Start"));
}

TEST_F(WorldTest, SetActiveCascadesToChildrenThatAreActiveThemselves) {
  Node* parent = world().CreateNode("p");
  Node* child = world().CreateNode("c", parent);
  Node* hidden = world().CreateNode("h", parent);
  // Switched off before its probe is added, so that probe has never been enabled and the parent's
  // first deactivation has nothing to disable there.
  hidden->SetActive(false);
  parent->AddComponent<Probe>(journal, "p");
  child->AddComponent<Probe>(journal, "c");
  hidden->AddComponent<Probe>(journal, "h");
  journal.clear();

  parent->SetActive(false);
  EXPECT_THAT(journal, ElementsAre("p.OnDisable", "c.OnDisable"));
  EXPECT_FALSE(child->activeInHierarchy());
  // The node's own flag survives the parent's change, which is how reactivating the parent knows
  // to bring the child back.
  EXPECT_TRUE(child->activeSelf());
  journal.clear();

  parent->SetActive(false);  // no change, no calls
  hidden->SetActive(true);   // parent inactive: still nothing
  EXPECT_TRUE(journal.empty());

  parent->SetActive(true);
  // The hidden node had its own flag set while the parent was off, so its probe is enabled here
  // for the first time. The parent comes before its children.
  EXPECT_THAT(journal, ElementsAre("p.OnEnable", "c.OnEnable", "h.OnEnable"));
}

TEST_F(WorldTest, DisabledBehaviourGetsNoUpdateAndEnableCallsOnce) {
  auto* probe = world().CreateNode("a")->AddComponent<Probe>(journal, "a");
  probe->SetEnabled(false);
  probe->SetEnabled(false);
  Step();
  // The repeated disable adds no second OnDisable, and the step adds no Start: that is held back
  // until a frame in which the probe is enabled.
  EXPECT_THAT(journal, ElementsAre("a.Awake", "a.OnEnable", "a.OnDisable"));
  EXPECT_FALSE(probe->isActiveAndEnabled());
  journal.clear();
  probe->SetEnabled(true);
  Step();
  EXPECT_THAT(journal, ElementsAre("a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"));
}

TEST_F(WorldTest, ReparentingUnderInactiveNodeDisables) {
  Node* off = world().CreateNode("off");
  off->SetActive(false);
  Node* node = world().CreateNode("n");
  node->AddComponent<Probe>(journal, "n");
  journal.clear();
  node->SetParent(off);
  EXPECT_THAT(journal, ElementsAre("n.OnDisable"));
  // A null parent takes the node out from under the inactive one, so it is enabled again at once,
  // without a step.
  node->SetParent(nullptr);
  EXPECT_THAT(journal, ElementsAre("n.OnDisable", "n.OnEnable"));
}

TEST_F(WorldTest, DestroyWaitsForTheEndOfTheFrame) {
  struct Killer : engine::Behaviour {
    Node* target = nullptr;
    bool sawTargetAfterDestroy = false;
    void Update() override {
      World::Destroy(target);
      // Looks the victim up right after the Destroy, within the same Update, when it must still be
      // found.
      sawTargetAfterDestroy = World::Find("victim") != nullptr;
    }
  };
  Node* victim = world().CreateNode("victim");
  // The child's probe is added before the victim's, so it starts and updates first although its
  // node is the lower one. Teardown follows the hierarchy instead: parent before child, and both
  // OnDisable calls before either OnDestroy.
  world().CreateNode("child", victim)->AddComponent<Probe>(journal, "child");
  victim->AddComponent<Probe>(journal, "victim")->LogUpdates(false);
  auto* killer = world().CreateNode("killer")->AddComponent<Killer>();
  killer->target = victim;
  journal.clear();

  Step();
  EXPECT_TRUE(killer->sawTargetAfterDestroy);
  // The child, created first, still updated in the frame of the Destroy.
  EXPECT_THAT(journal, ElementsAre("child.Start", "victim.Start", "child.Update", "child.LateUpdate",
                                   "victim.OnDisable", "child.OnDisable", "victim.OnDestroy",
                                   "child.OnDestroy"));
  EXPECT_EQ(World::Find("victim"), nullptr);
  // Just the killer's node is left; the child went with its parent.
  EXPECT_EQ(world().nodeCount(), 1u);
}

TEST_F(WorldTest, DestroyWithDelayUsesGameTime) {
  Node* node = world().CreateNode("n");
  World::Destroy(node, 0.3f);
  // 0.25 of the 0.3 seconds pass here. The second at time scale 0 adds nothing to the delay, and
  // the final 0.05 completes it.
  Run(0.25f);
  EXPECT_EQ(world().nodeCount(), 1u);
  engine::Time::SetTimeScale(0.f);
  Run(1.f);
  EXPECT_EQ(world().nodeCount(), 1u);
  engine::Time::SetTimeScale(1.f);
  Run(0.05f);
  EXPECT_EQ(world().nodeCount(), 0u);
}

TEST_F(WorldTest, DelayedDestroyOfAChildWhoseParentGoesFirstIsForgotten) {
  Node* parent = world().CreateNode("p");
  Node* child = world().CreateNode("c", parent);
  // The child's removal is due after a second, but its parent goes at the end of the next step and
  // takes the child along. The two-second run then passes the moment at which the child's own
  // entry would have come due.
  World::Destroy(child, 1.f);
  World::Destroy(parent);
  Step();
  EXPECT_EQ(world().nodeCount(), 0u);
  Run(2.f);  // ASan would catch a stale entry
}

TEST_F(WorldTest, DestroyingOneComponentLeavesTheNode) {
  Node* node = world().CreateNode("n");
  auto* probe = node->AddComponent<Probe>(journal, "n");
  probe->LogUpdates(false);
  journal.clear();
  // Asking twice must still give one OnDisable and one OnDestroy.
  World::Destroy(probe);
  World::Destroy(probe);
  // Until the frame ends the component can still be found, and it even gets its Start in that last
  // frame.
  EXPECT_EQ(node->GetComponent<Probe>(), probe);
  Step();
  EXPECT_THAT(journal, ElementsAre("n.Start", "n.OnDisable", "n.OnDestroy"));
  EXPECT_EQ(node->GetComponent<Probe>(), nullptr);
  EXPECT_EQ(world().nodeCount(), 1u);
}

TEST_F(WorldTest, OnDestroyMayDestroyOthers) {
  struct Chain : engine::Behaviour {
    Node* next = nullptr;
    // Runs while the world is already removing the first node, so the request arrives in the
    // middle of a removal; the same step must carry it out as well.
    void OnDestroy() override { World::Destroy(next); }
  };
  Node* a = world().CreateNode("a");
  Node* b = world().CreateNode("b");
  a->AddComponent<Chain>()->next = b;
  World::Destroy(a);
  Step();
  EXPECT_EQ(world().nodeCount(), 0u);
}

TEST_F(WorldTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  Node* hidden = world().CreateNode("hidden");
  hidden->SetActive(false);
  auto* inactive = world().CreateNode("inner", hidden)->AddComponent<Probe>(journal, "inner");
  EXPECT_EQ(World::FindObjectOfType<Probe>(), nullptr);
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), inactive);

  auto* active = world().CreateNode("shown")->AddComponent<Probe>(journal, "shown");
  EXPECT_EQ(World::FindObjectOfType<Probe>(), active);
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), inactive);  // creation order
  EXPECT_EQ(World::FindObjectsOfType<Probe>().size(), 1u);
  EXPECT_EQ(World::FindObjectsOfType<Probe>(true).size(), 2u);
  // A search for the base type finds derived components, and it skips the inactive one here too,
  // although that one was created earlier.
  EXPECT_EQ(World::FindObjectOfType<engine::Behaviour>(), active);
}

// The answer with inactive nodes included is kept between calls: it must follow every
// component that comes or goes, and a type's subclasses.
class SubProbe : public Probe {
 public:
  using Probe::Probe;
};

TEST_F(WorldTest, FindObjectOfTypeFollowsComponentsThatComeAndGo) {
  // Asked before such a component exists, so an empty answer could be kept; it must not outlive
  // the creation of sub below.
  EXPECT_EQ(World::FindObjectOfType<SubProbe>(true), nullptr);
  auto* first = world().CreateNode("first")->AddComponent<Probe>(journal, "first");
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), first);
  // A new Probe must not turn up in a search for its subclass, while sub below counts for both
  // types.
  EXPECT_EQ(World::FindObjectOfType<SubProbe>(true), nullptr);
  auto* sub = world().CreateNode("sub")->AddComponent<SubProbe>(journal, "sub");
  EXPECT_EQ(World::FindObjectOfType<SubProbe>(true), sub);
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), first);
  EXPECT_THAT(World::FindObjectsOfType<Probe>(), ElementsAre(first, sub));
  // The kept list of a type still asks each node whether it is active now.
  first->node()->SetActive(false);
  EXPECT_THAT(World::FindObjectsOfType<Probe>(), ElementsAre(sub));
  EXPECT_THAT(World::FindObjectsOfType<Probe>(true), ElementsAre(first, sub));
  first->node()->SetActive(true);
  World::Destroy(first);
  Step();
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), sub);
  EXPECT_THAT(World::FindObjectsOfType<Probe>(true), ElementsAre(sub));
  // Destroys the node rather than the component; sub must leave the lists of both its types this
  // way as well.
  World::Destroy(sub->node());
  Step();
  EXPECT_EQ(World::FindObjectOfType<Probe>(true), nullptr);
  EXPECT_EQ(World::FindObjectOfType<SubProbe>(true), nullptr);
  EXPECT_TRUE(World::FindObjectsOfType<Probe>(true).empty());
}

// A world made after another starts with a registry of its own: what was kept for the
// first must not answer for it.
TEST_F(WorldTest, FindObjectsOfTypeAnswersForTheWorldOfNow) {
  world().CreateNode("old")->AddComponent<Probe>(journal, "old");
  // Asking before the reset gives the old world an answer to keep; without it, nothing could go
  // stale.
  ASSERT_EQ(World::FindObjectsOfType<Probe>(true).size(), 1u);
  world().Reset();
  EXPECT_TRUE(World::FindObjectsOfType<Probe>(true).empty());
  auto* fresh = world().CreateNode("new")->AddComponent<Probe>(journal, "new");
  EXPECT_THAT(World::FindObjectsOfType<Probe>(true), ElementsAre(fresh));
}

TEST_F(WorldTest, FindByNameOrPathSeesActiveNodesOnly) {
  Node* ui = world().CreateNode("UI");
  Node* panel = world().CreateNode("Panel", ui);
  Node* button = world().CreateNode("Button", panel);
  // A bare name is found at any depth, while a name with slashes is followed from a root, with or
  // without the leading slash.
  EXPECT_EQ(World::Find("Button"), button);
  EXPECT_EQ(World::Find("UI/Panel/Button"), button);
  EXPECT_EQ(World::Find("/UI/Panel"), panel);
  EXPECT_EQ(World::Find("Panel/Button"), nullptr);  // a path starts at a root
  panel->SetActive(false);
  // The button's own flag is still on; its inactive parent is enough to hide it.
  EXPECT_EQ(World::Find("Button"), nullptr);
  EXPECT_EQ(ui->Find("Panel/Button"), button);  // Node::Find sees inactive children
}

TEST_F(WorldTest, PauseAndQuitReachLiveBehaviours) {
  world().CreateNode("a")->AddComponent<Probe>(journal, "a");
  auto* off = world().CreateNode("b")->AddComponent<Probe>(journal, "b");
  off->SetEnabled(false);
  journal.clear();
  world().SendApplicationPause(true);
  world().SendApplicationPause(false);
  world().SendApplicationQuit();
  // The disabled b gets none of the three messages, and a pause of false arrives as a resume.
  EXPECT_THAT(journal, ElementsAre("a.Pause", "a.Resume", "a.Quit"));
}

TEST_F(WorldTest, ExceptionInUpdateIsLoggedAndTheFrameGoesOn) {
  struct Thrower : engine::Behaviour {
    void Update() override { throw std::runtime_error("bad rock"); }
  };
  world().CreateNode("t")->AddComponent<Thrower>();
  world().CreateNode("a")->AddComponent<Probe>(journal, "a");
  // Must exist before the step, so that it is there to catch what the throwing Update logs.
  engine::LogCapture capture;
  Step();
  EXPECT_TRUE(capture.Contains(engine::LogType::EXCEPTION, "bad rock"));
  // The thrower was created first, so this entry shows that neither the rest of the Update pass
  // nor the later LateUpdate pass was lost.
  EXPECT_THAT(journal, ::testing::Contains("a.LateUpdate"));
}

TEST_F(WorldTest, ResetDestroysEverythingAtOnce) {
  world().CreateNode("a")->AddComponent<Probe>(journal, "a");
  journal.clear();
  world().Reset();
  // No step is needed here, and OnDisable still comes before OnDestroy.
  EXPECT_THAT(journal, ElementsAre("a.OnDisable", "a.OnDestroy"));
  EXPECT_EQ(world().nodeCount(), 0u);
}

TEST_F(WorldTest, RunStepsWholeFrames) {
  const int before = engine::Time::frameCount();
  Run(1.f);
  // The default step is therefore a sixtieth of a second. The second run sets its own step of 0.1,
  // so half a second adds 5 frames, for 65.
  EXPECT_EQ(engine::Time::frameCount() - before, 60);
  // Adding up sixty float steps need not give exactly 1, hence the tolerance.
  EXPECT_NEAR(engine::Time::time(), 1.f, 1e-4f);
  Run(0.5f, 0.1f);
  EXPECT_EQ(engine::Time::frameCount() - before, 65);
}

}  // namespace
