#include "support/world_fixture.hpp"

#include "engine/device.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/paths.hpp"
#include "engine/random.hpp"
#include "engine/scene_manager.hpp"
#include "engine/static_resets.hpp"
#include "engine/time.hpp"

namespace rbtest {

void ResetProcessState() {
  // The world first: OnDestroy of singletons may touch their statics, which the resets clear.
  engine::World::Current().Reset();
  engine::Time::Reset();
  engine::StaticResets::RunAll();
  engine::Device::ResetFake();
  engine::Input::Reset();
  engine::SceneManager::ResetState();
  engine::Random::InitState(12345);
  // The source tree's assets, also for tests that run alone in their own process.
#ifdef RB_ASSET_DIR
  engine::SetAssetDir(RB_ASSET_DIR);
#endif
}

void WorldFixture::SetUp() {
  ResetProcessState();
  _dataDir = std::make_unique<TempDir>("data");
  engine::SetDataDir(_dataDir->path());
#ifdef RB_ASSET_DIR
  engine::SetAssetDir(RB_ASSET_DIR);
#endif
}

void WorldFixture::TearDown() {
  engine::World::Current().Reset();
  engine::StaticResets::RunAll();
  engine::SceneManager::ResetState();
  engine::LogHub::SetFileSink({});  // the data folder goes away
  _dataDir.reset();
}

}  // namespace rbtest
