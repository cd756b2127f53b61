// A pooled sound player's idle clean-up: a player leaves its id's pool once it has been
// silent for its idle time since it last played, never while it still sounds.
#include <gtest/gtest.h>

#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "engine/object_pool.hpp"
#include "support/world_fixture.hpp"

namespace rb {
namespace {

class SoundObjectTest : public rbtest::WorldFixture {
 protected:
  SoundManager* Manager() { return SoundManager::Instance(); }
  std::size_t PoolSize(SOUND_ID i_id) { return Manager()->GetInfo(i_id)->_listObj.size(); }
};

TEST_F(SoundObjectTest, APlayerPlayedAgainWaitsItsIdleTimeFromTheLastPlay) {
  SoundObject* click = Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f);
  ASSERT_NE(click, nullptr);
  Run(15.f);
  EXPECT_EQ(Manager()->Play(SOUND_ID::SFX_BTNCLICK, false, 0.f), click);  // the silent one, again
  Run(15.f);  // 30 s since the first play, 15 s since the last
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 1u);
  Run(6.f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_BTNCLICK), 0u);
  EXPECT_FALSE(engine::ObjectPool::IsSpawned(click->node()));
}

TEST_F(SoundObjectTest, AStillSoundingPlayerStaysPastItsIdleTime) {
  SoundObject* loop = Manager()->Play(SOUND_ID::SFX_WARNING, true, 0.f);
  ASSERT_NE(loop, nullptr);
  Run(45.f);
  EXPECT_TRUE(loop->IsPlaying());
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_WARNING), 1u);
  // Once it falls silent by itself the idle time has long passed: it goes at once.
  loop->SetLoop(false);
  Run(5.f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_WARNING), 0u);
}

TEST_F(SoundObjectTest, PlayersEndedAtDifferentTimesLeaveEachAtItsOwn) {
  SoundObject* first = Manager()->Play(SOUND_ID::SFX_UPGRADE, false, 0.f);
  Run(5.f);
  SoundObject* second = Manager()->Play(SOUND_ID::SFX_GLASS_CRUSH, false, 0.f);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Run(16.f);  // 21 s and 16 s since their plays
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_UPGRADE), 0u);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_GLASS_CRUSH), 1u);
  Run(5.f);
  EXPECT_EQ(PoolSize(SOUND_ID::SFX_GLASS_CRUSH), 0u);
}

}  // namespace
}  // namespace rb
