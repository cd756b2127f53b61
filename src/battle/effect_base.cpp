#include "battle/effect_base.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefabs.hpp"
#include "engine/time.hpp"
#include "engine/world.hpp"

namespace rb {

engine::Node* EffectBase::SpawnEffect(std::string_view i_strEffPath, engine::Vec3 i_vPos, bool i_isSpawn) {
  // Paths written with backslashes name the same template: the slash form is made on the
  // stack, so the lookups below need no text of their own.
  std::array<char, 256> buffer{};
  std::string_view path = i_strEffPath;
  if (path.find('\\') != std::string_view::npos && path.size() <= buffer.size()) {
    std::replace_copy(path.begin(), path.end(), buffer.begin(), '\\', '/');
    path = std::string_view(buffer.data(), path.size());
  }
  // A missing template only loses the visual.
  if (!engine::Prefabs::Has(path)) return nullptr;
  // A one-off effect is a new object each time; a finished one waits in the pool and comes
  // back as new (World::Renew: the same place in the world's order), so a level-up's
  // celebration allocates nothing.
  engine::Node* effect = i_isSpawn ? engine::ObjectPool::Spawn(path, i_vPos) : engine::ObjectPool::SpawnAsNew(path);
  if (effect == nullptr) return nullptr;
  if (auto* base = effect->GetComponent<EffectBase>()) base->_asNew = !i_isSpawn;
  effect->SetPosition(i_vPos);
  effect->SetLocalScale(engine::Vec3::one());
  SendSpawn(effect);
  return effect;
}

engine::Routine EffectBase::SpawnEffectDelay(std::string i_strEffPath, engine::Vec3 i_vPos, float i_delay,
                                             bool i_isSpawn) {
  if (i_delay > 0.f) co_await engine::WaitForSeconds{i_delay};
  SpawnEffect(i_strEffPath, i_vPos, i_isSpawn);
}

void EffectBase::SendSpawn(engine::Node* i_node) {
  if (i_node == nullptr) return;
  // One list per nesting level (a receiver may spawn another effect), kept between taps.
  static std::vector<std::vector<ISpawnReceiver*>> s_lists;
  static std::size_t s_depth = 0;
  if (s_lists.size() <= s_depth) s_lists.resize(s_depth + 1);
  std::vector<ISpawnReceiver*> receivers = std::move(s_lists[s_depth]);
  i_node->GetComponentsInChildren<ISpawnReceiver>(receivers, true);
  ++s_depth;
  for (ISpawnReceiver* receiver : receivers) receiver->OnSpawn();
  --s_depth;
  receivers.clear();
  s_lists[s_depth] = std::move(receivers);
}

void EffectBase::Start() {
  if (_particle) _particleScale = _scale;
}

void EffectBase::OnSpawn() {
  _lifeTime = _lifeTimeMax;
  _isFinished = false;
  node()->SetLocalScale(engine::Vec3::one());
}

void EffectBase::Update() {
  if (_isFinished) return;
  _lifeTime -= engine::Time::deltaTime();
  if (_lifeTime <= 0.f) Finish();
}

void EffectBase::Finish() {
  _isFinished = true;
  // Only a template marked for the pool goes back to it, however this instance was made.
  if (_isSpawn && engine::ObjectPool::IsSpawned(node())) {
    engine::ObjectPool::Despawn(node());
  } else if (_asNew) {
    // Made as a new object: gone at the end of the frame as with a destroy, waiting in the
    // pool to be made new again.
    engine::ObjectPool::Release(node());
  } else {
    engine::World::Destroy(node());
  }
}

void EffectBase::OnDespawned() {
  // What a new instance has before its Start and its "Spawn".
  _particleScale = 1.f;
  _isFinished = false;
  _lifeTime = kDefaultLifeTime;
  _asNew = false;
}

}  // namespace rb
