// The sounds of the side scenes and the start panel are played where the scenes use them.
#include <gtest/gtest.h>

#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "support/world_fixture.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_panel_start.hpp"

namespace {

using rb::SOUND_ID;

// Keeps the log off stderr for the length of each test. The switch is global, so it goes back on
// at the end, after the base class has torn down its world, which keeps that part quiet as well.
class SceneSoundsTest : public rbtest::WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
  }
  void TearDown() override {
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // True as soon as one of the sound's objects is playing. An id with no sound info gives false,
  // and empty entries in the list are skipped.
  static bool Playing(SOUND_ID i_id) {
    const rb::SoundInfo* info = rb::SoundManager::Instance()->GetInfo(i_id);
    if (info == nullptr) return false;
    for (const rb::SoundObject* obj : info->_listObj) {
      if (obj != nullptr && obj->IsPlaying()) return true;
    }
    return false;
  }
};

TEST_F(SceneSoundsTest, ReviveSceneHasItsMusicAndItsRebirthClickAndVoice) {
  auto* revive = world().CreateNode("Revive")->AddComponent<rb::UIRevive>();
  Step();
  EXPECT_EQ(rb::SoundManager::Instance()->_curBGM, SOUND_ID::BGM_REVIVE);
  EXPECT_FALSE(Playing(SOUND_ID::VOICE_REVIVE));
  // The wait is taken from the scene's own delay plus a small margin, so the test follows if the
  // delay changes. The check before it shows that the voice does not start early.
  Run(revive->_delay + 0.1f);
  EXPECT_TRUE(Playing(SOUND_ID::SFX_CLICK_REVIVE));
  EXPECT_TRUE(Playing(SOUND_ID::VOICE_REVIVE));
}

TEST_F(SceneSoundsTest, CostumeRoomPlaysTheReviveMusic) {
  world().CreateNode("Room")->AddComponent<rb::UIClothRoom>();
  Step();
  EXPECT_EQ(rb::SoundManager::Instance()->_curBGM, SOUND_ID::BGM_REVIVE);
}

TEST_F(SceneSoundsTest, LogoOpensWithTheLogoVoice) {
  auto* start = world().CreateNode("Start")->AddComponent<rb::UIPanelStart>();
  // No step follows: the animation and the voice have to start inside the call.
  start->OpenLogo();
  EXPECT_EQ(start->_anim, "open");
  EXPECT_TRUE(Playing(SOUND_ID::VOICE_LOGO));
}

}  // namespace
