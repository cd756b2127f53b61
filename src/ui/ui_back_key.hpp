#pragma once
// UIBackKey: the one owner of the back key (Escape on the desktop). Whatever answers it (an
// alert, a panel's close button, the quit question of a screen) registers while it can take
// the key; one press goes to the front-most taker only, so one press does one thing.
//
// Front-most: the highest layer, and within a layer the one registered last (opened last).
// Every taker calls Dispatch() from its Update; the first call in a frame with the key down
// hands the press over, the later calls of that frame do nothing.
#include <functional>

namespace rb {

class UIBackKey {
 public:
  enum class LAYER : int { SCREEN = 0, PANEL = 1, ALERT = 2 };

  // Registers i_owner (again: moves it to the front of its layer).
  static void Register(const void* i_owner, LAYER i_layer, std::function<void()> i_onBack);
  static void Unregister(const void* i_owner);
  static bool IsRegistered(const void* i_owner);

  // Hands this frame's press, if any, to the front-most taker.
  static void Dispatch();
};

}  // namespace rb
