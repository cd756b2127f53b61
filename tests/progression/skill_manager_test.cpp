/*
 * Checks buying, activating, applying, saving and clearing skills through SkillManager, mostly
 * against a five-skill table and finally against the shipped definitions. Definitions live in
 * SkillInfoManager, learned levels in the fighter's character data, and the manager's list joins
 * the two, so the user and the table must exist before InitSkillList(). Purchases go through
 * static calls that take a definition, and their effect is then visible in the wallet, the list,
 * the character data and the recorded alerts and sounds. Levels count from zero, and -1 means not
 * learned.
 */
#include "progression/skill_manager.hpp"

#include <gtest/gtest.h>

#include "progression/char_core.hpp"
#include "engine/prefs_store.hpp"
#include "player/skill_data.hpp"
#include "progression_fixture.hpp"

namespace rb {
namespace {

// A finite gold skill of 5 levels (price 10 x (L + 1)), an active skill bought with
// rubies, a revive skill bought with rebirth coins that needs fighter level 10, an
// infinite one and one that cannot be bought.
constexpr const char* kSkills = R"(<skill>
  <skillinfo id="4"><skilltype>STATUP</skilltype><buyenable>True</buyenable><maxlevel>5</maxlevel>
    <skilleffect><count>1</count><type0>1</type0></skilleffect>
    <skilllevel><price>10</price><effect0>1</effect0></skilllevel>
    <skilllevel><price>20</price><effect0>2</effect0></skilllevel>
    <skilllevel><price>30</price><effect0>3</effect0></skilllevel>
    <skilllevel><price>40</price><effect0>4</effect0></skilllevel>
    <skilllevel><price>50</price><effect0>5</effect0></skilllevel></skillinfo>
  <skillinfo id="20"><skilltype>ACTIVE</skilltype><buyenable>True</buyenable><cointype>CRYSTAL</cointype>
    <activetime>3</activetime><cooltime>40</cooltime><maxlevel>1</maxlevel>
    <skilleffect><count>1</count><type0>11</type0></skilleffect>
    <skilllevel><price>5</price><effect0>1</effect0></skilllevel></skillinfo>
  <skillinfo id="100"><revive>True</revive><revivetype>MERC</revivetype><buyenable>True</buyenable>
    <cointype>REVIVE</cointype><activelevel>10</activelevel><maxlevel>1</maxlevel>
    <skilleffect><count>1</count><type0>17</type0></skilleffect>
    <skilllevel><price>3</price><effect0>0.1</effect0></skilllevel></skillinfo>
  <skillinfo id="7"><skilltype>UTILITY</skilltype><buyenable>True</buyenable><levelinfinity>True</levelinfinity>
    <levelpriceslope>100</levelpriceslope><levelpriceexp>2</levelpriceexp>
    <skilleffect><count>1</count><type0>5</type0></skilleffect></skillinfo>
  <skillinfo id="9"><skilltype>UTILITY</skilltype><buyenable>False</buyenable><maxlevel>1</maxlevel>
    <skilllevel><price>0</price></skilllevel></skillinfo>
</skill>)";

class SkillManagerTest : public rbtest::ProgressionTest {
 protected:
  // The order matters: InitSkillList() reads both the definitions and the fighter's record. A test
  // that wants skills learned beforehand runs these steps itself.
  SkillManager& Skills() {
    User();
    SkillTable(kSkills);
    SkillManager* skills = SkillManager::Instance();
    skills->InitSkillList();
    return *skills;
  }
  // Dereferences the lookup unchecked, so the id must be one of 4, 20, 100, 7 or 9.
  const SkillInfo& Info(int i_id) { return *SkillInfoManager::Instance()->Get(i_id); }
};

TEST_F(SkillManagerTest, ListFollowsTheDefinitionsAndTheFightersRecord) {
  UserData& user = User();
  SkillTable(kSkills);
  // The skill is learned before InitSkillList() so that the list can pick up its level. Two
  // upgrades from -1 give level 1.
  SkillData* learned = user.charData().EquipSkillData(SkillInfoManager::Instance()->Get(7));
  learned->Upgrade();
  learned->Upgrade();
  SkillManager& skills = *SkillManager::Instance();
  skills.InitSkillList();
  ASSERT_EQ(skills.List().size(), 5u);
  EXPECT_EQ(skills.List()[0]->ID(), 4);
  // The list keeps the order of the table, not of the ids: 100 stands before 7.
  EXPECT_EQ(skills.List()[2]->ID(), 100);
  EXPECT_EQ(skills.Get(7)->Level(), 1);
  EXPECT_EQ(skills.Get(4)->Level(), -1);
  EXPECT_EQ(skills.Get(55), nullptr);
}

TEST_F(SkillManagerTest, BuyingPaysWithTheSkillsCurrency) {
  SkillManager& skills = Skills();
  UserData& user = User();
  user.SetGold(10.0);
  user.SetCrystal(7.0);
  // Skill 100 has an active level of 10, which the fighter must exceed, so 11 is the lowest level
  // that works.
  SetFighterLevel(11);
  user.SetRebirthCoin(3.0);

  engine::LogCapture log;
  EXPECT_TRUE(SkillManager::BuyLevel(Info(4)));
  EXPECT_EQ(user.Gold(), 0.0);  // exactly the price
  EXPECT_TRUE(SkillManager::BuyLevel(Info(20)));
  EXPECT_EQ(user.Crystal(), 2.0);
  EXPECT_TRUE(SkillManager::BuyLevel(Info(100)));
  EXPECT_EQ(user.RebirthCoin(), 0.0);

  // One purchase updates the manager's list as well as the fighter's record, and the two must
  // agree.
  EXPECT_EQ(skills.Get(4)->Level(), 0);
  EXPECT_EQ(user.charData().GetSkillData(20)->Level(), 0);
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_UPGRADE), 3);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(log.Contains("UIPanelSkill.OnClickBuyButton"));
  // The logged pair is the skill id and the level just reached, 0 for a first purchase.
  EXPECT_TRUE(log.Contains("SkillData.Upgrade : 4, 0"));
  EXPECT_FALSE(log.Contains("OnClickBuyButton : Fail"));
  // The character record was written with the new skill.
  EXPECT_EQ(engine::SaveStore::LoadInt("char_0_sklevel_4", -9, "pow.dat"), 0);
}

TEST_F(SkillManagerTest, TooLittleMoneyShowsTheAlertAndChangesNothing) {
  struct Case {
    int id;
    COINTYPE coin;
  };
  for (const Case& c : {Case{4, COINTYPE::GOLD}, Case{20, COINTYPE::CRYSTAL}, Case{100, COINTYPE::REVIVE}}) {
    SkillManager& skills = Skills();
    UserData& user = User();
    // The level requirement of skill 100 is met here, so lack of coins is what refuses it.
    SetFighterLevel(11);
    // Each balance is one short of its price: 9 for 10, 4 for 5, 2 for 3.
    user.SetGold(9.0);
    user.SetCrystal(4.0);
    user.SetRebirthCoin(2.0);
    // Drops whatever the set-up recorded, so that the alert counted below comes from the purchase.
    calls.clear();
    engine::LogCapture log;
    EXPECT_FALSE(SkillManager::BuyLevel(Info(c.id))) << c.id;
    EXPECT_EQ(user.Gold(), 9.0);
    EXPECT_EQ(user.Crystal(), 4.0);
    EXPECT_EQ(user.RebirthCoin(), 2.0);
    EXPECT_EQ(skills.Get(c.id)->Level(), -1);
    EXPECT_EQ(user.charData().GetSkillData(c.id), nullptr);
    ASSERT_EQ(Alerts().size(), 1u) << c.id;
    EXPECT_EQ(Alerts()[0].alertId, 100);
    EXPECT_EQ(Alerts()[0].title, engine::Localization::Get("TEXT_SKILL"));
    // The same text serves all three currencies, rubies and rebirth coins included.
    EXPECT_EQ(Alerts()[0].message, engine::Localization::Get("Alert/TEXT_ALERT_NOTENOUGH_GOLD"));
    // Without this check, a missing text could make both sides of the comparison above empty and
    // equal.
    EXPECT_FALSE(Alerts()[0].message.empty());
    EXPECT_TRUE(log.Contains("UIPanelSkill.OnClickBuyButton : Fail"));
    EXPECT_EQ(CountSounds(SOUND_ID::SFX_UPGRADE), 0);
    // Each case needs its own world and static state. Observe() is called again after the reset,
    // before the next case counts its calls.
    world().Reset();
    engine::StaticResets::RunAll();
    Observe();
  }
}

TEST_F(SkillManagerTest, LastLevelOfAFiniteSkillThenTheMaxLevelAlert) {
  SkillManager& skills = Skills();
  UserData& user = User();
  user.SetGold(1000.0);
  for (int level = 0; level < 5; ++level) ASSERT_TRUE(SkillManager::BuyLevel(Info(4))) << level;
  EXPECT_EQ(skills.Get(4)->Level(), 4);
  // The five prices 10 + 20 + 30 + 40 + 50 make 150.
  EXPECT_EQ(user.Gold(), 1000.0 - 150.0);
  // Passing false asks for the reason alone, without showing an alert.
  EXPECT_EQ(SkillManager::CheckBuy(Info(4), false), SkillManager::BUY_REFUSAL::MAX_LEVEL);
  EXPECT_TRUE(Alerts().empty());
  EXPECT_FALSE(SkillManager::BuyLevel(Info(4)));
  ASSERT_EQ(Alerts().size(), 1u);
  // The alert counts levels from one, so the stored level 4 appears as 5 of 5.
  EXPECT_EQ(Alerts()[0].message, "Max level. 5/5");
  EXPECT_EQ(user.Gold(), 850.0);
}

TEST_F(SkillManagerTest, FighterMustExceedTheSkillsLevel) {
  Skills();
  UserData& user = User();
  // Ten coins cover the price of 3, so only the fighter's level can refuse the first attempt. The
  // 7 left at the end show that it cost nothing.
  user.SetRebirthCoin(10.0);
  SetFighterLevel(10);
  EXPECT_FALSE(SkillManager::BuyLevel(Info(100)));
  ASSERT_EQ(Alerts().size(), 1u);
  EXPECT_EQ(Alerts()[0].message, "Level too low.");
  SetFighterLevel(11);
  EXPECT_TRUE(SkillManager::BuyLevel(Info(100)));
  EXPECT_EQ(user.RebirthCoin(), 7.0);
}

TEST_F(SkillManagerTest, SkillThatCannotBeBoughtIsRefusedSilently) {
  Skills();
  User().SetGold(1e9);
  engine::LogCapture log;
  // No alert appears for this reason even though the second argument asks for one; the log line is
  // the only trace of the refused purchase.
  EXPECT_EQ(SkillManager::CheckBuy(Info(9), true), SkillManager::BUY_REFUSAL::NOT_BUYABLE);
  EXPECT_FALSE(SkillManager::BuyLevel(Info(9)));
  EXPECT_TRUE(Alerts().empty());
  EXPECT_TRUE(log.Contains("UIPanelSkill.OnClickBuyButton : Fail"));
}

TEST_F(SkillManagerTest, InfiniteSkillPriceRisesWithEveryLevel) {
  SkillManager& skills = Skills();
  UserData& user = User();
  // The price is 100 x 2^level, so 100 + 200 + 400 = 700 pays for exactly three levels. The fourth
  // would cost 800.
  user.SetGold(700.0);
  // NextLevel() is the level about to be bought, one above the current one, so -1 gives 0.
  EXPECT_EQ(SkillManager::NextLevel(Info(7)), 0);
  EXPECT_TRUE(SkillManager::BuyLevel(Info(7)));  // 100
  EXPECT_TRUE(SkillManager::BuyLevel(Info(7)));  // 200
  EXPECT_TRUE(SkillManager::BuyLevel(Info(7)));  // 400
  EXPECT_EQ(user.Gold(), 0.0);
  EXPECT_EQ(skills.Get(7)->Level(), 2);
  EXPECT_EQ(SkillManager::NextLevel(Info(7)), 3);
  EXPECT_FALSE(SkillManager::BuyLevel(Info(7)));
}

TEST_F(SkillManagerTest, ActiveButtonDoesNothingWhileActiveOrCooling) {
  SkillManager& skills = Skills();
  Skill* skill = skills.Get(20);
  // Sets the level directly, which avoids a purchase and its upgrade sound.
  skill->SetLevel(0);
  engine::LogCapture log;
  // The optional second argument is a voice to play along with the activation sound.
  EXPECT_TRUE(skills.OnClickSkill(skill, static_cast<int>(SOUND_ID::VOICE_START)));
  EXPECT_TRUE(skill->IsActive());
  EXPECT_TRUE(log.Contains("SkillManager.Active : 20"));
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_SKILL_ACTIVE), 1);
  EXPECT_EQ(CountSounds(SOUND_ID::VOICE_START), 1);

  EXPECT_FALSE(skills.OnClickSkill(skill));  // active
  // 3.5 seconds go past the active time of 3, which ends the skill and leaves it cooling.
  skills.Process(3.5f);                      // ends, cooling
  EXPECT_FALSE(skill->IsActive());
  EXPECT_GT(skill->_coolTime, 0.f);
  EXPECT_FALSE(skills.OnClickSkill(skill));  // cooling
  // Still one: the two refused clicks made no sound.
  EXPECT_EQ(CountSounds(SOUND_ID::SFX_SKILL_ACTIVE), 1);
  // The cool time is 40 seconds in the table, so another 40 are enough to finish it.
  skills.Process(40.f);
  EXPECT_TRUE(skills.OnClickSkill(skill));  // ready again
  EXPECT_FALSE(skills.OnClickSkill(nullptr));
  EXPECT_TRUE(log.Contains("OnClickSkill fail : skill is null"));
}

TEST_F(SkillManagerTest, EffectsOfLearnedSkillsOnly) {
  SkillManager& skills = Skills();
  skills.Get(4)->SetLevel(2);
  skills.Get(7)->SetLevel(3);  // infinite, but slope and offset are 0 in the file
  skills.Get(100)->SetLevel(0);
  CharCore core;
  core.Reset();
  float goldRate = 1.f;
  SkillEffectTargets targets;
  targets.goldRate = &goldRate;
  engine::LogCapture log;
  skills.InitSkillEffect(core, targets);
  EXPECT_TRUE(log.Contains("SkillManager.InitSkillEffect"));
  // Level 2 selects the third level entry of skill 4, whose effect is 3.
  EXPECT_DOUBLE_EQ(core._addStat._power, 3.0);
  EXPECT_FLOAT_EQ(static_cast<float>(core._mercPowerRate), 0.1f);
  EXPECT_FLOAT_EQ(core._powerRate, 0.f);  // the active skill is not on
  EXPECT_FLOAT_EQ(goldRate, 1.f);
}

TEST_F(SkillManagerTest, CoolDownsSavedAndLoaded) {
  {
    SkillManager& skills = Skills();
    skills.Get(20)->SetLevel(0);
    skills.Get(20)->_coolTime = 25.f;
    // Save() must also flush, because the reload below keeps only what was flushed.
    skills.Save();
  }
  world().Reset();
  engine::StaticResets::RunAll();
  engine::PlayerPrefs::Reload();  // a restart: only what was flushed is there
  SkillManager& skills = Skills();
  // The level was set by hand and never entered the fighter's record, so it has to be set again.
  // Load() then fills the cool time into the rebuilt list.
  skills.Get(20)->SetLevel(0);
  skills.Load();
  EXPECT_FLOAT_EQ(skills.Get(20)->_coolTime, 25.f);
  EXPECT_FALSE(skills.Get(20)->IsActive());
}

TEST_F(SkillManagerTest, RebirthForgetsEveryLevel) {
  SkillManager& skills = Skills();
  for (Skill* skill : skills.List()) skill->SetLevel(3);
  skills.ClearLevel();
  // Cleared means -1; a 0 would still be a learned first level.
  for (const Skill* skill : skills.List()) EXPECT_EQ(skill->Level(), -1);
}

TEST_F(SkillManagerTest, ShippedDefinitionsCoverEveryTabAndRevivePage) {
  engine::LogCapture log;
  User();
  engine::Node* node = world().CreateNode("SkillManager");
  // The test table is not installed here, so adding the component brings in the shipped
  // definitions.
  SkillInfoManager* infos = node->AddComponent<SkillInfoManager>();
  EXPECT_EQ(log.Count(engine::LogType::ERROR), 0u);
  ASSERT_TRUE(infos->IsComplete());
  EXPECT_TRUE(log.Contains("Skill Info Count : " + std::to_string(infos->Count())));

  // Indexed by the enum values, with slot 0 for NONE. A new skill type or revive page needs a
  // larger array, or the counting below writes past the end.
  int perTab[5] = {};
  int perPage[7] = {};
  int autoAttack = 0;
  for (const auto& info : infos->Dictionary()) {
    if (info->_isRevive) {
      EXPECT_EQ(info->_coinType, COINTYPE::REVIVE) << info->_id;
      EXPECT_EQ(info->_type, SKILLTYPE::NONE) << info->_id;  // not listed on the gold tabs
      ++perPage[static_cast<int>(info->_reviveType)];
    } else {
      ++perTab[static_cast<int>(info->_type)];
    }
    if (info->_type == SKILLTYPE::ACTIVE) {
      EXPECT_GT(info->_activeTime, 0.f) << info->_id;
      EXPECT_GT(info->_coolTime, 0.f) << info->_id;
    }
    for (int i = 0; i < info->_level.EffectCount(); ++i) {
      autoAttack += info->_level.GetType(i) == SKILLEFFTYPE::BUF_AUTOATK ? 1 : 0;
    }
    EXPECT_TRUE(info->_isBuyEnable) << info->_id;
    EXPECT_GT(info->GetPrice(0), 0.0) << info->_id;
  }
  for (int tab = 1; tab <= 4; ++tab) EXPECT_GT(perTab[tab], 0) << tab;
  // Revive skills are counted by page instead, so this says that each ordinary skill has a real
  // tab.
  EXPECT_EQ(perTab[0], 0);
  for (int page = 1; page <= 6; ++page) EXPECT_GT(perPage[page], 0) << page;
  EXPECT_GT(autoAttack, 0);
}

}  // namespace
}  // namespace rb
