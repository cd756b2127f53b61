#include "engine/animator.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"

namespace engine {

namespace {

constexpr float kMinClipLength = 1.f / 60.f;  // a clip of no length still lasts one frame
constexpr int kMaxStepsPerFrame = 64;         // bounds chains of instant transitions

float ClipLength(const AnimatorState& i_state) { return std::max(i_state.clip.length, kMinClipLength); }

bool Truthy(float i_value) { return i_value != 0.f; }

}  // namespace

// --- enumeration names ------------------------------------------------------------------

constexpr engine::EnumNames<AnimatorParameterType, 4> kAnimatorParameterTypeNames{{
    {AnimatorParameterType::FLOAT, "FLOAT"},
    {AnimatorParameterType::INT, "INT"},
    {AnimatorParameterType::BOOL, "BOOL"},
    {AnimatorParameterType::TRIGGER, "TRIGGER"},
}};
static_assert(engine::enums::Unique(kAnimatorParameterTypeNames));

std::string_view ToString(AnimatorParameterType i_type) {
  return engine::enums::Name(kAnimatorParameterTypeNames, i_type);
}

bool Parse(std::string_view i_text, AnimatorParameterType& o_type) {
  return engine::enums::Parse(kAnimatorParameterTypeNames, i_text, o_type);
}

constexpr engine::EnumNames<AnimatorConditionMode, 6> kAnimatorConditionModeNames{{
    {AnimatorConditionMode::IF, "IF"},
    {AnimatorConditionMode::IF_NOT, "IF_NOT"},
    {AnimatorConditionMode::GREATER, "GREATER"},
    {AnimatorConditionMode::LESS, "LESS"},
    {AnimatorConditionMode::EQUALS, "EQUALS"},
    {AnimatorConditionMode::NOT_EQUAL, "NOT_EQUAL"},
}};
static_assert(engine::enums::Unique(kAnimatorConditionModeNames));

std::string_view ToString(AnimatorConditionMode i_mode) {
  return engine::enums::Name(kAnimatorConditionModeNames, i_mode);
}

bool Parse(std::string_view i_text, AnimatorConditionMode& o_mode) {
  return engine::enums::Parse(kAnimatorConditionModeNames, i_text, o_mode);
}

constexpr engine::EnumNames<AvatarIKGoal, 4> kAvatarIKGoalNames{{
    {AvatarIKGoal::LEFT_FOOT, "LEFT_FOOT"},
    {AvatarIKGoal::RIGHT_FOOT, "RIGHT_FOOT"},
    {AvatarIKGoal::LEFT_HAND, "LEFT_HAND"},
    {AvatarIKGoal::RIGHT_HAND, "RIGHT_HAND"},
}};
static_assert(engine::enums::Unique(kAvatarIKGoalNames));

std::string_view ToString(AvatarIKGoal i_goal) { return engine::enums::Name(kAvatarIKGoalNames, i_goal); }

bool Parse(std::string_view i_text, AvatarIKGoal& o_goal) {
  return engine::enums::Parse(kAvatarIKGoalNames, i_text, o_goal);
}

// --- transitions and controller ---------------------------------------------------------

AnimatorTransition& AnimatorTransition::Add(AnimatorConditionMode i_mode, std::string i_name,
                                            float i_threshold, AnimatorParameterType i_type) {
  if (_owner != nullptr && _owner->FindParameter(i_name) == nullptr) _owner->AddParameter(i_name, i_type);
  conditions.push_back({i_mode, std::move(i_name), i_threshold});
  return *this;
}

AnimatorTransition& AnimatorTransition::Trigger(std::string i_name) {
  return Add(AnimatorConditionMode::IF, std::move(i_name), 0.f, AnimatorParameterType::TRIGGER);
}
AnimatorTransition& AnimatorTransition::If(std::string i_bool, bool i_value) {
  return Add(i_value ? AnimatorConditionMode::IF : AnimatorConditionMode::IF_NOT, std::move(i_bool), 0.f,
             AnimatorParameterType::BOOL);
}
AnimatorTransition& AnimatorTransition::IntEquals(std::string i_name, int i_value) {
  return Add(AnimatorConditionMode::EQUALS, std::move(i_name), static_cast<float>(i_value),
             AnimatorParameterType::INT);
}
AnimatorTransition& AnimatorTransition::IntNotEqual(std::string i_name, int i_value) {
  return Add(AnimatorConditionMode::NOT_EQUAL, std::move(i_name), static_cast<float>(i_value),
             AnimatorParameterType::INT);
}
AnimatorTransition& AnimatorTransition::Greater(std::string i_name, float i_value, bool i_isInt) {
  return Add(AnimatorConditionMode::GREATER, std::move(i_name), i_value,
             i_isInt ? AnimatorParameterType::INT : AnimatorParameterType::FLOAT);
}
AnimatorTransition& AnimatorTransition::Less(std::string i_name, float i_value, bool i_isInt) {
  return Add(AnimatorConditionMode::LESS, std::move(i_name), i_value,
             i_isInt ? AnimatorParameterType::INT : AnimatorParameterType::FLOAT);
}
AnimatorTransition& AnimatorTransition::ExitTime(float i_normalized) {
  hasExitTime = true;
  exitTime = std::max(0.f, i_normalized);
  return *this;
}
AnimatorTransition& AnimatorTransition::Duration(float i_seconds) {
  duration = std::max(0.f, i_seconds);
  return *this;
}
AnimatorTransition& AnimatorTransition::NoSelf() {
  canTransitionToSelf = false;
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string i_name, AnimationClip i_clip, float i_speed) {
  if (_defaultState.empty()) _defaultState = i_name;
  for (AnimatorState& s : _states) {
    if (s.name == i_name) {
      s.clip = std::move(i_clip);
      s.speed = i_speed;
      return s;
    }
  }
  _states.push_back({std::move(i_name), std::move(i_clip), i_speed});
  return _states.back();
}

AnimatorTransition& AnimatorController::AddTransition(std::string i_from, std::string i_to) {
  auto t = std::make_unique<AnimatorTransition>();
  t->from = std::move(i_from);
  t->to = std::move(i_to);
  t->_owner = this;
  _transitions.push_back(std::move(t));
  return *_transitions.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string i_to) {
  return AddTransition({}, std::move(i_to));
}

void AnimatorController::AddParameter(std::string i_name, AnimatorParameterType i_type, float i_default) {
  for (AnimatorParameter& p : _parameters) {
    if (p.name == i_name) {
      p.type = i_type;
      p.defaultValue = i_default;
      return;
    }
  }
  _parameters.push_back({std::move(i_name), i_type, i_default});
}

const AnimatorState* AnimatorController::FindState(std::string_view i_name) const {
  for (const AnimatorState& s : _states) {
    if (s.name == i_name) return &s;
  }
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view i_name) const {
  for (const AnimatorParameter& p : _parameters) {
    if (p.name == i_name) return &p;
  }
  return nullptr;
}

// --- animator ---------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> i_controller) {
  _controller = std::move(i_controller);
  _values.clear();
  _warned.clear();
  _state = nullptr;
  _previousState.clear();
  if (!_controller) {
    ++_generation;
    return;
  }
  for (const AnimatorParameter& p : _controller->parameters()) {
    _values[p.name] = {p.type, p.type == AnimatorParameterType::TRIGGER ? 0.f : p.defaultValue};
  }
  Enter(_controller->FindState(_controller->defaultState()), 0.f, 0.f);
  _previousState.clear();
}

void Animator::OnEnable() {
  // Like a freshly loaded animator: back to the default state with default parameters, so a
  // panel shown again plays its opening from the start.
  if (_resetOnEnable && !keepStateOnDisable && _controller) SetController(_controller);
  _resetOnEnable = false;
}

void Animator::OnDisable() { _resetOnEnable = true; }

Animator::Value* Animator::Param(std::string_view i_name, AnimatorParameterType i_type, bool i_create) {
  auto it = _values.find(std::string(i_name));
  if (it != _values.end()) return &it->second;
  if (!i_create) return nullptr;
  if (_controller) {
    const std::string name(i_name);
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
      _warned.push_back(name);
      LogWarning("Animator '" + (node() != nullptr ? node()->name() : std::string()) + "' : parameter \"" +
                 name + "\" does not exist");
    }
  }
  Value& v = _values[std::string(i_name)];
  v.type = i_type;
  return &v;
}

const Animator::Value* Animator::Param(std::string_view i_name) const {
  auto it = _values.find(std::string(i_name));
  return it == _values.end() ? nullptr : &it->second;
}

void Animator::SetTrigger(std::string_view i_name) { Param(i_name, AnimatorParameterType::TRIGGER, true)->number = 1.f; }

void Animator::ResetTrigger(std::string_view i_name) {
  if (Value* v = Param(i_name, AnimatorParameterType::TRIGGER, false)) v->number = 0.f;
}

bool Animator::IsTriggerSet(std::string_view i_name) const {
  const Value* v = Param(i_name);
  return v != nullptr && Truthy(v->number);
}

void Animator::SetInteger(std::string_view i_name, int i_value) {
  Param(i_name, AnimatorParameterType::INT, true)->number = static_cast<float>(i_value);
}

int Animator::GetInteger(std::string_view i_name) const {
  const Value* v = Param(i_name);
  return v == nullptr ? 0 : static_cast<int>(std::lround(v->number));
}

void Animator::SetBool(std::string_view i_name, bool i_value) {
  Param(i_name, AnimatorParameterType::BOOL, true)->number = i_value ? 1.f : 0.f;
}

bool Animator::GetBool(std::string_view i_name) const {
  const Value* v = Param(i_name);
  return v != nullptr && Truthy(v->number);
}

void Animator::SetFloat(std::string_view i_name, float i_value) {
  Param(i_name, AnimatorParameterType::FLOAT, true)->number = i_value;
}

float Animator::GetFloat(std::string_view i_name) const {
  const Value* v = Param(i_name);
  return v == nullptr ? 0.f : v->number;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string kNone;
  return _state != nullptr ? _state->name : kNone;
}

float Animator::NormalizedTime() const { return _state != nullptr ? _stateTime / ClipLength(*_state) : 0.f; }

float Animator::TransitionWeight() const {
  return _blendDuration > 0.f ? Mathf::Clamp01(_blendTime / _blendDuration) : 1.f;
}

bool Animator::Play(std::string_view i_stateName, float i_normalizedTime) {
  const AnimatorState* state = _controller ? _controller->FindState(i_stateName) : nullptr;
  if (state == nullptr) {
    LogWarning("Animator.Play : no state \"" + std::string(i_stateName) + "\"");
    return false;
  }
  Enter(state, std::max(0.f, i_normalizedTime) * ClipLength(*state), 0.f);
  return true;
}

void Animator::Enter(const AnimatorState* i_state, float i_time, float i_blend) {
  _previousState = _state != nullptr ? _state->name : std::string();
  _state = i_state;
  _stateTime = i_time;
  _startPending = true;
  _blendTime = 0.f;
  _blendDuration = i_blend;
  ++_generation;
}

bool Animator::ConditionsHold(const AnimatorTransition& i_transition) const {
  for (const AnimatorCondition& c : i_transition.conditions) {
    const Value* v = Param(c.parameter);
    const float value = v != nullptr ? v->number : 0.f;
    const bool isInt = v != nullptr && v->type == AnimatorParameterType::INT;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::IF: holds = Truthy(value); break;
      case AnimatorConditionMode::IF_NOT: holds = !Truthy(value); break;
      case AnimatorConditionMode::GREATER: holds = value > c.threshold; break;
      case AnimatorConditionMode::LESS: holds = value < c.threshold; break;
      case AnimatorConditionMode::EQUALS:
        holds = isInt ? std::lround(value) == std::lround(c.threshold) : value == c.threshold;
        break;
      case AnimatorConditionMode::NOT_EQUAL:
        holds = isInt ? std::lround(value) != std::lround(c.threshold) : value != c.threshold;
        break;
    }
    if (!holds) return false;
  }
  return true;
}

void Animator::Consume(const AnimatorTransition& i_transition) {
  for (const AnimatorCondition& c : i_transition.conditions) {
    auto it = _values.find(c.parameter);
    if (it != _values.end() && it->second.type == AnimatorParameterType::TRIGGER) it->second.number = 0.f;
  }
}

namespace {

// A transition without conditions leaves at the end of the clip.
bool UsesExitTime(const AnimatorTransition& i_t) { return i_t.hasExitTime || i_t.conditions.empty(); }

float ExitFraction(const AnimatorTransition& i_t) { return i_t.hasExitTime ? i_t.exitTime : 1.f; }

}  // namespace

const AnimatorTransition* Animator::FindTransition(const AnimatorTransition* i_arrivedExit) const {
  if (!_controller || _state == nullptr) return nullptr;
  const auto& all = _controller->transitions();
  // Any-state transitions come first; they need a condition, else they would fire every frame.
  for (const auto& t : all) {
    if (!t->from.empty() || t->conditions.empty()) continue;
    if (!t->canTransitionToSelf && t->to == _state->name) continue;
    if (ConditionsHold(*t)) return t.get();
  }
  const float length = ClipLength(*_state);
  for (const auto& t : all) {
    if (t->from != _state->name) continue;
    if (UsesExitTime(*t)) {
      // A looping state leaves only when its time crosses the exit point; a one-shot state
      // may leave any time after it.
      const bool reached = _state->clip.loop ? t.get() == i_arrivedExit
                                             : _stateTime >= ExitFraction(*t) * length - 1e-6f;
      if (!reached) continue;
    }
    if (ConditionsHold(*t)) return t.get();
  }
  return nullptr;
}

float Animator::NextExitPoint(const AnimatorTransition** o_transition) const {
  *o_transition = nullptr;
  if (!_controller || _state == nullptr) return 0.f;
  const float length = ClipLength(*_state);
  float best = 0.f;
  for (const auto& t : _controller->transitions()) {
    if (t->from != _state->name || !UsesExitTime(*t) || !ConditionsHold(*t)) continue;
    const float e = ExitFraction(*t);
    float point = e * length;
    if (_state->clip.loop && e < 1.f) {
      // The next crossing of the fraction e of a loop, strictly ahead.
      float k = std::floor(_stateTime / length - e) + 1.f;
      if (k < 0.f) k = 0.f;
      point = (k + e) * length;
      if (point <= _stateTime) point += length;
    }
    if (point <= _stateTime) continue;
    if (*o_transition == nullptr || point < best) {
      best = point;
      *o_transition = t.get();
    }
  }
  return best;
}

void Animator::Advance(float i_seconds) {
  if (!_controller || _state == nullptr) return;
  float remaining = std::isfinite(i_seconds) ? std::max(0.f, i_seconds * speed) : 0.f;
  _blendTime += remaining;
  // One transition per moment: after a state is entered, time must move (or an exit point
  // be reached) before the next check, so two states whose conditions point at each other
  // cannot flip back and forth within a frame.
  bool mayTransition = true;
  const AnimatorTransition* arrivedExit = nullptr;
  for (int step = 0; step < kMaxStepsPerFrame && _state != nullptr; ++step) {
    if (mayTransition) {
      if (const AnimatorTransition* t = FindTransition(arrivedExit)) {
        const AnimatorState* next = _controller->FindState(t->to);
        Consume(*t);
        if (next == nullptr) {
          LogWarning("Animator : transition to a missing state \"" + t->to + "\"");
          return;
        }
        Enter(next, 0.f, t->duration);
      }
    }
    mayTransition = false;
    arrivedExit = nullptr;
    const float stateSpeed = std::max(0.f, _state->speed);
    if (remaining <= 0.f || stateSpeed <= 0.f) {
      // Even a still state shows its first frame: the events at time 0 fire.
      if (_startPending) Run(_stateTime, _stateTime);
      break;
    }
    const float target = _stateTime + remaining * stateSpeed;
    const AnimatorTransition* exit = nullptr;
    const float point = NextExitPoint(&exit);
    const float stop = (exit != nullptr && point <= target) ? point : target;
    const float from = _stateTime;
    const unsigned generation = _generation;
    const float reachedAt = Run(from, stop);
    remaining = std::max(0.f, remaining - (reachedAt - from) / stateSpeed);
    if (_generation != generation) continue;  // a listener switched the state: the rest runs there
    if (exit == nullptr || stop < point) break;
    mayTransition = true;
    arrivedExit = exit;
  }
  // Hours of an idle loop would wear away float precision; the phase is all that matters.
  if (_state != nullptr && _state->clip.loop) {
    const float length = ClipLength(*_state);
    if (_stateTime > 4096.f * length) _stateTime = std::fmod(_stateTime, length) + length;
  }
}

float Animator::Run(float i_from, float i_to) {
  const AnimatorState* state = _state;
  const unsigned generation = _generation;
  const float length = ClipLength(*state);
  const bool includeStart = _startPending;
  _startPending = false;

  // Events in (from, to], or [from, to] on the state's first frame, in time order.
  std::vector<std::pair<float, const std::string*>> due;
  const auto inWindow = [&](float i_t) { return (includeStart ? i_t >= i_from : i_t > i_from) && i_t <= i_to; };
  if (state->clip.loop) {
    const float firstLoop = std::floor(i_from / length);
    const float lastLoop = std::floor(i_to / length);
    for (float k = firstLoop; k <= lastLoop; k += 1.f) {
      for (const AnimationEventKey& e : state->clip.events) {
        const float at = k * length + std::clamp(e.time, 0.f, length);
        if (inWindow(at)) due.emplace_back(at, &e.name);
      }
    }
  } else {
    for (const AnimationEventKey& e : state->clip.events) {
      const float at = std::clamp(e.time, 0.f, length);
      if (inWindow(at)) due.emplace_back(at, &e.name);
    }
  }
  std::stable_sort(due.begin(), due.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });

  float reached = i_from;
  const auto moveTo = [&](float i_t) {
    if (applyRootMotion && node() != nullptr && i_t > reached) {
      node()->localPosition() += state->clip.rootMotion * (i_t - reached);
    }
    reached = i_t;
    _stateTime = i_t;
  };
  for (const auto& [at, name] : due) {
    moveTo(at);
    const std::string eventName = *name;  // the controller may be replaced by a listener
    Deliver(eventName);
    if (_generation != generation) return at;
  }
  moveTo(i_to);
  return i_to;
}

void Animator::Deliver(const std::string& i_name) {
  if (node() != nullptr) {
    for (IAnimationEventReceiver* r : node()->GetComponents<IAnimationEventReceiver>()) {
      r->OnAnimationEvent(i_name);
    }
  }
  if (OnAnimationEvent.HasListeners()) OnAnimationEvent.Raise(i_name);
}

void Animator::Update() {
  Advance(updateMode == AnimatorUpdateMode::UNSCALED_TIME ? Time::unscaledDeltaTime() : Time::deltaTime());
  if (node() == nullptr) return;
  // The receivers are looked up again only when the node's components change.
  if (node()->componentsVersion() != _ikVersion) {
    _ikReceivers = node()->GetComponents<IAnimatorIKReceiver>();
    _ikVersion = node()->componentsVersion();
  }
  for (std::size_t i = 0, n = _ikReceivers.size(); i < n; ++i) _ikReceivers[i]->OnAnimatorIK(0);
}

// --- inverse kinematics -----------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal i_goal, Vec3 i_position) {
  _ik[static_cast<std::size_t>(i_goal)].position = i_position;
}

void Animator::SetIKRotation(AvatarIKGoal i_goal, Quat i_rotation) {
  _ik[static_cast<std::size_t>(i_goal)].rotation = i_rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal i_goal, float i_weight) {
  _ik[static_cast<std::size_t>(i_goal)].positionWeight = Mathf::Clamp01(i_weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal i_goal, float i_weight) {
  _ik[static_cast<std::size_t>(i_goal)].rotationWeight = Mathf::Clamp01(i_weight);
}

void Animator::SetLookAtPosition(Vec3 i_position) { _lookAt.position = i_position; }

void Animator::SetLookAtWeight(float i_weight, float i_bodyWeight, float i_headWeight, float i_eyesWeight,
                               float i_clampWeight) {
  _lookAt.weight = Mathf::Clamp01(i_weight);
  _lookAt.bodyWeight = Mathf::Clamp01(i_bodyWeight);
  _lookAt.headWeight = Mathf::Clamp01(i_headWeight);
  _lookAt.eyesWeight = Mathf::Clamp01(i_eyesWeight);
  _lookAt.clampWeight = Mathf::Clamp01(i_clampWeight);
}

}  // namespace engine
