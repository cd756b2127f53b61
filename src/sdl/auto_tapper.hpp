#pragma once
// Taps for unattended runs (timing runs, pictures of a battle in progress): while the start
// panel shows it presses the start button, then it taps the battle field a number of times a
// second, through engine::Input as a finger would, so the taps take the same road as a
// player's.
namespace rb::sdl {

class AutoTapper {
 public:
  // The battle field's middle, left of the menu column (canvas units, y down).
  static constexpr float kFieldX = 300.f;
  static constexpr float kFieldY = 700.f;

  explicit AutoTapper(float i_perSecond) : _perSecond(i_perSecond) {}

  // Before a frame of i_dt seconds: taps when one is due.
  void BeforeFrame(float i_dt);

  int taps() const { return _taps; }

 private:
  float _perSecond;
  float _due = 0.f;
  int _taps = 0;
};

}  // namespace rb::sdl
