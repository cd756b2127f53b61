#pragma once
// InfoTables: the shared "InfoManager" node and the prefab "Prefabs/InfoManager" that
// builds it. The node carries every table registry as a component; creating it loads
// every table. ObjInfoManager and BackInfoManager are always there; other subsystems
// add theirs once, before the first InitializeManager::Init():
//
//   rb::InfoTables::AddRegistry<rb::MissionInfoManager>();
//
// Registries are added to the node in the order they were registered (theirs after the
// two built-in ones); no registry's loading depends on another's.
#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/node.hpp"

namespace rb {

class InfoTables {
 public:
  static constexpr std::string_view kPrefabPath = "Prefabs/InfoManager";
  static constexpr std::string_view kNodeName = "InfoManager";

  using AddFn = std::function<void(engine::Node& i_node)>;

  template <class R>
  static void AddRegistry() {
    AddRegistry(std::type_index(typeid(R)), [](engine::Node& i_node) { i_node.AddComponent<R>(); });
  }
  // Registering the same type again does nothing.
  static void AddRegistry(std::type_index i_type, AddFn i_add);
  static bool HasRegistry(std::type_index i_type);

  // Registers the prefab factory under kPrefabPath (again after Prefabs::Clear()).
  static void RegisterPrefab();
  // The factory: a node "InfoManager" under i_parent with every registry on it.
  static engine::Node* Create(engine::Node* i_parent);
};

}  // namespace rb
