/*
 * Checks how save failures, recoveries and restores reach the player as alerts.
 * SaveNotices::Install links the save store to the popup; a notice waits in Pending() until a
 * screen can show it. The tests provoke notices with simulated storage faults or a deleted file,
 * then read the alert through Alert().
 */
#include "scenes/save_notices.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/localization.hpp"
#include "engine/save_store.hpp"
#include "engine/storage_faults.hpp"
#include "ui/screens_fixture.hpp"
#include "ui/ui_panel_alert.hpp"
#include "ui/ui_popup_manager.hpp"

namespace rb {
namespace {

class SaveNoticesTest : public rbtest::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    SaveNotices::Install();
  }
  void TearDown() override {
    // The fault mode is shared by the whole process, so it is cleared here, before the base
    // tear-down, and cannot carry over into the next test.
    engine::StorageFaults::SetMode(engine::StorageFaults::Mode::NONE);
    ScreensFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  static const UIPanelAlert* Alert() {
    // Uses InstanceIfExists so that looking for an alert does not create the popup host. A hidden
    // alert counts as none.
    const UIPopupManager* popup = UIPopupManager::InstanceIfExists();
    const UIPanelAlert* alert = popup != nullptr ? popup->panelAlert() : nullptr;
    return alert != nullptr && alert->IsShow() ? alert : nullptr;
  }
};

TEST_F(SaveNoticesTest, EveryNoticeHasATermInBothLanguages) {
  for (auto notice : {engine::SaveNotice::DISK_FULL, engine::SaveNotice::READ_ONLY, engine::SaveNotice::FAILING,
                      engine::SaveNotice::SAVING_AGAIN, engine::SaveNotice::RESTORED}) {
    const std::string term(SaveNotices::TermOf(notice));
    for (const char* language : {"en", "ko"}) {
      engine::Localization::SetLanguage(language);
      EXPECT_FALSE(engine::Localization::Get(term).empty()) << term << " " << language;
    }
  }
  // Switches back from Korean, the last language of the loop, which the exact English text below
  // needs.
  engine::Localization::SetLanguage("en");
  EXPECT_EQ(engine::Localization::Get("Alert/TEXT_SAVE_DISK_FULL"), "Progress cannot be saved: the disk is full");
}

TEST_F(SaveNoticesTest, AFullDiskIsShownOnceAndItsRecoveryOnce) {
  StartScreens();
  engine::StorageFaults::SetMode(engine::StorageFaults::Mode::DISK_FULL);
  // Three save points fail in a row, yet they must lead to a single notice: once it is shown,
  // nothing may be left pending.
  for (int i = 0; i < 3; ++i) {
    engine::SaveStore::SaveInt("k", i, "test.dat");
    EXPECT_FALSE(engine::SaveStore::SavePoint());
  }
  Step();
  ASSERT_NE(Alert(), nullptr);
  EXPECT_EQ(Alert()->Info(), engine::Localization::Get("Alert/TEXT_SAVE_DISK_FULL"));
  EXPECT_TRUE(SaveNotices::Pending().empty());

  engine::StorageFaults::SetMode(engine::StorageFaults::Mode::NONE);
  // The first save point that succeeds after the failures brings the recovery notice, which
  // replaces the text of the alert.
  EXPECT_TRUE(engine::SaveStore::SavePoint());
  Step();
  ASSERT_NE(Alert(), nullptr);
  EXPECT_EQ(Alert()->Info(), engine::Localization::Get("Alert/TEXT_SAVE_AGAIN"));
}

TEST_F(SaveNoticesTest, ARestoreAtStartIsShownWhenTheBattleStarts) {
  // A good save with its backup, then the file is lost.
  engine::SaveStore::SaveFloat("fileVer", 0.12f, "test.dat");
  engine::SaveStore::SaveInt("k", 1, "test.dat");
  // Closing makes the next access open the file from disk again instead of using what is held in
  // memory.
  engine::SaveStore::CloseAll();
  EXPECT_TRUE(engine::SaveStore::KeyExists("k", "test.dat"));  // this open makes the backup
  engine::SaveStore::CloseAll();
  std::filesystem::remove(dataDir() / "test.dat");

  EXPECT_TRUE(engine::SaveStore::FileExists("test.dat"));  // restored before any screen
  // No screens exist yet, so the notice has to wait here, exactly once, until StartScreens() lets
  // it be shown.
  EXPECT_EQ(SaveNotices::Pending(), std::vector<std::string>{"Alert/TEXT_SAVE_RESTORED"});
  StartScreens();
  ASSERT_NE(Alert(), nullptr);
  EXPECT_EQ(Alert()->Info(), engine::Localization::Get("Alert/TEXT_SAVE_RESTORED"));
}

}  // namespace
}  // namespace rb
