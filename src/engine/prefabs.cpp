#include "engine/prefabs.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/log.hpp"

namespace engine {
namespace {
std::unordered_map<std::string, Prefabs::Factory>& Registry() {
  static std::unordered_map<std::string, Prefabs::Factory> registry;
  return registry;
}
std::string Normalize(std::string_view i_path) {
  std::string path(i_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}
}  // namespace

void Prefabs::Register(std::string i_path, Factory i_factory) {
  std::replace(i_path.begin(), i_path.end(), '\\', '/');
  Registry()[std::move(i_path)] = std::move(i_factory);
}

bool Prefabs::Has(std::string_view i_path) { return Registry().count(Normalize(i_path)) != 0; }

Node* Prefabs::Instantiate(std::string_view i_path, Node* i_parent) {
  const auto it = Registry().find(Normalize(i_path));
  if (it == Registry().end() || !it->second) {
    LogError("Prefabs.Instantiate : missing prefab \"" + std::string(i_path) + "\"");
    return nullptr;
  }
  // A copy: the factory may register prefabs itself.
  const Factory factory = it->second;
  return factory(i_parent);
}

void Prefabs::Clear() { Registry().clear(); }

}  // namespace engine
