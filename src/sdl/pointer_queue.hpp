#pragma once
// Pointer events from the window, handed to engine::Input one frame at a time.
//
// engine::Input holds one press and one release per frame (a tap is both in the same frame),
// so a fast player's second tap in the same frame would be lost. The queue keeps what a frame
// cannot take for the next one: each frame gets the moves up to its first press, that press,
// and its release; whatever follows a release waits.
//
// Several fingers share the one pointer: a new finger going down while another is held
// releases the held one first (so each finger's tap still strikes), and only the newest
// finger moves and releases the pointer.
#include <cstddef>
#include <cstdint>
#include <deque>

#include "engine/math.hpp"

namespace rb::sdl {

class PointerQueue {
 public:
  enum class Kind { DOWN, MOVE, UP };
  struct Event {
    Kind kind;
    engine::Vec2 position;  // engine::Input coordinates (canvas units, y up)
  };

  // A finger id for the mouse; touch fingers use their own ids.
  static constexpr std::int64_t kMouse = -1;

  // At most this many events wait; beyond it new presses are dropped (with their release).
  static constexpr std::size_t kMaxPending = 256;

  void Down(std::int64_t i_finger, engine::Vec2 i_position);
  void Move(std::int64_t i_finger, engine::Vec2 i_position);
  void Up(std::int64_t i_finger, engine::Vec2 i_position);
  // Lets go of a held pointer where it is (the window lost focus mid-press).
  void Release();

  // Feeds engine::Input with what this frame takes (call before the world steps).
  void ApplyFrame();

  std::size_t pending() const { return _events.size(); }
  // Whether the pointer is down once everything queued so far has been applied.
  bool held() const { return _finger.has_value; }

 private:
  struct Finger {
    bool has_value = false;
    std::int64_t id = 0;
  };
  void Push(Kind i_kind, engine::Vec2 i_position);

  std::deque<Event> _events;
  Finger _finger;            // the finger that holds the pointer, as queued
  engine::Vec2 _last{};      // the pointer's last queued position
  bool _dropping = false;    // a press was dropped: drop its moves and release too
  bool _appliedHeld = false; // the pointer is down in engine::Input
};

}  // namespace rb::sdl
