/*
 * Reads the game's settings from a JSON resource over built-in defaults. The constructor loads the
 * text and hands it to LoadFromText, which checks each entry on its own, so one bad value costs
 * only that setting. GetGradeColor then serves the resulting colours.
 */
#include "data/game_config.hpp"

#include <cmath>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/log.hpp"
#include "engine/resources.hpp"

namespace rb {

namespace {

// Accepts a hex string or an array of three or four numbers. Alpha is 1 when left out: [1, 0.5, 0]
// becomes (1, 0.5, 0, 1).
std::optional<engine::Color> ColorFromJson(const nlohmann::json& i_value) {
  if (i_value.is_string()) {
    return engine::Color::FromHex(i_value.get<std::string>());
  }
  if (i_value.is_array() && (i_value.size() == 3 || i_value.size() == 4)) {
    float channels[4] = {0.f, 0.f, 0.f, 1.f};
    for (std::size_t i = 0; i < i_value.size(); ++i) {
      if (!i_value[i].is_number()) {
        return std::nullopt;
      }
      channels[i] = i_value[i].get<float>();
    }
    return engine::Color{channels[0], channels[1], channels[2], channels[3]};
  }
  return std::nullopt;
}

// An absent key is normal and passes silently; only a value that is present but unreadable is
// logged.
void ReadColor(const nlohmann::json& i_root, const char* i_key, engine::Color& o_color) {
  auto it = i_root.find(i_key);
  if (it == i_root.end()) {
    return;
  }
  if (auto color = ColorFromJson(*it)) {
    o_color = *color;
  } else {
    engine::LogWarning(std::string("GameConfig : ") + i_key + " is not a colour, keeping the default");
  }
}

}  // namespace

GameConfig::GameConfig() {
  engine::Log("GameConfig : Create Instance");
  if (auto text = engine::Resources::TryLoadText(kResource)) {
    LoadFromText(*text);
  } else {
    engine::LogError("GameConfig : \"" + std::string(kResource) + "\" is missing, using the defaults");
  }
}

bool GameConfig::LoadFromText(std::string_view i_json) {
  // With exceptions turned off, broken text yields a discarded value, which is tested next.
  const nlohmann::json root = nlohmann::json::parse(i_json, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    engine::LogError("GameConfig : \"" + std::string(kResource) +
                     "\" is not a JSON object, using the defaults");
    return false;
  }
  if (auto it = root.find("_goldSaveTime"); it != root.end()) {
    // A delay that is negative, not finite or past an hour would stop the wallet's save or
    // make it write every frame: keep the default instead.
    const double delay = it->is_number() ? it->get<double>() : -1.0;
    // Both limits are allowed, so 0 and 3600 pass, while the string "5" is refused.
    if (it->is_number() && std::isfinite(delay) && delay >= 0.0 && delay <= 3600.0) {
      _goldSaveTime = static_cast<float>(delay);
    } else {
      engine::LogWarning("GameConfig : _goldSaveTime is not a number of seconds from 0 to 3600, keeping the default");
    }
  }
  ReadColor(root, "_gradeColorNormal", _gradeColorNormal);
  ReadColor(root, "_gradeColorMagic", _gradeColorMagic);
  ReadColor(root, "_gradeColorRare", _gradeColorRare);
  ReadColor(root, "_gradeColorEpic", _gradeColorEpic);
  ReadColor(root, "_gradeColorUnique", _gradeColorUnique);
  ReadColor(root, "_gradeColorLegend", _gradeColorLegend);
  // True means the text was a JSON object, even if single entries were refused.
  return true;
}

// Grades outside 1 to 5, negative ones included, get the normal colour.
const engine::Color& GameConfig::GetGradeColor(int i_grade) const {
  switch (i_grade) {
    case 1:
      return _gradeColorMagic;
    case 2:
      return _gradeColorRare;
    case 3:
      return _gradeColorEpic;
    case 4:
      return _gradeColorUnique;
    case 5:
      return _gradeColorLegend;
    default:
      return _gradeColorNormal;
  }
}

}  // namespace rb
