#include "battle/effect_coin.hpp"

namespace rb {
void EffectCoin::Awake() {}
void EffectCoin::Update() {}
void EffectCoin::OnSpawn() {}
void EffectCoin::Launch(engine::Vec3 i_vSpeed, float i_timeDrop) {
  _vSpeed = i_vSpeed;
  _timeDrop = i_timeDrop;
}
void EffectCoin::Despawn() {}
}  // namespace rb
