// Stepped routines: waits, ownership, nesting.
#include "engine/routine.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"
#include "support/world_fixture.hpp"

using engine::NextFrame;
using engine::Routine;
using engine::World;
using ::testing::ElementsAre;

namespace {

// Steps are written as "label@frame"; Update and LateUpdate mark the frame's phases.
class Runner : public engine::Behaviour {
 public:
  std::vector<std::string> steps;
  // Off by default, so that the expected lists hold only what the routines mark.
  bool markPhases = false;

  void Mark(const std::string& i_label) {
    steps.push_back(i_label + "@" + std::to_string(engine::Time::frameCount()));
  }
  void Update() override {
    if (markPhases) Mark("update");
  }
  void LateUpdate() override {
    if (markPhases) Mark("late");
  }

  // Waits i_count times: Frames(2) started at frame 0 marks frame0@0 and frame1@1, then done@2.
  Routine Frames(int i_count) {
    for (int i = 0; i < i_count; ++i) {
      Mark("frame" + std::to_string(i));
      co_await NextFrame{};
    }
    Mark("done");
  }
  Routine Seconds(float i_seconds) {
    Mark("begin");
    co_await engine::WaitForSeconds{i_seconds};
    Mark("end");
  }
  // Marks nothing before its wait, so steps stays empty until the time is up.
  Routine Realtime(float i_seconds) {
    co_await engine::WaitForSecondsRealtime{i_seconds};
    Mark("real");
  }
  Routine EndOfFrames() {
    Mark("step0");
    co_await engine::WaitForEndOfFrame{};
    Mark("step1");
    co_await engine::WaitForEndOfFrame{};
    Mark("step2");
  }
  // The name is taken by value, so the coroutine frame keeps its own copy for use after the wait.
  Routine Child(std::string i_name) {
    Mark(i_name + ".in");
    co_await NextFrame{};
    Mark(i_name + ".out");
  }
  Routine Parent() {
    Mark("parent.in");
    co_await Child("a");
    co_await Child("b");
    Mark("parent.out");
  }
  Routine DestroysOwner() {
    Mark("kill");
    World::Destroy(node());
    co_await NextFrame{};
    Mark("never");
  }
  // The stop arrives while the body is still running. It goes on to the next co_await and must not
  // be resumed from there.
  Routine StopsItself() {
    Mark("stop");
    StopAllCoroutines();
    co_await NextFrame{};
    Mark("never");
  }
  Routine Throws() {
    Mark("throw");
    co_await NextFrame{};
    throw std::runtime_error("routine broke");
  }
  Routine StartsAnother() {
    Mark("outer");
    StartCoroutine(Frames(1));
    co_await NextFrame{};
    Mark("outer.end");
  }
};

class RoutineTest : public rbtest::WorldFixture {
 protected:
  // A plain pointer to a component in the world; tests that destroy its node must not read through
  // it afterwards.
  Runner* runner = nullptr;
  void SetUp() override {
    // The base must be set up first, because the next line already uses world().
    WorldFixture::SetUp();
    runner = world().CreateNode("runner")->AddComponent<Runner>();
  }
};

TEST_F(RoutineTest, StartRunsToTheFirstWaitThenOncePerFrame) {
  const auto handle = runner->StartCoroutine(runner->Frames(2));
  EXPECT_THAT(runner->steps, ElementsAre("frame0@0"));
  EXPECT_TRUE(runner->IsRunning(handle));
  Step();
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("frame0@0", "frame1@1", "done@2"));
  EXPECT_FALSE(runner->IsRunning(handle));
}

TEST_F(RoutineTest, ResumesAfterUpdateAndBeforeLateUpdate) {
  runner->StartCoroutine(runner->Frames(1));
  // Switched on after the start, so the list shows where in frame 1 the resume falls between the
  // two phases.
  runner->markPhases = true;
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("frame0@0", "update@1", "done@1", "late@1"));
}

TEST_F(RoutineTest, WaitForSecondsUsesScaledTime) {
  engine::Time::SetTimeScale(0.5f);
  runner->StartCoroutine(runner->Seconds(0.5f));
  // At half speed, 0.5 scaled seconds take one real second, or 60 frames of 1/60 s. After 59
  // frames the wait is still open, and the next step ends it.
  Run(59.f / 60.f);
  EXPECT_THAT(runner->steps, ElementsAre("begin@0"));
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("begin@0", "end@60"));
}

// Even a wait of zero suspends: the routine goes on in the next frame, not within StartCoroutine.
TEST_F(RoutineTest, WaitForSecondsZeroWaitsOneFrame) {
  runner->StartCoroutine(runner->Seconds(0.f));
  EXPECT_THAT(runner->steps, ElementsAre("begin@0"));
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("begin@0", "end@1"));
}

TEST_F(RoutineTest, WaitForSecondsRealtimeIgnoresTheTimeScale) {
  engine::Time::SetTimeScale(0.f);
  runner->StartCoroutine(runner->Realtime(0.5f));
  // With scaled time standing still, 0.5 real seconds are 30 frames, so nothing is marked after
  // 29.
  Run(29.f / 60.f);
  EXPECT_TRUE(runner->steps.empty());
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("real@30"));
}

TEST_F(RoutineTest, WaitForEndOfFrameRunsAfterLateUpdateOfThatFrame) {
  // Started inside a frame (from Update): step 1 at the end of that same frame.
  struct Starter : engine::Behaviour {
    Runner* runner = nullptr;
    void Update() override {
      // Limits the start to frame 1; otherwise frame 2 would start a second routine and add its
      // steps to the list.
      if (engine::Time::frameCount() == 1) runner->StartCoroutine(runner->EndOfFrames());
    }
  };
  world().CreateNode("s")->AddComponent<Starter>()->runner = runner;
  runner->markPhases = true;
  Step();
  Step();
  // The second wait begins at the end of frame 1, and that end no longer counts for it, so step2
  // comes at the end of frame 2.
  EXPECT_THAT(runner->steps, ElementsAre("update@1", "step0@1", "late@1", "step1@1", "update@2", "late@2",
                                         "step2@2"));
}

TEST_F(RoutineTest, WaitForEndOfFrameBetweenFramesMeansTheNextFrame) {
  runner->StartCoroutine(runner->EndOfFrames());
  Step();
  // Started before frame 1, so the first end of frame to come is that of frame 1; the second wait
  // is still open here.
  EXPECT_THAT(runner->steps, ElementsAre("step0@0", "step1@1"));
}

TEST_F(RoutineTest, NestedRoutineRunsToItsEndFirst) {
  runner->StartCoroutine(runner->Parent());
  EXPECT_THAT(runner->steps, ElementsAre("parent.in@0", "a.in@0"));
  Step();
  Step();
  // Handing over costs no frame: when a ends in frame 1, the parent goes on and starts b at once,
  // and b's end in frame 2 lets the parent finish there too.
  EXPECT_THAT(runner->steps, ElementsAre("parent.in@0", "a.in@0", "a.out@1", "b.in@1", "b.out@2", "parent.out@2"));
}

// The handle names the parent, while the routine actually waiting is its child a. Stopping the
// parent must also keep a.out from being marked.
TEST_F(RoutineTest, StopCoroutineKillsANestedRoutineToo) {
  const auto handle = runner->StartCoroutine(runner->Parent());
  runner->StopCoroutine(handle);
  Run(1.f);
  EXPECT_THAT(runner->steps, ElementsAre("parent.in@0", "a.in@0"));
  runner->StopCoroutine(handle);  // stale handle: harmless
}

TEST_F(RoutineTest, StoppedWhenTheOwnerIsDestroyed) {
  // A hundred waits outlast the 62 or so frames stepped here, so the routine is still waiting when
  // its owner goes.
  runner->StartCoroutine(runner->Frames(100));
  Step();
  World::Destroy(runner->node());
  Step();
  Run(1.f);
  // The steps belong to the destroyed runner, so the test asks the world instead.
  EXPECT_EQ(World::FindObjectOfType<Runner>(), nullptr);
}

TEST_F(RoutineTest, OwnerDestroyedFromInsideTheRoutine) {
  runner->StartCoroutine(runner->DestroysOwner());
  // Read before the step, while the runner still exists: Destroy does not remove it at once.
  EXPECT_THAT(runner->steps, ElementsAre("kill@0"));
  Step();  // the routine is killed with its owner at the end of this frame
  Run(0.5f);
  EXPECT_EQ(World::FindObjectOfType<Runner>(), nullptr);
}

TEST_F(RoutineTest, AStoppedRoutineEndsAtItsNextWait) {
  runner->StartCoroutine(runner->StopsItself());
  Run(0.5f);
  EXPECT_THAT(runner->steps, ElementsAre("stop@0"));
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsRoutinesButDisablingDoesNot) {
  runner->StartCoroutine(runner->Frames(3));
  runner->SetEnabled(false);
  Step();
  EXPECT_THAT(runner->steps, ElementsAre("frame0@0", "frame1@1"));
  // Switching the node off and on again must not revive the routine, or frame2 would appear in the
  // list. Disabling the component alone had let frame1 through.
  runner->node()->SetActive(false);
  runner->node()->SetActive(true);
  Run(0.5f);
  EXPECT_THAT(runner->steps, ElementsAre("frame0@0", "frame1@1"));
}

TEST_F(RoutineTest, CannotStartOnAnInactiveNode) {
  runner->node()->SetActive(false);
  engine::LogCapture capture;
  const auto handle = runner->StartCoroutine(runner->Frames(1));
  EXPECT_FALSE(handle);
  EXPECT_TRUE(capture.Contains(engine::LogType::ERROR, "inactive"));
  // Calling Frames only creates the routine. Its body does not run until StartCoroutine accepts
  // it, so a refused start leaves no steps.
  EXPECT_TRUE(runner->steps.empty());
}

TEST_F(RoutineTest, AnExceptionIsLoggedAndEndsTheRoutine) {
  engine::LogCapture capture;
  runner->StartCoroutine(runner->Throws());
  // The throw happens on the resume in frame 1; it must be caught inside the step, or it would
  // leave Run and fail the test.
  Run(0.5f);
  EXPECT_TRUE(capture.Contains(engine::LogType::EXCEPTION, "routine broke"));
  EXPECT_THAT(runner->steps, ElementsAre("throw@0"));
}

TEST_F(RoutineTest, ARoutineMayStartAnotherWhichRunsAtOnce) {
  runner->StartCoroutine(runner->StartsAnother());
  EXPECT_THAT(runner->steps, ElementsAre("outer@0", "frame0@0"));
  Step();
  // Both resume in start order.
  EXPECT_THAT(runner->steps, ElementsAre("outer@0", "frame0@0", "outer.end@1", "done@1"));
}

// One routine waits by itself and the other inside a nested child. There is no expectation: the
// test passes if the frames after the reset run through, and it no longer touches runner.
TEST_F(RoutineTest, ResetKillsEveryRoutine) {
  runner->StartCoroutine(runner->Frames(100));
  runner->StartCoroutine(runner->Parent());
  world().Reset();
  Run(0.2f);
}

// Frames are reused once their routines end: each run still sees its own arguments and
// locals, and a frame too large for the reuse lists works as well.
class Counter : public engine::Behaviour {
 public:
  std::vector<int> seen;
  Routine Count(int i_value) {
    // Used after the wait, so it has to live in the coroutine frame; leftovers from an earlier run
    // would show in the sum.
    int local = i_value * 10;
    co_await NextFrame{};
    seen.push_back(local + i_value);
  }
  Routine Large(int i_value) {
    // The array is read after the wait and so makes the frame at least 2048 ints large. Using its
    // last element checks the far end.
    std::array<int, 2048> big{};
    big.back() = i_value;
    co_await NextFrame{};
    seen.push_back(big.back());
  }
};

TEST_F(RoutineTest, ReusedFramesKeepEachRunsOwnState) {
  auto* counter = world().CreateNode("counter")->AddComponent<Counter>();
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 4; ++i) counter->StartCoroutine(counter->Count(round * 4 + i));
    counter->StartCoroutine(counter->Large(100 + round));
    // Ends all five routines of this round, so their frames are free before the next round starts.
    Step();
  }
  // Count(v) gives 10v + v, so round 1 with values 4 to 7 gives 44, 55, 66, 77, followed by
  // Large's 101.
  EXPECT_THAT(counter->seen, ElementsAre(0, 11, 22, 33, 100, 44, 55, 66, 77, 101, 88, 99, 110, 121, 102));
}

TEST_F(RoutineTest, AWaitingRoutineMakesTheNextChangeDueAtOnce) {
  runner->StartCoroutine(runner->Seconds(2.f));
  EXPECT_NEAR(world().SecondsToNextScheduled(), 2.0, 1e-6);
  runner->StartCoroutine(runner->Frames(2));
  // The nearest wake-up counts: a routine waiting for the next frame brings the 2 seconds down to
  // 0.
  EXPECT_EQ(world().SecondsToNextScheduled(), 0.0);
}

}  // namespace
