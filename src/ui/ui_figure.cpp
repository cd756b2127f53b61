/*
 * Turns pointer drags into a target angle and eases the shown angle towards it, giving up the drag
 * once the pointer falls to the drag line.
 */
#include "ui/ui_figure.hpp"

#include <algorithm>
#include <cmath>

#include "engine/input.hpp"
#include "engine/time.hpp"

namespace rb {

void Figure::Start() {
  _targetTurn = kStartTurn;
  _turn = kStartTurn;
}

void Figure::Update() {
  const float dt = engine::Time::deltaTime();
  const engine::Vec2 pos = engine::Input::pointerPosition();
  if (engine::Input::pointerDown()) {
    _isDrag = pos.y > _dragLine;
    _lastPos = pos;
  } else if (engine::Input::pointerHeld() && _isDrag) {
    if (pos.y > _dragLine) {
      _targetTurn += (pos.x > _lastPos.x ? -kTurnSpeed : kTurnSpeed) * dt;
      _lastPos = pos;
    } else {
      _isDrag = false;
    }
  }
  if (engine::Input::pointerUp()) _isDrag = false;
  // The share is capped at 1 so a long frame cannot overshoot: 0.05 s covers 40 percent of the
  // gap, 0.125 s or more covers all of it.
  _turn += (_targetTurn - _turn) * std::min(1.f, kFollow * dt);
}

float Figure::Facing() const {
  constexpr float kDegToRad = 3.14159265358979f / 180.f;
  return std::cos((_turn - kStartTurn) * kDegToRad);
}

}  // namespace rb
