/*
 * Keeps a process-wide list pairing each registry type with the function that adds it to a node,
 * and replays that list whenever the prefab factory builds the node.
 */
#include "data/info_tables.hpp"

#include <string>
#include <utility>

#include "data/back_info_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/prefabs.hpp"
#include "engine/world.hpp"

namespace rb {

namespace {

struct Entry {
  std::type_index type;
  InfoTables::AddFn add;
};

// Built on first call, so the two built-in entries precede any added one, even one added during
// static initialisation.
std::vector<Entry>& Entries() {
  static std::vector<Entry> s_entries = {
      {std::type_index(typeid(ObjInfoManager)),
       [](engine::Node& i_node) { i_node.AddComponent<ObjInfoManager>(); }},
      {std::type_index(typeid(BackInfoManager)),
       [](engine::Node& i_node) { i_node.AddComponent<BackInfoManager>(); }},
  };
  return s_entries;
}

}  // namespace

void InfoTables::AddRegistry(std::type_index i_type, AddFn i_add) {
  // An empty function is refused here because calling it in Create would throw.
  if (HasRegistry(i_type) || !i_add) {
    return;
  }
  Entries().push_back(Entry{i_type, std::move(i_add)});
}

bool InfoTables::HasRegistry(std::type_index i_type) {
  for (const Entry& entry : Entries()) {
    if (entry.type == i_type) {
      return true;
    }
  }
  return false;
}

void InfoTables::RegisterPrefab() {
  engine::Prefabs::Register(std::string(kPrefabPath), &InfoTables::Create);
}

engine::Node* InfoTables::Create(engine::Node* i_parent) {
  engine::Node* node = engine::World::Current().CreateNode(std::string(kNodeName), i_parent);
  // A registry added during the loop (from some Awake) joins the next node, not this one.
  const std::vector<Entry> entries = Entries();
  // Walking a copy also keeps the iterators valid when AddRegistry makes the live vector
  // reallocate.
  for (const Entry& entry : entries) {
    entry.add(*node);
  }
  return node;
}

}  // namespace rb
