/*
 * Moves a coin through two phases told apart by _timeDrop: while it is not negative the coin falls
 * and bounces, afterwards it fades and leaves. OnSpawned renews a reused coin's velocity and
 * flags, so Launch has to come after it, and Launch also gives the drop time that OnSpawned does
 * not set.
 */
#include "battle/effect_coin.hpp"

#include <cmath>

#include "battle/battle_links.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb {

void EffectCoin::Awake() {
  if (_trRoot == nullptr) _trRoot = node();
}

void EffectCoin::OnSpawned() {
  _isDropSound = false;
  _timeFade = 1.f;
  _rotSpeed = engine::Random::Range(24.f, 26.f);
  _vSpeed = kDefaultSpeed;
  _color = engine::Color::white();
  _isDone = false;
}

void EffectCoin::Launch(engine::Vec3 i_vSpeed, float i_timeDrop) {
  _vSpeed = i_vSpeed;
  _timeDrop = i_timeDrop;
}

void EffectCoin::Update() {
  if (_isDone) return;
  const float dt = engine::Time::deltaTime();
  engine::Node* root = _trRoot != nullptr ? _trRoot : node();

  if (_timeDrop >= 0.f) {
    _timeDrop -= dt;
    _vSpeed.y -= dt;
    engine::Vec3 pos = root->localPosition();
    // The height moves by the speed per frame, x and z by the speed per second.
    pos.y += _vSpeed.y;
    pos.x += _vSpeed.x * dt;
    pos.z += _vSpeed.z * dt;
    if (pos.y <= 0.f) {
      _vSpeed.x *= _friction;
      _vSpeed.z *= _friction;
      // Landing at -0.3 gives 0.15 and another bounce; landing at -0.15 gives 0.075, under
      // kBounceStop, which ends the drop.
      _vSpeed.y = -_vSpeed.y * _friction;
      if (!_isDropSound) {
        _isDropSound = true;
        BattleLinks::PlaySound(_dropSound);
      }
      if (std::fabs(_vSpeed.y) <= kBounceStop) _timeDrop = 0.f;
      pos.y = 0.f;
    }
    root->SetLocalPosition(pos);
  } else if (_isFadeEnable) {
    _timeFade -= dt;
    // Alpha is half the remaining time: it starts just under 0.5 and nears 0 after one second.
    _color = engine::Color{1.f, 1.f, 1.f, _timeFade * 0.5f};
    if (_timeFade <= 0.f) {
      Despawn();
      return;
    }
  }

  if (_isRotateEnable && _trCoin != nullptr) {
    _trCoin->SetLocalRotation(engine::Quat::AngleAxis(_rotSpeed, engine::Vec3::up()) * _trCoin->localRotation());
  }
}

void EffectCoin::Despawn() {
  // Makes later updates return at once until OnSpawned clears it.
  _isDone = true;
  engine::Node* root = _trRoot != nullptr ? _trRoot : node();
  if (engine::ObjectPool::IsSpawned(root)) {
    engine::ObjectPool::Despawn(root);
  } else {
    engine::World::Destroy(root);
  }
}

}  // namespace rb
