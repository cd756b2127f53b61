#pragma once
// Figure: a displayed fighter the player turns by dragging (the costume room's preview).
// Its target turn starts at -180 degrees about the vertical axis (facing the viewer's
// side); a drag that starts above the drag line turns the target by 500 degrees a second,
// right for a drag to the right, left otherwise; every frame the shown turn closes in on
// the target. The look draws it from its CostumeChange and Turn().
#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace rb {

class CostumeChange;

class Figure : public engine::Behaviour {
 public:
  static constexpr float kStartTurn = -180.f;
  static constexpr float kTurnSpeed = 500.f;
  // 900 pixels of the 1920-pixel phone screen the room was laid out for, in canvas units
  // from the bottom.
  static constexpr float kDragLine = 600.f;
  // Share of the way to the target covered per second.
  static constexpr float kFollow = 8.f;

  void Start() override;
  void Update() override;

  // Degrees about the vertical axis now shown.
  float Turn() const { return _turn; }
  float TargetTurn() const { return _targetTurn; }
  bool IsDragging() const { return _isDrag; }
  // Left-right squeeze of the drawn figure: 1 seen from her side at -180, -1 turned round.
  float Facing() const;

  CostumeChange* _costume = nullptr;
  float _dragLine = kDragLine;

 private:
  float _turn = kStartTurn;
  float _targetTurn = kStartTurn;
  bool _isDrag = false;
  engine::Vec2 _lastPos{};
};

}  // namespace rb
