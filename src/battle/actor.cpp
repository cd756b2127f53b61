/*
 * Starts a face on a smile and, while talking, switches it to a random mouth shape after each
 * random interval of 0.03 to 0.11 seconds.
 */
#include "battle/actor.hpp"

#include "battle/face_controller.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"

namespace rb {

void Actor::Start() {
  _faceType = FACE_TYPE::SMILE;
  if (_face != nullptr) _face->SetFace(_faceType);
}

void Actor::Update() {
  // When talking stops, the last face and the elapsed time stay as they are.
  if (!_isTalking) return;
  _talkTime += engine::Time::deltaTime();
  if (_talkTime > _talkTimeMax) {
    _talkTime = 0.f;
    _talkTimeMax = engine::Random::Range(0.03f, 0.11f);
    _faceType = static_cast<FACE_TYPE>(
        engine::Random::Range(static_cast<int>(FACE_TYPE::MOUTH_A), static_cast<int>(FACE_TYPE::MOUTH_O) + 1));
    if (_face != nullptr) _face->SetFace(_faceType);
  }
}

}  // namespace rb
