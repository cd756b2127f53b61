#pragma once
// The frame clock. Game time is scaled and stepped by the loop; real time is not scaled.
// Everything in one frame sees the same values: the loop samples them once per frame.
namespace engine {

class Time {
 public:
  static float deltaTime() { return s_deltaTime; }
  static float unscaledDeltaTime() { return s_unscaledDeltaTime; }
  static float time() { return static_cast<float>(s_time); }
  static double timeAsDouble() { return s_time; }
  static float realtimeSinceStartup() { return static_cast<float>(s_realtime); }
  static double realtimeAsDouble() { return s_realtime; }
  static float timeScale() { return s_timeScale; }
  static void SetTimeScale(float i_scale) { s_timeScale = i_scale < 0.f ? 0.f : i_scale; }
  static int frameCount() { return s_frameCount; }

  // Called by the frame loop (World) once per frame with the real seconds that passed.
  static void BeginFrame(float i_unscaledDelta);
  // Back to a fresh clock (tests, a new run).
  static void Reset();

 private:
  static inline float s_deltaTime = 0.f;
  static inline float s_unscaledDeltaTime = 0.f;
  static inline double s_time = 0.0;
  static inline double s_realtime = 0.0;
  static inline float s_timeScale = 1.f;
  static inline int s_frameCount = 0;
};

}  // namespace engine
