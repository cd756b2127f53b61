/*
 * Runs a state machine over animation clips: a controller holds the states, parameters and
 * transitions, and each Animator keeps its own parameter values and its time within the current
 * state. Update calls Advance, which picks a transition, enters the new state and lets Run move
 * the time, deliver clip events and apply root motion, stopping at exit points on the way. Names
 * are resolved to indices once per controller revision, so changes to the controller must raise
 * the revision for animators to notice them. Event listeners may switch states or advance the
 * animator from inside a delivery; a generation counter tells the running code that this happened.
 */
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
// When the steps run out, the time left over in that call is dropped.
constexpr int kMaxStepsPerFrame = 64;         // bounds chains of instant transitions

// Clip times are divided by this value and not by the raw length, so a clip of length 0 cannot
// cause a division by zero.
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
// Checked while compiling, so a table that fails the uniqueness test stops the build.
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
  // A parameter is declared the first time a condition mentions it. One that exists already keeps
  // its type, and i_type is then ignored. Without an owner the condition is just stored.
  if (_owner != nullptr) {
    if (_owner->FindParameter(i_name) == nullptr) _owner->AddParameter(i_name, i_type);
    // Needed even when the parameter was known: the new condition has no resolved index yet, and
    // Resolve does nothing until the revision changes.
    ++_owner->_revision;
  }
  conditions.push_back({i_mode, std::move(i_name), i_threshold});
  return *this;
}

// The condition is a plain IF; what sets a trigger apart is its type, by which Consume clears it
// once the transition is taken.
AnimatorTransition& AnimatorTransition::Trigger(std::string i_name) {
  return Add(AnimatorConditionMode::IF, std::move(i_name), 0.f, AnimatorParameterType::TRIGGER);
}
AnimatorTransition& AnimatorTransition::If(std::string i_bool, bool i_value) {
  return Add(i_value ? AnimatorConditionMode::IF : AnimatorConditionMode::IF_NOT, std::move(i_bool), 0.f,
             AnimatorParameterType::BOOL);
}
// The threshold is stored as a float, which holds whole numbers exactly up to 16777216.
// ConditionsHold rounds both sides before comparing them.
AnimatorTransition& AnimatorTransition::IntEquals(std::string i_name, int i_value) {
  return Add(AnimatorConditionMode::EQUALS, std::move(i_name), static_cast<float>(i_value),
             AnimatorParameterType::INT);
}
AnimatorTransition& AnimatorTransition::IntNotEqual(std::string i_name, int i_value) {
  return Add(AnimatorConditionMode::NOT_EQUAL, std::move(i_name), static_cast<float>(i_value),
             AnimatorParameterType::INT);
}
// i_isInt only decides the type used if the parameter has to be declared. The comparison is strict
// either way: Greater 3 does not hold at 3.
AnimatorTransition& AnimatorTransition::Greater(std::string i_name, float i_value, bool i_isInt) {
  return Add(AnimatorConditionMode::GREATER, std::move(i_name), i_value,
             i_isInt ? AnimatorParameterType::INT : AnimatorParameterType::FLOAT);
}
AnimatorTransition& AnimatorTransition::Less(std::string i_name, float i_value, bool i_isInt) {
  return Add(AnimatorConditionMode::LESS, std::move(i_name), i_value,
             i_isInt ? AnimatorParameterType::INT : AnimatorParameterType::FLOAT);
}
// Counted in clip lengths, not seconds: 0.75 of a 2 s clip is 1.5 s. Values above 1 are kept and
// lie past the first pass of the clip.
AnimatorTransition& AnimatorTransition::ExitTime(float i_normalized) {
  hasExitTime = true;
  exitTime = std::max(0.f, i_normalized);
  return *this;
}
// Length of the blend in seconds; 0 gives the new state full weight at once.
AnimatorTransition& AnimatorTransition::Duration(float i_seconds) {
  duration = std::max(0.f, i_seconds);
  return *this;
}
// FindTransition looks at this flag for any-state transitions only; a transition declared from a
// state to itself is not held back by it.
AnimatorTransition& AnimatorTransition::NoSelf() {
  canTransitionToSelf = false;
  return *this;
}

// The first state added becomes the default one. Adding a name again replaces its clip and speed
// in place, so its index and the transitions that name it stay valid. A later AddState may move
// the list, so use the returned reference at once.
AnimatorState& AnimatorController::AddState(std::string i_name, AnimationClip i_clip, float i_speed) {
  ++_revision;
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

// Transitions are tried in the order they were added. Each has its own allocation, so the returned
// reference survives later additions while conditions are chained onto it. The states may be added
// afterwards, since names are looked up only in Resolve.
AnimatorTransition& AnimatorController::AddTransition(std::string i_from, std::string i_to) {
  auto t = std::make_unique<AnimatorTransition>();
  t->from = std::move(i_from);
  t->to = std::move(i_to);
  t->_owner = this;
  _transitions.push_back(std::move(t));
  ++_revision;
  return *_transitions.back();
}

// An empty source name is the mark for any state; Resolve turns it into kAnyState.
AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string i_to) {
  return AddTransition({}, std::move(i_to));
}

void AnimatorController::AddParameter(std::string i_name, AnimatorParameterType i_type, float i_default) {
  ++_revision;
  // A parameter declared again keeps its place in the list, because animators find their values by
  // that index. Animators already running keep their value and type until their controller is set
  // again.
  for (AnimatorParameter& p : _parameters) {
    if (p.name == i_name) {
      p.type = i_type;
      p.defaultValue = i_default;
      return;
    }
  }
  const std::uint32_t hash = AnimatorParam::HashOf(i_name);
  for (const AnimatorParameter& p : _parameters) {
    // Lookup through an AnimatorParam compares only hash and name length, so two names equal in
    // both would be mixed up. The parameter is still added, and lookup by full name tells them
    // apart.
    if (p.hash == hash && p.name.size() == i_name.size()) {
      LogError("AnimatorController : parameters \"" + p.name + "\" and \"" + i_name +
               "\" share a hash; set them by name");
    }
  }
  _parameters.push_back({std::move(i_name), i_type, i_default, hash});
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

int AnimatorController::StateIndex(std::string_view i_name) const {
  for (std::size_t i = 0; i < _states.size(); ++i) {
    if (_states[i].name == i_name) return static_cast<int>(i);
  }
  return -1;
}

int AnimatorController::ParameterIndex(std::string_view i_name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].name == i_name) return static_cast<int>(i);
  }
  return -1;
}

// Compares the hash and the length in place of the characters, which makes this lookup cheaper
// than the one by name. AddParameter reports the pairs it cannot tell apart.
int AnimatorController::ParameterIndex(const AnimatorParam& i_param) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i) {
    if (_parameters[i].hash == i_param.hash && _parameters[i].name.size() == i_param.name.size()) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Fills in the cached indices although it is const, and does so once per revision for all
// animators that share the controller. A name that is not found gets -1: a missing target is
// reported when the transition is taken, and a missing parameter is looked up by name in
// ConditionsHold.
void AnimatorController::Resolve() const {
  if (_resolvedRevision == _revision) return;
  for (const auto& t : _transitions) {
    t->fromIndex = t->from.empty() ? AnimatorTransition::kAnyState : StateIndex(t->from);
    t->toIndex = StateIndex(t->to);
    for (const AnimatorCondition& c : t->conditions) c.parameterIndex = ParameterIndex(c.parameter);
  }
  _resolvedRevision = _revision;
}

// --- animator ---------------------------------------------------------------------------

void Animator::SetController(std::shared_ptr<const AnimatorController> i_controller) {
  _controller = std::move(i_controller);
  // Everything tied to the old controller goes, including values set under undeclared names, so
  // parameters have to be set after the controller.
  _values.clear();
  _extraValues.clear();
  _warned.clear();
  // Cleared before Enter runs: Enter reads the name of the current state, and this pointer may
  // lead into a controller that the assignment above has just released.
  _state = nullptr;
  _stateIndex = -1;
  _previousState.clear();
  if (!_controller) {
    // Enter raises the generation in the other case. Here it is done by hand, so that a Run in
    // progress stops when a listener removes the controller.
    ++_generation;
    return;
  }
  _controller->Resolve();
  _controllerRevision = _controller->revision();
  _values.reserve(_controller->parameters().size());
  for (const AnimatorParameter& p : _controller->parameters()) {
    // Values are stored in the order of the controller's parameters, so one index serves both
    // lists. A trigger starts unset whatever its default says.
    _values.push_back({p.type, p.type == AnimatorParameterType::TRIGGER ? 0.f : p.defaultValue});
  }
  // Without any state this enters null, and Advance then does nothing until a state is played.
  Enter(_controller->FindState(_controller->defaultState()), 0.f, 0.f);
  _previousState.clear();
}

// Brings the animator up to date with a controller that was extended after SetController.
// Parameters are only ever appended, so the values already held keep their indices and just the
// tail is new.
void Animator::SyncController() {
  if (!_controller || _controllerRevision == _controller->revision()) return;
  _controller->Resolve();
  _controllerRevision = _controller->revision();
  const auto& params = _controller->parameters();
  // A parameter declared since: a value set under its name before moves into its place.
  for (std::size_t i = _values.size(); i < params.size(); ++i) {
    const AnimatorParameter& p = params[i];
    Value v{p.type, p.type == AnimatorParameterType::TRIGGER ? 0.f : p.defaultValue};
    const auto extra = std::find_if(_extraValues.begin(), _extraValues.end(),
                                    [&](const auto& e) { return e.first == p.name; });
    if (extra != _extraValues.end()) {
      // The stored value wins over the default: after SetInteger("Level", 3) on an undeclared
      // name, declaring Level later gives a slot that holds 3.
      v = extra->second;
      _extraValues.erase(extra);
    }
    _values.push_back(v);
  }
  // States added since may have moved the list: the index stays, the pointer is found again.
  _state = StateAt(_stateIndex);
}

// Any index outside the list gives null, including the -1 that Resolve stores for a missing
// target.
const AnimatorState* Animator::StateAt(int i_index) const {
  if (!_controller || i_index < 0) return nullptr;
  const auto& states = _controller->states();
  return static_cast<std::size_t>(i_index) < states.size() ? &states[static_cast<std::size_t>(i_index)] : nullptr;
}

// Only an enable that follows a disable resets, so a state played before the first enable is kept.
// The reset goes through SetController and therefore also drops values under undeclared names.
void Animator::OnEnable() {
  // Like a freshly loaded animator: back to the default state with default parameters, so a
  // panel shown again plays its opening from the start.
  if (_resetOnEnable && !keepStateOnDisable && _controller) SetController(_controller);
  _resetOnEnable = false;
}

void Animator::OnDisable() { _resetOnEnable = true; }

// Looks among the declared parameters first, then among the values kept under undeclared names.
// i_type matters only for a new entry; an existing one keeps its type. With i_create the result is
// never null. Use the pointer at once, since a later sync or a new entry can move the values.
Animator::Value* Animator::Param(std::string_view i_name, AnimatorParameterType i_type, bool i_create) {
  SyncController();
  if (_controller) {
    const int index = _controller->ParameterIndex(i_name);
    if (index >= 0 && static_cast<std::size_t>(index) < _values.size()) return &_values[static_cast<std::size_t>(index)];
  }
  for (auto& [name, value] : _extraValues) {
    if (name == i_name) return &value;
  }
  if (!i_create) return nullptr;
  if (_controller) {
    const std::string name(i_name);
    // One warning per name until the controller is set again, so a script that sets the same
    // unknown parameter each frame does not flood the log.
    if (std::find(_warned.begin(), _warned.end(), name) == _warned.end()) {
      _warned.push_back(name);
      LogWarning("Animator '" + (node() != nullptr ? node()->name() : std::string()) + "' : parameter \"" +
                 name + "\" does not exist");
    }
  }
  // The value is kept despite the warning: the getters can read it back, and SyncController moves
  // it into place if the parameter is declared later.
  _extraValues.emplace_back(std::string(i_name), Value{i_type, 0.f});
  return &_extraValues.back().second;
}

// The reading side can neither sync, warn nor create. An unknown name gives null, which the
// getters turn into 0 or false.
const Animator::Value* Animator::Param(std::string_view i_name) const {
  if (_controller) {
    const int index = _controller->ParameterIndex(i_name);
    // A parameter declared after the last sync has its default until then.
    if (const Value* v = ParamAt(index)) return v;
  }
  for (const auto& [name, value] : _extraValues) {
    if (name == i_name) return &value;
  }
  return nullptr;
}

// The trigger stays set until a transition that names it is taken or ResetTrigger is called, so it
// may wait over many frames.
void Animator::SetTrigger(std::string_view i_name) { Param(i_name, AnimatorParameterType::TRIGGER, true)->number = 1.f; }

// Tries the hash first and falls back to the full name, where an unknown parameter is warned about
// and stored.
Animator::Value* Animator::Param(const AnimatorParam& i_param, AnimatorParameterType i_type) {
  SyncController();
  if (_controller) {
    const int index = _controller->ParameterIndex(i_param);
    if (index >= 0 && static_cast<std::size_t>(index) < _values.size()) return &_values[static_cast<std::size_t>(index)];
  }
  return Param(i_param.name, i_type, true);
}

void Animator::SetTrigger(const AnimatorParam& i_param) { Param(i_param, AnimatorParameterType::TRIGGER)->number = 1.f; }

void Animator::SetBool(const AnimatorParam& i_param, bool i_value) {
  Param(i_param, AnimatorParameterType::BOOL)->number = i_value ? 1.f : 0.f;
}

void Animator::SetInteger(const AnimatorParam& i_param, int i_value) {
  Param(i_param, AnimatorParameterType::INT)->number = static_cast<float>(i_value);
}

void Animator::ResetTrigger(std::string_view i_name) {
  // Does not create: resetting an unknown trigger leaves no entry and no warning.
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
  // Integers live in a float, so reading one rounds to the nearest whole number instead of cutting
  // off the fraction.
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
  // The function returns a reference, so the "no state" answer needs a string that outlives the
  // call.
  static const std::string kNone;
  const AnimatorState* state = CurrentState();
  return state != nullptr ? state->name : kNone;
}

// Not limited to 1: at 5 s into a 2 s clip the result is 2.5, whether the clip loops or not.
float Animator::NormalizedTime() const {
  const AnimatorState* state = CurrentState();
  return state != nullptr ? _stateTime / ClipLength(*state) : 0.f;
}

// Share of the blend into the current state: 0.1 s into a blend of 0.25 s gives 0.4.
float Animator::TransitionWeight() const {
  return _blendDuration > 0.f ? Mathf::Clamp01(_blendTime / _blendDuration) : 1.f;
}

// Switches at once, with no blend and no look at conditions; triggers that are set stay set. The
// start is given in clip lengths, so 0.5 in a 2 s clip begins at 1 s. An unknown name leaves the
// current state running.
bool Animator::Play(std::string_view i_stateName, float i_normalizedTime) {
  SyncController();
  const AnimatorState* state = _controller ? _controller->FindState(i_stateName) : nullptr;
  if (state == nullptr) {
    LogWarning("Animator.Play : no state \"" + std::string(i_stateName) + "\"");
    return false;
  }
  Enter(state, std::max(0.f, i_normalizedTime) * ClipLength(*state), 0.f);
  return true;
}

void Animator::Enter(const AnimatorState* i_state, float i_time, float i_blend) {
  if (_state != nullptr) {
    // Kept as a copied name, because a pointer would not survive a change to the controller's
    // state list.
    _previousState = _state->name;
  } else {
    _previousState.clear();
  }
  _state = i_state;
  // i_state must point into the current controller's list, as the index is its distance from the
  // first element.
  _stateIndex = i_state != nullptr && _controller ? static_cast<int>(i_state - _controller->states().data()) : -1;
  _stateTime = i_time;
  // Makes the next Run include its start point, so an event lying exactly at the entry time is not
  // missed.
  _startPending = true;
  _blendTime = 0.f;
  _blendDuration = i_blend;
  // Raised on each entry, even into the same state, where comparing state pointers would show no
  // change.
  ++_generation;
}

// All conditions must hold, and an empty list holds. A parameter that cannot be found counts as 0,
// so IF_NOT is met and IF is not.
bool Animator::ConditionsHold(const AnimatorTransition& i_transition) const {
  for (const AnimatorCondition& c : i_transition.conditions) {
    const Value* v = c.parameterIndex >= 0 ? ParamAt(c.parameterIndex) : Param(c.parameter);
    const float value = v != nullptr ? v->number : 0.f;
    const bool isInt = v != nullptr && v->type == AnimatorParameterType::INT;
    bool holds = false;
    switch (c.mode) {
      case AnimatorConditionMode::IF: holds = Truthy(value); break;
      case AnimatorConditionMode::IF_NOT: holds = !Truthy(value); break;
      case AnimatorConditionMode::GREATER: holds = value > c.threshold; break;
      case AnimatorConditionMode::LESS: holds = value < c.threshold; break;
      case AnimatorConditionMode::EQUALS:
        // Integers are rounded on both sides before the comparison; other types must match
        // exactly.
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

// Called only for the transition that is taken, so a trigger is not lost when another condition of
// its transition fails. Parameters that are not triggers keep their values.
void Animator::Consume(const AnimatorTransition& i_transition) {
  for (const AnimatorCondition& c : i_transition.conditions) {
    Value* v = c.parameterIndex >= 0 && static_cast<std::size_t>(c.parameterIndex) < _values.size()
                   ? &_values[static_cast<std::size_t>(c.parameterIndex)]
                   : Param(c.parameter, AnimatorParameterType::TRIGGER, false);
    if (v != nullptr && v->type == AnimatorParameterType::TRIGGER) v->number = 0.f;
  }
}

namespace {

// A transition without conditions leaves at the end of the clip.
bool UsesExitTime(const AnimatorTransition& i_t) { return i_t.hasExitTime || i_t.conditions.empty(); }

// Without an exit time of its own, a transition that has no conditions gets fraction 1, the end of
// the first pass.
float ExitFraction(const AnimatorTransition& i_t) { return i_t.hasExitTime ? i_t.exitTime : 1.f; }

}  // namespace

// Returns the first transition in list order that may be taken now, or null. i_arrivedExit is the
// one whose exit point Advance has just reached, and null otherwise.
const AnimatorTransition* Animator::FindTransition(const AnimatorTransition* i_arrivedExit) const {
  if (!_controller || _state == nullptr) return nullptr;
  const auto& all = _controller->transitions();
  // Any-state transitions come first; they need a condition, else they would fire every frame.
  for (const auto& t : all) {
    if (t->fromIndex != AnimatorTransition::kAnyState || t->conditions.empty()) continue;
    // Without this check an any-state transition whose condition stays true would restart its own
    // target again and again.
    if (!t->canTransitionToSelf && t->toIndex == _stateIndex) continue;
    if (ConditionsHold(*t)) return t.get();
  }
  const float length = ClipLength(*_state);
  for (const auto& t : all) {
    if (t->fromIndex != _stateIndex) continue;
    // Transitions with conditions and no exit time skip this test and may leave at any moment. For
    // a one-shot clip of 2 s with exit 0.75 the way is open from 1.5 s on; the small margin
    // absorbs float rounding at that point.
    if (UsesExitTime(*t)) {
      // A looping state leaves only when its time crosses the exit point; a one-shot state
      // may leave any time after it.
      const bool reached = _state->clip.loop ? t.get() == i_arrivedExit
                                             : _stateTime >= ExitFraction(*t) * length - 1e-6f;
      if (!reached) continue;
    }
    // NextExitPoint has already checked the conditions of an arrived exit, but events delivered on
    // the way there may have changed the parameters since.
    if (ConditionsHold(*t)) return t.get();
  }
  return nullptr;
}

// Finds the nearest exit point ahead whose conditions hold now, so Advance can stop exactly there
// rather than overshoot. The returned time means something only when o_transition is not null.
float Animator::NextExitPoint(const AnimatorTransition** o_transition) const {
  *o_transition = nullptr;
  if (!_controller || _state == nullptr) return 0.f;
  const float length = ClipLength(*_state);
  float best = 0.f;
  for (const auto& t : _controller->transitions()) {
    if (t->fromIndex != _stateIndex || !UsesExitTime(*t) || !ConditionsHold(*t)) continue;
    const float e = ExitFraction(*t);
    float point = e * length;
    if (_state->clip.loop && e < 1.f) {
      // The next crossing of the fraction e of a loop, strictly ahead.
      float k = std::floor(_stateTime / length - e) + 1.f;
      if (k < 0.f) k = 0.f;
      // With a 2 s loop, e = 0.25 and the time at 3 s, k is floor(1.5 - 0.25) + 1 = 2 and the
      // point is 4.5 s, the crossing after those at 0.5 and 2.5.
      point = (k + e) * length;
      // Rounding can put the point at or before the present time; one more loop keeps it ahead, so
      // that Advance makes progress.
      if (point <= _stateTime) point += length;
    }
    // Points already passed are left out. A one-shot state can still leave through them, because
    // FindTransition accepts any time after the exit.
    if (point <= _stateTime) continue;
    // The strict comparison lets the transition added first win when two points coincide.
    if (*o_transition == nullptr || point < best) {
      best = point;
      *o_transition = t.get();
    }
  }
  return best;
}

void Animator::Advance(float i_seconds) {
  if (!_controller || _state == nullptr) return;
  SyncController();
  // Time never runs backwards: a negative product counts as 0, and so does a step that is not
  // finite.
  float remaining = std::isfinite(i_seconds) ? std::max(0.f, i_seconds * speed) : 0.f;
  // Added before any state is entered. Enter sets the blend time to 0, so a blend begun during
  // this call starts counting with the next one.
  _blendTime += remaining;
  // One transition per moment: after a state is entered, time must move (or an exit point
  // be reached) before the next check, so two states whose conditions point at each other
  // cannot flip back and forth within a frame.
  bool mayTransition = true;
  const AnimatorTransition* arrivedExit = nullptr;
  for (int step = 0; step < kMaxStepsPerFrame && _state != nullptr; ++step) {
    if (mayTransition) {
      if (const AnimatorTransition* t = FindTransition(arrivedExit)) {
        const AnimatorState* next = StateAt(t->toIndex);
        // Triggers are spent before the target is checked, so a trigger that leads to a missing
        // state does not repeat the warning each frame.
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
    // The state's own speed comes on top of the animator's; a negative one holds the state still.
    const float stateSpeed = std::max(0.f, _state->speed);
    if (remaining <= 0.f || stateSpeed <= 0.f) {
      // Even a still state shows its first frame: the events at time 0 fire.
      if (_startPending) Run(_stateTime, _stateTime);
      break;
    }
    const float target = _stateTime + remaining * stateSpeed;
    const AnimatorTransition* exit = nullptr;
    const float point = NextExitPoint(&exit);
    // Stops at the exit point if this step reaches it, so the events before it fire and the time
    // beyond it goes to the next state.
    const float stop = (exit != nullptr && point <= target) ? point : target;
    const float from = _stateTime;
    const unsigned generation = _generation;
    const float reachedAt = Run(from, stop);
    // Converts state time back into animator time. With 0.5 s left, state speed 2 and an exit 0.4
    // s ahead in state time, 0.2 s is used and 0.3 s remains.
    remaining = std::max(0.f, remaining - (reachedAt - from) / stateSpeed);
    if (_generation != generation) continue;  // a listener switched the state: the rest runs there
    // No exit was reached, so all the time has been used in this state.
    if (exit == nullptr || stop < point) break;
    mayTransition = true;
    // Handed to the next FindTransition, since a looping state may leave by an exit transition
    // only at the step that arrives there.
    arrivedExit = exit;
  }
  // Hours of an idle loop would wear away float precision; the phase is all that matters.
  if (_state != nullptr && _state->clip.loop) {
    const float length = ClipLength(*_state);
    // For a 1 s loop, 4100.25 becomes 1.25. The extra length keeps the time past the first pass,
    // so an exit at fraction 1 does not come up again.
    if (_stateTime > 4096.f * length) _stateTime = std::fmod(_stateTime, length) + length;
  }
}

// Moves the current state's time from i_from to i_to and delivers the events in between. Returns
// the time reached, which is that of the event whose listener switched the state, or i_to if none
// did.
float Animator::Run(float i_from, float i_to) {
  const AnimatorState* state = _state;
  const unsigned generation = _generation;
  const float length = ClipLength(*state);
  const bool includeStart = _startPending;
  // Cleared before any event is delivered: a listener may enter a state, which sets the flag again
  // for that state's own first run.
  _startPending = false;

  // Events in (from, to], or [from, to] on the state's first frame, in time order. The list
  // is borrowed from the animator (a listener that advances it again gets a fresh one), and
  // the controller is held so the names stay valid if a listener replaces it.
  std::vector<std::pair<float, const std::string*>> due = std::move(_due);
  due.clear();
  const std::shared_ptr<const AnimatorController> keep = _controller;
  // The open start keeps an event from firing twice where two runs meet: one at 0.5 fires in the
  // run from 0 to 0.5 and not in the run from 0.5 to 1.
  const auto inWindow = [&](float i_t) { return (includeStart ? i_t >= i_from : i_t > i_from) && i_t <= i_to; };
  if (state->clip.loop) {
    const float firstLoop = std::floor(i_from / length);
    const float lastLoop = std::floor(i_to / length);
    // Visits each pass of the loop that the step touches. For a 2 s clip going from 1.5 to 4.5, an
    // event at 0.5 is placed at 0.5, 2.5 and 4.5, and the last two fire.
    for (float k = firstLoop; k <= lastLoop; k += 1.f) {
      for (const AnimationEventKey& e : state->clip.events) {
        // An event stamped outside the clip is pulled to its nearest end, so it still fires.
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
  // Stable insertion sort: the list is a handful of events, and std::stable_sort takes a
  // heap buffer.
  for (std::size_t i = 1; i < due.size(); ++i) {
    // The strict comparison leaves events of equal time in the order of the clip's list.
    for (std::size_t j = i; j > 0 && due[j].first < due[j - 1].first; --j) std::swap(due[j], due[j - 1]);
  }

  float reached = i_from;
  const auto moveTo = [&](float i_t) {
    // Root motion is a distance per second of state time, added to the local position in
    // proportion to the time covered.
    if (applyRootMotion && node() != nullptr && i_t > reached) {
      node()->localPosition() += state->clip.rootMotion * (i_t - reached);
    }
    reached = i_t;
    _stateTime = i_t;
  };
  for (const auto& [at, name] : due) {
    // Time and position are brought up to the event before it is delivered, so a listener sees the
    // animator as it is at that moment.
    moveTo(at);
    Deliver(*name);
    // The state's time now belongs to the newly entered state and must not be overwritten, so the
    // remaining events are dropped. Advance spends the rest of the time there.
    if (_generation != generation) {
      _due = std::move(due);
      return at;
    }
  }
  moveTo(i_to);
  // Handing the list back keeps its memory for the next run.
  _due = std::move(due);
  return i_to;
}

void Animator::Deliver(const std::string& i_name) {
  if (node() != nullptr) {
    // Looked up again only when the node's components change; a receiver added by a
    // listener hears the next event, as with a snapshot.
    struct Depth {
      int& depth;
      // Counting by scope brings the depth back down even when a receiver throws.
      explicit Depth(int& i_depth) : depth(i_depth) { ++depth; }
      ~Depth() { --depth; }
      Depth(const Depth&) = delete;
      Depth& operator=(const Depth&) = delete;
    };
    if (node()->componentsVersion() != _eventVersion && _delivering > 0) {
      // The outer delivery still walks the cached list: this one takes its own copy.
      const Depth depth(_delivering);
      for (IAnimationEventReceiver* r : node()->GetComponents<IAnimationEventReceiver>()) r->OnAnimationEvent(i_name);
    } else {
      // Refilling is allowed only here, where no outer delivery is walking the list or the list is
      // still current.
      if (node()->componentsVersion() != _eventVersion) {
        node()->GetComponents<IAnimationEventReceiver>(_eventReceivers);
        _eventVersion = node()->componentsVersion();
      }
      const Depth depth(_delivering);
      for (std::size_t i = 0, n = _eventReceivers.size(); i < n; ++i) _eventReceivers[i]->OnAnimationEvent(i_name);
    }
  }
  // Listeners of the animator itself come after the node's receivers, and they hear the event even
  // if a receiver has switched the state.
  if (OnAnimationEvent.HasListeners()) OnAnimationEvent.Raise(i_name);
}

void Animator::Update() {
  // Comes before the IK calls, so receivers see the state and position of this frame. It also runs
  // without a node, which only the IK part needs.
  Advance(updateMode == AnimatorUpdateMode::UNSCALED_TIME ? Time::unscaledDeltaTime() : Time::deltaTime());
  if (node() == nullptr) return;
  // The receivers are looked up again only when the node's components change.
  if (node()->componentsVersion() != _ikVersion) {
    node()->GetComponents<IAnimatorIKReceiver>(_ikReceivers);
    _ikVersion = node()->componentsVersion();
  }
  for (std::size_t i = 0, n = _ikReceivers.size(); i < n; ++i) _ikReceivers[i]->OnAnimatorIK(0);
}

// --- inverse kinematics -----------------------------------------------------------------

void Animator::SetIKPosition(AvatarIKGoal i_goal, Vec3 i_position) {
  // The goal's numeric value is the index into _ik, so the enumeration must stay within the array.
  // The IK setters only store their values; nothing is posed here.
  _ik[static_cast<std::size_t>(i_goal)].position = i_position;
}

void Animator::SetIKRotation(AvatarIKGoal i_goal, Quat i_rotation) {
  _ik[static_cast<std::size_t>(i_goal)].rotation = i_rotation;
}

void Animator::SetIKPositionWeight(AvatarIKGoal i_goal, float i_weight) {
  // Weights are limited to the range from 0 to 1 on the way in, so 1.5 is stored as 1.
  _ik[static_cast<std::size_t>(i_goal)].positionWeight = Mathf::Clamp01(i_weight);
}

void Animator::SetIKRotationWeight(AvatarIKGoal i_goal, float i_weight) {
  _ik[static_cast<std::size_t>(i_goal)].rotationWeight = Mathf::Clamp01(i_weight);
}

void Animator::SetLookAtPosition(Vec3 i_position) { _lookAt.position = i_position; }

void Animator::SetLookAtWeight(float i_weight, float i_bodyWeight, float i_headWeight, float i_eyesWeight,
                               float i_clampWeight) {
  // Each weight is limited on its own and stored as given; the overall weight is not multiplied
  // into the others here.
  _lookAt.weight = Mathf::Clamp01(i_weight);
  _lookAt.bodyWeight = Mathf::Clamp01(i_bodyWeight);
  _lookAt.headWeight = Mathf::Clamp01(i_headWeight);
  _lookAt.eyesWeight = Mathf::Clamp01(i_eyesWeight);
  _lookAt.clampWeight = Mathf::Clamp01(i_clampWeight);
}

}  // namespace engine
