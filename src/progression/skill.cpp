#include "progression/skill.hpp"

namespace rb {

double Skill::CheckDPSRate(int) { return 1.0; }
double Skill::CheckHitRate(int) { return 1.0; }
int Skill::CheckDPSMinLevel(int) { return 0; }
int Skill::CheckDPSMaxLevel(int) { return 9; }
Skill::Skill(std::shared_ptr<const SkillInfo> i_info, SkillHost* i_host) : _info(std::move(i_info)), _host(i_host) {}
float Skill::LifeTimeRate() const { return 1.f; }
void Skill::Active(CharCore&) {}
void Skill::End() {}
void Skill::EndBuf(Buf*) {}
void Skill::SetEffect(CharCore&, const SkillEffectTargets&) {}
void Skill::SetEffect(CharCore&) {}
void Skill::SetActiveEffect() {}
void Skill::Process() {}
void Skill::Process(float) {}
void Skill::Load() {}
void Skill::Save() {}
float Skill::EnchantedValue(int, int) const { return 0.f; }
std::string Skill::CoolTimeKey() const { return {}; }

}  // namespace rb
