/*
 * Exercises the settings panel through its handlers and widgets: volumes, debris, frame rate,
 * number notation, tabs, links, cloud backup and save transfer. A fixture builds the panel hidden,
 * and tests show it, act, and compare up to three places: the widget, the value in UserData and
 * the key in SaveStore. Volumes are stored at once, while debris waits for the panel to close.
 * Cloud actions run in two steps, user data then achievements, started by a yes on the shared
 * alert, and the outcome arrives some frames after that answer.
 */
#include "ui/ui_panel_setting.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "data/initialize_manager.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/save_store.hpp"
#include "engine/ui/dropdown.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "player/social_manager.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "scenes/game_setup.hpp"
#include "services/game_services.hpp"
#include "engine/paths.hpp"
#include "engine/save_bundle.hpp"
#include "player/save_transfer.hpp"
#include "ui/popup_fixture.hpp"
#include "ui/ui_save_transfer.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {
namespace {

using RESULT = UIPanelAlert::RESULT;

class UIPanelSettingTest : public uitest::PopupTest {
 protected:
  // The order matters: core registration and InitializeManager::Init come before UserData is
  // fetched and checked. The panel is built, then hidden, so Open in a test is a real change from
  // hidden to shown. A failed ASSERT here keeps the test body from running.
  void SetUp() override {
    PopupTest::SetUp();
    GameSetup::RegisterCore();
    InitializeManager::Init();
    user = UserData::Instance();
    ASSERT_TRUE(user->IsInit());
    engine::Node* canvas = uiw::NewCanvas("Canvas", 10);
    node = UIPanelSetting::Build(canvas);
    node->SetActive(false);
    panel = node->GetComponent<UIPanelSetting>();
    ASSERT_NE(panel, nullptr);
    popup = UIPopupManager::Instance();
  }

  void Open() {
    node->SetActive(true);
    Step();
  }
  void Close() {
    node->SetActive(false);
    Step();
  }
  // The optional tells a callback that did not run from one that reported false. A failed ASSERT
  // in this helper leaves the helper, not the calling test.
  void SignIn() {
    std::optional<bool> result;
    SocialManager::SignIn([&result](bool i_ok) { result = i_ok; });
    Step();
    ASSERT_EQ(result, true);
  }
  // Frames enough for the two steps of a cloud save or load.
  void Settle() {
    for (int i = 0; i < 12; ++i) Step();
  }
  // Returns nullopt for a missing key, so a test can tell "not written" from a stored number; the
  // -1 default is not what reports absence.
  static std::optional<int> StoredInt(const char* i_key) {
    if (!engine::SaveStore::KeyExists(i_key, UserData::kFileName)) return std::nullopt;
    return engine::SaveStore::LoadInt(i_key, -1, UserData::kFileName);
  }
  // Gives the alert's text without asking whether it is on screen, so tests check IsShow
  // separately where that matters.
  std::string AlertInfo() const { return popup->panelAlert()->Info(); }

  UserData* user = nullptr;
  engine::Node* node = nullptr;
  UIPanelSetting* panel = nullptr;
  UIPopupManager* popup = nullptr;
};

// --- volumes -----------------------------------------------------------------------------

TEST_F(UIPanelSettingTest, VolumeButtonsClampStoreAtOnceAndMoveTheSlider) {
  struct Case {
    int index;
    float start;
    int add;
    float expected;
  };
  // 95 + 10 would be 105 and stops at 100; 5 - 10 would be -5 and stops at 0; 40 + 10 gives a
  // plain 50.
  const Case cases[] = {{0, 95.f, 10, 100.f}, {1, 5.f, -10, 0.f}, {2, 40.f, 10, 50.f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    if (c.index == 0) user->SetValueBGM(c.start);
    if (c.index == 1) user->SetValueSFX(c.start);
    if (c.index == 2) user->SetValueVCE(c.start);
    Open();
    if (c.index == 0) panel->OnClickVolumeBGM(c.add);
    if (c.index == 1) panel->OnClickVolumeSFX(c.add);
    if (c.index == 2) panel->OnClickVolumeVCE(c.add);
    const float stored = c.index == 0 ? user->ValueBGM() : c.index == 1 ? user->ValueSFX() : user->ValueVCE();
    EXPECT_FLOAT_EQ(stored, c.expected);
    EXPECT_FLOAT_EQ(panel->_sliderVolume[static_cast<std::size_t>(c.index)]->value(), c.expected);
    static constexpr const char* kKeys[] = {"valueBGM", "valueSFX", "valueVCE"};
    // Read while the panel is still open, so the value must come from the button press and not
    // from the save on closing.
    EXPECT_FLOAT_EQ(engine::SaveStore::LoadFloat(kKeys[c.index], -1.f, UserData::kFileName), c.expected);
    EXPECT_TRUE(panel->IsUpdated());
    Close();
  }
}

TEST_F(UIPanelSettingTest, OpeningShowsTheStoredValuesWithoutChangingThem) {
  user->SetValueBGM(30.f);
  user->SetValueSFX(0.f);
  user->SetValueVCE(70.f);
  user->SetValueFragment(FRAGMENT::LOW);
  user->SetTargetFrameRate(30);
  Open();
  EXPECT_FLOAT_EQ(panel->_sliderVolume[0]->value(), 30.f);
  EXPECT_FLOAT_EQ(panel->_sliderVolume[1]->value(), 0.f);
  EXPECT_FLOAT_EQ(panel->_sliderVolume[2]->value(), 70.f);
  EXPECT_FLOAT_EQ(panel->_sliderFragment->value(), 1.f);
  // The dropdown holds an index, so the rate is looked up through the id list.
  EXPECT_EQ(panel->_frameRateIds[static_cast<std::size_t>(panel->_dropListFrameRate->value())], "30");
  EXPECT_EQ(panel->_textFragment->text(), UIPanelSetting::FragmentText(1));
  // Filling the widgets from stored values must not count as a user change, or a mere look at the
  // panel would cause a write on closing.
  EXPECT_FALSE(panel->IsUpdated());
  // A muted class shows a dimmed icon.
  EXPECT_LT(panel->_imageVolume[1]->color.a, 1.f);
  EXPECT_FLOAT_EQ(panel->_imageVolume[0]->color.a, 1.f);
}

TEST_F(UIPanelSettingTest, DraggingAVolumeSliderSetsTheVolume) {
  Open();
  // SetValue stands in for the drag: it has to reach the panel's change handler, which passes the
  // 25 on to the user data.
  panel->_sliderVolume[2]->SetValue(25.f);
  EXPECT_FLOAT_EQ(user->ValueVCE(), 25.f);
  EXPECT_TRUE(panel->IsUpdated());
}

// --- debris ------------------------------------------------------------------------------

TEST_F(UIPanelSettingTest, DebrisButtonsStayWithinOffAndHigh) {
  struct Case {
    FRAGMENT start;
    int add;
    FRAGMENT expected;
  };
  const Case cases[] = {{FRAGMENT::NONE, -1, FRAGMENT::NONE},
                        {FRAGMENT::HIGH, 1, FRAGMENT::HIGH},
                        {FRAGMENT::LOW, 1, FRAGMENT::MIDDLE},
                        {FRAGMENT::LOW, -1, FRAGMENT::NONE}};
  for (const Case& c : cases) {
    // The trace number is ten times the start plus the step: LOW with -1 prints 9, HIGH with 1
    // prints 31.
    SCOPED_TRACE(static_cast<int>(c.start) * 10 + c.add);
    user->SetValueFragment(c.start);
    Open();
    panel->OnClickFragment(c.add);
    EXPECT_EQ(user->ValueFragment(), c.expected);
    EXPECT_FLOAT_EQ(panel->_sliderFragment->value(), static_cast<float>(c.expected));
    EXPECT_EQ(panel->_textFragment->text(), UIPanelSetting::FragmentText(static_cast<int>(c.expected)));
    Close();
  }
}

TEST_F(UIPanelSettingTest, DebrisTextNamesEachQuality) {
  const std::string head = engine::Localization::Get("TEXT_DEBRISEFFECT") + " - ";
  EXPECT_EQ(UIPanelSetting::FragmentText(0), head + engine::Localization::Get("TEXT_OFF"));
  EXPECT_EQ(UIPanelSetting::FragmentText(3), head + engine::Localization::Get("TEXT_HIGH"));
  // An index outside the four qualities leaves the heading and its separator with nothing after
  // them.
  EXPECT_EQ(UIPanelSetting::FragmentText(7), head);
  EXPECT_FALSE(engine::Localization::Get("TEXT_MIDDLE").empty());
}

TEST_F(UIPanelSettingTest, ClosingWritesTheSettingsOnlyAfterAChange) {
  Open();
  Close();
  user->SetValueFragment(FRAGMENT::LOW);  // in memory only
  // May be nullopt when the key was not written before; the comparisons below then demand that it
  // stays missing.
  const std::optional<int> before = StoredInt("valueFrag");
  Open();
  Close();
  EXPECT_EQ(StoredInt("valueFrag"), before) << "no change, nothing written";

  Open();
  // This time the change comes through the slider, which marks the panel as updated, so closing
  // writes MIDDLE as 2.
  panel->_sliderFragment->SetValue(2.f);
  EXPECT_EQ(user->ValueFragment(), FRAGMENT::MIDDLE);
  EXPECT_EQ(StoredInt("valueFrag"), before) << "debris waits for the close";
  Close();
  EXPECT_EQ(StoredInt("valueFrag"), 2);
}

// --- frame rate --------------------------------------------------------------------------

TEST_F(UIPanelSettingTest, FrameRateItemSetsTheRateAndVerticalSync) {
  struct Case {
    const char* id;
    int vsync;
  };
  for (const Case& c : {Case{"30", 0}, Case{"60", 1}, Case{"45", 0}}) {
    SCOPED_TRACE(c.id);
    Open();
    const auto& ids = panel->_frameRateIds;
    // Looks the position up by id, so the test does not depend on the order of the list.
    const auto it = std::find(ids.begin(), ids.end(), c.id);
    ASSERT_NE(it, ids.end());
    panel->OnDropDownFrameRate(static_cast<int>(it - ids.begin()));
    EXPECT_EQ(user->TargetFrameRate(), std::stoi(c.id));
    EXPECT_EQ(engine::Device::targetFrameRate(), std::stoi(c.id));
    // Of these three rates, 60 is the one that turns vertical sync on.
    EXPECT_EQ(engine::Device::vSyncCount(), c.vsync);
    EXPECT_TRUE(panel->IsUpdated());
    Close();
    EXPECT_EQ(StoredInt("targetFrameRate"), std::stoi(c.id));
  }
}

TEST_F(UIPanelSettingTest, BadFrameRateItemChangesNothing) {
  Open();
  user->SetTargetFrameRate(60);
  // Swapped in after opening. Index 0 is then an id that is no number, and index 5 lies past the
  // one-entry list; both must leave the rate at 60.
  panel->_frameRateIds = {"fast"};
  engine::LogCapture log;
  panel->OnDropDownFrameRate(0);
  panel->OnDropDownFrameRate(5);
  EXPECT_EQ(user->TargetFrameRate(), 60);
  EXPECT_FALSE(panel->IsUpdated());
  EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "fast"));
}

TEST_F(UIPanelSettingTest, PanelCloseRestoresTheUsersFrameRate) {
  user->SetTargetFrameRate(60);
  Open();
  Run(2.f);  // past the slow-frame delay
  EXPECT_EQ(engine::Device::targetFrameRate(), UIPanel::kSlowFrameRate);
  panel->PanelClose();
  // No frame runs between the close and these checks, so PanelClose itself must put back the rate.
  EXPECT_EQ(engine::Device::targetFrameRate(), 60);
  EXPECT_EQ(engine::Device::vSyncCount(), 1);
  EXPECT_EQ(panel->_anim, "close");
}

// --- tabs, version, links ----------------------------------------------------------------

TEST_F(UIPanelSettingTest, TabShowsOnlyItsPageAndRaisesItsButton) {
  Open();
  // Going to 1 and then back to 0 makes both tabs pass through the selected and the unselected
  // state.
  for (int chosen : {1, 0}) {
    panel->OnClickTapBar(chosen);
    EXPECT_EQ(panel->SettingMode(), chosen);
    for (int k = 0; k < UIPanelSetting::kTabCount; ++k) {
      const auto s = static_cast<std::size_t>(k);
      const bool selected = k == chosen;
      EXPECT_EQ(panel->_panelSetting[s]->activeSelf(), selected);
      // The chosen button is 15 units taller and sits 2 higher, and its colour is told apart by
      // the green channel alone.
      EXPECT_FLOAT_EQ(panel->_rtTopButton[s]->rect().anchoredPosition.y, selected ? -36.f : -38.f);
      EXPECT_FLOAT_EQ(panel->_rtTopButton[s]->rect().sizeDelta.y, selected ? 70.f : 55.f);
      EXPECT_NEAR(panel->_imageTopButton[s]->color.g, (selected ? 152.f : 87.f) / 255.f, 1e-5f);
    }
  }
}

TEST_F(UIPanelSettingTest, VersionTextAndLinks) {
  engine::Device::SetApplicationVersion("2.3.4");
  Open();
  EXPECT_EQ(panel->_textVersion->text(), engine::Localization::Get("TEXT_VERSION") + ". 2.3.4");

  panel->OnClickUrlCafe();
  EXPECT_EQ(engine::Device::lastOpenedURL(), panel->_urlCafe);
  panel->OnClickUrlFacebook();
  EXPECT_EQ(engine::Device::lastOpenedURL(), panel->_urlFacebook);
  panel->OnClickGameAds();
  EXPECT_EQ(engine::Device::lastOpenedURL(), panel->_urlGameAds);
  panel->OnClickUrlEMail();
  // Still the address from the step before: the mail button must not change the last opened URL.
  EXPECT_EQ(engine::Device::lastOpenedURL(), panel->_urlGameAds);

  panel->OnClickShare();
  EXPECT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kNotReady));
}

// --- cloud -------------------------------------------------------------------------------

TEST_F(UIPanelSettingTest, CloudSaveWritesBothRecordsThenSaysSo) {
  SignIn();
  user->SetGold(1234.0);
  Open();
  panel->OnClickCloudSave();
  EXPECT_EQ(popup->panelAlert()->IdAlert(), UIPopupManager::kAlertCloudSave);
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kAskCloudSave));
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::YES));
  // Checked before a frame runs: the yes starts the first step within the Answer call.
  EXPECT_EQ(panel->CloudMode(), UIPanelSetting::CLOUDMODE::USERDATA);
  Settle();
  // The mode stays at the last step once the sequence has ended; it does not return to NONE.
  EXPECT_EQ(panel->CloudMode(), UIPanelSetting::CLOUDMODE::ACHIEVE);
  const auto pow = GameServices::PeekSavedGame(SocialManager::SavedGameName("pow"));
  const auto ach = GameServices::PeekSavedGame(SocialManager::SavedGameName("ach"));
  ASSERT_TRUE(pow.has_value());
  ASSERT_TRUE(ach.has_value());
  EXPECT_EQ(SocialManager::BytesToString(*ach), AchieveInfoManager::Get()->SaveToString());
  EXPECT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kCloudSaved));
  // A listener left behind would also react to the completion of a later save.
  EXPECT_FALSE(SocialManager::callbackToCloud().HasListeners());
}

TEST_F(UIPanelSettingTest, DeclinedQuestionsChangeNothing) {
  SignIn();
  Open();
  panel->OnClickCloudSave();
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::NO));
  panel->OnClickCloudLoad();
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::NO));
  Settle();
  EXPECT_EQ(panel->CloudMode(), UIPanelSetting::CLOUDMODE::NONE);
  EXPECT_FALSE(GameServices::PeekSavedGame(SocialManager::SavedGameName("pow")).has_value());
  EXPECT_FALSE(popup->panelAlert()->IsShow());
  // A no has to drop the panel's listener on the alert as well, or the next answer would reach an
  // old question.
  EXPECT_FALSE(popup->_delClickAlert.HasListeners());
}

TEST_F(UIPanelSettingTest, CloudLoadRestoresTheBackupAndWritesIt) {
  SignIn();
  user->SetGold(5000.0);
  user->SaveGoldimmediately();
  Open();
  panel->OnClickCloudSave();
  popup->panelAlert()->Answer(RESULT::YES);
  Settle();
  popup->panelAlert()->Answer(RESULT::CLOSE);

  // Memory now differs from the backup, so a gold of 5000 afterwards can come from the load alone.
  user->SetGold(10.0);
  Step();
  engine::LogCapture log;
  panel->OnClickCloudLoad();
  EXPECT_EQ(popup->panelAlert()->IdAlert(), UIPopupManager::kAlertGeneral);
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kAskCloudLoad));
  popup->panelAlert()->Answer(RESULT::YES);
  Settle();
  EXPECT_DOUBLE_EQ(user->Gold(), 5000.0);
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("gold", -1.0, UserData::kFileName), 5000.0);
  EXPECT_TRUE(log.Contains("USERDATA dataStr : "));
  EXPECT_TRUE(log.Contains("ACHIEVE dataStr : "));
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kCloudLoaded));
  EXPECT_FALSE(SocialManager::callbackFromCloud().HasListeners());
}

TEST_F(UIPanelSettingTest, LoadWithNothingInTheCloudKeepsTheProgressAndSaysItFailed) {
  SignIn();
  user->SetGold(777.0);
  Open();
  panel->OnClickCloudLoad();
  popup->panelAlert()->Answer(RESULT::YES);
  Settle();
  EXPECT_DOUBLE_EQ(user->Gold(), 777.0);
  EXPECT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kCloudLoadFailed));
  EXPECT_FALSE(SocialManager::callbackFromCloud().HasListeners());
}

TEST_F(UIPanelSettingTest, FailedWriteIsNotReportedAsSaved) {
  Open();
  panel->OnClickCloudSave();
  popup->panelAlert()->Answer(RESULT::YES);
  ASSERT_EQ(panel->CloudMode(), UIPanelSetting::CLOUDMODE::USERDATA);
  // The error is raised by hand, without signing in or running frames, so the panel is still
  // waiting in its first step when it arrives.
  SocialManager::callbackToCloud().Raise(SavedGameRequestStatus::INTERNAL_ERROR, SavedGameMetadata{});
  EXPECT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kCloudSaveFailed));
  EXPECT_FALSE(SocialManager::callbackToCloud().HasListeners());
}

TEST_F(UIPanelSettingTest, SaveAfterAFailedOpenReportsOnce) {
  Open();
  panel->OnClickCloudSave();
  popup->panelAlert()->Answer(RESULT::YES);
  Settle();  // nobody signed in: the open fails, nothing is shown
  EXPECT_FALSE(popup->panelAlert()->IsShow());

  SignIn();
  panel->OnClickCloudSave();
  popup->panelAlert()->Answer(RESULT::YES);
  // The first completion must start the achievement step, not end the sequence early.
  for (int i = 0; i < 12 && !popup->panelAlert()->IsShow(); ++i) Step();
  // The loop above stops at the first alert, so a sequence that ended early would show up here or
  // in the missing achievement record below.
  EXPECT_EQ(AlertInfo(), UIPanelSetting::AlertText(UIPanelSetting::kCloudSaved));
  EXPECT_TRUE(GameServices::PeekSavedGame(SocialManager::SavedGameName("ach")).has_value());
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// --- number notation ----------------------------------------------------------------------

TEST_F(UIPanelSettingTest, NotationIsChosenStoredAndFollowedByMoneyTexts) {
  Open();
  ASSERT_NE(panel->_dropListNotation, nullptr);
  EXPECT_EQ(panel->_dropListNotation->value(), 0);
  struct Case {
    int index;
    NOTATION notation;
    const char* text;
  };
  // 1.234e15 is 1,234 times 1e12, hence 1,234 T. Scientific and engineering agree because 15 is
  // already a multiple of three. Letters come last, so the dropdown has to change back to its
  // first entry.
  const Case cases[] = {{1, NOTATION::SCIENTIFIC, "1.23e15"},
                        {2, NOTATION::ENGINEERING, "1.23e15"},
                        {0, NOTATION::LETTERS, "1,234 T"}};
  for (const Case& c : cases) {
    panel->_dropListNotation->SetValue(c.index);
    EXPECT_EQ(user->ValueNotation(), c.notation);
    EXPECT_EQ(Util::GetMoneyString(1.234e15), c.text);
  }
  panel->_dropListNotation->SetValue(1);
  Close();  // the settings are written on closing
  EXPECT_EQ(StoredInt("valueNotation"), 1);
  // The next start reads it back and applies it before any money text is made.
  Util::SetNotation(NOTATION::LETTERS);
  // Without the reset above, the notation would still be scientific from the dropdown and the
  // check would pass even if loading applied nothing.
  ASSERT_TRUE(user->LoadES());
  EXPECT_EQ(Util::Notation(), NOTATION::SCIENTIFIC);
  Open();
  EXPECT_EQ(panel->_dropListNotation->value(), 1);
}

TEST_F(UIPanelSettingTest, AStoredNotationOutOfRangeFallsBackToLetters) {
  // Written straight to the store, past the setter; the dropdown uses 0 to 2, so 7 names no
  // notation.
  engine::SaveStore::SaveInt("valueNotation", 7, UserData::kFileName);
  ASSERT_TRUE(user->LoadES());
  EXPECT_EQ(user->ValueNotation(), NOTATION::LETTERS);
}

}  // namespace
}  // namespace rb

namespace rb {
namespace {

// --- export and import --------------------------------------------------------------------

TEST_F(UIPanelSettingTest, ExportCopiesACodeAndImportAsksThenRestartsOnTheImportedGame) {
  Open();
  user->SetGold(4321.0);
  (void)user->SaveES();
  auto* transfer = node->GetComponent<UISaveTransfer>();
  ASSERT_NE(transfer, nullptr);
  transfer->OnClickExport();
  const std::string code = engine::Device::GetClipboardText();
  EXPECT_TRUE(engine::SaveBundle::LooksLikeCode(code));
  bool wroteFile = false;
  // Export leaves its result in two places: the code on the clipboard and a file in the data
  // directory, found here by its extension.
  for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
    wroteFile = wroteFile || entry.path().extension() == SaveTransfer::kFileExtension;
  }
  EXPECT_TRUE(wroteFile);
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::CLOSE));

  // Nothing to import yet.
  engine::Device::SetClipboardText("hello");
  transfer->OnClickImport();
  EXPECT_EQ(AlertInfo(), engine::Localization::Get("TEXT_SAVE_IMPORT_NOCODE"));
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::CLOSE));

  // The code asks first; no keeps the game.
  engine::Device::SetClipboardText(code);
  transfer->OnClickImport();
  EXPECT_EQ(popup->panelAlert()->IdAlert(), UISaveTransfer::kAlertImport);
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::NO));
  EXPECT_FALSE(engine::Device::restartRequested());

  // A different saved amount makes sure the 4321 checked at the end comes from the code.
  user->SetGold(1.0);
  (void)user->SaveES();
  transfer->OnClickImport();
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::YES));
  EXPECT_TRUE(engine::Device::restartRequested());
  // The running game may still write on its way out; the next start moves the import in.
  user->SetGold(2.0);
  (void)user->SaveES();
  // Closing the stores and setting the data directory again plays the part of a restart. The
  // import must win over the 2.0 saved after the yes.
  engine::SaveStore::CloseAll();
  engine::SetDataDir(dataDir());
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("gold", -1.0, UserData::kFileName), 4321.0);
}

TEST_F(UIPanelSettingTest, ABrokenCodeSaysWhyAndChangesNothing) {
  Open();
  user->SetGold(55.0);
  (void)user->SaveES();
  // The prefix is enough for the text to count as a code, so the question is still asked and the
  // fault is found after the yes.
  engine::Device::SetClipboardText(std::string(engine::SaveBundle::kCodePrefix) + "AAAA");
  auto* transfer = node->GetComponent<UISaveTransfer>();
  transfer->OnClickImport();
  ASSERT_TRUE(popup->panelAlert()->Answer(RESULT::YES));
  EXPECT_NE(AlertInfo().find("cut short"), std::string::npos) << AlertInfo();
  EXPECT_FALSE(engine::Device::restartRequested());
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("gold", -1.0, UserData::kFileName), 55.0);
}

}  // namespace
}  // namespace rb
