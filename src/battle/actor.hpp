#pragma once
// Actor: the talking face of a secondary character (mouth shapes while it talks).
#include "battle/face_type.hpp"
#include "engine/behaviour.hpp"

namespace engine {
class Animator;
}

namespace rb {

class FaceController;

class Actor : public engine::Behaviour {
 public:
  void Start() override;
  void Update() override;

  FaceController* _face = nullptr;
  FACE_TYPE _faceType = FACE_TYPE::DEFAULT;
  engine::Animator* _anim = nullptr;
  bool _isTalking = false;
  float _talkTime = 0.f;
  float _talkTimeMax = 0.1f;
};

}  // namespace rb
