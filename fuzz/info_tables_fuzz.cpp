// The typed table loaders on arbitrary table text: the first byte picks the table (rocks,
// areas, mercenaries, costumes, backdrops, sounds), the rest is its text. A load may stop
// anywhere, but every record it keeps must hold what its columns allow and answer the
// questions the rules and screens ask of it.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "audio/sound_bank.hpp"
#include "audio/sound_info.hpp"
#include "battle/mission_info_manager.hpp"
#include "data/back_info_manager.hpp"
#include "data/obj_info_manager.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/random.hpp"
#include "engine/resources.hpp"
#include "engine/table_reader.hpp"
#include "engine/world.hpp"
#include "fuzz_env.hpp"
#include "player/cloth_info_manager.hpp"
#include "progression/merc_info.hpp"
#include "progression/merc_info_manager.hpp"

namespace {

// A registry on its own node; creating it loads the shipped table once.
template <class R>
R& Registry() {
  static R* s_registry = engine::World::Current().CreateNode("InfoManager")->AddComponent<R>();
  return *s_registry;
}

// The shipped rocks stay the rock registry the areas check against, whatever the rock
// inputs load into a registry of their own.
rb::ObjInfoManager& ShippedRocks() {
  static rb::ObjInfoManager& s_rocks = Registry<rb::ObjInfoManager>();
  return s_rocks;
}

rb::ObjInfoManager& FuzzedRocks() {
  static rb::ObjInfoManager* s_rocks = [] {
    ShippedRocks();
    auto* rocks = engine::World::Current().CreateNode("FuzzRocks")->AddComponent<rb::ObjInfoManager>();
    rb::ObjInfoManager::SetInstance(&ShippedRocks());
    return rocks;
  }();
  return *s_rocks;
}

void Check(bool i_ok) {
  if (!i_ok) __builtin_trap();
}

// Unknown terms are remembered so each is reported once; forget them now and then, so a
// long run does not grow without bound.
void ForgetReportedTerms() {
  static const std::string s_terms = engine::Resources::TryLoadText("Localization/terms").value_or("");
  static unsigned s_runs = 0;
  if (++s_runs % 4096 == 0) engine::Localization::LoadFromText(s_terms, "Localization/terms");
}

volatile double g_sink = 0;

void Rocks(std::string_view i_text) {
  rb::ObjInfoManager& rocks = FuzzedRocks();
  rocks.LoadText(i_text, "Fuzz/ObjInfo");
  for (const auto& [id, info] : rocks.GetDictionary()) {
    Check(id >= 0 && info._exp == 3.f && !rb::ToString(info._materialType).empty());
    Check(std::isfinite(info._breakScale) && std::isfinite(info._explosionForce) && std::isfinite(info._localYPos));
    g_sink = g_sink + static_cast<double>(info.GetExp(id) + info._breakScale);
  }
}

void Areas(std::string_view i_text) {
  rb::MissionInfoManager& areas = Registry<rb::MissionInfoManager>();
  const rb::ObjInfoManager& rocks = ShippedRocks();
  areas.LoadText(i_text, "Fuzz/MissionInfo");
  for (const auto& [id, info] : areas.GetDictionary()) {
    Check(info._enemyMax > 0 && info._bossRate > 0.f && std::isfinite(info._bossRate));
    for (int32_t kind : info._idEnemy) Check(rocks.Get(kind) != nullptr);
    if (info.IsBossMission()) Check(rocks.Get(info._idBoss) != nullptr);
    const int enemy = info.GetRandomEnemy();
    Check(info._idEnemy.empty() ? enemy == 0 : rocks.Get(enemy) != nullptr);
    g_sink = g_sink + static_cast<double>(info.EnemyMax()) + static_cast<double>(info.ProgressText().size());
  }
  g_sink = g_sink + (areas.LastMission() != nullptr ? 1.0 : 0.0);
}

void Mercenaries(std::string_view i_text) {
  rb::MercInfoManager& mercs = Registry<rb::MercInfoManager>();
  mercs.LoadText(i_text, "Fuzz/MercInfo");
  for (const auto& [id, info] : mercs.GetDictionary()) {
    Check(info._priceSlope >= 0.0 && info._priceExp >= 0.0 && info._damageSlope >= 0.0);
    Check(info._damageExp == rb::MercInfo::kDamageExp);
    for (int level : {-1, 0, 1, 9, 24, 399}) {
      const double price = info.GetPrice(level);
      // A price may grow past every number (shown as such), but never below 0.
      Check(!(price < 0.0));
      Check(info.GetDamage(level) >= 0.0);
      g_sink = g_sink + price + info.GetPrice(level, 10);
    }
  }
}

void Costumes(std::string_view i_text) {
  rb::ClothInfoManager& costumes = Registry<rb::ClothInfoManager>();
  costumes.LoadText(i_text, "Fuzz/ClothInfo");
  for (const auto& [id, info] : costumes.GetDictionary()) {
    Check(info._price >= 0.0 && std::isfinite(info._price));
    Check(!rb::ToString(info._partType).empty() && !rb::ToString(info._equipType).empty());
    g_sink = g_sink + static_cast<double>(info.NameTerm().size() + info.InfoTerm().size());
  }
  for (rb::PARTTYPE part : {rb::PARTTYPE::BODY, rb::PARTTYPE::HAIR, rb::PARTTYPE::ACCESSORY})
    g_sink = g_sink + static_cast<double>(costumes.GetOpenList(part).size());
}

void Backdrops(std::string_view i_text) {
  rb::BackInfoManager& backs = Registry<rb::BackInfoManager>();
  backs.LoadText(i_text, "Fuzz/BackInfo");
  for (const auto& [id, info] : backs.GetDictionary()) {
    Check(std::isfinite(info._tx) && std::isfinite(info._ty) && std::isfinite(info._width) &&
          std::isfinite(info._height));
    g_sink = g_sink + (info.BackColor() ? 1.0 : 0.0) + static_cast<double>(info.SpriteScale().x);
  }
}

void Sounds(std::string_view i_text) {
  std::map<int, std::shared_ptr<rb::SoundInfo>> sounds;
  rb::SoundInfo::ReadRows(engine::Table::Parse(i_text, "Fuzz/SoundInfo"), sounds);
  for (const auto& [id, info] : sounds) {
    Check(id >= 0 && id == info->_id && rb::SoundBank::HasRecipe(info->_resPath));
    Check(rb::ParseSoundType(info->_volumeTypeStr) == info->_volumeType);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  static const bool s_ready = [] {
    engine::Random::InitState(7);
    ShippedRocks();
    FuzzedRocks();
    return true;
  }();
  (void)s_ready;
  ForgetReportedTerms();

  std::string_view bytes = rbfuzz::AsText(i_data, i_size);
  switch (rbfuzz::Take<uint8_t>(bytes) % 6) {
    case 0: Rocks(bytes); break;
    case 1: Areas(bytes); break;
    case 2: Mercenaries(bytes); break;
    case 3: Costumes(bytes); break;
    case 4: Backdrops(bytes); break;
    default: Sounds(bytes); break;
  }
  return 0;
}
