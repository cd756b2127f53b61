#include "progression/progression_startup.hpp"

#include "data/info_tables.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/skill_manager.hpp"

namespace rb {

void ProgressionStartup::Register() {
  InfoTables::AddRegistry<MercInfoManager>();
  engine::Prefabs::Register(kSkillManagerPrefab, &ProgressionStartup::CreateSkillObject);
}

engine::Node* ProgressionStartup::CreateSkillObject(engine::Node* i_parent) {
  engine::Node* node = engine::World::Current().CreateNode("SkillManager", i_parent);
  // The definitions load in their Awake, before the manager can ask for them.
  node->AddComponent<SkillInfoManager>();
  node->AddComponent<SkillManager>();
  return node;
}

}  // namespace rb
