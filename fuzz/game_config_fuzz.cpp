// GameConfig::LoadFromText on any bytes, over the shipped configuration. A text that is
// refused changes nothing; one that is taken gives the same values when read again.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "data/game_config.hpp"
#include "engine/math.hpp"
#include "fuzz_env.hpp"

namespace {

struct Values {
  float goldSaveTime = 0.f;
  std::array<engine::Color, rb::GameConfig::kGradeCount> grades{};
};

Values Read(const rb::GameConfig& i_config) {
  Values v;
  v.goldSaveTime = i_config._goldSaveTime;
  for (int i = 0; i < rb::GameConfig::kGradeCount; ++i) v.grades[static_cast<size_t>(i)] = i_config.GetGradeColor(i);
  return v;
}

void Write(rb::GameConfig& o_config, const Values& i_values) {
  o_config._goldSaveTime = i_values.goldSaveTime;
  o_config._gradeColorNormal = i_values.grades[0];
  o_config._gradeColorMagic = i_values.grades[1];
  o_config._gradeColorRare = i_values.grades[2];
  o_config._gradeColorEpic = i_values.grades[3];
  o_config._gradeColorUnique = i_values.grades[4];
  o_config._gradeColorLegend = i_values.grades[5];
}

// Bitwise, so a NaN that crept in is not "equal" to anything by accident.
bool Same(const Values& a, const Values& b) {
  return std::memcmp(&a.goldSaveTime, &b.goldSaveTime, sizeof a.goldSaveTime) == 0 &&
         std::memcmp(a.grades.data(), b.grades.data(), sizeof a.grades) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* i_data, size_t i_size) {
  rbfuzz::Env();
  rb::GameConfig& config = rb::GameConfig::Instance();
  static const Values s_shipped = Read(config);
  Write(config, s_shipped);

  const std::string_view text = rbfuzz::AsText(i_data, i_size);
  const bool taken = config.LoadFromText(text);
  const Values once = Read(config);
  if (!taken && !Same(once, s_shipped)) std::abort();
  if (taken) {
    if (!config.LoadFromText(text)) std::abort();
    if (!Same(Read(config), once)) std::abort();
  }

  // Out-of-range grades fall back to the Normal colour; every colour prints as hex.
  for (int grade : {-1, rb::GameConfig::kGradeCount, 1 << 30}) {
    if (!(config.GetGradeColor(grade) == config.GetGradeColor(0))) std::abort();
  }
  for (const engine::Color& color : once.grades) {
    if (!engine::Color::FromHex(color.ToHex())) std::abort();
  }

  Write(config, s_shipped);
  return 0;
}
