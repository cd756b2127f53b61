#pragma once
// UILogo: the start panel's logo animation "open": the title grows from small to its size
// and fades in over kLength seconds, with a little overshoot; at its end onOpened is told
// (the start panel plays the logo voice then).
#include <functional>

#include "engine/behaviour.hpp"

namespace engine::ui {
class Text;
}

namespace rb {

class UILogo : public engine::Behaviour {
 public:
  static constexpr float kLength = 0.8f;

  void Open();
  void Update() override;
  bool IsPlaying() const { return _time >= 0.f; }

  engine::ui::Text* _text = nullptr;
  std::function<void()> onOpened;

 private:
  void Apply(float i_t);
  float _time = -1.f;
};

}  // namespace rb
