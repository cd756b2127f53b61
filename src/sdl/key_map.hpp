#pragma once
// SDL key codes to engine::Input's keys (Escape, Backspace, Space, Return, Tab, arrows,
// letters, digits); none for keys the game does not read.
#include <SDL_keycode.h>

#include <optional>

#include "engine/input.hpp"

namespace rb::sdl {

inline std::optional<engine::Key> MapKey(SDL_Keycode i_key) {
  using engine::Key;
  switch (i_key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::ESCAPE;
    case SDLK_BACKSPACE: return Key::BACKSPACE;
    case SDLK_SPACE: return Key::SPACE;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::RETURN;
    case SDLK_TAB: return Key::TAB;
    case SDLK_UP: return Key::UP;
    case SDLK_DOWN: return Key::DOWN;
    case SDLK_LEFT: return Key::LEFT;
    case SDLK_RIGHT: return Key::RIGHT;
    default: break;
  }
  if (i_key >= SDLK_0 && i_key <= SDLK_9) {
    return static_cast<Key>(static_cast<int>(Key::DIGIT_0) + static_cast<int>(i_key - SDLK_0));
  }
  if (i_key >= SDLK_KP_1 && i_key <= SDLK_KP_9) {
    return static_cast<Key>(static_cast<int>(Key::DIGIT_1) + static_cast<int>(i_key - SDLK_KP_1));
  }
  if (i_key == SDLK_KP_0) return Key::DIGIT_0;
  if (i_key >= SDLK_a && i_key <= SDLK_z) {
    return static_cast<Key>(static_cast<int>(Key::A) + static_cast<int>(i_key - SDLK_a));
  }
  return std::nullopt;
}

}  // namespace rb::sdl
