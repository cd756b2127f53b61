/*
 * Drives a one-shot scale and fade from a single clock: a negative _time means idle, Open starts
 * it at zero and Update advances it.
 */
#include "ui/ui_logo.hpp"

#include <algorithm>

#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/text.hpp"

namespace rb {

void UILogo::Open() {
  _time = 0.f;
  Apply(0.f);
}

void UILogo::Update() {
  if (_time < 0.f) return;
  _time += engine::Time::deltaTime();
  const float t = std::min(1.f, _time / kLength);
  Apply(t);
  if (t >= 1.f) {
    _time = -1.f;
    if (onOpened) onOpened();
  }
}

void UILogo::Apply(float i_t) {
  // Ease out with a small overshoot: 0.3 -> 1.08 -> 1.
  const float u = 1.f - (1.f - i_t) * (1.f - i_t);
  // At i_t 0.75 u is 0.9375, that is 1 - 0.0625, so both branches meet at 1.08.
  const float scale = i_t < 0.75f ? 0.3f + (1.08f - 0.3f) * (u / (1.f - 0.0625f)) : 1.08f - 0.08f * (i_t - 0.75f) / 0.25f;
  node()->SetLocalScale({scale, scale, 1.f});
  if (_text != nullptr) _text->color.a = std::min(1.f, i_t * 2.f);
}

}  // namespace rb
