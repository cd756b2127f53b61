#pragma once
// EffectCoin: a coin of a smashed rock or a tapped insect. It flies with its velocity,
// falls, bounces with friction on the floor (height 0), spins, fades out and goes back to
// the object pool. The caller sets its velocity and drop time right after taking it.
#include "audio/sound_id.hpp"
#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/object_pool.hpp"

namespace engine {
class Node;
}

namespace rb {

class EffectCoin : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr float kBounceStop = 0.1f;
  static constexpr engine::Vec3 kDefaultSpeed{-0.5f, 0.3f, -0.5f};

  void Awake() override;
  void Update() override;
  // Taken from the pool: no bounce yet, default velocity, opaque again.
  void OnSpawned() override;

  // Velocity and drop time, set by the caller after taking the coin from the pool.
  void Launch(engine::Vec3 i_vSpeed, float i_timeDrop);

  bool HasBounced() const { return _isDropSound; }
  engine::Color Color() const { return _color; }
  // The coin went back to the pool (or is waiting to be taken again).
  bool IsDone() const { return _isDone; }

  // --- fields ---------------------------------------------------------------------------
  engine::Node* _trRoot = nullptr;  // this node when not set
  engine::Node* _trCoin = nullptr;  // the spinning picture
  engine::Vec3 _vSpeed = kDefaultSpeed;
  bool _isRotateEnable = true;
  bool _isFadeEnable = true;
  float _friction = 0.5f;
  float _timeDrop = 3.f;
  float _timeFade = 1.f;
  bool _isDropSound = false;
  float _rotSpeed = 25.f;
  SOUND_ID _dropSound = SOUND_ID::SFX_COIN_DROP;

 private:
  void Despawn();

  engine::Color _color = engine::Color::white();
  bool _isDone = false;
};

}  // namespace rb
