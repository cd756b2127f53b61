#pragma once
// UIIndicator: the spinning busy picture, turned _rzSpeed degrees a frame about the axis
// normal to the screen (negative: clockwise).
#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace rb {

class UIIndicator : public engine::Behaviour {
 public:
  void Activate(bool i_isActive);
  bool IsActive() const;
  void Update() override;

  engine::Node* _trIndicator = nullptr;
  float _rzSpeed = -1.5f;
};

}  // namespace rb
