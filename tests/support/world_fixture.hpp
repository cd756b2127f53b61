#pragma once
// The fixture for every test that touches the engine:
//
//   class RockTest : public rbtest::WorldFixture {};
//   TEST_F(RockTest, BreaksAtZero) { ... Step(); Run(0.5f); ... }
//
// SetUp gives a clean process: an empty world, a fresh clock, every registered static reset
// run, the fake device and input at their defaults, no active scene (scene builders and
// prefab factories stay registered), the random seed 12345, the assets of the source tree and
// a fresh empty data folder, removed after the test.
#include <gtest/gtest.h>

#include <memory>

#include "engine/world.hpp"
#include "support/temp_dir.hpp"

namespace rbtest {

class WorldFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  engine::World& world() { return engine::World::Current(); }
  void Step(float i_dt = 1.f / 60.f) { world().Step(i_dt); }
  void Run(float i_seconds, float i_dt = 1.f / 60.f) { world().Run(i_seconds, i_dt); }
  // The data folder of this test.
  const std::filesystem::path& dataDir() const { return _dataDir->path(); }

 private:
  std::unique_ptr<TempDir> _dataDir;
};

// The same clean state outside a fixture (a test that needs its own fixture base).
void ResetProcessState();

}  // namespace rbtest
