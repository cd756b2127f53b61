#pragma once
// UIPanelFade: the full-screen fade to black of the popup host. ShowFade starts it (from
// clear when fading on, from opaque otherwise); every frame the alpha closes a tenth of
// its distance to 1, and within 0.001 of 1 the fade stops and reports to the host, which
// raises its fade event. The panel then stays shown and opaque: the listener changes the
// scene.
#include "engine/behaviour.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
}
}  // namespace engine

namespace rb {

class UIPopupManager;

class UIPanelFade : public engine::Behaviour {
 public:
  // A full-screen black image under i_parent; the returned node carries the UIPanelFade,
  // hidden.
  static engine::Node* Build(engine::Node* i_parent);

  void ShowFade(bool i_isFadeOn);
  void Update() override;

  bool IsShow() const { return _isShow; }
  float CurFade() const { return _curFade; }

  engine::ui::Image* _imageFade = nullptr;
  bool _isShow = false;
  bool _isFadeOn = false;
  float _curFade = 0.f;
  // Where the end is reported; the static host when not set.
  UIPopupManager* _host = nullptr;

 private:
  void ApplyAlpha();
};

}  // namespace rb
