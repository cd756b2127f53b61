/*
 * Steps an alpha by elapsed time and writes it over the image's colour, starting from the end
 * FadeStart chose.
 */
#include "ui/ui_panel_fade_start.hpp"

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/image.hpp"

namespace rb {

void UIPanelFadeStart::FadeStart(bool i_isFadeOut) {
  _isFadeOut = i_isFadeOut;
  _alpha = i_isFadeOut ? 1.f : 0.f;
  node()->SetActive(true);
}

void UIPanelFadeStart::Update() {
  const float step = _fadeSpeed * engine::Time::deltaTime();
  if (_isFadeOut) {
    _alpha -= step;
    if (_alpha <= 0.f) {
      _alpha = 0.f;
      // Clear is written here because the return skips the common write below.
      if (_imageFade != nullptr) _imageFade->color = {_color.r, _color.g, _color.b, 0.f};
      node()->SetActive(false);
      return;
    }
  } else {
    _alpha += step;
    if (_alpha > 1.f) _alpha = 1.f;
  }
  if (_imageFade != nullptr) _imageFade->color = {_color.r, _color.g, _color.b, _alpha};
}

}  // namespace rb
