/*
 * Adds up frame time until a tap is due, then sends it to the start button or the field.
 */
#include "sdl/auto_tapper.hpp"

#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/rect.hpp"
#include "engine/world.hpp"
#include "sdl/letterbox.hpp"
#include "ui/ui_panel_start.hpp"

namespace rb::sdl {

void AutoTapper::BeforeFrame(float i_dt) {
  if (!(_perSecond > 0.f)) return;
  _due += i_dt * _perSecond;
  if (_due < 1.f) return;
  // Keeps the fraction, so the rate holds on average.
  _due -= 1.f;
  engine::Vec2 at{kFieldX, kFieldY};
  if (auto* start = engine::World::FindObjectOfType<UIPanelStart>()) {
    engine::ui::Button* button = start->_btnStart;
    if (button == nullptr || !button->IsInteractable()) return;  // the panel is still coming up
    at = engine::ui::RectOf(button->node()).center();
  }
  // Points here count y down, Tap's count it up.
  engine::Input::Tap({at.x, Letterbox::kCanvasHeight - at.y});
  ++_taps;
}

}  // namespace rb::sdl
