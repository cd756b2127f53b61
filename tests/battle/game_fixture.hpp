#pragma once
// The battle scene as the game builds it, with a small chain of areas:
//   0, 1 ordinary (quota 3), 2 boss (rock kind 52), 3 ordinary, 4 boss (the last area).
// Start() runs the scene's first frame (the controller's start).
#include <string>
#include <vector>

#include "battle/battle_links.hpp"
#include "battle/game_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "player/user_data.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/game_setup.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class GameFixture : public WorldFixture {
 protected:
  static constexpr int kBossKind = 52;

  void SetUp() override {
    WorldFixture::SetUp();
    rb::BattleLinks::SetObserver([this](const rb::BattleLinks::Call& i_call) { calls.push_back(i_call); });
    rb::GameSetup::RegisterCore();
    rb::InitializeManager::Init();
    SetAreas({false, false, true, false, true});
  }

  // Replaces the area table: one area per entry, a boss area where true.
  void SetAreas(const std::vector<bool>& i_bosses) {
    rb::MissionInfoManager* registry = Registry();
    ASSERT_NE(registry, nullptr);
    auto& areas = registry->GetDictionary();
    areas.clear();
    for (std::size_t i = 0; i < i_bosses.size(); ++i) {
      rb::MissionInfo area;
      area._id = static_cast<int>(i);
      area._name = "Area" + std::to_string(i);
      area._enemyMax = 3;
      area._idBoss = i_bosses[i] ? kBossKind : -1;
      area._idBack = 0;
      areas.emplace(area._id, area);
    }
    registry->LoadData();
  }

  // The scene is built now; its start runs in the next frame.
  void Build() {
    rb::GameScene::Build(world());
    game = rb::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    rocks = game->GetRockManager();
  }
  void Start() {
    Build();
    Step();
  }
  // Start, the start panel closed, and the first rock in place.
  void StartBattle() {
    Start();
    game->StartGame();
    Run(0.6f);
  }

  static rb::MissionInfoManager* Registry() {
    return dynamic_cast<rb::MissionInfoManager*>(rb::MissionInfoManager::Instance());
  }
  static rb::MissionManager* Missions() { return rb::MissionManager::Instance(); }
  static rb::MissionInfo* Area(int i_id) { return Registry()->Get(i_id); }
  static rb::UserData* User() { return rb::UserData::Instance(); }

  // Smashes the current rock with a mercenary hit and lets the smash sequence finish.
  void SmashRock() {
    rb::Rock* rock = rocks->GetRock();
    ASSERT_NE(rock, nullptr);
    rock->DPSHit(rock->HP().Value());
    Run(0.7f);
  }

  int Count(rb::BattleLinks::KIND i_kind, const std::string& i_name) const {
    int n = 0;
    for (const auto& c : calls) n += (c.kind == i_kind && c.name == i_name) ? 1 : 0;
    return n;
  }
  std::vector<const rb::BattleLinks::Call*> All(rb::BattleLinks::KIND i_kind) const {
    std::vector<const rb::BattleLinks::Call*> out;
    for (const auto& c : calls) {
      if (c.kind == i_kind) out.push_back(&c);
    }
    return out;
  }

  std::vector<rb::BattleLinks::Call> calls;
  rb::GameManager* game = nullptr;
  rb::RockManager* rocks = nullptr;
};

}  // namespace rbtest
