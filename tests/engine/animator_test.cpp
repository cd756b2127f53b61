#include "engine/animator.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorController;

// Collects the events a node's animator sends to its components, the way a receiver
// component on the fighter's model would.
class EventLog : public engine::Behaviour, public engine::IAnimationEventReceiver {
 public:
  void OnAnimationEvent(const std::string& i_name) override {
    events.push_back(i_name + "@" + std::to_string(engine::Time::frameCount()));
  }
  std::vector<std::string> events;
};

// Frames of 1/8 s keep the arithmetic exact.
constexpr float kFrame = 0.125f;

// idle (loop 1 s) <-> punch (0.5 s, a hit at 0.25, "end" at its end), any-state punch on a
// trigger, dance states picked by an integer, a kneel held by a bool.
std::shared_ptr<AnimatorController> FighterController() {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("idle", {"idle", 1.f, true});
  c->AddState("punch", {"punch", 0.5f, false, {{0.f, "start"}, {0.25f, "hit"}, {0.5f, "end"}}});
  c->AddState("dance0", {"dance0", 2.f, true});
  c->AddState("dance1", {"dance1", 2.f, true});
  c->AddState("kneel", {"kneel", 1.f, true});
  c->AddAnyStateTransition("punch").Trigger("punchNormal");
  c->AddTransition("punch", "idle").ExitTime(1.f);
  c->AddTransition("idle", "dance0").Trigger("dance").IntEquals("danceindex", 0);
  c->AddTransition("idle", "dance1").Trigger("dance").IntEquals("danceindex", 1);
  c->AddTransition("idle", "kneel").If("kneeling");
  c->AddTransition("kneel", "idle").If("kneeling", false);
  return c;
}

class AnimatorTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    _node = world().CreateNode("Fighter");
    _anim = _node->AddComponent<Animator>();
    _log = _node->AddComponent<EventLog>();
    _anim->SetController(FighterController());
  }

  std::vector<std::string>& events() { return _log->events; }

  engine::Node* _node = nullptr;
  Animator* _anim = nullptr;
  EventLog* _log = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultState) {
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(_anim->NormalizedTime(), 0.f);
}

TEST_F(AnimatorTest, TriggerStartsTheAttackAndIsConsumed) {
  Step(kFrame);
  _anim->SetTrigger("punchNormal");
  EXPECT_TRUE(_anim->IsTriggerSet("punchNormal"));
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "punch");
  EXPECT_FALSE(_anim->IsTriggerSet("punchNormal"));
  EXPECT_FLOAT_EQ(_anim->StateTime(), kFrame);
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "punch");  // consumed: the punch does not restart
  EXPECT_FLOAT_EQ(_anim->StateTime(), 2 * kFrame);
}

TEST_F(AnimatorTest, EventsFireInTheFrameTheirTimeIsReached) {
  Step(kFrame);  // frame 1: idle
  _anim->SetTrigger("punchNormal");
  Step(kFrame);  // frame 2: punch 0 .. 0.125, "start" at time 0
  Step(kFrame);  // frame 3: 0.125 .. 0.25, "hit" at 0.25
  Step(kFrame);  // frame 4: 0.25 .. 0.375
  Step(kFrame);  // frame 5: 0.375 .. 0.5, "end", then idle
  Step(kFrame);
  Step(kFrame);
  EXPECT_EQ(events(), (std::vector<std::string>{"start@2", "hit@3", "end@5"}));
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
}

TEST_F(AnimatorTest, LongFrameSkipsNoEventAndCarriesTheRestIntoTheNextState) {
  _anim->SetTrigger("punchNormal");
  Step(2.f);  // the whole punch and 1.5 s of idle in one frame
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1", "hit@1", "end@1"}));
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(_anim->StateTime(), 1.5f);
}

TEST_F(AnimatorTest, TappingAgainRestartsTheAttackFromItsStart) {
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  Step(kFrame);
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "punch");
  EXPECT_FLOAT_EQ(_anim->StateTime(), kFrame);
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1", "hit@2", "start@3"}));
}

TEST_F(AnimatorTest, OneShotEndEventFiresOnceEvenWithoutAWayOut) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("open", {"open", 0.25f, false, {{0.25f, "OnAniEnd"}}});
  _anim->SetController(c);
  for (int i = 0; i < 6; ++i) Step(kFrame);
  EXPECT_EQ(events(), (std::vector<std::string>{"OnAniEnd@2"}));
  EXPECT_GT(_anim->NormalizedTime(), 1.f);
}

TEST_F(AnimatorTest, LoopingClipFiresOncePerLoopEvenWithinOneFrame) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("spin", {"spin", 0.5f, true, {{0.f, "tick"}, {0.25f, "tock"}}});
  _anim->SetController(c);
  Step(0.5f);   // 0 .. 0.5: tick at 0, tock at 0.25, tick of the second loop at 0.5
  Step(1.25f);  // 0.5 .. 1.75: tock 0.75, tick 1.0, tock 1.25, tick 1.5
  EXPECT_EQ(events(), (std::vector<std::string>{"tick@1", "tock@1", "tick@1", "tock@2", "tick@2", "tock@2",
                                                "tick@2", "tock@2"}));
  EXPECT_FLOAT_EQ(_anim->NormalizedTime(), 3.5f);
}

TEST_F(AnimatorTest, IntegerAndBoolConditionsPickTheState) {
  struct Case {
    int danceIndex;
    const char* state;
  };
  for (const Case& c : {Case{0, "dance0"}, Case{1, "dance1"}}) {
    SCOPED_TRACE(c.danceIndex);
    _anim->Play("idle");
    _anim->SetInteger("danceindex", c.danceIndex);
    _anim->SetTrigger("dance");
    Step(kFrame);
    EXPECT_EQ(_anim->CurrentStateName(), c.state);
    EXPECT_EQ(_anim->GetInteger("danceindex"), c.danceIndex);
  }

  _anim->Play("idle");
  _anim->SetBool("kneeling", true);
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "kneel");
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "kneel");  // a bool is not consumed; it holds the state
  _anim->SetBool("kneeling", false);
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
}

TEST_F(AnimatorTest, TriggerWaitsUntilAStateCanUseIt) {
  _anim->SetBool("kneeling", true);
  Step(kFrame);
  _anim->SetInteger("danceindex", 1);
  _anim->SetTrigger("dance");  // no way from kneel to a dance
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "kneel");
  EXPECT_TRUE(_anim->IsTriggerSet("dance"));
  _anim->SetBool("kneeling", false);
  Step(kFrame);  // back to idle
  Step(kFrame);  // idle uses the waiting trigger
  EXPECT_EQ(_anim->CurrentStateName(), "dance1");

  _anim->Play("idle");
  _anim->SetTrigger("dance");
  _anim->ResetTrigger("dance");
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
}

TEST_F(AnimatorTest, ListenerThatSwitchesStateStopsTheOldClip) {
  _anim->OnAnimationEvent.Add(this, [this](const std::string& i_name) {
    if (i_name == "hit") _anim->Play("idle");
  });
  _anim->SetTrigger("punchNormal");
  Step(1.f);
  // "end" belongs to the punch that the listener cut short.
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1", "hit@1"}));
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
  EXPECT_FLOAT_EQ(_anim->StateTime(), 0.75f);
}

TEST_F(AnimatorTest, ListenerThatSwitchesAtTheExitPointIsNotOverruled) {
  // The panel's closing clip ends in an event whose listener shows the next panel state.
  auto c = std::make_shared<AnimatorController>();
  c->AddState("open", {"open", 0.25f, false, {{0.25f, "OnAniEnd"}}});
  c->AddState("closed", {"closed", 1.f, true});
  c->AddState("shown", {"shown", 1.f, true});
  c->AddTransition("open", "closed").ExitTime(1.f);
  _anim->SetController(c);
  _anim->OnAnimationEvent.Add(this, [this](const std::string&) { _anim->Play("shown"); });
  Step(1.f);
  EXPECT_EQ(_anim->CurrentStateName(), "shown");
  EXPECT_FLOAT_EQ(_anim->StateTime(), 0.75f);
}

TEST_F(AnimatorTest, EventsReachBothReceiversAndListeners) {
  std::vector<std::string> heard;
  _anim->OnAnimationEvent.Add(this, [&](const std::string& i_name) { heard.push_back(i_name); });
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  EXPECT_EQ(heard, (std::vector<std::string>{"start"}));
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1"}));
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaultState) {
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  _anim->SetBool("kneeling", true);
  _node->SetActive(false);
  _node->SetActive(true);
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
  EXPECT_FALSE(_anim->GetBool("kneeling"));

  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  _anim->SetEnabled(false);
  Step(kFrame);
  EXPECT_FLOAT_EQ(_anim->StateTime(), kFrame);  // a disabled animator does not advance
  _anim->SetEnabled(true);
  EXPECT_EQ(_anim->CurrentStateName(), "idle");

  _anim->keepStateOnDisable = true;
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  _anim->SetEnabled(false);
  _anim->SetEnabled(true);
  EXPECT_EQ(_anim->CurrentStateName(), "punch");
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileGameTimeIsStopped) {
  engine::Time::SetTimeScale(0.f);
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  EXPECT_FLOAT_EQ(_anim->StateTime(), 0.f);
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1"}));  // its first frame still shows

  _anim->updateMode = engine::AnimatorUpdateMode::UNSCALED_TIME;
  Step(kFrame);
  EXPECT_FLOAT_EQ(_anim->StateTime(), kFrame);
}

TEST_F(AnimatorTest, SpeedScalesPlayback) {
  _anim->speed = 2.f;
  _anim->SetTrigger("punchNormal");
  Step(kFrame);
  EXPECT_FLOAT_EQ(_anim->NormalizedTime(), 0.5f);
  EXPECT_EQ(events(), (std::vector<std::string>{"start@1", "hit@1"}));
}

TEST_F(AnimatorTest, UnknownParameterIsKeptWithOneWarning) {
  engine::LogCapture log;
  _anim->SetInteger("typo", 3);
  _anim->SetInteger("typo", 4);
  EXPECT_EQ(_anim->GetInteger("typo"), 4);
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
  EXPECT_TRUE(log.Contains("typo"));
  EXPECT_FALSE(_anim->Play("nowhere"));
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
}

// The tap path sets parameters by precomputed name; it must reach the very parameter the
// name reaches, and a name the controller lacks still takes the by-name path.
TEST_F(AnimatorTest, PrecomputedNamesSetTheSameParameters) {
  static constexpr engine::AnimatorParam kDance{"dance"};
  static constexpr engine::AnimatorParam kDanceIndex{"danceindex"};
  static constexpr engine::AnimatorParam kKneeling{"kneeling"};
  _anim->SetInteger(kDanceIndex, 1);
  _anim->SetTrigger(kDance);
  EXPECT_TRUE(_anim->IsTriggerSet("dance"));
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "dance1");

  _anim->Play("idle");
  _anim->SetBool(kKneeling, true);
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "kneel");

  engine::LogCapture log;
  static constexpr engine::AnimatorParam kTypo{"typo"};
  _anim->SetTrigger(kTypo);
  EXPECT_TRUE(_anim->IsTriggerSet("typo"));
  EXPECT_EQ(log.Count(engine::LogType::WARNING), 1u);
}

TEST_F(AnimatorTest, RootMotionMovesTheNodeOnlyWhenApplied) {
  auto c = std::make_shared<AnimatorController>();
  AnimationClip walk{"walk", 1.f, true};
  walk.rootMotion = {0.f, 0.f, 2.f};
  c->AddState("walk", walk);
  _anim->SetController(c);
  Step(0.5f);
  EXPECT_EQ(_node->localPosition(), engine::Vec3{});
  _anim->applyRootMotion = true;
  Step(0.5f);
  EXPECT_FLOAT_EQ(_node->localPosition().z, 1.f);
}

// The IK pass runs after the clip advanced, on components that ask for it.
class LookAtTarget : public engine::Behaviour, public engine::IAnimatorIKReceiver {
 public:
  void OnAnimatorIK(int i_layer) override {
    layer = i_layer;
    Animator* anim = node()->GetComponent<Animator>();
    anim->SetIKPosition(engine::AvatarIKGoal::RIGHT_HAND, {1.f, 2.f, 3.f});
    anim->SetIKPositionWeight(engine::AvatarIKGoal::RIGHT_HAND, 1.5f);
    anim->SetLookAtWeight(1.f, 0.5f, 1.f, 0.5f, 0.5f);
  }
  int layer = -1;
};

TEST_F(AnimatorTest, IKPassStoresGoalsForTheLook) {
  auto* look = _node->AddComponent<LookAtTarget>();
  Step(kFrame);
  EXPECT_EQ(look->layer, 0);
  const engine::IKGoal& hand = _anim->GetIKGoal(engine::AvatarIKGoal::RIGHT_HAND);
  EXPECT_EQ(hand.position, (engine::Vec3{1.f, 2.f, 3.f}));
  EXPECT_FLOAT_EQ(hand.positionWeight, 1.f);  // weights are clamped to 0..1
  EXPECT_FLOAT_EQ(_anim->lookAt().bodyWeight, 0.5f);
  EXPECT_FLOAT_EQ(_anim->GetIKGoal(engine::AvatarIKGoal::LEFT_FOOT).positionWeight, 0.f);
}

TEST(AnimatorNamesTest, EnumerationsRoundTrip) {
  for (auto goal : {engine::AvatarIKGoal::LEFT_FOOT, engine::AvatarIKGoal::RIGHT_FOOT,
                    engine::AvatarIKGoal::LEFT_HAND, engine::AvatarIKGoal::RIGHT_HAND}) {
    engine::AvatarIKGoal parsed{};
    ASSERT_TRUE(engine::Parse(engine::ToString(goal), parsed));
    EXPECT_EQ(parsed, goal);
  }
  engine::AvatarIKGoal unused{};
  EXPECT_FALSE(engine::Parse("LEFT_KNEE", unused));
}

// Controllers may grow after an animator took them (a builder adding a state late): the
// names the frame compares as indices are resolved again.
TEST_F(AnimatorTest, AControllerExtendedAfterItWasSetStillDrivesTheAnimator) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("idle", {"idle", 1.f, true});
  _anim->SetController(c);
  _anim->SetTrigger("jump");  // not declared yet: kept under its name
  c->AddState("jump", {"jump", 0.5f, false, {{0.f, "takeoff"}}});
  c->AddAnyStateTransition("jump").Trigger("jump");
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "jump");
  EXPECT_FALSE(_anim->IsTriggerSet("jump"));  // the transition consumed the early trigger
  EXPECT_EQ(_log->events, std::vector<std::string>{"takeoff@1"});
}

TEST_F(AnimatorTest, TransitionsToAMissingStateWarnAndStay) {
  auto c = std::make_shared<AnimatorController>();
  c->AddState("idle", {"idle", 1.f, true});
  c->AddAnyStateTransition("nowhere").Trigger("go");
  _anim->SetController(c);
  engine::LogCapture log;
  _anim->SetTrigger("go");
  Step(kFrame);
  EXPECT_EQ(_anim->CurrentStateName(), "idle");
  EXPECT_TRUE(log.Contains("transition to a missing state \"nowhere\""));
}

// A receiver added while an event is delivered hears the next one; the others hear every one.
class AddsAReceiver : public engine::Behaviour, public engine::IAnimationEventReceiver {
 public:
  void OnAnimationEvent(const std::string&) override {
    if (added == nullptr) added = node()->AddComponent<EventLog>();
  }
  EventLog* added = nullptr;
};

TEST_F(AnimatorTest, AReceiverAddedDuringAnEventHearsTheNextOne) {
  auto* adder = _node->AddComponent<AddsAReceiver>();
  _anim->SetTrigger("punchNormal");
  Run(0.5f);
  ASSERT_NE(adder->added, nullptr);
  EXPECT_EQ(_log->events.size(), 3u);  // start, hit, end
  EXPECT_EQ(adder->added->events.size(), 2u);
}

}  // namespace
