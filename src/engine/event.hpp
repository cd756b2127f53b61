#pragma once
// Event<Args...>: a list of listeners, raised with Raise(args...).
//
//   engine::Event<double> _delDamaged;
//   _delDamaged.Add<&UIGame::OnDamaged>(this);    // the (object, member) pair is the listener
//   _delDamaged.Remove<&UIGame::OnDamaged>(this);
//   _delDamaged.Add(this, [this](double d) { ... });   // a lambda, keyed by any pointer
//   _delDamaged.Raise(12.0);
//
// Raising works on the list as it was when the raise began: a listener added during a raise is
// first called by the next raise, and one removed during a raise is not called afterwards.
// Like C# delegates, the same listener may be added twice; Remove takes out the last one added.
// A listener whose object is a Behaviour is dropped once that behaviour is destroyed.
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
template <auto Member>
struct MemberTag {
  static constexpr char value = 0;
};
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Function = std::function<void(Args...)>;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  template <auto Member, class C>
  void Add(C* i_object) {
    Insert(i_object, &detail::MemberTag<Member>::value,
           [i_object](Args... i_args) { (i_object->*Member)(i_args...); }, LifetimeOf(i_object));
  }
  template <auto Member, class C>
  void Remove(C* i_object) {
    Erase(i_object, &detail::MemberTag<Member>::value);
  }
  void Add(const void* i_key, Function i_function) {
    Insert(i_key, nullptr, std::move(i_function), {});
  }
  void Remove(const void* i_key) { Erase(i_key, nullptr); }

  bool HasListeners() const {
    for (const auto& l : _listeners) {
      if (Alive(*l)) return true;
    }
    return false;
  }
  std::size_t ListenerCount() const {
    std::size_t n = 0;
    for (const auto& l : _listeners) n += Alive(*l) ? 1u : 0u;
    return n;
  }

  void Raise(Args... i_args) {
    const std::size_t count = _listeners.size();
    ++_raising;
    for (std::size_t i = 0; i < count; ++i) {
      Listener& l = *_listeners[i];  // entries are heap-held: stable while the list grows
      if (Alive(l)) l.function(i_args...);
    }
    if (--_raising == 0) Compact();
  }

  void Clear() {
    for (auto& l : _listeners) l->removed = true;
    if (_raising == 0) Compact();
  }

 private:
  struct Listener {
    const void* object;
    const void* member;  // nullptr for keyed functions
    Function function;
    std::weak_ptr<const void> lifetime;
    bool tracked;  // lifetime set: the object is a behaviour
    bool removed;
  };

  template <class C>
  static std::weak_ptr<const void> LifetimeOf(C* i_object) {
    if constexpr (requires {
                    { i_object->lifetime() } -> std::convertible_to<std::weak_ptr<const void>>;
                  }) {
      return i_object->lifetime();
    } else {
      return {};
    }
  }
  static bool Alive(const Listener& i_l) {
    return !i_l.removed && (!i_l.tracked || !i_l.lifetime.expired());
  }

  void Insert(const void* i_object, const void* i_member, Function i_function,
              std::weak_ptr<const void> i_lifetime) {
    const bool tracked = !i_lifetime.expired();
    _listeners.push_back(std::make_unique<Listener>(
        Listener{i_object, i_member, std::move(i_function), std::move(i_lifetime), tracked, false}));
  }
  void Erase(const void* i_object, const void* i_member) {
    for (std::size_t i = _listeners.size(); i-- > 0;) {
      Listener& l = *_listeners[i];
      if (!l.removed && l.object == i_object && l.member == i_member) {
        l.removed = true;
        break;
      }
    }
    if (_raising == 0) Compact();
  }
  void Compact() {
    std::erase_if(_listeners, [](const std::unique_ptr<Listener>& l) { return !Alive(*l); });
  }

  std::vector<std::unique_ptr<Listener>> _listeners;
  int _raising = 0;
};

}  // namespace engine
