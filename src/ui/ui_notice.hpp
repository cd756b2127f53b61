#pragma once
// UINotice: the start screen's notice panel, with the application version ("Ver. 1.0.0").
#include <string>

#include "engine/behaviour.hpp"

namespace engine::ui {
class Text;
}

namespace rb {

class UINotice : public engine::Behaviour {
 public:
  static std::string VersionText();

  void OnClickOK();
  void Start() override;
  // The back key closes it like OK.
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  engine::ui::Text* _textVer = nullptr;
};

}  // namespace rb
