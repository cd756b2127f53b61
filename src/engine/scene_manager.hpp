#pragma once
// Scenes by name. A builder creates a scene's nodes and components. LoadScene only asks: the
// load happens between frames, at the start of the next World::Step, and destroys every node
// not kept by DontDestroyOnLoad before running the builder.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class World;

class SceneManager {
 public:
  using Builder = std::function<void(World&)>;

  // Registering a name again replaces its builder.
  static void Register(std::string i_name, Builder i_builder);
  static bool IsRegistered(std::string_view i_name);
  // An unknown name logs an error and keeps the current scene.
  static void LoadScene(std::string_view i_name);
  // The scene last loaded; empty before the first load.
  static const std::string& ActiveSceneName();
  static bool HasPendingLoad();

  // No active scene and no pending load; builders stay registered (test fixture).
  static void ResetState();
  // Forgets the builders too.
  static void Clear();

 private:
  friend class World;
  // Runs the pending load, if any, on i_world.
  static void ApplyPendingLoad(World& i_world);
};

}  // namespace engine
