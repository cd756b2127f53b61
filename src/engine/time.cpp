/*
 * Advances scaled and real time each frame, summing both in double to limit rounding drift.
 */
#include "engine/time.hpp"

namespace engine {

void Time::BeginFrame(float i_unscaledDelta) {
  // A negative delta counts as zero, so time never runs backwards.
  if (i_unscaledDelta < 0.f) i_unscaledDelta = 0.f;
  s_unscaledDeltaTime = i_unscaledDelta;
  s_deltaTime = i_unscaledDelta * s_timeScale;
  s_time += static_cast<double>(s_deltaTime);
  s_realtime += static_cast<double>(i_unscaledDelta);
  ++s_frameCount;
}

void Time::Reset() {
  s_deltaTime = 0.f;
  s_unscaledDeltaTime = 0.f;
  s_time = 0.0;
  s_realtime = 0.0;
  s_timeScale = 1.f;
  s_frameCount = 0;
}

}  // namespace engine
