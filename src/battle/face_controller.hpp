#pragma once
// The fighter's face and eye blinking. The look of each face is art of the model; these
// components hold which face is shown so that the front end can draw it and tests can read it.
#include <string_view>

#include "battle/face_type.hpp"
#include "engine/behaviour.hpp"

namespace rb {

class FaceController : public engine::Behaviour {
 public:
  // Shows i_type unless it is already shown. With i_time > 0 (and a face other than DEFAULT)
  // the face returns to DEFAULT after i_time seconds; only one return is pending at a time.
  void SetFace(FACE_TYPE i_type, float i_time = 0.f);
  FACE_TYPE Face() const { return _face; }
  std::string_view FaceName() const { return ToString(_face); }
  bool IsReturnPending() const;

 private:
  void ReturnToDefault();

  FACE_TYPE _face = FACE_TYPE::DEFAULT;
};

// Automatic eye blinking: while active the eyes close for a moment every few seconds.
class BlinkController : public engine::Behaviour {
 public:
  static constexpr float kClosedTime = 0.12f;

  void Update() override;

  bool isActive = true;
  bool IsClosed() const { return _closedLeft > 0.f; }

  float _timeNext = 3.f;  // seconds to the next blink
  float _closedLeft = 0.f;
};

}  // namespace rb
