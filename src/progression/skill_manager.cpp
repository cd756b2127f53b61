#include "progression/skill_manager.hpp"

namespace rb {

Skill* SkillManager::Get(int) const { return nullptr; }
void SkillManager::InitSkillList() {}
std::unique_ptr<Skill> SkillManager::CreateSkill(std::shared_ptr<const SkillInfo> i_info) {
  return std::make_unique<Skill>(std::move(i_info), this);
}
void SkillManager::Load() {}
void SkillManager::Save() {}
void SkillManager::ClearLevel() {}
void SkillManager::InitSkillEffect(CharCore&) {}
void SkillManager::InitSkillEffect(CharCore&, const SkillEffectTargets&) {}
void SkillManager::Active(Skill*) {}
void SkillManager::Process() {}
void SkillManager::Process(float) {}
bool SkillManager::OnClickSkill(Skill*, int) { return false; }
int SkillManager::NextLevel(const SkillInfo&) { return 0; }
SkillManager::BUY_REFUSAL SkillManager::CheckBuy(const SkillInfo&, bool) { return BUY_REFUSAL::NOT_BUYABLE; }
bool SkillManager::BuyLevel(const SkillInfo&) { return false; }
double SkillManager::Wallet(COINTYPE) { return 0.0; }
void SkillManager::OnSkillAutoAttack(Skill&) {}
void SkillManager::OnSkillPowerChanged(Skill&) {}
std::string_view ToString(SkillManager::BUY_REFUSAL) { return {}; }
std::optional<SkillManager::BUY_REFUSAL> ParseBuyRefusal(std::string_view) { return std::nullopt; }

}  // namespace rb
