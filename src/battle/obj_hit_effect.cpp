#include "battle/obj_hit_effect.hpp"

namespace rb {
void ObjHitEffect::Hit(const std::string&) {}
void ObjHitEffect::RestoreShader() {}
bool ObjHitEffect::IsFlashing() const { return false; }
}  // namespace rb
