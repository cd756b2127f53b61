/*
 * Turns scene tags into delayed scene loads and remembers one step back. ChangeScene and BackScene
 * both start ChangeRoutine, which waits, looks the scene up in kTags, then moves the two tags and
 * loads. The same table serves the conversions between tags and their names.
 */
#include "ui/scene_changer.hpp"

#include <array>
#include <utility>

#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "engine/scene_manager.hpp"

namespace rb {

namespace {

struct TagRow {
  SceneChanger::SCENETAG tag;
  std::string_view name;
  std::string_view scene;
};

constexpr std::array<TagRow, 6> kTags{{
    {SceneChanger::SCENETAG::NONE, "NONE", ""},
    {SceneChanger::SCENETAG::INTRO, "INTRO", "Intro"},
    {SceneChanger::SCENETAG::TITLE, "TITLE", "Title"},
    {SceneChanger::SCENETAG::GAME, "GAME", "Game10"},
    {SceneChanger::SCENETAG::REVIVE, "REVIVE", "Revive2"},
    {SceneChanger::SCENETAG::CLOTH, "CLOTH", "Cloth2"},
}};

}  // namespace

std::string_view SceneChanger::SceneName(SCENETAG i_tag) {
  for (const TagRow& row : kTags) {
    if (row.tag == i_tag) return row.scene;
  }
  return {};
}

void SceneChanger::RegisterStartup() {
  InitializeManager::SetStep(INIT_STEP::SCENE_CHANGER, [] {
    if (SceneChanger* changer = Instance()) changer->CheckInstance();
  });
}

void SceneChanger::ChangeScene(SCENETAG i_nextScene, float i_delay) {
  // _curScene moves when the wait is over, so until then this compares with the scene being left.
  if (i_nextScene == _curScene) return;
  StartCoroutine(ChangeRoutine(i_nextScene, i_delay));
}

// The previous tag is read now, not after the delay. The routine swaps the two tags: from GAME
// with TITLE before it, one call leads to TITLE and a second, after that change, to GAME again.
void SceneChanger::BackScene(float i_delay) { StartCoroutine(ChangeRoutine(_prevScene, i_delay)); }

engine::Routine SceneChanger::ChangeRoutine(SCENETAG i_nextScene, float i_delay) {
  co_await engine::WaitForSeconds{i_delay};
  const std::string_view scene = SceneName(i_nextScene);
  // NONE has an empty scene name, so going back after a single change ends here with both tags
  // untouched.
  if (scene.empty()) {
    engine::LogWarning("SceneChanger : no scene for " + std::string(ToString(i_nextScene)));
    co_return;
  }
  _prevScene = _curScene;
  _curScene = i_nextScene;
  engine::SceneManager::LoadScene(scene);
}

std::string_view ToString(SceneChanger::SCENETAG i_tag) {
  for (const TagRow& row : kTags) {
    if (row.tag == i_tag) return row.name;
  }
  return "NONE";
}

std::optional<SceneChanger::SCENETAG> ParseSceneTag(std::string_view i_name) {
  for (const TagRow& row : kTags) {
    if (row.name == i_name) return row.tag;
  }
  return std::nullopt;
}

bool Parse(std::string_view i_name, SceneChanger::SCENETAG& o_tag) {
  const auto tag = ParseSceneTag(i_name);
  // o_tag keeps its value when the name is not in the table.
  if (tag) o_tag = *tag;
  return tag.has_value();
}

}  // namespace rb
