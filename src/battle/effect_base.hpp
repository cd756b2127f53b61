#pragma once
// EffectBase: the component of every one-shot effect template. An effect lives for its
// life time, then goes back to the object pool (templates marked _isSpawn) or is
// destroyed (one-off effects come from the pool as new objects and are released the same
// way). SpawnEffect places one by template path.
#include <string>
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/object_pool.hpp"
#include "engine/routine.hpp"

namespace engine {
class Node;
}

namespace rb {

// Components told when their effect is placed (the "Spawn" message).
class ISpawnReceiver {
 public:
  virtual ~ISpawnReceiver() = default;
  virtual void OnSpawn() = 0;
};

class EffectBase : public engine::Behaviour, public ISpawnReceiver, public engine::IPoolable {
 public:
  static constexpr float kDefaultLifeTime = 2.f;

  // Places an effect at a world point at scale 1: from the object pool when i_isSpawn, else
  // a new instance. None when the template is missing (the caller goes on without it).
  static engine::Node* SpawnEffect(std::string_view i_strEffPath, engine::Vec3 i_vPos, bool i_isSpawn);
  // The same after i_delay seconds (when above 0), as a routine of the caller.
  static engine::Routine SpawnEffectDelay(std::string i_strEffPath, engine::Vec3 i_vPos, float i_delay,
                                          bool i_isSpawn);
  // Sends "Spawn" to every receiver on the node and below it.
  static void SendSpawn(engine::Node* i_node);

  void Start() override;
  void Update() override;
  void OnSpawn() override;
  void OnDespawned() override;

  // Particle systems scaled by _scale when the effect starts (children included); the front
  // end reads this.
  float ParticleScale() const { return _particleScale; }

  // --- fields ---------------------------------------------------------------------------
  bool _particle = false;  // the template has a particle system
  float _scale = 1.f;
  float _lifeTime = kDefaultLifeTime;
  float _lifeTimeMax = kDefaultLifeTime;
  bool _isSpawn = false;

 private:
  void Finish();

  float _particleScale = 1.f;
  bool _isFinished = false;
  bool _asNew = false;  // placed as a new object (not from the pool's spawn)
};

}  // namespace rb
