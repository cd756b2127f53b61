/*
 * Plays keyed scale, offset and alpha on a node in step with an animator's current state.
 * LateUpdate finds the state's keys, samples them at the state's time and hands the result to
 * Apply, which writes it to the node. With no state or no keys, and on disable, a default key goes
 * through the same path and takes the last offset back out.
 */
#include "look/widget_motion.hpp"

#include <cmath>

#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"

namespace rb::look {

void WidgetMotion::SetMotion(std::string i_state, std::vector<MotionKey> i_keys) {
  _motions[std::move(i_state)] = std::move(i_keys);
  // Without this, replacing or adding keys for the state now playing could leave LateUpdate with
  // its earlier lookup, even a failed one.
  _keysState = nullptr;  // found again
}

bool WidgetMotion::HasMotion(std::string_view i_state) const { return _motions.contains(std::string(i_state)); }

MotionKey WidgetMotion::Sample(const std::vector<MotionKey>& i_keys, float i_time) {
  if (i_keys.empty()) return {};
  if (i_time <= i_keys.front().time) return i_keys.front();
  for (std::size_t i = 1; i < i_keys.size(); ++i) {
    const MotionKey& a = i_keys[i - 1];
    const MotionKey& b = i_keys[i];
    // Stops at the first key not yet passed. With scale 1.3 at 0.1 and 1 at 0.5, time 0.3 is
    // halfway and gives 1.15.
    if (i_time > b.time) continue;
    const float span = b.time - a.time;
    const float t = span > 0.f ? (i_time - a.time) / span : 1.f;
    MotionKey key;
    key.time = i_time;
    key.scale = a.scale + (b.scale - a.scale) * t;
    key.offset = {a.offset.x + (b.offset.x - a.offset.x) * t, a.offset.y + (b.offset.y - a.offset.y) * t};
    key.alpha = a.alpha + (b.alpha - a.alpha) * t;
    return key;
  }
  return i_keys.back();
}

void WidgetMotion::LateUpdate() {
  const engine::Animator* anim = _source != nullptr ? _source : _anim.Get(node());
  const engine::AnimatorState* state = anim != nullptr ? anim->CurrentState() : nullptr;
  if (state == nullptr) {
    Apply({});
    return;
  }
  if (state != _keysState || anim->controller() != _keysController) {
    const auto found = _motions.find(state->name);
    _keys = found != _motions.end() ? &found->second : nullptr;
    _keysState = state;
    _keysController = anim->controller();
  }
  if (_keys == nullptr) {
    Apply({});
    return;
  }
  float time = anim->StateTime();
  const float length = state->clip.length;
  // Wraps 1.2 seconds in a 0.5 second loop to 0.2; a zero length has no remainder to take.
  if (state->clip.loop && length > 0.f) time = std::fmod(time, length);
  Apply(Sample(*_keys, time));
}

void WidgetMotion::OnDisable() { Apply({}); }

void WidgetMotion::Apply(const MotionKey& i_key) {
  node()->SetLocalScale({i_key.scale, i_key.scale, 1.f});
  if (auto* group = node()->GetComponentOfKind<engine::ui::CanvasGroup>()) group->alpha = i_key.alpha;
  // Moves by the change of offset only, so a layout that places the widget meanwhile holds.
  engine::Vec2& position = node()->rect().anchoredPosition;
  // Going from offset 10 to 14 adds 4, so _offset must be updated only after both axes have used
  // it.
  position.x += i_key.offset.x - _offset.x;
  position.y += i_key.offset.y - _offset.y;
  _offset = i_key.offset;
}

}  // namespace rb::look
