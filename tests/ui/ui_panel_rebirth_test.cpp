/*
 * Follows the rebirth panel from its preview to the change of scene. Opening the panel turns the
 * run's gold into coins; pressing the button checks the coins, then asks for a rewarded video, and
 * a video watched to the end starts a fade that leads to the rebirth. The fixture replaces the
 * video with a stored callback, so a test decides when and how it ends. Alerts and click sounds
 * are recorded through the progression links, and the refusal tests check that nothing else
 * changed.
 */
#include "ui/ui_panel_rebirth.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/animator.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "popup_fixture.hpp"
#include "progression/progression_links.hpp"
#include "progression/rebirth.hpp"
#include "scenes/rule_links.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {
namespace {

class UIPanelRebirthTest : public uitest::PopupTest {
 protected:
  void SetUp() override {
    PopupTest::SetUp();
    // A small table of its own, with tabs between key, English and Korean, fixes the exact wording
    // that the alert checks compare.
    engine::Localization::LoadFromText(
        "Key\tEnglish\tKorean\n"
        "TEXT_REVIVE\tRebirth\t환생\n"
        "Alert/TEXT_ALERT_LACKOF_REVIVECOIN\tNot enough coins.\t코인 부족\n"
        "Alert/TEXT_ALERT_NOTREADY_MOVIE\tNo video.\t영상 없음\n"
        "Alert/TEXT_ALERT_NOTCOMPLETE_MOVIE\tNot watched.\t시청 안 함\n");
    engine::Localization::SetLanguage("en");
    ProgressionLinks::SetObserver([this](const ProgressionLinks::Call& i_call) { calls.push_back(i_call); });
    UIPopupManager::RegisterPrefabs();
    RuleLinks::Install();  // the rebirth changes the scene through the game's wiring
    // An empty scene is enough: the rebirth needs a registered target to load, and the test looks
    // just at its name.
    engine::SceneManager::Register(std::string(Rebirth::kReviveScene), [](engine::World&) {});
    PlayData::Instance();
    user = UserData::Instance();
    user->Init();
    // The first function answers whether a video is ready. The second starts one, and here it
    // merely keeps the completion callback in pendingVideo.
    UIPanelRebirth::SetRewardedVideo({[this] { return videoReady; },
                                      [this](std::function<void(bool)> i_done) { pendingVideo = std::move(i_done); }});
  }
  void TearDown() override {
    // The observer holds a pointer to this fixture, so it is removed before the fixture goes away.
    ProgressionLinks::SetObserver({});
    engine::Localization::Clear();
    PopupTest::TearDown();
  }

  // The panel with its widgets, opened with this much run gold.
  UIPanelRebirth& Open(double i_runGold) {
    // Set before the node is activated, because the panel reads the run gold when it opens.
    PlayData::Instance()->_totalGold = i_runGold;
    panelNode = world().CreateNode("PanelRebirth");
    // The node stays inactive while the widgets are attached, so the panel finds them all when it
    // is switched on.
    panelNode->SetActive(false);
    panel = panelNode->AddComponent<UIPanelRebirth>();
    panel->_btnRebirth = world().CreateNode("BtnRebirth", panelNode)->AddComponent<engine::ui::Button>();
    panel->_textCoin = world().CreateNode("TextCoin", panelNode)->AddComponent<engine::ui::Text>();
    panel->_textRate = world().CreateNode("TextRate", panelNode)->AddComponent<engine::ui::Text>();
    panel->_sliderNext = world().CreateNode("SliderNext", panelNode)->AddComponent<engine::ui::Slider>();
    panel->_textNextPercent = world().CreateNode("TextPercent", panelNode)->AddComponent<engine::ui::Text>();
    panelNode->SetActive(true);
    Step();
    return *panel;
  }

  // Gathers the alert texts in the order they were raised. Along the way it checks that each alert
  // carries the panel's title and id, so callers compare just the messages.
  std::vector<std::string> AlertMessages() const {
    std::vector<std::string> out;
    for (const auto& c : calls) {
      if (c.kind == ProgressionLinks::KIND::ALERT) {
        EXPECT_EQ(c.title, "Rebirth");
        EXPECT_EQ(c.alertId, UIPanelRebirth::kAlertId);
        out.push_back(c.message);
      }
    }
    return out;
  }
  int Clicks() const {
    int n = 0;
    for (const auto& c : calls) n += (c.kind == ProgressionLinks::KIND::SOUND && c.sound == SOUND_ID::SFX_BTNCLICK) ? 1 : 0;
    return n;
  }

  UserData* user = nullptr;
  engine::Node* panelNode = nullptr;
  UIPanelRebirth* panel = nullptr;
  bool videoReady = true;
  std::function<void(bool)> pendingVideo;
  std::vector<ProgressionLinks::Call> calls;
};

// --- preview ---------------------------------------------------------------------------------

struct PreviewCase {
  const char* name;
  double runGold;
  const char* coins;
  const char* rate;
  bool interactable;
  float slider;
  const char* percent;
};

class UIPanelRebirthPreviewTest : public UIPanelRebirthTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(UIPanelRebirthPreviewTest, ShowsTheCoinsOfTheRunGold) {
  const PreviewCase& c = GetParam();
  UIPanelRebirth& p = Open(c.runGold);
  EXPECT_EQ(p._textCoin->text(), c.coins);
  EXPECT_EQ(p._textRate->text(), c.rate);
  EXPECT_EQ(p._btnRebirth->interactable, c.interactable);
  // The fraction comes out of a root, so it is compared with a small tolerance.
  EXPECT_NEAR(p._sliderNext->value(), c.slider, 1e-6f);
  EXPECT_EQ(p._textNextPercent->text(), c.percent);
}

// The coins are the whole part of the cube root of gold / 1e12, and the fraction drives the
// slider. 3.375e12 has the root 1.5: one coin and half a bar. One gold below 1e12 fills the bar to
// within the tolerance, yet the percentage is cut down to 99, not rounded up to 100.
INSTANTIATE_TEST_SUITE_P(
    Golds, UIPanelRebirthPreviewTest,
    ::testing::Values(PreviewCase{"NoGold", 0, "0", "(+0%)", false, 0.f, "0 %"},
                      PreviewCase{"JustShortOfACoin", 999999999999.0, "0", "(+0%)", false, 1.f, "99 %"},
                      PreviewCase{"HalfwayToTheSecond", 3.375e12, "1", "(+1%)", true, 0.5f, "50 %"},
                      PreviewCase{"ThreeCoins", 2.7e13, "3", "(+3%)", true, 0.f, "0 %"}),
    [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(UIPanelRebirthTest, ReopeningReadsTheRunGoldAgain) {
  UIPanelRebirth& p = Open(0);
  panelNode->SetActive(false);
  // Changed while the panel is closed. 8e12 gives the cube root 2, so a value kept from the first
  // opening would show 0 instead.
  PlayData::Instance()->_totalGold = 8e12;
  panelNode->SetActive(true);
  EXPECT_EQ(p.RebirthCoin(), 2.0);
  EXPECT_EQ(p._textCoin->text(), "2");
}

// --- refusals --------------------------------------------------------------------------------

TEST_F(UIPanelRebirthTest, TooFewCoinsChangeNothing) {
  // Half of 1e12 has a cube root of about 0.79, which is less than one coin.
  UIPanelRebirth& p = Open(5e11);
  p.OnClickRebirth();
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Not enough coins."});
  EXPECT_EQ(Clicks(), 1);
  // An empty callback means that no video was asked for: the coins are checked first. The click
  // sound plays even so.
  EXPECT_FALSE(pendingVideo);
  EXPECT_EQ(PlayData::Instance()->_totalGold, 5e11);
}

TEST_F(UIPanelRebirthTest, WithoutAReadyVideoNothingChanges) {
  videoReady = false;
  // 1e13 is worth two coins, so the missing video is the sole reason for the refusal.
  Open(1e13).OnClickRebirth();
  // With both functions empty the panel gives the same message as for a video that is not ready.
  UIPanelRebirth::SetRewardedVideo({});  // no ads facade at all
  panel->OnClickRebirth();
  EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"No video.", "No video."}));
  EXPECT_FALSE(pendingVideo);
  EXPECT_EQ(user->RebirthCoin(), 0.0);
}

TEST_F(UIPanelRebirthTest, AVideoNotWatchedToTheEndChangesNothing) {
  Open(1e13).OnClickRebirth();
  ASSERT_TRUE(pendingVideo);
  pendingVideo(false);
  // Leaves enough time for a fade, so a rebirth started by mistake would be seen.
  Run(2.f);
  EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Not watched."});
  EXPECT_EQ(PlayData::Instance()->_clickAD, 0);
  EXPECT_EQ(user->RebirthCoin(), 0.0);
  EXPECT_EQ(PlayData::Instance()->_totalGold, 1e13);
}

// --- the rebirth -----------------------------------------------------------------------------

TEST_F(UIPanelRebirthTest, AWatchedVideoFadesOutThenRebirthsIntoTheReviveScene) {
  // Coins from before are kept and added to, 4 + 3 = 7, whereas the gold is lost.
  user->SetRebirthCoin(4);
  user->SetGold(777);
  Open(2.7e13).OnClickRebirth();
  ASSERT_TRUE(pendingVideo);
  pendingVideo(true);
  // The view is counted as soon as the video ends, ahead of the fade.
  EXPECT_EQ(PlayData::Instance()->_clickAD, 1);
  ASSERT_NE(UIPopupManager::Instance()->panelFade(), nullptr);
  EXPECT_TRUE(UIPopupManager::Instance()->panelFade()->node()->activeSelf());
  EXPECT_EQ(user->RebirthCoin(), 4.0);  // not before the screen is dark

  // Covers the fade, the rebirth at its dark end and the loading of the scene.
  Run(3.f);
  EXPECT_EQ(user->RebirthCoin(), 7.0);
  EXPECT_EQ(user->Gold(), 0.0);
  EXPECT_EQ(PlayData::Instance()->_totalGold, 0.0);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), Rebirth::kReviveScene);
  EXPECT_TRUE(AlertMessages().empty());
}

TEST_F(UIPanelRebirthTest, OnlyItsOwnFadeStartsTheRebirth) {
  Open(2.7e13);
  UIPopupManager::Instance()->ShowFade(true);  // someone else's fade
  // The same wait that completes a rebirth elsewhere. The panel is open and has three coins to
  // give, but it did not ask for this fade.
  Run(3.f);
  EXPECT_EQ(user->RebirthCoin(), 0.0);
  EXPECT_EQ(PlayData::Instance()->_totalGold, 2.7e13);
}

TEST_F(UIPanelRebirthTest, AVideoEndingAfterThePanelIsGoneDoesNothing) {
  Open(2.7e13).OnClickRebirth();
  ASSERT_TRUE(pendingVideo);
  engine::World::Destroy(panelNode);
  // The step lets the destruction go through, so the callback runs with the panel really gone.
  Step();
  // The callback outlives the panel, so it has to find out that the panel is gone before touching
  // it; not even the view is counted.
  pendingVideo(true);
  Run(3.f);
  EXPECT_EQ(PlayData::Instance()->_clickAD, 0);
  EXPECT_EQ(user->RebirthCoin(), 0.0);
}

TEST_F(UIPanelRebirthTest, CancelClosesThePanelAfterItsAnimation) {
  UIPanelRebirth& p = Open(0);
  p.OnClickCancel();
  EXPECT_EQ(Clicks(), 1);
  // The panel is still open after 0.25 seconds and closed by 0.35, which leaves its closing
  // animation time to play.
  Run(0.25f);
  EXPECT_TRUE(panelNode->activeSelf());
  Run(0.1f);
  EXPECT_FALSE(panelNode->activeSelf());
}

}  // namespace
}  // namespace rb
