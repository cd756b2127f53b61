#pragma once
// RectMask: widgets below this node show and catch the pointer only inside its rect
// (a scroll view's viewport).
#include "engine/behaviour.hpp"

namespace engine::ui {

class RectMask : public Behaviour {
 public:
  static constexpr ComponentKind kKind = ComponentKind::RECT_MASK;
  RectMask() : Behaviour(kKind) {}
};

}  // namespace engine::ui
