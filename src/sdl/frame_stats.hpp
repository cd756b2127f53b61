#pragma once
// What frames cost, for timing runs (--stats): the game's step and the drawing of each frame,
// the time to the first drawn frame, the most battle triangles in a frame and the peak
// memory of the process.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace rb::sdl {

class FrameStats {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FrameStats(Clock::time_point i_started = Clock::now()) : _started(i_started) {}

  void AddStep(double i_ms) {
    _stepTotal += i_ms;
    ++_steps;
  }
  void AddDraw(double i_ms, std::size_t i_triangles);

  int frames() const { return static_cast<int>(_draws.size()); }
  double firstFrameMs() const { return _firstFrameMs; }
  double stepMsMean() const { return _steps > 0 ? _stepTotal / static_cast<double>(_steps) : 0.0; }
  double drawMsMean() const;
  // The i_share (0..1) quantile of the drawing times.
  double drawMs(double i_share) const;
  std::size_t maxTriangles() const { return _maxTriangles; }
  // Mean drawing time of the tenth of frames with the most battle triangles (bursts of debris).
  double busiestDrawMsMean() const;
  static double PeakMemoryMb();

  // One line for the console and the log.
  std::string Summary() const;

 private:
  Clock::time_point _started;
  std::vector<double> _draws;
  std::vector<std::size_t> _triangles;  // per drawn frame
  double _firstFrameMs = 0.0;
  double _stepTotal = 0.0;
  long _steps = 0;
  std::size_t _maxTriangles = 0;
};

}  // namespace rb::sdl
