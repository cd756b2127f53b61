#pragma once
// Shop entries that cost rubies. UIBuyEnableChekcer greys an entry's button, title and icon
// while the player cannot buy it (too few rubies, or the entry switched off); UIRubyButton
// is a ruby-pack button (its click only sounds: the store drives the purchase); UIPanelCoin
// shows a count and widens its frame to fit.
#include <cstdint>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIBuyEnableChekcer : public engine::Behaviour {
 public:
  static constexpr float kCheckInterval = 1.f;

  void OnEnable() override;
  void Update() override;
  // Buyable now: switched on and enough rubies.
  bool IsBuyable() const;
  // Applies IsBuyable to the button, title and icon when it differs from the button's state.
  void Check();

  bool _isEnableButton = true;
  int32_t _price = 0;
  engine::ui::Button* _button = nullptr;
  engine::ui::Text* _textTitle = nullptr;
  engine::ui::Image* _imageIcon = nullptr;
  float _time = 0.f;
};

class UIRubyButton : public engine::Behaviour {
 public:
  void OnClick();
};

class UIPanelCoin : public engine::Behaviour {
 public:
  void Update() override;

  int32_t _coin = 0;
  engine::ui::Text* _text = nullptr;
  engine::Node* _rt = nullptr;
  float _add = 100.f;
};

}  // namespace rb
