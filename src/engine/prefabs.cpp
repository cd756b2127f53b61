#include "engine/prefabs.hpp"

#include <algorithm>
#include <array>
#include <memory>
#include <unordered_map>

#include "engine/log.hpp"

namespace engine {
namespace {
// Looked up by string_view: a path with forward slashes costs no text of its own.
struct PathHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view i_path) const { return std::hash<std::string_view>{}(i_path); }
};
// Factories are shared, so an instantiation holds its factory without copying it (a copy of
// a capturing std::function allocates) while the factory may register prefabs itself.
using Registry_t = std::unordered_map<std::string, std::shared_ptr<const Prefabs::Factory>, PathHash, std::equal_to<>>;
Registry_t& Registry() {
  static Registry_t registry;
  return registry;
}
Registry_t::iterator Lookup(std::string_view i_path) {
  if (i_path.find('\\') == std::string_view::npos) return Registry().find(i_path);
  // Table paths may use backslashes: turned into slashes on the stack when they fit.
  std::array<char, 256> buffer{};
  if (i_path.size() <= buffer.size()) {
    std::replace_copy(i_path.begin(), i_path.end(), buffer.begin(), '\\', '/');
    return Registry().find(std::string_view(buffer.data(), i_path.size()));
  }
  std::string path(i_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return Registry().find(path);
}
}  // namespace

void Prefabs::Register(std::string i_path, Factory i_factory) {
  std::replace(i_path.begin(), i_path.end(), '\\', '/');
  Registry()[std::move(i_path)] = std::make_shared<const Factory>(std::move(i_factory));
}

bool Prefabs::Has(std::string_view i_path) { return Lookup(i_path) != Registry().end(); }

Node* Prefabs::Instantiate(std::string_view i_path, Node* i_parent) {
  const auto it = Lookup(i_path);
  if (it == Registry().end() || !it->second || !*it->second) {
    LogError("Prefabs.Instantiate : missing prefab \"" + std::string(i_path) + "\"");
    return nullptr;
  }
  const std::shared_ptr<const Factory> factory = it->second;
  return (*factory)(i_parent);
}

void Prefabs::Clear() { Registry().clear(); }

}  // namespace engine
