#pragma once
// A small battle for the fighter and rock tests: the rock table, the battle templates, a
// rock manager and a fighter, and a record of what the battle asked of sound and effects.
#include <string>
#include <vector>

#include "battle/battle_links.hpp"
#include "battle/char_main.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/node.hpp"
#include "scenes/game_scene.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class BattleFixture : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    rb::BattleLinks::SetObserver([this](const rb::BattleLinks::Call& i_call) { calls.push_back(i_call); });
    world().CreateNode("InfoManager")->AddComponent<rb::ObjInfoManager>();
    rb::GameScene::RegisterPrefabs();
    engine::Node* root = world().CreateNode("Game");
    rockManager = world().CreateNode("RockManager", root)->AddComponent<rb::RockManager>();
    rockManager->_prefStone = rb::GameScene::kRockHolderPrefab;
    fighter = rb::GameScene::CreateFighter(world(), root);
    fighter->_rockManager = rockManager;
    Step();
  }

  // A rock of kind 0 (stone) with the given hit points.
  rb::Rock* MakeRock(double i_hp, int i_kind = 0) {
    rockManager->CreateStone(i_kind, nullptr);
    rb::Rock* rock = rockManager->GetRock();
    if (rock != nullptr) rock->_hp.Set(i_hp, i_hp);
    return rock;
  }

  int Count(rb::BattleLinks::KIND i_kind, const std::string& i_name) const {
    int n = 0;
    for (const auto& c : calls) n += (c.kind == i_kind && c.name == i_name) ? 1 : 0;
    return n;
  }
  const rb::BattleLinks::Call* Last(rb::BattleLinks::KIND i_kind, const std::string& i_name) const {
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->kind == i_kind && it->name == i_name) return &*it;
    }
    return nullptr;
  }

  std::vector<rb::BattleLinks::Call> calls;
  rb::RockManager* rockManager = nullptr;
  rb::CharMain* fighter = nullptr;
};

}  // namespace rbtest
