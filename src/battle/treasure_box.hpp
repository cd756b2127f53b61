#pragma once
// UITreasureBox: the flying insect on the battle canvas. It crosses the screen on a sine
// path; a tap pays its reward through the controller, and once past the far edge it
// escapes. Its world position is handed to the gem-box manager every frame (the fighter
// looks at it).
#include <functional>

#include "battle/gem_box_manager.hpp"
#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Animator;
class Node;
namespace ui {
class Button;
}
}  // namespace engine

namespace rb {

class UITreasureBox : public engine::Behaviour {
 public:
  static constexpr float kStartX = 503.f;
  static constexpr float kEscapeX = 540.f;
  static constexpr float kMinY = -100.f;
  static constexpr float kMaxY = 400.f;
  static constexpr float kScreenDepth = 7.f;
  static constexpr float kHideDelay = 0.3f;

  // Canvas units per second of each kind.
  static float SpeedOf(BUGTYPE i_bugType);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Starts a flight (the battle screen's "SetBugType" message).
  void SetBugType(BUGTYPE i_bugType);
  // Its button: the first tap pays, later ones do nothing.
  void OnClickTreasureBox();
  // Hides the insect.
  void Deactive();

  bool IsDie() const { return _isDie; }
  BUGTYPE Type() const { return _type; }
  // Position on the canvas (anchored, relative to the centre).
  engine::Vec2 CanvasPosition() const;

  // Turns a screen point (pixels, depth) into a world point; the canvas camera.
  using ScreenToWorld = std::function<engine::Vec3(engine::Vec3 i_screenPoint)>;

  // --- fields ---------------------------------------------------------------------------
  BUGTYPE _type = BUGTYPE::MOSQUITO;
  ScreenToWorld _cam;
  // The picture, mirrored for a flight to the left; this node when not set.
  engine::Node* _rt = nullptr;
  engine::ui::Button* _btn = nullptr;
  engine::Animator* _anim = nullptr;
  bool _isDie = true;
  float _yPos = 0.f;
  float _xSpeed = 100.f;
  float _amplitude = 10.f;
  float _frequency = 0.1f;
  float _centerX = 0.f;
  float _centerY = 0.f;
  engine::Vec3 _screenPt{};

 private:
  void Escape();
};

}  // namespace rb
