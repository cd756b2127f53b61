#pragma once
// UICloseButton: the close button every panel carries. A click (or the back key, when its
// panel is the front-most taker of UIBackKey) plays the click sound and the button's press
// animation, sends "PanelClose" to the panel's components that answer it, and deactivates
// the panel 0.3 s later. Until then the panel is closing: a panel opened again meanwhile
// (UIPanel::Open) drops the pending hide and opens afresh.
#include "engine/behaviour.hpp"

namespace engine {
class Animator;
class Node;
namespace ui {
class Button;
}
}  // namespace engine

namespace rb {

class UICloseButton : public engine::Behaviour {
 public:
  static constexpr float kCloseDelay = 0.3f;

  // Sets the press animation (disabled until pressed) and the panel; either may be null.
  void Setup(engine::Animator* i_anim, engine::Node* i_objPanel);

  void OnClickClose();
  void PanelClose();
  void OnAniEnd();
  // Pressed, and its panel not hidden yet.
  bool IsClosing() const { return _isClosing; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::Animator* _anim = nullptr;
  engine::Node* _objPanel = nullptr;

 private:
  void BindButton();
  void HookAnimation();

  engine::ui::Button* _button = nullptr;
  engine::Animator* _hookedAnim = nullptr;
  bool _isClosing = false;
};

}  // namespace rb
