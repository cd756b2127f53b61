#pragma once
// FragmentBurst: the burst of a smashed rock model into flying pieces. The pieces are drawn
// by the front end from the parameters kept here; the game only needs the model hidden.
#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/object_pool.hpp"

namespace engine {
class Node;
}

namespace rb {

class FragmentBurst : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr float kHolderLife = 0.3f;

  // Pieces for a fragment setting (UserData's FRAGMENT value): 1 -> 147, 2 -> 387,
  // 3 -> 897; 0 or anything else -> 0, no burst.
  static int FragmentCount(int i_fragmentSetting);

  // Hides the model this component sits on; the rock removes its holder kHolderLife
  // seconds later.
  void Explode(float i_breakScale, float i_explosionForce, float i_localYPos, engine::Vec3 i_modelScale,
               int i_fragmentCount);

  bool IsExploded() const { return _isExploded; }
  float BreakScale() const { return _breakScale; }
  float ExplosionForce() const { return _explosionForce; }
  float LocalYPos() const { return _localYPos; }
  engine::Vec3 ModelScale() const { return _modelScale; }
  int FragmentCountUsed() const { return _fragmentCount; }
  // Seconds since the burst started.
  float Age() const { return _age; }

  void Update() override;
  // A model back in the pool comes out whole, as a new one.
  void OnDespawned() override;

 private:
  bool _isExploded = false;
  float _breakScale = 0.f;
  float _explosionForce = 0.f;
  float _localYPos = 0.f;
  engine::Vec3 _modelScale{1.f, 1.f, 1.f};
  int _fragmentCount = 0;
  float _age = 0.f;
};

}  // namespace rb
