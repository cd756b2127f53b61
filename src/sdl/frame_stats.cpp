/*
 * Gathers drawing times and triangle counts frame by frame and answers with means, quantiles and
 * one line of text. AddDraw appends to two lists in step, so an index means the same frame in
 * both, which busiestDrawMsMean depends on. The figures are worked out afresh from the lists when
 * asked for. With no frames drawn the drawing times come out as 0.
 */
#include "sdl/frame_stats.hpp"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace rb::sdl {

void FrameStats::AddDraw(double i_ms, std::size_t i_triangles) {
  // Taken before the list grows, so only the first frame passes the empty test.
  if (_draws.empty()) _firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - _started).count();
  _draws.push_back(i_ms);
  _triangles.push_back(i_triangles);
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
  // Of 100 frames a share of 0.95 picks index 95; a share of 1.0 gives 100, which is held to 99,
  // the slowest frame.
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(share * static_cast<double>(sorted.size())))];
}

double FrameStats::busiestDrawMsMean() const {
  if (_draws.empty()) return 0.0;
  std::vector<std::size_t> order(_draws.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // 25 frames give 2; fewer than 20 give 1.
  const std::size_t n = std::max<std::size_t>(1, order.size() / 10);
  std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(n), order.end(),
                    [&](std::size_t a, std::size_t b) { return _triangles[a] > _triangles[b]; });
  double sum = 0.0;
  for (std::size_t i = 0; i < n; ++i) sum += _draws[order[i]];
  return sum / static_cast<double>(n);
}

double FrameStats::PeakMemoryMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::string FrameStats::Summary() const {
  char line[400];
  std::snprintf(line, sizeof line,
                "Frames drawn %d, the first %.1f ms after start; game step %.3f ms; drawing mean %.3f ms, median %.3f ms, "
                "p95 %.3f ms, "
                "max %.3f ms; busiest tenth %.3f ms; most battle triangles %zu; peak memory %.1f MB",
                frames(), firstFrameMs(), stepMsMean(), drawMsMean(), drawMs(0.5), drawMs(0.95), drawMs(1.0), busiestDrawMsMean(),
                maxTriangles(), PeakMemoryMb());
  return line;
}

}  // namespace rb::sdl
