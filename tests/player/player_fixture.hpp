#pragma once
// Shared set-up of the player record tests: a fresh world and data folder, the user and
// play records on demand, and a "crash and start again" that keeps only what reached disk.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/device.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/static_resets.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class PlayerTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  // The user record, created and loaded as the start-up sequence does.
  rb::UserData& User() {
    rb::PlayData::Instance();
    rb::UserData* user = rb::UserData::Instance();
    user->Init();
    return *user;
  }

  // The process dies right after a save point: what the records wrote so far is committed,
  // nothing more is written, memory is gone. Then the game starts again in the same folder.
  void Crash() {
    const float battery = engine::Device::batteryLevel();
    EXPECT_TRUE(engine::SaveStore::SavePoint());
    world().Reset();
    engine::StaticResets::RunAll();
    engine::PlayerPrefs::Reload();
    engine::Device::ResetFake();
    engine::Device::SetBatteryLevel(battery);
  }

  static double StoredDouble(const char* i_key, const char* i_file = "pow.dat") {
    return engine::SaveStore::LoadDouble(i_key, -12345.0, i_file);
  }
  static bool HasKey(const char* i_key, const char* i_file = "pow.dat") {
    return engine::SaveStore::KeyExists(i_key, i_file);
  }

  void WriteText(const std::string& i_name, const std::string& i_text) const {
    std::ofstream out(dataDir() / i_name, std::ios::binary);
    out << i_text;
  }
};

}  // namespace rbtest
