#include "battle/rock.hpp"

namespace rb {

void Rock::Start() {}
void Rock::Update() {}
void Rock::OnDestroy() {}
void Rock::SetInfo(const ObjInfo*, const MissionInfo*, bool) {}
void Rock::Hit(CharMain*, double, bool) {}
void Rock::DPSHit(double) {}
void Rock::OnStartBattle() {}
void Rock::Break() {}
void Rock::DestroyDelay() {}
void Rock::OnAniEventLand() {}
void Rock::Die(float) {}
void Rock::SetTrigger(const char*) {}
engine::Vec3 Rock::HitEffectPos() const { return {}; }

}  // namespace rb
