/*
 * Shrinks an assigned root bone's offset and turn by a fixed factor per update.
 */
#include "battle/char_root_pos.hpp"

#include "engine/node.hpp"

namespace rb {

void CharRootPos::Update() {
  if (_trRoot == nullptr) return;
  _trRoot->localPosition() *= 0.9f;
  engine::Quat q = _trRoot->localRotation();
  q.y *= 0.9f;
  _trRoot->SetLocalRotation(q);
}

}  // namespace rb
