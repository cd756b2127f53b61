/*
 * Exercises the cheat panel's gold entry, keypad and data wipe against real user data, the save
 * store and the alert popup. The fixture builds the panel on a canvas of its own; tests then set
 * the input directly or through the keys and call the click handlers. Results are read in memory
 * and, after a step, from the saved data as well.
 */
#include "ui/ui_panel_cheat.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "battle/game_fixture.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/prefs_store.hpp"
#include "engine/save_store.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/event_system.hpp"
#include "player/user_data.hpp"
#include "progression/merc.hpp"
#include "progression/merc_manager.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {
namespace {

class UIPanelCheatTest : public rbtest::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    // The canvas name is the root of the path that Key() searches, so the two have to stay the
    // same.
    engine::Node* canvas = uiw::NewCanvas("Canvas", 10);
    node = UIPanelCheat::Build(canvas);
    node->SetActive(true);
    cheat = node->GetComponent<UIPanelCheat>();
    ASSERT_NE(cheat, nullptr);
    popup = UIPopupManager::Instance();
  }
  void TearDown() override {
    GameFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }
  // Finds a key by the label at the end of its node name, such as "Key000". A missing node or
  // button gives null.
  engine::ui::Button* Key(const char* i_label) {
    engine::Node* key = engine::World::Find(std::string("Canvas/PanelCheat/Back/Key") + i_label);
    return key != nullptr ? key->GetComponent<engine::ui::Button>() : nullptr;
  }

  engine::Node* node = nullptr;
  UIPanelCheat* cheat = nullptr;
  UIPopupManager* popup = nullptr;
};

TEST_F(UIPanelCheatTest, GoldIsAddedAndAnnouncedWithGroupedDigits) {
  // A balance other than zero tells adding from replacing: 500 + 1000000 = 1000500.
  User()->SetGold(500.0);
  cheat->_inputGold->SetText("1000000");
  cheat->OnClickGold();
  EXPECT_DOUBLE_EQ(User()->Gold(), 1000500.0);
  Step();
  // Read after a step, by which time the gold has been saved. The default of -1 would reveal a
  // missing entry.
  EXPECT_DOUBLE_EQ(engine::SaveStore::LoadDouble("gold", -1.0, UserData::kFileName), 1000500.0);
  ASSERT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(popup->panelAlert()->IdAlert(), 100);
  EXPECT_EQ(popup->panelAlert()->Type(), UIPanelAlert::TYPE::CLOSE);
  EXPECT_EQ(popup->panelAlert()->Title(), engine::Localization::Get("Alert/TEXT_ALERT"));
  EXPECT_EQ(popup->panelAlert()->Info(), "1,000,000 gold given.");
}

TEST_F(UIPanelCheatTest, InputThatIsNotAWholeNumberAddsNothing) {
  User()->SetGold(500.0);
  // Empty text, a trailing letter, a fraction, a leading space and a number beyond 64 bits. Each
  // is refused as a whole: "12a" does not count as 12, and no alert appears.
  for (const char* text : {"", "12a", "1.5", " 3", "99999999999999999999"}) {
    SCOPED_TRACE(text);
    cheat->_inputGold->SetText(text);
    cheat->OnClickGold();
    EXPECT_DOUBLE_EQ(User()->Gold(), 500.0);
    EXPECT_FALSE(popup->panelAlert()->IsShow());
  }
}

TEST_F(UIPanelCheatTest, ThousandsAreGroupedWithCommas) {
  struct Case {
    int64_t value;
    const char* text;
  };
  // The cases sit on both sides of the first comma and of zero. The smallest 64-bit value has no
  // positive counterpart in its type, so simply negating it before grouping would overflow.
  const Case cases[] = {{0, "0"},
                        {999, "999"},
                        {1000, "1,000"},
                        {1234567, "1,234,567"},
                        {-1234567, "-1,234,567"},
                        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"}};
  for (const Case& c : cases) EXPECT_EQ(UIPanelCheat::GroupThousands(c.value), c.text);
}

TEST_F(UIPanelCheatTest, KeypadTypesTheAmount) {
  ASSERT_NE(Key("1"), nullptr);
  Key("1")->Click();
  Key("5")->Click();
  // One press of this key adds three digits, while the "<" key takes away one character.
  Key("000")->Click();
  EXPECT_EQ(cheat->_inputGold->text(), "15000");
  Key("<")->Click();
  EXPECT_EQ(cheat->_inputGold->text(), "1500");
  // Thirty more presses on top of four digits run past the limit; further digits are then ignored
  // and the text stays at full length.
  for (int i = 0; i < 30; ++i) Key("9")->Click();
  EXPECT_EQ(cheat->_inputGold->text().size(), UIDigitInput::kMaxLength);
}

TEST_F(UIPanelCheatTest, DataClearWipesTheRecordsOnDiskAndInTheBattle) {
  StartBattle();
  // Every store gets a value unlike its cleared state and is saved where it has a file, so a part
  // the wipe misses would show up.
  User()->SetGold(123456.0);
  User()->SetCrystal(40.0);
  User()->charData().SetLevelAndExp(12, 0.f);
  User()->SaveES();
  engine::PlayerPrefs::SetInt("someKey", 7);
  engine::PlayerPrefs::Save();
  Missions()->SetCurMission(3);
  MercManager* mercs = MercManager::Instance();
  ASSERT_FALSE(mercs->List().empty());
  mercs->List().front()->SetLevel(5);
  mercs->SaveLevel();
  ASSERT_NE(rocks->GetRock(), nullptr);

  cheat->OnClickDataClear();
  EXPECT_DOUBLE_EQ(User()->Gold(), 0.0);
  EXPECT_DOUBLE_EQ(User()->Crystal(), 0.0);
  EXPECT_EQ(User()->charData().Level(), 1);
  EXPECT_FLOAT_EQ(User()->ValueBGM(), 0.f);
  // A wiped record is not all zeros: the effects volume returns to 50.
  EXPECT_FLOAT_EQ(User()->ValueSFX(), 50.f);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("someKey"));
  EXPECT_EQ(Missions()->CurMission(), 0);
  EXPECT_EQ(rocks->GetRock(), nullptr);
  // Level -1 is a mercenary not yet bought; level 0 is already the first bought level.
  EXPECT_EQ(mercs->List().front()->Level(), -1);
  ASSERT_TRUE(popup->panelAlert()->IsShow());
  EXPECT_EQ(popup->panelAlert()->IdAlert(), 100);
  EXPECT_EQ(popup->panelAlert()->Info(), engine::Localization::Get(UIPanelCheat::kClearedMessage));

  // What is on disk is the wiped record too.
  Step();
  // Loading again replaces what is in memory, so old values left on disk would come back here. The
  // step before it lets pending saves finish.
  User()->Load();
  EXPECT_DOUBLE_EQ(User()->Gold(), 0.0);
  EXPECT_EQ(User()->charData().Level(), 1);
  EXPECT_FLOAT_EQ(User()->ValueSFX(), 50.f);
}

}  // namespace
}  // namespace rb
