#pragma once
// UIRageBar: the rage gauge and button of the battle screen. It shows the charge while the
// gauge fills, a fire and a continuous bounce when it is full, and the time left while a
// rage runs. Its widgets are set by the screen that builds it; any may be missing.
#include <functional>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Graphic;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class RageManager;

class UIRageBar : public engine::Behaviour {
 public:
  static constexpr int kFontSizeReady = 60;
  static constexpr int kFontSizeCharging = 40;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // The rage button.
  void OnClickRage();

  // The bounce animation: StartBounce(true) bounces until StartBounce(false); false alone
  // is a single bounce. The screen builder connects it to its animation.
  using BounceFn = std::function<void(bool i_isStart)>;

  // Last readiness shown.
  bool IsReady() const { return _isReady; }
  // The bounce was last asked to run continuously.
  bool IsBouncing() const { return _isBouncing; }
  int BounceOnceCount() const { return _bounceOnceCount; }

  // --- scene-set widgets ------------------------------------------------------------------
  engine::ui::Slider* _sliderRagePt = nullptr;
  engine::ui::Slider* _sliderRageOn = nullptr;
  engine::ui::Button* _buttonRage = nullptr;
  engine::ui::Text* _textRage = nullptr;
  // The outline effect of the gauge: its colour reddens with the charge.
  engine::ui::Graphic* _outline = nullptr;
  engine::Node* _objFire = nullptr;
  engine::Node* _objRagePt = nullptr;
  engine::Node* _objRageOn = nullptr;
  BounceFn _actBounce;
  // Taken from the controller when the bar starts unless set before.
  RageManager* _rageManager = nullptr;
  bool _isReady = false;

 private:
  void StartBounce(bool i_isStart);
  static void SetActive(engine::Node* i_node, bool i_active);

  bool _isBouncing = false;
  int _bounceOnceCount = 0;
};

}  // namespace rb
