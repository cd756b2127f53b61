#include "engine/scene_manager.hpp"

#include <map>
#include <optional>

#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/world.hpp"

namespace engine {
namespace {
struct SceneState {
  std::map<std::string, SceneManager::Builder, std::less<>> builders;
  std::string active;
  std::optional<std::string> pending;
};
SceneState& State() {
  static SceneState state;
  return state;
}
}  // namespace

void SceneManager::Register(std::string i_name, Builder i_builder) {
  State().builders[std::move(i_name)] = std::move(i_builder);
}

bool SceneManager::IsRegistered(std::string_view i_name) {
  return State().builders.find(i_name) != State().builders.end();
}

void SceneManager::LoadScene(std::string_view i_name) {
  if (!IsRegistered(i_name)) {
    LogError("SceneManager.LoadScene : unknown scene \"" + std::string(i_name) + "\"");
    return;
  }
  State().pending = std::string(i_name);
}

const std::string& SceneManager::ActiveSceneName() { return State().active; }
bool SceneManager::HasPendingLoad() { return State().pending.has_value(); }

void SceneManager::ResetState() {
  State().active.clear();
  State().pending.reset();
}

void SceneManager::Clear() {
  ResetState();
  State().builders.clear();
}

void SceneManager::ApplyPendingLoad(World& i_world) {
  if (!State().pending) return;
  std::string name = std::move(*State().pending);
  State().pending.reset();
  const auto it = State().builders.find(name);
  if (it == State().builders.end()) return;  // cleared since it was asked for
  const Builder builder = it->second;  // a copy: the builder may register scenes
  i_world.UnloadScene();
  // Whatever the old scene changed (its managers save as they go) is saved whole before
  // the next one starts.
  (void)SaveStore::SavePoint(SavePointKind::DEEP);
  State().active = std::move(name);
  builder(i_world);
}

}  // namespace engine
