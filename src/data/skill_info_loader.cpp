#include "data/skill_info_loader.hpp"

namespace rb {

bool SkillInfoLoader::LoadSkillInfo(std::string_view, SkillInfoDictionary&, bool) { return false; }
bool SkillInfoLoader::LoadSkillInfoText(std::string_view, std::string_view, SkillInfoDictionary&) {
  return false;
}
bool SkillInfoLoader::SaveSkillInfo(const std::string&, const SkillInfoDictionary&) { return false; }
std::string SkillInfoLoader::WriteSkillInfo(const SkillInfoDictionary&) { return {}; }
void SkillInfoLoader::SaveComment(std::ostream&, std::string_view, std::string_view) {}

}  // namespace rb
