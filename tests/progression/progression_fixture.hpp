#pragma once
// Shared set-up of the mercenary and skill tests: a fresh world and data folder, the user
// and play records on demand, small mercenary and skill tables, and a record of the sounds
// and alerts the rules asked for.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/skill_info_manager.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/static_resets.hpp"
#include "player/play_data.hpp"
#include "player/user_data.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "progression/progression_links.hpp"
#include "progression/skill_manager.hpp"
#include "support/world_fixture.hpp"

namespace rbtest {

class ProgressionTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    engine::LogHub::SetStderrEnabled(false);
    engine::Localization::LoadFromText(
        "Key\tEnglish\tKorean\n"
        "TEXT_MERC\tMercenary\t용병\n"
        "TEXT_SKILL\tSkill\t스킬\n"
        "Alert/TEXT_ALERT_NOTENOUGH_GOLD\tNot enough money.\t재화가 부족합니다.\n"
        "Alert/TEXT_ALERT_MAXLEVEL\tMax level.\t최고 레벨.\n"
        "Alert/TEXT_ALERT_NEEDLEVEL\tLevel too low.\t레벨 부족.\n");
    engine::Localization::SetLanguage("en");
    Observe();
  }
  // Records every call the rules make (again after the static state was reset).
  void Observe() {
    rb::ProgressionLinks::SetObserver([this](const rb::ProgressionLinks::Call& i_call) { calls.push_back(i_call); });
  }
  void TearDown() override {
    rb::ProgressionLinks::SetObserver({});
    engine::Localization::Clear();
    WorldFixture::TearDown();
    engine::LogHub::SetStderrEnabled(true);
  }

  // The user record, created and loaded as the start-up sequence does.
  rb::UserData& User() {
    rb::PlayData::Instance();
    rb::UserData* user = rb::UserData::Instance();
    if (!user->IsInit()) user->Init();
    return *user;
  }

  // Raises the fighter to a level by feeding her experience.
  void SetFighterLevel(int i_level) {
    rb::CharData& data = User().charData();
    while (data.Level() < i_level) data.SetExp(data.LevelLimit());
  }

  std::filesystem::path WriteText(const std::string& i_name, const std::string& i_text) const {
    const auto path = dataDir() / i_name;
    std::ofstream out(path, std::ios::binary);
    out << i_text;
    return path;
  }

  // The mercenary registry on the shared node, filled from a table text (the shipped table
  // when empty).
  rb::MercInfoManager& MercTable(const std::string& i_table = "") {
    engine::Node* node = world().CreateNode("InfoManager");
    auto* registry = node->AddComponent<rb::MercInfoManager>();
    if (!i_table.empty()) registry->Load(WriteText("MercInfo.tsv", i_table).string(), false);
    return *registry;
  }

  // Three mercenaries: hire 10 / 100 / 1000 gold, x1.5 per level, 1 / 5 / 50 DPS per level,
  // fighter level 1 / 1 / 10.
  static std::string SmallMercTable() {
    return "_id,[int]\t_name\t_iconPath\t_levelLimit,[int]\t_priceSlopeStr\t_priceExpStr\t_priceAddStr\t"
           "_damageSlopeStr\t_damageExpStr\t_damageAddStr\tSkillList\n"
           "0\tA\ticonA\t1\t10\t1.5\t0\t1\t1.05\t0\t\n"
           "1\tB\ticonB\t1\t100\t1.5\t0\t5\t1.05\t0\t\n"
           "2\tC\ticonC\t10\t1,000\t1.5\t0\t50\t1.05\t0\t\n";
  }

  // The skill definitions on the skill object, read from a document text.
  rb::SkillInfoManager& SkillTable(const std::string& i_document) {
    engine::Node* node = world().CreateNode("SkillManager");
    auto* infos = node->AddComponent<rb::SkillInfoManager>();
    infos->Load(WriteText("SkillInfo.xml", i_document).string(), false);
    node->AddComponent<rb::SkillManager>();
    return *infos;
  }

  int CountSounds(rb::SOUND_ID i_id) const {
    int n = 0;
    for (const auto& c : calls) n += (c.kind == rb::ProgressionLinks::KIND::SOUND && c.sound == i_id) ? 1 : 0;
    return n;
  }
  std::vector<rb::ProgressionLinks::Call> Alerts() const {
    std::vector<rb::ProgressionLinks::Call> out;
    for (const auto& c : calls) {
      if (c.kind == rb::ProgressionLinks::KIND::ALERT) out.push_back(c);
    }
    return out;
  }

  std::vector<rb::ProgressionLinks::Call> calls;
};

}  // namespace rbtest
