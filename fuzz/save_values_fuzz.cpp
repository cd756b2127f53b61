// The code that gives meaning to saved values, on values a damaged or edited save could
// hold: an area's progress ("12,True,True" under "msn<id>"), the mercenaries' levels
// ("merc<id>"), the fighter's skill list ("skCount", "skId_<n>", "sklevel_<id>") and the
// moment the game went to the background ("sysString"). Each is written through the save
// store or handed over as stored, then read back by the record that owns it.
#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "battle/absence_clock.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_info_manager.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/node.hpp"
#include "engine/save_store.hpp"
#include "engine/world.hpp"
#include "fuzz_env.hpp"
#include "player/char_data.hpp"
#include "player/data_header.hpp"
#include "player/skill_data.hpp"
#include "progression/merc.hpp"
#include "progression/merc_info_manager.hpp"
#include "progression/merc_manager.hpp"

namespace {

void Check(bool i_ok) {
  if (!i_ok) __builtin_trap();
}

volatile double g_sink = 0;

// The save files' headers, written once: the files stay open from input to input.
rb::DataHeader& Header(const char* i_file, float i_version) {
  static std::map<std::string, std::unique_ptr<rb::DataHeader>> s_headers;
  auto& header = s_headers[i_file];
  if (!header) {
    header = std::make_unique<rb::DataHeader>(i_file, i_version);
    header->SaveHeader();
  }
  return *header;
}

void AreaProgress(FuzzedDataProvider& io_input) {
  const std::string stored = io_input.ConsumeRandomLengthString(48);
  rb::DataHeader& header = Header(rb::MissionInfoManager::kFileName, rb::MissionInfoManager::kFileVersion);
  rb::MissionInfo area;
  area._id = 3;
  engine::SaveStore::SaveString(area.SaveKey(), stored, header.Settings());
  const bool ok = area.LoadES(header);
  Check(area._clearCount >= 0);
  if (!ok) Check(area._clearCount == 0 && !area._isActivated && !area._isCleared);
  // What was read is written back in the game's own form and reads back the same.
  area.Save(header);
  rb::MissionInfo again;
  again._id = 3;
  Check(again.LoadES(header));
  Check(again._clearCount == area._clearCount && again._isActivated == area._isActivated &&
        again._isCleared == area._isCleared);
}

void MercenaryLevels(FuzzedDataProvider& io_input, rb::MercManager& io_mercs) {
  rb::DataHeader& header = Header(rb::MercManager::kFileName, rb::MercManager::kFileVersion);
  for (int id = 0; id < 2; ++id)
    engine::SaveStore::SaveInt("merc" + std::to_string(id), io_input.ConsumeIntegral<int32_t>(), header.Settings());
  io_mercs.LoadLevel();
  const double dps = io_mercs.UpdateDps();
  Check(!(dps < 0.0));
  g_sink = g_sink + dps + io_mercs.StrikeDamage();
}

void SkillList(FuzzedDataProvider& io_input) {
  rb::DataHeader& header = Header("pow.dat", rb::DataHeader::kDefaultVersion);
  const engine::SaveSettings& file = header.Settings();
  // The count is kept small: each entry is two writes.
  const int32_t count = io_input.ConsumeIntegralInRange<int32_t>(-3, 5);
  engine::SaveStore::SaveInt(rb::CharData::Key("skCount"), count, file);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t id = io_input.ConsumeIntegralInRange<int32_t>(-3, 40);
    engine::SaveStore::SaveInt(rb::CharData::Key("skId_", i), id, file);
    engine::SaveStore::SaveInt(rb::CharData::Key("sklevel_", id), io_input.ConsumeIntegral<int32_t>(), file);
  }
  rb::CharData fighter;
  fighter.LoadES(header);
  for (const auto& skill : fighter.SkillList()) {
    Check(skill != nullptr && skill->Level() >= 0);
    Check(fighter.GetSkillData(skill->_id) == skill.get());
  }
}

void AbsenceMoment(FuzzedDataProvider& io_input) {
  const std::string stored = io_input.ConsumeRemainingBytesAsString();
  const std::optional<std::int64_t> then = rb::AbsenceClock::ParseBinaryText(stored);
  if (!then) return;
  const std::optional<std::int64_t> back = rb::AbsenceClock::ParseBinaryText(rb::AbsenceClock::ToBinaryText(*then));
  Check(back && *back == *then);
  const double seconds =
      static_cast<double>(rb::AbsenceClock::NowTicks() - *then) / static_cast<double>(rb::AbsenceClock::kTicksPerSecond);
  Check(std::isfinite(seconds));
  g_sink = g_sink + seconds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::FastSqlite();
  const std::filesystem::path& dir = rbfuzz::Env();
  static rb::MercManager* s_mercs = [] {
    // Copies of a file made on every open would only slow the run down.
    engine::SaveStore::SetAutoBackup(false);
    engine::World::Current().CreateNode("InfoManager")->AddComponent<rb::MercInfoManager>();
    rb::SkillInfoManager::Instance();
    rb::MercManager* mercs = engine::World::Current().CreateNode("MercManager")->AddComponent<rb::MercManager>();
    mercs->CreateAll();
    return mercs;
  }();
  (void)dir;
  // The files stay open from input to input. Nothing an earlier input left there is read:
  // every key a record reads is written first by each input (skill entries past the count
  // and levels of ids not in the list are never asked for).

  FuzzedDataProvider input(i_data, i_size);
  AreaProgress(input);
  MercenaryLevels(input, *s_mercs);
  SkillList(input);
  AbsenceMoment(input);
  return 0;
}
