#pragma once
// GameConfig: the configuration asset "Tables/GameConfig" (JSON), read on first use and
// kept for the run. A missing asset or field keeps the defaults below.
//
//   { "_goldSaveTime": 5, "_gradeColorNormal": "#E6E6E6FF", ... }
// Colours are "#RRGGBB" / "#RRGGBBAA" texts or [r, g, b, a] arrays of 0..1 numbers.
#include <array>
#include <string_view>

#include "data/singleton.hpp"
#include "engine/math.hpp"

namespace rb {

class GameConfig : public Singleton<GameConfig> {
 public:
  static constexpr std::string_view kResource = "Tables/GameConfig";
  static constexpr int kGradeCount = 6;

  // Does nothing: calling it through Instance() loads the asset.
  void CheckInstance() {}

  // Colour of a relic grade (NORMAL 0 .. LEGEND 5); any other value gets the Normal one.
  const engine::Color& GetGradeColor(int i_grade) const;

  // Reads a configuration text over the current values; false (and an error line) when
  // the text is not a JSON object. Fields that are missing or of the wrong kind are kept.
  bool LoadFromText(std::string_view i_json);

  float _goldSaveTime = 5.f;
  engine::Color _gradeColorNormal{0.902f, 0.902f, 0.902f, 1.f};
  engine::Color _gradeColorMagic{0.310f, 0.718f, 1.f, 1.f};
  engine::Color _gradeColorRare{1.f, 0.824f, 0.247f, 1.f};
  engine::Color _gradeColorEpic{0.722f, 0.420f, 1.f, 1.f};
  engine::Color _gradeColorUnique{1.f, 0.541f, 0.169f, 1.f};
  engine::Color _gradeColorLegend{1.f, 0.302f, 0.416f, 1.f};

 private:
  friend class Singleton<GameConfig>;
  GameConfig();
};

}  // namespace rb
