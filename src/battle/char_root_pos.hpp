#pragma once
// CharRootPos: every frame the root bone moves 10 % back toward the origin and its turn
// about the vertical axis is damped the same way.

#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace rb {

class CharRootPos : public engine::Behaviour {
 public:
  void Update() override;

  engine::Node* _trRoot = nullptr;
};

}  // namespace rb
