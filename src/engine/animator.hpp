#pragma once
// Animator: a state machine of clips driven by named parameters, as scene code expects of a
// game engine's animator. The clips are data (a name, a length, a loop flag and timed
// events); what a clip looks like is drawn by look/ and sdl/ from CurrentStateName() and
// NormalizedTime().
//
//   auto controller = std::make_shared<engine::AnimatorController>();
//   controller->AddState("idle", {"idle", 2.f, true});
//   controller->AddState("punch", {"punch", 0.5f, false, {{0.2f, "OnHitEvent"}}});
//   controller->AddAnyStateTransition("punch").Trigger("punchNormal");
//   controller->AddTransition("punch", "idle").ExitTime(1.f);
//   anim->SetController(controller);
//   anim->SetTrigger("punchNormal");
//
// Each Update:
//   1. transitions are checked (any-state ones first, then those of the current state, in the
//      order they were added); the first whose conditions hold is taken and consumes its
//      triggers; a trigger stays set until a transition consumes it or ResetTrigger;
//   2. the state's time advances by deltaTime x speed x state speed (unscaled time with
//      AnimatorUpdateMode::UNSCALED_TIME); a transition with an exit time (a transition
//      without conditions leaves at the clip's end) is taken exactly when the
//      time reaches it and the rest of the frame's time runs in the next state, so a long
//      frame never skips an event nor overshoots a state;
//   3. every timed event passed is delivered in time order: the event at time 0 in the first
//      frame of the state, the event at the clip's end in the frame that reaches the end; a
//      looping clip delivers its events once per loop;
//   4. the inverse-kinematics pass (IAnimatorIKReceiver) runs on the node's components.
// Events go to OnAnimationEvent listeners and to every component of the node that implements
// IAnimationEventReceiver. A listener may change parameters or call Play: the rest of the
// frame then runs in the new state.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"

namespace engine {

struct AnimationEventKey {
  float time = 0.f;  // seconds from the clip's start
  std::string name;  // the method the event stands for ("OnHitEvent", "OnAniEnd")
};

struct AnimationClip {
  AnimationClip() = default;
  AnimationClip(std::string i_name, float i_length, bool i_loop = false, std::vector<AnimationEventKey> i_events = {})
      : name(std::move(i_name)), length(i_length), loop(i_loop), events(std::move(i_events)) {}

  std::string name;
  float length = 1.f;  // seconds; 0 or less is one frame long
  bool loop = false;
  std::vector<AnimationEventKey> events;
  // Movement of the root per second while the clip plays; applied to the node's local
  // position when the animator's root motion is on.
  Vec3 rootMotion{};
};

enum class AnimatorParameterType { FLOAT = 1, INT = 3, BOOL = 4, TRIGGER = 9 };
std::string_view ToString(AnimatorParameterType i_type);
bool Parse(std::string_view i_text, AnimatorParameterType& o_type);

enum class AnimatorConditionMode { IF = 1, IF_NOT = 2, GREATER = 3, LESS = 4, EQUALS = 6, NOT_EQUAL = 7 };
std::string_view ToString(AnimatorConditionMode i_mode);
bool Parse(std::string_view i_text, AnimatorConditionMode& o_mode);

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::IF;
  std::string parameter;
  float threshold = 0.f;
  mutable int parameterIndex = -1;  // resolved by the controller
};

struct AnimatorTransition {
  std::string from;  // empty: any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.f;  // normalized time of the source state
  float duration = 0.f;  // blend seconds, for the look
  bool canTransitionToSelf = true;  // any-state transitions only
  // Resolved by the controller: state indices (kAnyState for from, -1 for a missing state).
  static constexpr int kAnyState = -2;
  mutable int fromIndex = -1;
  mutable int toIndex = -1;

  // Builders; each condition declares its parameter on the controller when it is new.
  AnimatorTransition& Trigger(std::string i_name);
  AnimatorTransition& If(std::string i_bool, bool i_value = true);
  AnimatorTransition& IntEquals(std::string i_name, int i_value);
  AnimatorTransition& IntNotEqual(std::string i_name, int i_value);
  AnimatorTransition& Greater(std::string i_name, float i_value, bool i_isInt = false);
  AnimatorTransition& Less(std::string i_name, float i_value, bool i_isInt = false);
  AnimatorTransition& ExitTime(float i_normalized);
  AnimatorTransition& Duration(float i_seconds);
  AnimatorTransition& NoSelf();

 private:
  friend class AnimatorController;
  class AnimatorController* _owner = nullptr;
  AnimatorTransition& Add(AnimatorConditionMode i_mode, std::string i_name, float i_threshold,
                          AnimatorParameterType i_type);
};

struct AnimatorState {
  std::string name;
  AnimationClip clip;
  float speed = 1.f;
};

// A parameter's name with its hash worked out at compile time, for calls made at every tap
// or frame: the animator finds the parameter by number, not by comparing names.
//
//   static constexpr engine::AnimatorParam kHit{"hit"};
//   anim->SetTrigger(kHit);
struct AnimatorParam {
  constexpr explicit AnimatorParam(std::string_view i_name) : name(i_name), hash(HashOf(i_name)) {}
  // FNV-1a of the name's bytes.
  static constexpr std::uint32_t HashOf(std::string_view i_name) {
    std::uint32_t h = 2166136261u;
    for (const char c : i_name) {
      h ^= static_cast<std::uint8_t>(c);
      h *= 16777619u;
    }
    return h;
  }
  std::string_view name;
  std::uint32_t hash;
};

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::TRIGGER;
  float defaultValue = 0.f;  // int and bool defaults as numbers
  std::uint32_t hash = 0;    // AnimatorParam::HashOf(name)
};

// The shared data of an animator; many animators may use one controller.
class AnimatorController {
 public:
  AnimatorController() = default;
  AnimatorController(const AnimatorController&) = delete;
  AnimatorController& operator=(const AnimatorController&) = delete;

  // Bumped by every change; the animators resolve names to indices again when it moves.
  unsigned revision() const { return _revision; }
  // Resolves the transitions' state and parameter names to indices (once per revision), so
  // a frame compares numbers, not names.
  void Resolve() const;
  int StateIndex(std::string_view i_name) const;      // -1 when missing
  int ParameterIndex(std::string_view i_name) const;  // -1 when missing
  int ParameterIndex(const AnimatorParam& i_param) const;  // by hash and length; -1 when missing

  // The first state added is the default one unless SetDefaultState says otherwise.
  AnimatorState& AddState(std::string i_name, AnimationClip i_clip, float i_speed = 1.f);
  void SetDefaultState(std::string i_name) {
    _defaultState = std::move(i_name);
    ++_revision;
  }
  const std::string& defaultState() const { return _defaultState; }

  AnimatorTransition& AddTransition(std::string i_from, std::string i_to);
  AnimatorTransition& AddAnyStateTransition(std::string i_to);

  void AddParameter(std::string i_name, AnimatorParameterType i_type, float i_default = 0.f);

  const AnimatorState* FindState(std::string_view i_name) const;
  const AnimatorParameter* FindParameter(std::string_view i_name) const;
  const std::vector<AnimatorState>& states() const { return _states; }
  const std::vector<AnimatorParameter>& parameters() const { return _parameters; }
  // Transitions are kept in insertion order; references stay valid while more are added.
  const std::vector<std::unique_ptr<AnimatorTransition>>& transitions() const { return _transitions; }

 private:
  friend struct AnimatorTransition;
  std::string _defaultState;
  unsigned _revision = 0;
  mutable unsigned _resolvedRevision = ~0u;
  std::vector<AnimatorState> _states;
  std::vector<AnimatorParameter> _parameters;
  std::vector<std::unique_ptr<AnimatorTransition>> _transitions;
};

// Components on the animator's node that want the clip's events by name.
class IAnimationEventReceiver {
 public:
  virtual ~IAnimationEventReceiver() = default;
  virtual void OnAnimationEvent(const std::string& i_name) = 0;
};

// Components on the animator's node that set inverse-kinematics goals each frame.
class IAnimatorIKReceiver {
 public:
  virtual ~IAnimatorIKReceiver() = default;
  virtual void OnAnimatorIK(int i_layerIndex) = 0;
};

enum class AvatarIKGoal { LEFT_FOOT = 0, RIGHT_FOOT = 1, LEFT_HAND = 2, RIGHT_HAND = 3 };
std::string_view ToString(AvatarIKGoal i_goal);
bool Parse(std::string_view i_text, AvatarIKGoal& o_goal);

struct IKGoal {
  Vec3 position{};
  Quat rotation{};
  float positionWeight = 0.f;
  float rotationWeight = 0.f;
};

struct IKLookAt {
  Vec3 position{};
  float weight = 0.f;
  float bodyWeight = 0.f;
  float headWeight = 1.f;
  float eyesWeight = 0.f;
  float clampWeight = 0.5f;
};

enum class AnimatorUpdateMode { NORMAL = 0, UNSCALED_TIME = 2 };

class Animator : public Behaviour {
 public:
  // --- setup ------------------------------------------------------------------------------
  // Starts the default state at time 0 and resets the parameters to their defaults.
  void SetController(std::shared_ptr<const AnimatorController> i_controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return _controller; }

  float speed = 1.f;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::NORMAL;
  bool applyRootMotion = false;
  // Off (the default): an animator that is disabled, or whose node is deactivated, starts
  // again from its default state with default parameters when it is enabled again.
  bool keepStateOnDisable = false;

  // --- parameters ---------------------------------------------------------------------------
  // A name the controller does not declare is kept anyway (read back by Get...), with one
  // warning per animator and name when a controller is set.
  void SetTrigger(std::string_view i_name);
  // The same by a precomputed name (the tap path); a name the controller does not declare
  // takes the by-name path.
  void SetTrigger(const AnimatorParam& i_param);
  void SetBool(const AnimatorParam& i_param, bool i_value);
  void SetInteger(const AnimatorParam& i_param, int i_value);
  void ResetTrigger(std::string_view i_name);
  bool IsTriggerSet(std::string_view i_name) const;
  void SetInteger(std::string_view i_name, int i_value);
  int GetInteger(std::string_view i_name) const;
  void SetBool(std::string_view i_name, bool i_value);
  bool GetBool(std::string_view i_name) const;
  void SetFloat(std::string_view i_name, float i_value);
  float GetFloat(std::string_view i_name) const;

  // --- playback ---------------------------------------------------------------------------
  // Jumps to the state at i_normalizedTime; an unknown state logs a warning and changes
  // nothing.
  bool Play(std::string_view i_stateName, float i_normalizedTime = 0.f);
  // Advances by i_seconds at once, as Update does (tests, editors, a paused preview).
  void Advance(float i_seconds);

  const std::string& CurrentStateName() const;
  // Found by index: valid even when the controller gained states since the last frame.
  const AnimatorState* CurrentState() const { return StateAt(_stateIndex); }
  // Seconds in the current state / its clip's length; past 1 once a one-shot clip ended,
  // and counting loops for a looping clip.
  float NormalizedTime() const;
  float StateTime() const { return _stateTime; }
  bool IsInState(std::string_view i_name) const { return CurrentStateName() == i_name; }
  // The blend of the last transition, for the look: the previous state and how far along.
  const std::string& PreviousStateName() const { return _previousState; }
  bool IsInTransition() const { return _blendDuration > 0.f && _blendTime < _blendDuration; }
  float TransitionWeight() const;

  // Timed events of the clips, after the components of the node that receive them.
  Event<const std::string&> OnAnimationEvent;

  // --- inverse kinematics (plain data, set in the IK pass, read by the look) ---------------
  void SetIKPosition(AvatarIKGoal i_goal, Vec3 i_position);
  void SetIKRotation(AvatarIKGoal i_goal, Quat i_rotation);
  void SetIKPositionWeight(AvatarIKGoal i_goal, float i_weight);
  void SetIKRotationWeight(AvatarIKGoal i_goal, float i_weight);
  const IKGoal& GetIKGoal(AvatarIKGoal i_goal) const { return _ik[static_cast<std::size_t>(i_goal)]; }
  void SetLookAtPosition(Vec3 i_position);
  void SetLookAtWeight(float i_weight, float i_bodyWeight = 0.f, float i_headWeight = 1.f,
                       float i_eyesWeight = 0.f, float i_clampWeight = 0.5f);
  const IKLookAt& lookAt() const { return _lookAt; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Value {
    AnimatorParameterType type = AnimatorParameterType::TRIGGER;
    float number = 0.f;
  };

  Value* Param(std::string_view i_name, AnimatorParameterType i_type, bool i_create);
  Value* Param(const AnimatorParam& i_param, AnimatorParameterType i_type);
  const Value* Param(std::string_view i_name) const;
  const Value* ParamAt(int i_index) const {
    return i_index >= 0 && static_cast<std::size_t>(i_index) < _values.size() ? &_values[static_cast<std::size_t>(i_index)]
                                                                                : nullptr;
  }
  // After a change to the controller: names resolved again, new parameters at their defaults.
  void SyncController();
  const AnimatorState* StateAt(int i_index) const;
  bool ConditionsHold(const AnimatorTransition& i_transition) const;
  void Consume(const AnimatorTransition& i_transition);
  // The transition to take now; i_arrivedExit is the exit-time transition whose point the
  // state's time has just reached.
  const AnimatorTransition* FindTransition(const AnimatorTransition* i_arrivedExit) const;
  // Seconds of state time until the nearest exit-time transition that could be taken.
  float NextExitPoint(const AnimatorTransition** o_transition) const;
  void Enter(const AnimatorState* i_state, float i_time, float i_blend);
  // Moves the state's time from i_from to i_to delivering the events passed; returns the
  // time reached, short of i_to when a listener switched the state.
  float Run(float i_from, float i_to);
  void Deliver(const std::string& i_name);

  std::shared_ptr<const AnimatorController> _controller;
  const AnimatorState* _state = nullptr;
  float _stateTime = 0.f;
  std::string _previousState;
  float _blendTime = 0.f;
  float _blendDuration = 0.f;
  bool _startPending = false;  // the state's first frame is still to run (events at its start)
  bool _resetOnEnable = false;
  unsigned _generation = 0;  // counts state entries, so listeners that switch state are seen
  int _stateIndex = -1;  // of _state in the controller
  unsigned _controllerRevision = 0;
  // The controller's parameters by index, then names it does not declare (rare).
  std::vector<Value> _values;
  std::vector<std::pair<std::string, Value>> _extraValues;
  std::vector<std::string> _warned;
  // Reused between frames: the events a step passes, the node's event receivers.
  std::vector<std::pair<float, const std::string*>> _due;
  std::vector<IAnimationEventReceiver*> _eventReceivers;
  std::uint64_t _eventVersion = ~std::uint64_t{0};
  int _delivering = 0;  // nested event deliveries in progress
  std::array<IKGoal, 4> _ik{};
  IKLookAt _lookAt;
  std::vector<IAnimatorIKReceiver*> _ikReceivers;
  std::uint64_t _ikVersion = ~std::uint64_t{0};
};

}  // namespace engine
