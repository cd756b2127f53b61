#include "battle/effect_base.hpp"

namespace rb {
engine::Node* EffectBase::SpawnEffect(std::string_view, engine::Vec3, bool) { return nullptr; }
engine::Routine EffectBase::SpawnEffectDelay(std::string, engine::Vec3, float, bool) { co_return; }
void EffectBase::SendSpawn(engine::Node*) {}
void EffectBase::Start() {}
void EffectBase::Update() {}
void EffectBase::OnSpawn() {}
void EffectBase::Finish() {}
}  // namespace rb
