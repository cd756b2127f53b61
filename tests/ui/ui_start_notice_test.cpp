// The start panel's show before the first battle: the logo's animation and voice, the
// notice after the sign-in, and the login panel when the sign-in failed.
#include <gtest/gtest.h>

#include "audio/sound_info.hpp"
#include "audio/sound_manager.hpp"
#include "audio/sound_object.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "services/game_services.hpp"
#include "ui/screens_fixture.hpp"
#include "ui/ui_logo.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_popup_manager.hpp"

namespace {

// Sign-in starts by itself once the screens are built, so a test that needs it to fail must go
// offline before BuildScreens.
class StartPanelTest : public rbtest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
  }
  // Offline mode is static and is cleared for the next test. Logging to stderr comes back last, so
  // the base teardown is still quiet.
  void TearDown() override {
    rb::GameServices::SetOffline(false);
    ScreensFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  rb::UIPanelStart* Panel() { return engine::World::FindObjectOfType<rb::UIPanelStart>(); }
  // A sound counts as played once its info holds at least one sound object; an unknown id counts
  // as not played.
  static bool Played(rb::SOUND_ID i_id) {
    const rb::SoundInfo* info = rb::SoundManager::Instance()->GetInfo(i_id);
    return info != nullptr && !info->_listObj.empty();
  }
  // Returns an empty string when there is no alert panel or it is hidden, so a text comparison
  // also proves that the alert is on screen.
  static std::string AlertText() {
    const rb::UIPanelAlert* alert = rb::UIPopupManager::Instance()->panelAlert();
    return alert != nullptr && alert->IsShow() ? alert->Info() : std::string();
  }
};

TEST_F(StartPanelTest, TheLogoOpensAndThenItsVoicePlays) {
  BuildScreens();
  Step();
  rb::UIPanelStart* start = Panel();
  ASSERT_NE(start->_logo, nullptr);
  // Early in the opening animation the voice must still be silent.
  Run(0.3f);
  EXPECT_EQ(start->_anim, "open");
  EXPECT_TRUE(start->_logo->IsPlaying());
  EXPECT_FALSE(Played(rb::SOUND_ID::VOICE_LOGO));
  // After 1.2 s the animation has ended, and only then may the voice have started. The logo must
  // also be back at its normal scale.
  Run(0.9f);
  EXPECT_FALSE(start->_logo->IsPlaying());
  EXPECT_TRUE(Played(rb::SOUND_ID::VOICE_LOGO));
  EXPECT_NEAR(start->_logo->node()->localScale().x, 1.f, 1e-4f);
}

TEST_F(StartPanelTest, TheNoticeOpensAfterTheSignInAndOKOrTheBackKeyClosesIt) {
  BuildScreens();
  Step();
  rb::UIPanelStart* start = Panel();
  Run(0.2f);
  ASSERT_TRUE(rb::GameServices::IsAuthenticated());
  ASSERT_NE(start->_objPanelNotice, nullptr);
  EXPECT_TRUE(start->_objPanelNotice->activeSelf());
  EXPECT_FALSE(start->_objPanelLogin->activeSelf());
  // The key is held for exactly one frame and then released, so later frames do not see another
  // press.
  engine::Device::SetBackKeyDown(true);
  Step();
  engine::Device::SetBackKeyDown(false);
  EXPECT_FALSE(start->_objPanelNotice->activeSelf());
  EXPECT_TRUE(start->_btnStart->interactable);
}

TEST_F(StartPanelTest, AFailedSignInOffersTheLoginPanelWithTheProfilesName) {
  rb::GameServices::SetOffline(true);
  BuildScreens();
  Step();
  rb::UIPanelStart* start = Panel();
  Run(0.2f);
  EXPECT_EQ(AlertText(), engine::Localization::Get("Alert/TEXT_ALERT_LOGINFAIL"));
  EXPECT_TRUE(start->_objPanelLogin->activeSelf());
  EXPECT_FALSE(start->_objPanelStart->activeSelf());
  EXPECT_FALSE(start->_btnStart->interactable);
  // The notice also opens after a failed sign-in, but later: the successful case shows it within
  // 0.2 s, while here it is checked after more than two seconds.
  Run(2.f);
  EXPECT_TRUE(start->_objPanelNotice->activeSelf());

  // Going online before the click lets this second attempt succeed, which swaps the login panel
  // for the start panel and enables the start button.
  rb::GameServices::SetOffline(false);
  auto* login = start->_objPanelLogin->Find("BtnLogin")->GetComponent<engine::ui::Button>();
  ASSERT_TRUE(login->Click());
  Run(0.2f);
  EXPECT_FALSE(start->_objPanelLogin->activeSelf());
  EXPECT_TRUE(start->_objPanelStart->activeSelf());
  EXPECT_TRUE(start->_btnStart->interactable);
  EXPECT_EQ(start->_anim, "startready");
  // Only part of the alert is compared, so it may hold more text around the name. A hidden alert
  // gives an empty string and fails here.
  EXPECT_NE(AlertText().find("Login Success - name : " + rb::GameServices::LocalUserName()), std::string::npos);
}

TEST_F(StartPanelTest, AFailedSecondTryStillLeadsToTheStart) {
  rb::GameServices::SetOffline(true);
  BuildScreens();
  Step();
  rb::UIPanelStart* start = Panel();
  Run(0.2f);
  auto* login = start->_objPanelLogin->Find("BtnLogin")->GetComponent<engine::ui::Button>();
  // The service is still offline, so this attempt fails as well. Unlike the first failure it does
  // not keep the player at the login panel: the start panel opens and its button works.
  ASSERT_TRUE(login->Click());
  Run(0.2f);
  EXPECT_FALSE(start->_objPanelLogin->activeSelf());
  EXPECT_TRUE(start->_objPanelStart->activeSelf());
  EXPECT_TRUE(start->_btnStart->interactable);
}

}  // namespace
