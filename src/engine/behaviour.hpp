#pragma once
// Behaviour: the base of every scene component. The world calls, in this order:
//   Awake      once, when the component is added (AddComponent)
//   OnEnable   whenever it becomes enabled on a node active in the hierarchy
//   Start      once, at the start of the first frame in which it is enabled (before its first
//              Update)
//   Update / LateUpdate   every frame while enabled and active
//   OnDisable  whenever it stops being enabled-and-active (and before OnDestroy)
//   OnDestroy  once, when the component or its node is destroyed (end of the frame)
//   OnApplicationPause(bool), OnApplicationQuit   from the front end
//
// Delayed calls by name: Invoke(&Rock::Break, 0.5f). The (behaviour, member) pair is the name;
// they run on game time, after Update, keep running while the behaviour is disabled and die
// when it is destroyed. Routines (see routine.hpp) die when it is destroyed or its node is
// deactivated.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <typeinfo>

#include "engine/routine.hpp"

namespace engine {

class Node;
class World;

namespace detail {
// A member function pointer as a comparable value: the "name" of a delayed call.
struct MethodKey {
  std::type_index type = typeid(void);
  std::array<unsigned char, 2 * sizeof(void*)> bytes{};

  template <class M>
  static MethodKey Of(M i_method) {
    static_assert(sizeof(M) <= sizeof(bytes), "unsupported member function pointer");
    MethodKey key{typeid(M), {}};
    std::memcpy(key.bytes.data(), &i_method, sizeof(M));
    return key;
  }
  bool operator==(const MethodKey&) const = default;
};

// A bound delayed call: the object and a thunk that calls the member the key names. Plain
// data, so scheduling a call allocates nothing (a std::function of a member pointer would).
struct BoundCall {
  void* self = nullptr;
  void (*thunk)(void* i_self, const MethodKey& i_key) = nullptr;
  explicit operator bool() const { return self != nullptr && thunk != nullptr; }
  void operator()(const MethodKey& i_key) const { thunk(self, i_key); }
};
}  // namespace detail

// Engine component families that a frame looks up on many nodes (every widget's canvas
// groups, the canvas above it): a tag on the component and a mask on its node replace a
// dynamic_cast per node and ancestor.
enum class ComponentKind : std::uint8_t { OTHER = 0, CANVAS = 1, CANVAS_GROUP = 2, GRAPHIC = 3, RECT_MASK = 4 };

class Behaviour {
 public:
  Behaviour();
  virtual ~Behaviour();
  Behaviour(const Behaviour&) = delete;
  Behaviour& operator=(const Behaviour&) = delete;

  Node* node() const { return _node; }
  World& world() const;
  ComponentKind kind() const { return _kind; }

  bool enabled() const { return _enabled; }
  void SetEnabled(bool i_enabled);
  bool isActiveAndEnabled() const;

  // The base Update and LateUpdate only note that a class does not override them, so the
  // world stops calling them; an override never calls the base.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { _noUpdate = true; }
  virtual void LateUpdate() { _noLateUpdate = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*i_paused*/) {}
  virtual void OnApplicationQuit() {}

  // --- delayed calls --------------------------------------------------------------------
  template <class T>
  void Invoke(void (T::*i_method)(), float i_seconds) {
    ScheduleInvoke(detail::MethodKey::Of(i_method), Bind(i_method), i_seconds, -1.f);
  }
  // First call after i_first seconds, then every i_repeat seconds (at least 1e-5 s).
  template <class T>
  void InvokeRepeating(void (T::*i_method)(), float i_first, float i_repeat) {
    ScheduleInvoke(detail::MethodKey::Of(i_method), Bind(i_method), i_first,
                   i_repeat < 1e-5f ? 1e-5f : i_repeat);
  }
  template <class T>
  void CancelInvoke(void (T::*i_method)()) {
    CancelInvokeKey(detail::MethodKey::Of(i_method));
  }
  void CancelInvoke();
  template <class T>
  bool IsInvoking(void (T::*i_method)()) const {
    return IsInvokingKey(detail::MethodKey::Of(i_method));
  }
  bool IsInvoking() const;

  // --- routines -------------------------------------------------------------------------
  // Runs the routine at once up to its first wait, then once per frame. Fails (empty handle,
  // error logged) when the node is inactive or the behaviour is being destroyed.
  RoutineHandle StartCoroutine(Routine i_routine);
  void StopCoroutine(RoutineHandle i_handle);
  void StopAllCoroutines();
  bool IsRunning(RoutineHandle i_handle) const;

  // Expires when the behaviour is destroyed; events use it to drop dead listeners.
  std::weak_ptr<const void> lifetime() const { return _lifetime; }

 protected:
  // For the engine's tagged families only (the base class of the family sets it).
  explicit Behaviour(ComponentKind i_kind) : Behaviour() { _kind = i_kind; }

 private:
  friend class Node;
  friend class World;

  template <class T>
  detail::BoundCall Bind(void (T::*)()) {
    T* self = dynamic_cast<T*>(this);
    if (self == nullptr) return {};
    return {self, [](void* i_self, const detail::MethodKey& i_key) {
              void (T::*method)() = nullptr;
              std::memcpy(&method, i_key.bytes.data(), sizeof method);
              (static_cast<T*>(i_self)->*method)();
            }};
  }
  void ScheduleInvoke(const detail::MethodKey& i_key, detail::BoundCall i_call, float i_delay, float i_repeat);
  void CancelInvokeKey(const detail::MethodKey& i_key);
  bool IsInvokingKey(const detail::MethodKey& i_key) const;

  // Called by the node and the world: OnEnable/OnDisable only on a real change.
  void RefreshLive();
  // Calls a lifecycle method; an exception is logged and does not reach the frame loop.
  void Call(void (Behaviour::*i_callback)());
  void CallPause(bool i_paused);

  Node* _node = nullptr;
  bool _enabled = true;
  bool _live = false;        // OnEnable called, OnDisable not yet
  bool _started = false;
  bool _destroying = false;  // marked by World::Destroy, or its node is
  bool _destroyed = false;   // OnDestroy called
  bool _noUpdate = false;    // the base Update ran: the class has none
  bool _noLateUpdate = false;
  ComponentKind _kind = ComponentKind::OTHER;
  std::uint64_t _order = 0;  // creation order, the key of the world's phase lists
  std::shared_ptr<const void> _lifetime;
};

}  // namespace engine
