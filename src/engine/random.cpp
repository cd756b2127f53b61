/*
 * Every draw, whether integer, float or vector, goes through Next to one generator created on
 * first use, so a single seed fixes the whole sequence.
 */
#include "engine/random.hpp"

#include <chrono>
#include <random>

namespace engine {
namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
  return generator;
}
}  // namespace

void Random::InitState(std::uint32_t i_seed) { Generator().seed(i_seed); }

std::uint32_t Random::Next() { return static_cast<std::uint32_t>(Generator()()); }

int Random::Range(int i_min, int i_max) {
  if (i_max <= i_min) return i_min;
  // Multiply-shift: the same numbers on every standard library, unlike the distributions.
  const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(i_max) - i_min);
  // Keeps the top 32 bits of the product: a draw of 0x80000000 with a span of 10 gives r = 5. As r
  // stays below span, i_max itself is not returned.
  const std::uint64_t r = (static_cast<std::uint64_t>(Next()) * span) >> 32;
  return static_cast<int>(static_cast<std::int64_t>(i_min) + static_cast<std::int64_t>(r));
}

float Random::value() { return static_cast<float>(static_cast<double>(Next()) / 4294967295.0); }

float Random::Range(float i_min, float i_max) { return i_min + (i_max - i_min) * value(); }

// Points outside the ball are redrawn, which keeps the spread even but makes the number of draws
// per call vary.
Vec3 Random::insideUnitSphere() {
  for (;;) {
    const Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.SqrMagnitude() <= 1.f) return p;
  }
}

Vec2 Random::insideUnitCircle() {
  for (;;) {
    const Vec2 p{Range(-1.f, 1.f), Range(-1.f, 1.f)};
    if (p.SqrMagnitude() <= 1.f) return p;
  }
}

}  // namespace engine
