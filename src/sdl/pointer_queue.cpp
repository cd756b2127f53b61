#include "sdl/pointer_queue.hpp"

#include "engine/input.hpp"

namespace rb::sdl {

void PointerQueue::Push(Kind i_kind, engine::Vec2 i_position) {
  if (i_kind == Kind::DOWN && _events.size() + 2 > kMaxPending) {
    _dropping = true;
    return;
  }
  if (_dropping) {
    if (i_kind == Kind::UP) _dropping = false;
    return;
  }
  // Runs of moves only need their last position.
  if (i_kind == Kind::MOVE && !_events.empty() && _events.back().kind == Kind::MOVE) {
    _events.back().position = i_position;
    return;
  }
  _events.push_back({i_kind, i_position});
}

void PointerQueue::Down(std::int64_t i_finger, engine::Vec2 i_position) {
  if (_finger.has_value) {
    if (_finger.id == i_finger) return;  // a repeated press of the same finger
    Push(Kind::UP, _last);
  }
  _finger = {true, i_finger};
  _last = i_position;
  Push(Kind::DOWN, i_position);
}

void PointerQueue::Move(std::int64_t i_finger, engine::Vec2 i_position) {
  if (_finger.has_value && _finger.id != i_finger) return;
  if (!_finger.has_value && i_finger != kMouse) return;  // a finger that gave the pointer away
  _last = i_position;
  Push(Kind::MOVE, i_position);
}

void PointerQueue::Up(std::int64_t i_finger, engine::Vec2 i_position) {
  if (!_finger.has_value || _finger.id != i_finger) return;
  _finger = {};
  _last = i_position;
  Push(Kind::UP, i_position);
}

void PointerQueue::Release() {
  if (!_finger.has_value) return;
  _finger = {};
  Push(Kind::UP, _last);
}

void PointerQueue::ApplyFrame() {
  bool pressed = false;
  while (!_events.empty()) {
    const Event e = _events.front();
    if (e.kind == Kind::DOWN) {
      if (pressed) break;  // a second press in one frame waits for the next
      engine::Input::SetPointerDown(e.position);
      pressed = true;
      _appliedHeld = true;
    } else if (e.kind == Kind::MOVE) {
      engine::Input::SetPointerPosition(e.position);
    } else {
      _events.pop_front();
      if (_appliedHeld) {
        engine::Input::SetPointerUp(e.position);
        _appliedHeld = false;
      }
      break;  // what follows a release belongs to a later frame
    }
    _events.pop_front();
  }
}

}  // namespace rb::sdl
