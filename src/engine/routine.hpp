#pragma once
// Stepped routines: C++20 coroutines that return engine::Routine and wait with co_await.
//
//   engine::Routine Rock::Smash() {
//     Burst();                             // runs at once, inside StartCoroutine
//     co_await engine::WaitForEndOfFrame{};
//     Fade();
//     co_await engine::WaitForSeconds{0.3f};
//     co_await SpawnCoins();               // another Routine, run nested to its end
//   }
//   StartCoroutine(Smash());
//
// A routine does nothing until a behaviour starts it (Behaviour::StartCoroutine); the start
// runs it up to its first wait. The world then resumes every waiting routine once per frame,
// in the order they were started. A routine belongs to the behaviour that started it and is
// killed with it (destroyed, or its node deactivated); a routine may stop or destroy its own
// owner, and is then killed when it next waits.
//
// Waits: NextFrame (the next frame's routine phase), WaitForSeconds (game time, scaled),
// WaitForSecondsRealtime (unscaled), WaitForEndOfFrame (after every LateUpdate of this frame).
#include <coroutine>
#include <cstddef>
#include <cstdint>

namespace engine {

class Behaviour;

namespace detail {
struct RoutineTask;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle i_done) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;  // the started routine this frame runs in
    Handle continuation;                  // the routine awaiting this one, when nested

    Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void return_void() const noexcept {}
    // Frames come from free lists by size class: starting a routine every tap allocates
    // nothing once the lists have grown to what the game keeps running. Main thread only,
    // like the world that runs routines.
    static void* operator new(std::size_t i_size);
    static void operator delete(void* i_frame, std::size_t i_size) noexcept;
    // An exception that leaves a routine is logged and ends the whole started routine.
    void unhandled_exception() noexcept;
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : _handle(o._handle) { o._handle = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  bool valid() const { return static_cast<bool>(_handle); }

  // co_await of a Routine inside a routine: runs it at once, nested, to its end.
  bool await_ready() const noexcept { return !_handle || _handle.done(); }
  std::coroutine_handle<> await_suspend(Handle i_parent) noexcept;
  void await_resume() const noexcept {}

  // Gives up ownership of the coroutine frame (the world's scheduler takes it).
  Handle Release() noexcept {
    Handle h = _handle;
    _handle = {};
    return h;
  }

 private:
  explicit Routine(Handle i_handle) : _handle(i_handle) {}
  Handle _handle;
};

// Identifies a started routine; empty when the start failed. Stale handles are harmless.
struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle i_h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits i_seconds of game time (scaled; never passes while the time scale is 0). Resumes no
// earlier than the next frame, even for 0.
struct WaitForSeconds {
  float seconds = 0.f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle i_h) const noexcept;
  void await_resume() const noexcept {}
};

// Waits i_seconds of real (unscaled) time.
struct WaitForSecondsRealtime {
  float seconds = 0.f;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle i_h) const noexcept;
  void await_resume() const noexcept {}
};

// Resumes after every LateUpdate of the current frame (of the next frame when already there).
struct WaitForEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle i_h) const noexcept;
  void await_resume() const noexcept {}
};

namespace detail {

enum class WaitKind { NONE, NEXT_FRAME, GAME_TIME, REAL_TIME, END_OF_FRAME };

// One started routine, kept by the world in start order.
struct RoutineTask {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  Routine::Handle root;  // owned
  Routine::Handle leaf;  // innermost running or suspended routine
  WaitKind wait = WaitKind::NONE;
  double until = 0.0;    // time to reach for GAME_TIME / REAL_TIME
  int frame = 0;         // frame after which (or at whose end) it may resume
  bool running = false;  // inside resume right now (possibly deep in a nested call)
  bool finished = false; // ran to its end, failed, or was stopped
};

}  // namespace detail
}  // namespace engine
