#pragma once
// Singleton<T>: the base of plain (non-scene) objects that exist once per run, created
// on first use through T's private parameterless constructor:
//
//   class GameConfig : public rb::Singleton<GameConfig> {
//     friend class rb::Singleton<GameConfig>;
//     GameConfig();
//   };
//
// A T that anyone may construct could not stay single, so Instance() refuses it at run
// time by throwing std::logic_error ("<T> has at least one accesible ctor making it
// impossible to enforce singleton behaviour"). That is the only exception game code
// has to expect from this base, and it points at a programming error, not at data.
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace rb {

// A readable class name without namespaces or template noise: "UserData".
std::string ReadableTypeName(const std::type_info& i_type);

// T::TypeName when T declares `static constexpr std::string_view TypeName`, else the
// demangled class name.
template <class T>
std::string TypeNameOf() {
  if constexpr (requires { std::string_view{T::TypeName}; }) {
    return std::string(std::string_view{T::TypeName});
  } else {
    return ReadableTypeName(typeid(T));
  }
}

namespace detail {
// Registers a reset of a template's static state with the engine's list of resets,
// so every test starts from a clean run.
void RegisterStaticReset(void (*i_reset)());
}  // namespace detail

template <class T>
class Singleton {
 public:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static T& Instance() {
    if (!_instance) {
      std::lock_guard<std::mutex> lock(_syncobj);
      if (!_instance) {
        if constexpr (std::is_default_constructible_v<T>) {
          throw std::logic_error(TypeNameOf<T>() +
                                 " has at least one accesible ctor making it impossible to enforce "
                                 "singleton behaviour");
        } else {
          RegisterResetOnce();
          _instance.reset(new T());
        }
      }
    }
    return *_instance;
  }

  static bool HasInstance() { return _instance != nullptr; }

  // Forgets the instance; the next Instance() creates a fresh one (tests, a new run).
  static void ResetInstance() {
    std::lock_guard<std::mutex> lock(_syncobj);
    _instance.reset();
  }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;

 private:
  static void RegisterResetOnce() {
    static const bool s_registered = [] {
      detail::RegisterStaticReset(&Singleton::ResetInstance);
      return true;
    }();
    (void)s_registered;
  }

  static inline std::unique_ptr<T> _instance;
  static inline std::mutex _syncobj;
};

}  // namespace rb
