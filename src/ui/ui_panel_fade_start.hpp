#pragma once
// UIPanelFadeStart: the fade of a scene's start. Every frame the alpha moves by
// _fadeSpeed per second, down when fading out (the node deactivates itself at 0), up
// otherwise (held at 1). With the defaults the screen starts black and clears in a second.
#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine::ui {
class Image;
}

namespace rb {

class UIPanelFadeStart : public engine::Behaviour {
 public:
  void FadeStart(bool i_isFadeOut);
  void Update() override;

  engine::ui::Image* _imageFade = nullptr;
  engine::Color _color = engine::Color::black();  // its alpha is replaced by _alpha
  float _fadeSpeed = 1.f;
  float _alpha = 1.f;
  bool _isFadeOut = true;
};

}  // namespace rb
