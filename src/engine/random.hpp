#pragma once
// The game's one random generator (a Mersenne twister). It is seeded from the clock at start;
// tests and --seed fix it with InitState, after which every draw is reproducible.
#include <cstdint>

#include "engine/math.hpp"

namespace engine {

class Random {
 public:
  static void InitState(std::uint32_t i_seed);
  // An integer in [i_min, i_max); i_min when i_max <= i_min.
  static int Range(int i_min, int i_max);
  // A float in [i_min, i_max], both ends included.
  static float Range(float i_min, float i_max);
  // A float in [0, 1], both ends included.
  static float value();
  static Vec3 insideUnitSphere();
  static Vec2 insideUnitCircle();
  // A raw 32-bit draw.
  static std::uint32_t Next();
};

}  // namespace engine
