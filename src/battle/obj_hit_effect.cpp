/*
 * Flashes a model by overwriting its shader names and restoring them through a delayed call.
 */
#include "battle/obj_hit_effect.hpp"

namespace rb {

void ObjHitEffect::Hit(const std::string& i_shader) {
  if (!_isTaken) {
    // A model without a renderer has nothing to flash.
    if (_materialCount <= 0) return;
    _mat.assign(static_cast<std::size_t>(_materialCount), _shader);
    _isTaken = true;
  }
  for (std::string& shader : _mat) shader = i_shader;
  Invoke(&ObjHitEffect::RestoreShader, kFlashTime);
}

void ObjHitEffect::OnDespawned() {
  // A restore still pending from this use could otherwise cut short the first flash after the
  // model is reused.
  CancelInvoke(&ObjHitEffect::RestoreShader);
  RestoreShader();
}

void ObjHitEffect::RestoreShader() {
  for (std::string& shader : _mat) shader = _shader;
}

bool ObjHitEffect::IsFlashing() const {
  for (const std::string& shader : _mat) {
    if (shader != _shader) return true;
  }
  return false;
}

}  // namespace rb
