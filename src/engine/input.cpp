/*
 * Keeps one process-wide record of pointer, keys and wheel, which the Set calls write and the
 * getters read. Held flags last from press to release, while down and up flags and the wheel sum
 * last until EndFrame, so it must run after the frame's readers.
 */
#include "engine/input.hpp"

#include <array>
#include <cstddef>

namespace engine {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::COUNT);
struct InputState {
  bool pointerDown = false;
  bool pointerHeld = false;
  bool pointerUp = false;
  Vec2 position{};
  std::array<bool, kKeys> keyDown{};
  std::array<bool, kKeys> keyHeld{};
  float wheel = 0.f;
};
InputState& State() {
  static InputState state;
  return state;
}
std::size_t Index(Key i_key) {
  const auto i = static_cast<std::size_t>(i_key);
  return i < kKeys ? i : 0;
}
}  // namespace

bool Input::pointerDown() { return State().pointerDown; }
bool Input::pointerHeld() { return State().pointerHeld; }
bool Input::pointerUp() { return State().pointerUp; }
Vec2 Input::pointerPosition() { return State().position; }

// COUNT is refused first: the 45 real keys use indices 0 to 44, so 45 would lie past the array.
bool Input::GetKeyDown(Key i_key) { return i_key != Key::COUNT && State().keyDown[Index(i_key)]; }
bool Input::GetKey(Key i_key) { return i_key != Key::COUNT && State().keyHeld[Index(i_key)]; }

void Input::SetPointerDown(Vec2 i_position) {
  State().position = i_position;
  State().pointerDown = true;
  State().pointerHeld = true;
}
void Input::SetPointerPosition(Vec2 i_position) { State().position = i_position; }
void Input::SetPointerUp(Vec2 i_position) {
  State().position = i_position;
  State().pointerUp = true;
  State().pointerHeld = false;
}
void Input::Tap(Vec2 i_position) {
  // Down must come before up: the reverse order would leave the pointer held after the tap.
  SetPointerDown(i_position);
  SetPointerUp(i_position);
}
void Input::SetKeyDown(Key i_key) {
  if (i_key == Key::COUNT) return;
  State().keyDown[Index(i_key)] = true;
  State().keyHeld[Index(i_key)] = true;
}
void Input::SetKeyUp(Key i_key) {
  if (i_key == Key::COUNT) return;
  // keyDown stays set, so a key pressed and released within one frame is still seen by GetKeyDown.
  State().keyHeld[Index(i_key)] = false;
}

float Input::scrollWheel() { return State().wheel; }
void Input::AddScrollWheel(float i_notches) { State().wheel += i_notches; }

void Input::EndFrame() {
  State().wheel = 0.f;
  State().pointerDown = false;
  State().pointerUp = false;
  State().keyDown.fill(false);
}
// Unlike EndFrame, this also drops held keys, the held pointer and its position.
void Input::Reset() { State() = InputState{}; }

}  // namespace engine
