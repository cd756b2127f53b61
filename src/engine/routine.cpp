#include "engine/routine.hpp"

#include <array>
#include <exception>
#include <new>

#include "engine/log.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {
// Size classes of routine frames; larger frames go to the heap as usual.
constexpr std::size_t kFrameGrain = 64;
constexpr std::size_t kFrameClasses = 32;  // up to 2 KiB

struct FreeFrame {
  FreeFrame* next;
};
// Never destroyed: frames may be freed by the world's destructor at exit, after statics.
// The free lists are reachable from here, so leak checkers see no loss.
std::array<FreeFrame*, kFrameClasses> g_freeFrames{};

std::size_t FrameClass(std::size_t i_size) { return (i_size + kFrameGrain - 1) / kFrameGrain; }
void Suspend(Routine::Handle i_h, detail::WaitKind i_kind, double i_until, int i_frame) {
  detail::RoutineTask* task = i_h.promise().task;
  if (task == nullptr) return;  // not started: it stays suspended until its owner drops it
  task->leaf = i_h;
  task->wait = i_kind;
  task->until = i_until;
  task->frame = i_frame;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t i_size) {
  const std::size_t c = FrameClass(i_size);
  if (c == 0 || c > kFrameClasses) return ::operator new(i_size);
  if (FreeFrame* f = g_freeFrames[c - 1]) {
    g_freeFrames[c - 1] = f->next;
    return f;
  }
  return ::operator new(c * kFrameGrain);
}

void Routine::promise_type::operator delete(void* i_frame, std::size_t i_size) noexcept {
  if (i_frame == nullptr) return;
  const std::size_t c = FrameClass(i_size);
  if (c == 0 || c > kFrameClasses) {
    ::operator delete(i_frame);
    return;
  }
  auto* f = static_cast<FreeFrame*>(i_frame);
  f->next = g_freeFrames[c - 1];
  g_freeFrames[c - 1] = f;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (_handle) _handle.destroy();
    _handle = o._handle;
    o._handle = {};
  }
  return *this;
}

Routine::~Routine() {
  if (_handle) _handle.destroy();
}

std::coroutine_handle<> Routine::await_suspend(Handle i_parent) noexcept {
  // The child stays owned by this Routine, a temporary in the parent's frame: destroying the
  // parent destroys the child.
  promise_type& child = _handle.promise();
  child.task = i_parent.promise().task;
  child.continuation = i_parent;
  if (child.task != nullptr) child.task->leaf = _handle;
  return _handle;
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle i_done) noexcept {
  promise_type& p = i_done.promise();
  detail::RoutineTask* task = p.task;
  if (p.continuation && task != nullptr && !task->finished) {
    task->leaf = p.continuation;
    return p.continuation;  // back into the routine that awaited this one
  }
  if (task != nullptr) task->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
  try {
    throw;
  } catch (const std::exception& e) {
    LogException(e);
  } catch (...) {
    LogError("Routine : unknown exception");
  }
  if (task != nullptr) task->finished = true;
}

void NextFrame::await_suspend(Routine::Handle i_h) const noexcept {
  Suspend(i_h, detail::WaitKind::NEXT_FRAME, 0.0, Time::frameCount());
}

void WaitForSeconds::await_suspend(Routine::Handle i_h) const noexcept {
  Suspend(i_h, detail::WaitKind::GAME_TIME, Time::timeAsDouble() + static_cast<double>(seconds),
          Time::frameCount());
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle i_h) const noexcept {
  Suspend(i_h, detail::WaitKind::REAL_TIME, Time::realtimeAsDouble() + static_cast<double>(seconds),
          Time::frameCount());
}

void WaitForEndOfFrame::await_suspend(Routine::Handle i_h) const noexcept {
  // The end of this frame while its end has not come yet; else the end of the next one.
  const World::Phase phase = World::Current()._phase;
  const bool beforeEnd = phase >= World::Phase::LOAD && phase <= World::Phase::LATE_UPDATE;
  Suspend(i_h, detail::WaitKind::END_OF_FRAME, 0.0, Time::frameCount() + (beforeEnd ? 0 : 1));
}

}  // namespace engine
