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
#include "engine/math.hpp"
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
  // View units around its centre that a tap may miss a small insect by.
  static constexpr float kFingerRadius = 0.35f;
  // The view's height fills the 1280-unit canvas.
  static constexpr float kCanvasUnitsPerUnit = 1280.f / (2.f * kViewHalfHeight);

  // Half the view's width in world units for the current screen.
  static float ViewHalfWidth();
  // A canvas point (origin bottom left, y up, as the pointer reports it) in view units.
  static engine::Vec2 ViewPointOfCanvas(engine::Vec2 i_canvasPoint);

  // Whether a view point lies on the insect's body, with a finger's margin around it.
  bool Covers(engine::Vec2 i_viewPoint) const;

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

  // A tap at a view point squashes the live insect on top there; false when it hit none.
  bool TapAt(engine::Vec2 i_viewPoint);

  // Prefab paths of the insect templates.
  std::vector<std::string> bugs;

 private:
  engine::Routine Spawn();
};

}  // namespace rb
