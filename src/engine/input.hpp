#pragma once
// Pointer and keys as the front end reports them. Positions are canvas units of the
// 720 x 1280 reference canvas, origin at the bottom left, y up.
// "Down" and "up" flags hold for the frame in which they happened; World::Step clears them at
// the end of the frame (EndFrame). A tap is a down and an up in the same frame.
#include "engine/math.hpp"

namespace engine {

enum class Key {
  ESCAPE, BACKSPACE, SPACE, RETURN, TAB, UP, DOWN, LEFT, RIGHT,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  DIGIT_0, DIGIT_1, DIGIT_2, DIGIT_3, DIGIT_4, DIGIT_5, DIGIT_6, DIGIT_7, DIGIT_8, DIGIT_9,
  COUNT
};

class Input {
 public:
  static bool pointerDown();  // pressed this frame
  static bool pointerHeld();  // pressed now
  static bool pointerUp();    // released this frame
  static Vec2 pointerPosition();

  static bool GetKeyDown(Key i_key);  // went down this frame
  static bool GetKey(Key i_key);      // held now
  // Mouse-wheel notches turned this frame: positive away from the player (scroll up).
  static float scrollWheel();

  // Front ends and tests.
  static void SetPointerDown(Vec2 i_position);
  static void SetPointerPosition(Vec2 i_position);
  static void SetPointerUp(Vec2 i_position);
  static void Tap(Vec2 i_position);  // down and up this frame
  static void SetKeyDown(Key i_key);
  static void SetKeyUp(Key i_key);
  static void AddScrollWheel(float i_notches);

  static void EndFrame();
  static void Reset();
};

}  // namespace engine
