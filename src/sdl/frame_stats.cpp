#include "sdl/frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace rb::sdl {

void FrameStats::AddDraw(double i_ms, std::size_t i_triangles) {
  if (_draws.empty()) _firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - _started).count();
  _draws.push_back(i_ms);
  _maxTriangles = std::max(_maxTriangles, i_triangles);
}

double FrameStats::drawMsMean() const {
  if (_draws.empty()) return 0.0;
  double sum = 0.0;
  for (const double d : _draws) sum += d;
  return sum / static_cast<double>(_draws.size());
}

double FrameStats::drawMs(double i_share) const {
  if (_draws.empty()) return 0.0;
  std::vector<double> sorted = _draws;
  std::sort(sorted.begin(), sorted.end());
  const double share = std::clamp(i_share, 0.0, 1.0);
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
}

double FrameStats::PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FrameStats::Summary() const {
  char line[320];
  std::snprintf(line, sizeof line,
                "Frames drawn %d, the first %.1f ms after start; game step %.3f ms; drawing mean %.3f ms, p95 %.3f ms, "
                "max %.3f ms; most battle triangles %zu; peak memory %.1f MB",
                frames(), firstFrameMs(), stepMsMean(), drawMsMean(), drawMs(0.95), drawMs(1.0), maxTriangles(),
                PeakMemoryMb());
  return line;
}

}  // namespace rb::sdl
