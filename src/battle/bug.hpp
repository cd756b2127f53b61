#pragma once
// Decorative crawling insects of the battle scene, with no link to the rewards. Main keeps
// making insects from its templates; each Bug crawls across the view from one side to the
// other at its own size and speed, and a tap squashes it.
//
// Positions are world units of the battle's 2D view: the view is kViewHalfHeight units
// above and below its centre, and as wide as the screen's shape gives.
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/routine.hpp"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace rb {

class Bug : public engine::Behaviour {
 public:
  static constexpr const char* kPictureName = "beetle";
  static constexpr const char* kDeadFlag = "isDead";
  static constexpr float kViewHalfHeight = 5.f;
  static constexpr float kDeadLife = 1.f;

  // Half the view's width in world units for the current screen.
  static float ViewHalfWidth();

  void Start() override;
  void Update() override;

  // A tap on the insect.
  void OnTap();

  bool IsDead() const { return _isDead; }
  float Speed() const { return _speed; }
  float Scale() const { return _scale; }
  int SortingOrder() const { return _sortingOrder; }
  // +1 crawling right, -1 crawling left.
  float Direction() const { return _direction; }

  // --- template settings ----------------------------------------------------------------
  float minSpeed = 1.f;
  float maxSpeed = 5.f;
  engine::Animator* _anim = nullptr;

 private:
  engine::Node* _picture = nullptr;
  float _scale = 1.f;
  int _sortingOrder = 0;
  float _speed = 0.f;
  float _direction = 1.f;
  bool _isDead = false;
};

// The spawner: a random template at the origin, then a pause of 0 to 1 s, for as long as
// it lives.
class Main : public engine::Behaviour {
 public:
  static constexpr float kMaxPause = 1.f;

  void Start() override;

  // Prefab paths of the insect templates.
  std::vector<std::string> bugs;

 private:
  engine::Routine Spawn();
};

}  // namespace rb
