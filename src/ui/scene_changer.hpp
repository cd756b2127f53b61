#pragma once
// SceneChanger: switches scenes by tag after a delay. A kept singleton, so a change asked
// for just before a scene unloads still happens.
#include <cstdint>
#include <optional>
#include <string_view>

#include "data/mono_singleton.hpp"
#include "engine/routine.hpp"

namespace rb {

class SceneChanger : public MonoSingleton<SceneChanger> {
 public:
  static constexpr std::string_view TypeName = "SceneChanger";

  enum class SCENETAG : int32_t { NONE = 0, INTRO = 1, TITLE = 2, GAME = 3, REVIVE = 4, CLOTH = 5 };

  // The scene name of a tag; empty for NONE.
  static std::string_view SceneName(SCENETAG i_tag);
  // Fills the start-up step that creates the switcher.
  static void RegisterStartup();

  // Nothing when i_nextScene is the current tag; otherwise loads it after i_delay seconds
  // (at least the next frame).
  void ChangeScene(SCENETAG i_nextScene, float i_delay);
  // Back to the previous tag after i_delay seconds.
  void BackScene(float i_delay);
  bool IsStartScene() const { return _curScene == SCENETAG::NONE; }

  SCENETAG _prevScene = SCENETAG::NONE;
  SCENETAG _curScene = SCENETAG::NONE;

 private:
  engine::Routine ChangeRoutine(SCENETAG i_nextScene, float i_delay);
};

std::string_view ToString(SceneChanger::SCENETAG i_tag);
std::optional<SceneChanger::SCENETAG> ParseSceneTag(std::string_view i_name);
bool Parse(std::string_view i_name, SceneChanger::SCENETAG& o_tag);

}  // namespace rb
