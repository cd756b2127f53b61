#pragma once
// Areas from a small table of our own: a temporary asset folder holding only
// "Tables/MissionInfo", the area registry and the save file in the test's data folder.
#include <fstream>
#include <memory>
#include <string>

#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "engine/node.hpp"
#include "engine/paths.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "support/temp_dir.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class AreaFixture : public WorldFixture {
 protected:
  static constexpr const char* kHeader =
      "_id,[int]\t_name\t_xPos,[float]\t_yPos,[float]\t_bossRate,[float]\t_enemyMax,[int]\t_info\tEnemyList\t"
      "_idBoss,[int]\t_idBack,[int]\t_floorMaterial\n";

  void SetUp() override {
    WorldFixture::SetUp();
    _assets = std::make_unique<TempDir>("assets");
    engine::SetAssetDir(_assets->path());
  }

  void TearDown() override {
    engine::SaveStore::CloseAll();
    WorldFixture::TearDown();
    _assets.reset();
  }

  // i_count areas; every fifth one (ids 4, 9 ...) a boss area of kind 52.
  static std::string Areas(int i_count, int i_enemyMax = 10) {
    std::string text = kHeader;
    for (int id = 0; id < i_count; ++id) {
      const bool boss = id % 5 == 4;
      text += std::to_string(id) + "\tArea " + std::to_string(id) + "\t0\t0\t10\t" +
              std::to_string(boss ? 1 : i_enemyMax) + "\tinfo\t" + (boss ? "52" : "0,1,2") + "\t" +
              (boss ? "52" : "-1") + "\t0\tGrass\n";
    }
    return text;
  }

  void WriteTable(const std::string& i_text) {
    std::filesystem::create_directories(_assets->path() / "Tables");
    std::ofstream(_assets->path() / "Tables" / "MissionInfo.tsv", std::ios::binary) << i_text;
  }

  // A fresh registry, as at the start of a run (the previous one is destroyed first).
  rb::MissionInfoManager* CreateRegistry() {
    if (_node != nullptr) {
      world().Reset();
      engine::StaticResets::RunAll();
    }
    engine::SaveStore::CloseAll();
    _node = world().CreateNode("InfoManager");
    return _node->AddComponent<rb::MissionInfoManager>();
  }

  static const engine::SaveSettings& File() {
    static const engine::SaveSettings s_file{rb::MissionInfoManager::kFileName};
    return s_file;
  }

 private:
  std::unique_ptr<TempDir> _assets;
  engine::Node* _node = nullptr;
};

}  // namespace rbtest
