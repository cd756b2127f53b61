#pragma once
// Prefabs: named factories that stand for resource templates ("Prefabs/Effect/EffPunchHit").
// A path may be written with '/' or '\\'; both name the same prefab.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Node;

class Prefabs {
 public:
  // The factory creates the instance's nodes under i_parent (nullptr: a root) and returns its
  // top node. Registering a path again replaces its factory.
  using Factory = std::function<Node*(Node* i_parent)>;

  static void Register(std::string i_path, Factory i_factory);
  static bool Has(std::string_view i_path);
  // The new instance, or nullptr with the error "Prefabs.Instantiate : missing prefab \"path\"".
  static Node* Instantiate(std::string_view i_path, Node* i_parent = nullptr);
  static void Clear();
};

}  // namespace engine
