/*
 * Turns changes of the enabled flag, the node's activity and destruction into OnEnable and
 * OnDisable calls, and passes delayed calls and routines on to the world that owns their
 * schedules. RefreshLive compares the wanted state with the last one reported, so repeated
 * refreshes call nothing. Off a node, scheduling and starting log an error, while cancelling and
 * querying quietly do nothing or answer false.
 */
#include "engine/behaviour.hpp"

#include <exception>

#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"

namespace engine {

// The byte's value means nothing; only its ownership count matters, which lifetime() hands out as
// a weak pointer.
Behaviour::Behaviour() : _lifetime(std::make_shared<char>(0)) {}

Behaviour::~Behaviour() = default;

// Needs a node: callers in this class check _node first.
World& Behaviour::world() const { return _node->world(); }

void Behaviour::SetEnabled(bool i_enabled) {
  if (_enabled == i_enabled) return;
  _enabled = i_enabled;
  if (_node != nullptr) RefreshLive();
}

bool Behaviour::isActiveAndEnabled() const {
  return _enabled && !_destroyed && _node != nullptr && _node->activeInHierarchy();
}

void Behaviour::RefreshLive() {
  const bool live = isActiveAndEnabled();
  if (live == _live) return;
  // Set before the callback, because the callback may change the state again: SetEnabled(false)
  // inside OnEnable comes back here, sees _live true and runs OnDisable nested.
  _live = live;
  if (live && _node != nullptr) world().OnLive(this);
  Call(live ? &Behaviour::OnEnable : &Behaviour::OnDisable);
}

void Behaviour::Call(void (Behaviour::*i_callback)()) {
  try {
    (this->*i_callback)();
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    LogError("Behaviour : unknown exception");
  }
}

void Behaviour::CallPause(bool i_paused) {
  try {
    OnApplicationPause(i_paused);
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    LogError("Behaviour : unknown exception");
  }
}

void Behaviour::ScheduleInvoke(const detail::MethodKey& i_key, detail::BoundCall i_call, float i_delay,
                               float i_repeat) {
  if (_node == nullptr || !i_call) {
    LogError("Behaviour.Invoke : the method does not belong to a behaviour on a node");
    return;
  }
  // A call scheduled from or after OnDestroy is dropped without an error.
  if (_destroyed) return;
  world().AddInvoke(this, i_key, i_call, i_delay, i_repeat);
}

void Behaviour::CancelInvokeKey(const detail::MethodKey& i_key) {
  if (_node != nullptr) world().CancelInvokes(this, &i_key);
}

void Behaviour::CancelInvoke() {
  if (_node != nullptr) world().CancelInvokes(this, nullptr);
}

bool Behaviour::IsInvokingKey(const detail::MethodKey& i_key) const {
  return _node != nullptr && world().HasInvoke(this, &i_key);
}

bool Behaviour::IsInvoking() const { return _node != nullptr && world().HasInvoke(this, nullptr); }

RoutineHandle Behaviour::StartCoroutine(Routine i_routine) {
  if (_node == nullptr) {
    LogError("Behaviour.StartCoroutine : the behaviour is not on a node");
    return {};
  }
  return world().StartRoutine(this, std::move(i_routine));
}

void Behaviour::StopCoroutine(RoutineHandle i_handle) {
  if (_node != nullptr) world().StopRoutine(this, i_handle);
}

void Behaviour::StopAllCoroutines() {
  if (_node != nullptr) world().StopRoutines(this);
}

bool Behaviour::IsRunning(RoutineHandle i_handle) const {
  return _node != nullptr && world().IsRoutineRunning(this, i_handle);
}

}  // namespace engine
