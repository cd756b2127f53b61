/*
 * Checks the popup host, which owns one alert and one fade and passes their outcomes to listeners.
 * ShowAlert fills and shows the alert; a tap, a direct Answer or a timeout then hides it and
 * reports its id and result. ShowFade runs over several frames and reports when it is done. The
 * host is created by the first call to Instance, so tests about its absence use InstanceIfExists.
 * Anything that depends on time or input needs a Step or Run before its result is read.
 */
#include "ui/ui_popup_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/prefabs.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "popup_fixture.hpp"

namespace rb {
namespace {

using RESULT = UIPanelAlert::RESULT;
using TYPE = UIPanelAlert::TYPE;
using uitest::AnswerRecorder;

class PopupManagerTest : public uitest::PopupTest {
 protected:
  // Creates the host if there is none yet, so even a plain read through Host or Alert brings it
  // into being.
  UIPopupManager* Host() { return UIPopupManager::Instance(); }
  UIPanelAlert& Alert() { return *Host()->panelAlert(); }
};

// --- the host --------------------------------------------------------------------------

TEST_F(PopupManagerTest, HostIsCreatedOnFirstUseWithAlertAndFadeHidden) {
  // Has to come before any call to Instance, which would create the host and make this check fail.
  EXPECT_EQ(UIPopupManager::InstanceIfExists(), nullptr);
  UIPopupManager* host = UIPopupManager::Instance();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(UIPopupManager::Instance(), host);
  ASSERT_NE(host->panelAlert(), nullptr);
  ASSERT_NE(host->panelFade(), nullptr);
  EXPECT_FALSE(host->panelAlert()->node()->activeSelf());
  EXPECT_FALSE(host->panelFade()->node()->activeSelf());
}

TEST_F(PopupManagerTest, HostTakesAlertAndFadeFromThePopupCanvasPrefab) {
  // A scene's own popup canvas: the layer's first child is the alert, the second the fade.
  engine::Prefabs::Register(std::string(UIPopupManager::kPopupCanvasPrefab), [](engine::Node* i_parent) {
    engine::Node* root = engine::World::Current().CreateNode("MyPopupCanvas", i_parent);
    engine::Node* layer = engine::World::Current().CreateNode("Layer", root);
    UIPanelAlert::Build(layer);
    UIPanelFade::Build(layer);
    return root;
  });
  // The component is added by hand, after the prefab is registered, so that the host builds its
  // canvas from that prefab. The names checked below show that it adopted these nodes.
  UIPopupManager* host = world().CreateNode("Popup")->AddComponent<UIPopupManager>();
  EXPECT_EQ(host->canvas()->name(), "MyPopupCanvas");
  EXPECT_EQ(host->panelAlert()->node()->name(), "PanelAlert");
  EXPECT_EQ(host->panelFade()->node()->name(), "PanelFade");
  // The registry is static and outlasts this test, so the prefab is removed to keep it away from
  // hosts made later.
  engine::Prefabs::Clear();
}

TEST_F(PopupManagerTest, AHostGoneWithItsSceneIsReplacedOnNextUse) {
  UIPopupManager* first = Host();
  engine::World::Destroy(first->node());
  // Lets the destruction take effect. The first pointer must not be used after this.
  Step();
  EXPECT_EQ(UIPopupManager::InstanceIfExists(), nullptr);
  UIPopupManager* second = Host();
  ASSERT_NE(second, nullptr);
  // Showing an alert proves that the new host has a working alert of its own, not one left over
  // from the destroyed scene.
  second->ShowAlert(0, TYPE::CLOSE, "t", "m");
  EXPECT_TRUE(second->panelAlert()->IsShow());
}

// --- showing ---------------------------------------------------------------------------

struct ButtonsCase {
  const char* name;
  TYPE type;
  // In the order of the alert's button indexes: 0 close, 1 yes, 2 no.
  bool close, yes, no;
};

class AlertButtons : public PopupManagerTest, public ::testing::WithParamInterface<ButtonsCase> {};

TEST_P(AlertButtons, TypeChoosesTheButtonsShown) {
  const ButtonsCase& c = GetParam();
  // The previous alert's buttons must not stay behind.
  Host()->ShowAlert(5, TYPE::YESNO, "old", "old");
  // Replaces an open YESNO alert, so in the Close and Time cases the yes and no buttons have to be
  // switched off, not just left unshown.
  Host()->ShowAlert(7, c.type, "Title", "Message");
  EXPECT_TRUE(Alert().IsShow());
  EXPECT_TRUE(Alert().node()->activeInHierarchy());
  EXPECT_EQ(Alert().IsButtonShown(0), c.close);
  EXPECT_EQ(Alert().IsButtonShown(1), c.yes);
  EXPECT_EQ(Alert().IsButtonShown(2), c.no);
  EXPECT_EQ(Alert().Title(), "Title");
  EXPECT_EQ(Alert().Info(), "Message");
  EXPECT_EQ(Alert().IdAlert(), 7);
}

INSTANTIATE_TEST_SUITE_P(Types, AlertButtons,
                         ::testing::Values(ButtonsCase{"Close", TYPE::CLOSE, true, false, false},
                                           ButtonsCase{"YesNo", TYPE::YESNO, false, true, true},
                                           ButtonsCase{"Time", TYPE::TIME, false, false, false}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

// --- answering -------------------------------------------------------------------------

struct AnswerCase {
  const char* name;
  TYPE type;
  // Index into the alert's buttons. TIME has no case here because it shows no button to tap.
  int button;
  RESULT expected;
};

class TappedAnswer : public PopupManagerTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(TappedAnswer, TappingAButtonReportsItsResultOnceAndHides) {
  const AnswerCase& c = GetParam();
  AnswerRecorder recorder;
  recorder.Listen(Host());
  Host()->ShowAlert(100, c.type, "t", "m");
  Step();
  // Goes through real input at the button's place, so it also covers the layout and the click
  // wiring that a direct Answer would skip.
  TapOn(Alert()._btn[static_cast<std::size_t>(c.button)]->node());
  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].first, 100);
  EXPECT_EQ(recorder.answers[0].second, c.expected);
  EXPECT_FALSE(Alert().IsShow());
  EXPECT_FALSE(Alert().node()->activeSelf());
  // The result stays readable on the alert after it has been hidden.
  EXPECT_EQ(Alert().Result(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Buttons, TappedAnswer,
                         ::testing::Values(AnswerCase{"Close", TYPE::CLOSE, 0, RESULT::CLOSE},
                                           AnswerCase{"Yes", TYPE::YESNO, 1, RESULT::YES},
                                           AnswerCase{"No", TYPE::YESNO, 2, RESULT::NO}),
                         [](const auto& i_info) { return std::string(i_info.param.name); });

TEST_F(PopupManagerTest, CloseAlertNeverAnswersYes) {
  AnswerRecorder recorder;
  recorder.Listen(Host());
  Host()->ShowAlert(100, TYPE::CLOSE, "t", "m");
  // An answer whose button the alert does not show is refused: it returns false, reports nothing
  // and leaves the alert open, so the CLOSE that follows is still accepted.
  EXPECT_FALSE(Alert().Answer(RESULT::YES));  // no yes button on it
  EXPECT_TRUE(recorder.answers.empty());
  EXPECT_TRUE(Alert().Answer(RESULT::CLOSE));
  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].second, RESULT::CLOSE);
}

TEST_F(PopupManagerTest, TapsBehindAnOpenAlertReachNothing) {
  engine::Node* screen = world().CreateNode("Screen");
  screen->AddComponent<engine::ui::Canvas>();
  engine::Node* under = world().CreateNode("Under", screen);
  // Anchors at opposite corners with no extra size stretch the button over the whole screen, so
  // the corner tapped later lies on it too.
  under->rect().anchorMin = {0.f, 0.f};
  under->rect().anchorMax = {1.f, 1.f};
  under->rect().sizeDelta = {0.f, 0.f};
  under->AddComponent<engine::ui::Image>();
  int clicks = 0;
  under->AddComponent<engine::ui::Button>()->onClick.Add(&clicks, [&clicks] { ++clicks; });

  // This first tap proves that the button can be reached; only then does an unchanged count later
  // show that the alert blocked the tap.
  TapOn(under);
  EXPECT_EQ(clicks, 1);
  Host()->ShowAlert(0, TYPE::YESNO, "t", "m");
  engine::Input::Tap({20.f, 20.f});  // a corner, away from the box
  Step();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Alert().IsShow());
}

TEST_F(PopupManagerTest, ANewAlertReplacesTheOpenOneWhichNeverReports) {
  AnswerRecorder recorder;
  recorder.Listen(Host());
  Host()->ShowAlert(100, TYPE::YESNO, "first", "first");
  // The first alert is dropped without an answer of any kind, so a caller waiting for id 100 hears
  // nothing about it. Only id 200 is reported.
  Host()->ShowAlert(200, TYPE::YESNO, "second", "second");
  ASSERT_TRUE(Alert().Answer(RESULT::YES));
  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].first, 200);
}

TEST_F(PopupManagerTest, AnAnswerWithoutListenersDoesNothing) {
  Host()->ShowAlert(0, TYPE::CLOSE, "t", "m");
  EXPECT_TRUE(Alert().Answer(RESULT::CLOSE));
  EXPECT_FALSE(Alert().IsShow());
}

TEST_F(PopupManagerTest, AnswerIsNeverDeliveredInsideShowAlert) {
  AnswerRecorder recorder;
  // With a delay of 0 the alert is due at once, yet its answer waits for the next frame. That gap
  // lets a caller show first and subscribe afterwards without missing it.
  Host()->ShowAlert(0, TYPE::TIME, "t", "m", 0.f);
  recorder.Listen(Host());  // subscribing after showing is just as good
  EXPECT_TRUE(recorder.answers.empty());
  Step();
  ASSERT_EQ(recorder.answers.size(), 1u);
}

TEST_F(PopupManagerTest, ListenerRemovedDuringTheRaiseHearsNothingMore) {
  AnswerRecorder first;
  AnswerRecorder second;
  first.Listen(Host());
  second.Listen(Host());
  Host()->ShowAlert(1, TYPE::CLOSE, "t", "m");
  // Each recorder drops out while this answer is being delivered. The second must still receive it
  // although the first has just left the list, and the next alert reaches neither, which leaves
  // one answer each.
  Alert().Answer(RESULT::CLOSE);
  Host()->ShowAlert(2, TYPE::CLOSE, "t", "m");
  Alert().Answer(RESULT::CLOSE);
  EXPECT_EQ(first.answers.size(), 1u);
  EXPECT_EQ(second.answers.size(), 1u);
  EXPECT_FALSE(Host()->_delClickAlert.HasListeners());
}

// --- TIME alerts -----------------------------------------------------------------------

TEST_F(PopupManagerTest, TimeAlertClosesItselfAfterItsDelay) {
  AnswerRecorder recorder;
  recorder.Listen(Host());
  Host()->ShowAlert(0, TYPE::TIME, "t", "m", 2.f);
  // The delay of 2 seconds is bracketed: open and silent at 1.9, closed by 2.1.
  Run(1.9f);
  EXPECT_TRUE(recorder.answers.empty());
  EXPECT_TRUE(Alert().IsShow());
  Run(0.2f);
  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].second, RESULT::TIME);
  EXPECT_FALSE(Alert().IsShow());
}

TEST_F(PopupManagerTest, TimeAlertWithNoDelayClosesOnTheNextFrame) {
  AnswerRecorder recorder;
  recorder.Listen(Host());
  Host()->ShowAlert(0, TYPE::TIME, "t", "m", 0.f);
  // Still shown right after the call, so even a delay of 0 gives the alert until the next frame.
  EXPECT_TRUE(Alert().IsShow());
  Step();
  ASSERT_EQ(recorder.answers.size(), 1u);
  EXPECT_EQ(recorder.answers[0].second, RESULT::TIME);
}

// --- the exit question -----------------------------------------------------------------

TEST_F(PopupManagerTest, ExitQuestionQuitsOnYes) {
  // The texts are looked up when the question is shown, so the language has to be set before it.
  engine::Localization::SetLanguage("ko");
  Host()->ShowExitQuestion();
  EXPECT_EQ(Alert().IdAlert(), UIPopupManager::kAlertExit);
  EXPECT_EQ(Alert().Title(), "알림");
  EXPECT_EQ(Alert().Info(), "게임을 종료하시겠습니까?");
  // Put back before the ASSERT below, which would leave the test early on failure and let Korean
  // leak into later tests.
  engine::Localization::SetLanguage("en");
  ASSERT_TRUE(Alert().Answer(RESULT::YES));
  EXPECT_TRUE(engine::Device::quitRequested());
}

TEST_F(PopupManagerTest, ExitQuestionAnsweredNoKeepsPlayingAndDropsTheListener) {
  Host()->ShowExitQuestion();
  Host()->ShowExitQuestion();  // the back key twice: still one listener
  ASSERT_TRUE(Alert().Answer(RESULT::NO));
  EXPECT_FALSE(engine::Device::quitRequested());
  // The exit listener is removed on NO as well. If it stayed, the YES given to the next question
  // could quit the game.
  EXPECT_FALSE(Host()->_delClickAlert.HasListeners());
  // A later YES to another question is not taken for the exit.
  Host()->ShowAlert(100, TYPE::YESNO, "t", "m");
  Alert().Answer(RESULT::YES);
  EXPECT_FALSE(engine::Device::quitRequested());
}

// --- fade ------------------------------------------------------------------------------

class FadeRecorder {
 public:
  // Matches the signature the host's fade listeners need; true stands for the fade to black. The
  // order of calls is kept, so a repeated report would show up as a second entry.
  void OnEventFade(bool i_isFadeOn) { events.push_back(i_isFadeOn); }
  std::vector<bool> events;
};

TEST_F(PopupManagerTest, FadeToBlackReportsOnceWhenOpaqueAndStaysShown) {
  FadeRecorder recorder;
  Host()->AddEventFadeListener<&FadeRecorder::OnEventFade>(&recorder);
  Host()->ShowFade(true);
  UIPanelFade& fade = *Host()->panelFade();
  EXPECT_TRUE(fade.node()->activeSelf());
  // The image is shown at once but starts fully clear; the steps below darken it.
  EXPECT_FLOAT_EQ(fade._imageFade->color.a, 0.f);
  int frames = 0;
  // The cap of 600 frames makes a fade that never reports fail the checks below instead of hanging
  // the test.
  while (recorder.events.empty() && frames < 600) {
    Step();
    ++frames;
  }
  // Each frame closes a tenth of the remaining gap to black, and the fade reports once the gap is
  // at most 0.001. After 65 frames it is about 0.00106, after 66 about 0.00095.
  ASSERT_EQ(recorder.events, std::vector<bool>{true});
  // 0.9^n <= 0.001 first holds at n = 66.
  EXPECT_EQ(frames, 66);
  Run(1.f);
  EXPECT_EQ(recorder.events.size(), 1u);
  EXPECT_TRUE(fade.node()->activeSelf());
  EXPECT_GT(fade._imageFade->color.a, 0.999f);
}

TEST_F(PopupManagerTest, FadeFromOpaqueReportsOnItsFirstFrame) {
  FadeRecorder recorder;
  Host()->AddEventFadeListener<&FadeRecorder::OnEventFade>(&recorder);
  Host()->ShowFade(false);
  // As with alerts, nothing is reported inside the call itself; the report comes with the first
  // step.
  EXPECT_TRUE(recorder.events.empty());
  Step();
  EXPECT_EQ(recorder.events, std::vector<bool>{false});
  // Removal has to name the same method and the same object as the subscription did.
  Host()->RemoveEventFadeListener<&FadeRecorder::OnEventFade>(&recorder);
  EXPECT_FALSE(Host()->_delEventFade.HasListeners());
}

// Needs no scene, so it is a plain TEST. Parse returns whether the name is known and writes the
// value through its second argument; an unknown name gives false.
TEST(AlertNames, TypeAndResultNamesRoundTrip) {
  for (TYPE type : {TYPE::CLOSE, TYPE::YESNO, TYPE::TIME}) {
    TYPE parsed{};
    ASSERT_TRUE(Parse(ToString(type), parsed));
    EXPECT_EQ(parsed, type);
  }
  for (RESULT result : {RESULT::CLOSE, RESULT::YES, RESULT::NO, RESULT::TIME}) {
    RESULT parsed{};
    ASSERT_TRUE(Parse(ToString(result), parsed));
    EXPECT_EQ(parsed, result);
  }
  RESULT unused{};
  EXPECT_FALSE(Parse("MAYBE", unused));
  // Pins the numbers behind the last names, so inserting or reordering values in either enum is
  // noticed.
  EXPECT_EQ(static_cast<int>(RESULT::TIME), 3);
  EXPECT_EQ(static_cast<int>(TYPE::TIME), 2);
}

}  // namespace
}  // namespace rb
