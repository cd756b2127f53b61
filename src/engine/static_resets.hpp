#pragma once
// Process-wide state (singletons, registries) registers a reset here once, so that a test
// fixture can bring the process back to a clean state with RunAll(). World::Reset does not
// call it.
//
//   template <class T> class MonoSingleton : public engine::Behaviour {
//     static inline T* _instance = nullptr;
//     static inline const bool s_reset = engine::StaticResets::Register([] { _instance = nullptr; });
//     ...
//   };
// (A static data member of a template is only created when used: read s_reset in Instance.)
#include <functional>

namespace engine {

class StaticResets {
 public:
  // Returns true, so that it can initialise a static.
  static bool Register(std::function<void()> i_reset);
  // Runs every reset in registration order.
  static void RunAll();
};

}  // namespace engine
