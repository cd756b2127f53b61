/*
 * Checks which sound follows the OK button of the drop panel. A case puts gold and a second item
 * straight into the relic manager's new-drop list, shows the panel, waits until OK is accepted and
 * presses it. The sound manager is then asked whether the relic pickup is playing.
 */
#include "ui/ui_panel_drop_item.hpp"

#include <gtest/gtest.h>

#include "audio/sound_id.hpp"
#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "progression/drop_item.hpp"
#include "progression/relic_manager.hpp"
#include "ui/screens_fixture.hpp"

namespace {

using rb::DropItem;

class DropPanelTest : public rbtest::ScreensFixture {
 protected:
  // A sound counts as playing when at least one of its objects is; an unknown id and empty entries
  // count as silent.
  static bool Playing(rb::SOUND_ID i_id) {
    const rb::SoundInfo* info = rb::SoundManager::Instance()->GetInfo(i_id);
    if (info == nullptr) return false;
    for (const rb::SoundObject* obj : info->_listObj) {
      if (obj != nullptr && obj->IsPlaying()) return true;
    }
    return false;
  }
};

TEST_F(DropPanelTest, OkPlaysTheRelicPickupOnlyWhenARelicIsAmongTheDrop) {
  const struct {
    const char* name;
    DropItem::TYPE second;
    bool pickup;
  } cases[] = {{"gold and relic", DropItem::TYPE::RELIC, true},
               {"gold and potion", DropItem::TYPE::POTION, false}};
  StartScreens();
  rb::RelicManager* relics = game->GetRelicManager();
  ASSERT_NE(relics, nullptr);
  auto* panel = ui->_objPanelDropItem->GetComponent<rb::UIPanelDropItem>();
  ASSERT_NE(panel, nullptr);
  for (const auto& c : cases) {
    Run(1.f);  // earlier sounds are over
    relics->ClearNewDrop();
    relics->_listNewDrop[0].Set(DropItem::TYPE::GOLD, 0, 90.0);
    relics->_listNewDrop[1].Set(c.second, 1, 1.0);
    // The slots are filled by hand, so the count has to be set to match them.
    relics->_countNewDrop = 2;
    relics->_isTestDrop = true;
    ui->_objPanelDropItem->SetActive(true);
    // Waits slightly longer than the OK delay, so the press is not ignored.
    Run(rb::UIPanelDropItem::kOkDelay + 0.1f);
    // Silence up to this point ties a sound heard later to the press itself.
    EXPECT_FALSE(Playing(rb::SOUND_ID::SFX_RELIC_PICKUP)) << c.name << ": before OK";
    panel->OnClickOK();
    EXPECT_EQ(Playing(rb::SOUND_ID::SFX_RELIC_PICKUP), c.pickup) << c.name;
  }
}

}  // namespace
