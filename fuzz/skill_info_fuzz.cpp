// The skill definition reader on arbitrary bytes; whatever it keeps must survive the writer
// and read back into the same number of skills.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/skill_info_loader.hpp"
#include "engine/log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  static const bool s_quiet = [] {
    engine::LogHub::SetStderrEnabled(false);
    return true;
  }();
  (void)s_quiet;
  const std::string_view text(reinterpret_cast<const char*>(i_data), i_size);
  rb::SkillInfoDictionary dic;
  rb::SkillInfoLoader::LoadSkillInfoText(text, "fuzz", dic);
  for (const auto& info : dic) {
    for (int level = -1; level < info->_level.MaxLevel() + 2 && level < 64; ++level) {
      (void)info->GetPrice(level);
      for (int i = -1; i <= info->_level.EffectCount(); ++i) (void)info->_level.GetValue(level, i);
    }
  }
  rb::SkillInfoDictionary back;
  rb::SkillInfoLoader::LoadSkillInfoText(rb::SkillInfoLoader::WriteSkillInfo(dic), "rewritten", back);
  if (back.Count() != dic.Count()) std::abort();
  return 0;
}
