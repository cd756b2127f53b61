#pragma once
// When the next frame may start, for a target frame rate, without busy-waiting: the loop asks
// how long to sleep and sleeps that long (in whole milliseconds, the rest is left to chance).
// Frames are scheduled on a fixed grid so the average rate holds even though sleeps are
// coarse; after a stall (a long load, a breakpoint) the grid restarts instead of rushing
// frames to catch up.
//
// Slow motion is drawn at a lower rate: once kSlowFramesBeforeSlowing frames in a row changed
// only slowly (an idle breath, with nothing else moving), frames come at kSlowFrameRate until
// a frame changes more or an event comes in.
//
// A still screen idles: once kStillFramesBeforeIdle frames in a row showed nothing new, the
// loop waits up to kIdlePeriod between frames, after kLongIdleAfter seconds of stillness up
// to kLongIdlePeriod, and after kLongestIdleAfter up to kLongestIdlePeriod (an event wakes it
// at once, and the game's next timer bounds the wait); the first changed frame brings the
// full rate back. The longest wait is still short: a text the game changes from its own
// clock, with no timer to tell the loop, shows within a second.
namespace rb::sdl {

class FramePacer {
 public:
  static constexpr int kDefaultFrameRate = 60;
  static constexpr int kSlowFrameRate = 20;
  static constexpr int kSlowFramesBeforeSlowing = 12;
  static constexpr int kStillFramesBeforeIdle = 30;
  static constexpr double kIdlePeriod = 0.1;
  static constexpr double kLongIdleAfter = 2.0;
  static constexpr double kLongIdlePeriod = 0.5;
  static constexpr double kLongestIdleAfter = 10.0;
  static constexpr double kLongestIdlePeriod = 1.0;

  // i_frameRate <= 0 means the platform's default (60). With vertical sync the present call
  // already waits for the screen, so the pacer only keeps a ceiling a little above the
  // display's refresh rate (for drivers that ignore vertical sync).
  void SetTarget(int i_frameRate, bool i_vsync, int i_displayRefresh = 60);

  // The seconds between frames aimed at for the target, and now (longer while slowed).
  double period() const { return _period; }
  double currentPeriod() const;

  // Marks the start of a frame at i_now (seconds on a steady clock).
  void FrameStarted(double i_now);
  // Seconds to sleep from i_now before the next frame (0 when it is due).
  double WaitTime(double i_now) const;

  // Whether the frame just made showed anything new (drawn, or asked for by the window), and
  // whether all it changed was slow motion.
  void FrameShown(bool i_changed, bool i_slow = false);
  // An event came in: the next frame runs at once and the full rate is back.
  void Wake();
  bool idle() const { return _stillFrames >= kStillFramesBeforeIdle; }
  bool slowed() const { return _slowFrames >= kSlowFramesBeforeSlowing; }
  // The wait before the next frame: WaitTime, or when idle up to the idle period after the
  // last frame's start, but no later than i_nextChange seconds from i_now (the game's next
  // timer; infinity when none).
  double IdleWaitTime(double i_now, double i_nextChange) const;

 private:
  // The longest wait between frames of a still screen, for how long it has been still.
  double StillPeriod() const;

  double _period = 1.0 / kDefaultFrameRate;
  double _next = -1.0;  // when the next frame is due; below 0 before the first frame
  double _started = -1.0;  // the last frame's start
  double _idleSince = -1.0;  // the start of the frame that made the loop idle
  int _stillFrames = 0;  // frames in a row that showed nothing new
  int _slowFrames = 0;   // changed frames in a row that changed only slowly
};

}  // namespace rb::sdl
