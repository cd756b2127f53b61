#pragma once
// EventSystem: turns engine::Input's pointer into presses, clicks and drags on widgets
// (pointer_handler.hpp says who gets what). Put one on a kept node created before the
// screens' behaviours, so it runs first in each frame; the queries below also run the
// frame's work on first use, so the answers are right whoever asks first.
//
// For the battle field, which is struck by taps that no widget wants:
//   PointerOverUI()     the pointer is over a raycast target now (check it on a press);
//   TookTapThisFrame()  a widget's click handler took a tap in this frame (check on release).
#include <memory>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/ui/pointer_handler.hpp"

namespace engine::ui {

class EventSystem : public Behaviour {
 public:
  // The event system that handles the pointer: the last one enabled.
  static EventSystem* current();

  static bool PointerOverUI();
  static bool TookTapThisFrame();

  // Canvas units the pointer may move from the press before it becomes a drag.
  float dragThreshold = 10.f;

  // The frame's pointer work; runs once per frame, whoever calls it first.
  void ProcessFrame();

  bool isPressing() const { return _press.handler != nullptr; }
  bool isDragging() const { return _drag.handler != nullptr; }
  Node* pressedTarget() const { return _pressTarget; }

  void OnEnable() override;
  void OnDisable() override;
  void Update() override { ProcessFrame(); }

 private:
  struct HandlerRef {
    IPointerHandler* handler = nullptr;
    Behaviour* behaviour = nullptr;
    std::weak_ptr<const void> lifetime;
    bool Alive() const { return handler != nullptr && !lifetime.expired(); }
    void Clear() { *this = {}; }
  };

  void Press(Vec2 i_input);
  void Move(Vec2 i_input);
  void Release(Vec2 i_input);
  void CancelPress();
  Vec2 ToCanvas(Vec2 i_input) const;

  int _frame = -1;
  bool _over = false;
  int _overFrame = -1;  // the frame _over was computed in
  bool _tookTap = false;
  HandlerRef _press;
  HandlerRef _drag;
  Node* _pressTarget = nullptr;
  std::weak_ptr<const void> _pressTargetAlive;
  bool _pressActive = false;  // a press began over the UI and is not released yet
  bool _clickCancelled = false;
  float _canvasHeight = 1280.f;
  PointerEventData _data;
};

}  // namespace engine::ui
