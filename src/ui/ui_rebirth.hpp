#pragma once
// UIRebirth: the revive scene after a rebirth. The scene fades in to its own music, shows
// the rebirth coins, and after _delay seconds opens the revive panel, where the coins buy
// revive skills for the new run. The revive button (or the back key) goes back to battle,
// with the new wallet and the skills bought written first.
#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIPanelFadeStart;

class UIRebirth : public engine::Behaviour {
 public:
  // After the revive button, the battle scene comes this many seconds later.
  static constexpr float kGameDelay = 3.f;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  void OpenRevivePanel();
  void OnClickRevive();
  bool IsReviving() const { return _isReviving; }

  float _delay = 3.f;
  UIPanelFadeStart* _panelFade = nullptr;
  engine::Node* _objPanelRevive = nullptr;
  engine::ui::Text* _textRebirthCoin = nullptr;
  engine::ui::Button* _btnRevive = nullptr;

 private:
  bool _isInit = false;
  bool _isReviving = false;
};

}  // namespace rb
