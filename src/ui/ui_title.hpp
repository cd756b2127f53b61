#pragma once
// UITitle: the title screen. It runs the start-up sequence, fills the loading bar over
// _delay seconds and then goes on to the intro.
#include <string>

#include "engine/behaviour.hpp"

namespace engine::ui {
class Slider;
class Text;
}  // namespace engine::ui

namespace rb {

class UITitle : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;
  void GoGameScene();

  engine::ui::Slider* _slider = nullptr;
  float _delay = 1.f;
  engine::ui::Text* _textVersion = nullptr;
};

// "TEXT_VERSION" + ". " + the application's version.
std::string VersionText();

}  // namespace rb
