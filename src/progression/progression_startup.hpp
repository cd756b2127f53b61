#pragma once
// Wiring of the mercenaries and skills into the start-up sequence: the mercenary table joins
// the shared "InfoManager" node, and "Prefabs/SkillManager" builds the skill object (the
// skill definitions and the skill manager). Call once before the first InitializeManager::Init().
namespace engine {
class Node;
}

namespace rb {

class ProgressionStartup {
 public:
  static constexpr const char* kSkillManagerPrefab = "Prefabs/SkillManager";

  static void Register();
  // The prefab's factory: a node with SkillInfoManager and SkillManager on it.
  static engine::Node* CreateSkillObject(engine::Node* i_parent);
};

}  // namespace rb
