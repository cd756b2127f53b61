#include "data/skill_info_manager.hpp"

namespace rb {

void SkillInfoManager::Awake() { Load(); }
bool SkillInfoManager::Load() { return Load(kResource, true); }
bool SkillInfoManager::Load(std::string_view, bool) { return false; }

}  // namespace rb
