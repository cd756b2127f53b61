#include "data/skill_info_manager.hpp"

#include <string>

#include "data/skill_info_loader.hpp"
#include "engine/log.hpp"

namespace rb {

void SkillInfoManager::Awake() { Load(); }

bool SkillInfoManager::Load() { return Load(kResource, true); }

bool SkillInfoManager::Load(std::string_view i_name, bool i_isResource) {
  _dicSkillInfo.Clear();
  _isComplete = SkillInfoLoader::LoadSkillInfo(i_name, _dicSkillInfo, i_isResource);
  _isLoaded = true;
  engine::Log("Skill Info Count : " + std::to_string(_dicSkillInfo.Count()));
  // A bad skill has been reported by the loader; the skills before it are usable.
  return true;
}

}  // namespace rb
