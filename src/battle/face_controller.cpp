/*
 * Holds the shown face and the blink timing. FaceController returns to DEFAULT through a delayed
 * call, while BlinkController alternates between an open and a closed countdown.
 */
#include "battle/face_controller.hpp"

#include "engine/random.hpp"
#include "engine/time.hpp"

namespace rb {

void FaceController::SetFace(FACE_TYPE i_type, float i_time) {
  // Asking for the face already shown leaves the timer alone, so a pending return keeps its old
  // time.
  if (_face == i_type) return;
  _face = i_type;
  // One pending return at a time: a new face replaces the old return.
  CancelInvoke(&FaceController::ReturnToDefault);
  if (i_time > 0.f && i_type != FACE_TYPE::DEFAULT) Invoke(&FaceController::ReturnToDefault, i_time);
}

bool FaceController::IsReturnPending() const { return IsInvoking(&FaceController::ReturnToDefault); }

void FaceController::ReturnToDefault() { _face = FACE_TYPE::DEFAULT; }

void BlinkController::Update() {
  const float dt = engine::Time::deltaTime();
  if (_closedLeft > 0.f) {
    _closedLeft -= dt;
    return;
  }
  if (!isActive) return;
  _timeNext -= dt;
  if (_timeNext <= 0.f) {
    _closedLeft = kClosedTime;
    _timeNext = engine::Random::Range(2.f, 5.f);
  }
}

}  // namespace rb
