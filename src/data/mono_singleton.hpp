#pragma once
// MonoSingleton<T>: the base of the long-lived scene managers (UserData, PlayData,
// MissionManager, SoundManager ...). Instance() finds the T in the scene, or creates a
// node "(singleton) T" that survives scene changes. Once any T has been destroyed the
// run is taken to be ending and Instance() returns nullptr with a warning, so managers
// torn down late never resurrect one another.
//
//   class UserData : public rb::MonoSingleton<UserData> { ... };
//
// Callers must accept nullptr. A T may declare `static constexpr std::string_view
// TypeName` to name itself in the log lines; otherwise its class name is used.
//
// Main thread only, like the scene it searches: no worker (sound rendering, the save
// writer, web requests) asks for one, so Instance() takes no lock; the found instance is
// returned at the cost of two loads.
#include <string>

#include "data/singleton.hpp"
#include "engine/behaviour.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/world.hpp"

namespace rb {

template <class T>
class MonoSingleton : public engine::Behaviour {
 public:
  static T* Instance() {
    if (applicationIsQuitting) {
      engine::LogWarning("[Singleton] Instance '" + TypeNameOf<T>() +
                         "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    if (_instance == nullptr) {
      const std::vector<T*> found = engine::World::FindObjectsOfType<T>();
      SetInstance(found.empty() ? nullptr : found.front());
      if (found.size() > 1) {
        engine::LogError(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
            "Reopening the scene might fix it.");
        return _instance;
      }
      if (_instance == nullptr) {
        engine::Node* node = engine::World::Current().CreateNode("(singleton) " + TypeNameOf<T>());
        T* created = node->AddComponent<T>();
        // Awake may already have asked for the instance and found this one.
        if (_instance == nullptr) {
          SetInstance(created);
        }
        engine::World::DontDestroyOnLoad(node);
        engine::Log("[Singleton] An instance of " + TypeNameOf<T>() + " is needed in the scene, so '" +
                    node->name() + "' was created with DontDestroyOnLoad.");
      } else {
        engine::Log("[Singleton] Using instance already created: " + _instance->node()->name());
      }
    }
    return _instance;
  }

  // Does nothing: calling it through Instance() forces the instance into being.
  virtual void CheckInstance() {}

  static bool IsApplicationQuitting() { return applicationIsQuitting; }

  // Back to a fresh run: no instance, not quitting.
  static void ResetStatics() {
    _instance = nullptr;
    _instanceBase = nullptr;
    applicationIsQuitting = false;
  }

  MonoSingleton(const MonoSingleton&) = delete;
  MonoSingleton& operator=(const MonoSingleton&) = delete;

 protected:
  MonoSingleton() { RegisterResetOnce(); }

  // Any T going away (a quit, a scene teardown) ends the singleton for the run.
  ~MonoSingleton() override {
    applicationIsQuitting = true;
    if (_instanceBase == this) {
      _instance = nullptr;
      _instanceBase = nullptr;
    }
  }

 private:
  static void SetInstance(T* i_instance) {
    _instance = i_instance;
    _instanceBase = i_instance;
  }

  static void RegisterResetOnce() {
    static const bool s_registered = [] {
      detail::RegisterStaticReset(&MonoSingleton::ResetStatics);
      return true;
    }();
    (void)s_registered;
  }

  static inline T* _instance = nullptr;
  // The same object seen as its base, for the check in the destructor (T is gone by then).
  static inline MonoSingleton* _instanceBase = nullptr;
  static inline bool applicationIsQuitting = false;
};

}  // namespace rb
