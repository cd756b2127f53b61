#pragma once
// UIIntro: the short story before the first battle. It ends by itself after _delay - 1
// seconds, or at once with the skip button; the end animation then opens the battle.
#include <string>

#include "engine/behaviour.hpp"

namespace engine::ui {
class Button;
}

namespace rb {

class UIIntro : public engine::Behaviour {
 public:
  // Length of the "end" animation.
  static constexpr float kEndLength = 0.5f;

  void Start() override;
  void AnimEnd();
  // The end of the "end" animation.
  void ChangeToNextSecne();
  void OnClickSkip();
  bool IsEnding() const { return _isEnding; }

  float _delay = 1.f;
  engine::ui::Button* _btnSkip = nullptr;
  // The last animation asked for ("end").
  std::string _anim;

 private:
  bool _isEnding = false;
};

}  // namespace rb
