/*
 * Turns a target rate into sleep times. FrameStarted books the next due time, then FrameShown
 * counts still and slow frames, and the wait functions read both. That order matters, because
 * idleness is dated from the start FrameStarted stored.
 */
#include "sdl/frame_pacer.hpp"

#include <algorithm>

namespace rb::sdl {

void FramePacer::SetTarget(int i_frameRate, bool i_vsync, int i_displayRefresh) {
  int rate = i_frameRate > 0 ? i_frameRate : kDefaultFrameRate;
  if (i_vsync) {
    // Vertical sync paces the frames; never sleep past a refresh.
    const int refresh = i_displayRefresh > 0 ? i_displayRefresh : kDefaultFrameRate;
    // At 60 Hz this gives 1/63 s, about 15.9 ms, under the 16.7 ms refresh.
    _period = 1.0 / (refresh * 1.05);
    return;
  }
  rate = std::clamp(rate, 1, 1000);
  _period = 1.0 / rate;
}

double FramePacer::currentPeriod() const {
  return slowed() ? std::max(_period, 1.0 / kSlowFrameRate) : _period;
}

void FramePacer::FrameStarted(double i_now) {
  _started = i_now;
  const double period = currentPeriod();
  // A frame late by no more than one period keeps the grid, so the next wait shortens to make up
  // for it.
  if (_next < 0.0 || i_now - _next > period) {
    _next = i_now + period;  // first frame, or we fell behind: start a new grid
  } else {
    _next += period;
  }
}

double FramePacer::WaitTime(double i_now) const {
  if (_next < 0.0) return 0.0;
  return std::max(0.0, _next - i_now);
}

void FramePacer::FrameShown(bool i_changed, bool i_slow) {
  if (i_changed) {
    _stillFrames = 0;
    _idleSince = -1.0;
    if (!i_slow) {
      _slowFrames = 0;
    } else if (_slowFrames < kSlowFramesBeforeSlowing) {
      ++_slowFrames;
    }
  } else if (_stillFrames < kStillFramesBeforeIdle) {
    // Equality holds once per still spell, so _idleSince is not moved by later still frames.
    if (++_stillFrames == kStillFramesBeforeIdle) _idleSince = _started;
  }
}

void FramePacer::Wake() {
  _stillFrames = 0;
  _idleSince = -1.0;
  // Read before the count is cleared, since slowed() depends on it.
  const bool wasSlowed = slowed();
  _slowFrames = 0;
  // A slowed grid would keep the next frame waiting: it comes at the full rate's time.
  if (wasSlowed && _started >= 0.0 && _next > _started + _period) _next = _started + _period;
}

double FramePacer::StillPeriod() const {
  const double still = _idleSince >= 0.0 ? _started - _idleSince : 0.0;
  if (still >= kLongestIdleAfter) return kLongestIdlePeriod;
  return still >= kLongIdleAfter ? kLongIdlePeriod : kIdlePeriod;
}

double FramePacer::IdleWaitTime(double i_now, double i_nextChange) const {
  const double grid = WaitTime(i_now);
  if (!idle() || _started < 0.0) return grid;
  double wait = _started + StillPeriod() - i_now;
  if (i_nextChange >= 0.0 && i_nextChange < wait) wait = i_nextChange;
  return std::max(grid, wait);
}

}  // namespace rb::sdl
