#pragma once
// ObjHitEffect: the flash of a rock model when hit. The first hit takes the model's
// materials; every hit sets them to the flash shader and back to the model's own shader
// 0.1 s later.
#include <string>
#include <vector>

#include "engine/behaviour.hpp"
#include "engine/object_pool.hpp"

namespace rb {

class ObjHitEffect : public engine::Behaviour, public engine::IPoolable {
 public:
  static constexpr float kFlashTime = 0.1f;

  // The "Hit" message from the rock, with its flash shader.
  void Hit(const std::string& i_shader);
  // Delayed by name: the materials take the model's own shader again.
  void RestoreShader();

  bool IsFlashing() const;
  // A model back in the pool ends its flash. The materials it took stay taken: they are
  // the same model's, and a reused model then flashes without making them again.
  void OnDespawned() override;
  // The shader of every material of the model (empty before the first hit).
  const std::vector<std::string>& Materials() const { return _mat; }

  // --- template settings ----------------------------------------------------------------
  std::string _shader;
  // Materials of the model's mesh (or skinned mesh) renderer; 0 when it has neither.
  int _materialCount = 1;

  std::vector<std::string> _mat;

 private:
  bool _isTaken = false;
};

}  // namespace rb
