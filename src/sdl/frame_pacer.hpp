#pragma once
// When the next frame may start, for a target frame rate, without busy-waiting: the loop asks
// how long to sleep and sleeps that long (in whole milliseconds, the rest is left to chance).
// Frames are scheduled on a fixed grid so the average rate holds even though sleeps are
// coarse; after a stall (a long load, a breakpoint) the grid restarts instead of rushing
// frames to catch up.
namespace rb::sdl {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;

  // i_frameRate <= 0 means the platform's default (60). With vertical sync the present call
  // already waits for the screen, so the pacer only keeps a ceiling a little above the
  // display's refresh rate (for drivers that ignore vertical sync).
  void SetTarget(int i_frameRate, bool i_vsync, int i_displayRefresh = 60);

  // The seconds between frames now aimed at.
  double period() const { return _period; }

  // Marks the start of a frame at i_now (seconds on a steady clock).
  void FrameStarted(double i_now);
  // Seconds to sleep from i_now before the next frame (0 when it is due).
  double WaitTime(double i_now) const;

 private:
  double _period = 1.0 / kDefaultFrameRate;
  double _next = -1.0;  // when the next frame is due; below 0 before the first frame
};

}  // namespace rb::sdl
