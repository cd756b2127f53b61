#pragma once
// MercManager: every mercenary's level, the total DPS and the once-a-second strike.
//
// Each second the rock takes
//   sum over hired mercenaries of [_damageSlope * (L + 1) * CheckDPSRate(L) * relic * artifact]
//   x potion power rate x (1 + rebirth coins / 100).
// Levels live in "merc.dat" as "merc<id>"; saves of older versions kept them in the
// preferences as "char_0_merc<id>", which LoadLevel reads and the next SaveLevel moves over.
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "data/mono_singleton.hpp"
#include "player/data_header.hpp"
#include "progression/merc.hpp"

namespace rb {

class MercInfo;
class MercTarget;

class MercManager : public MonoSingleton<MercManager> {
 public:
  // The highest mercenary level a save may hold.
  static constexpr int32_t kMaxSavedLevel = 100000;
  static constexpr std::string_view TypeName = "MercManager";
  static constexpr const char* kFileName = "merc.dat";
  static constexpr float kFileVersion = 0.1f;
  static constexpr float kStrikeInterval = 1.f;
  static constexpr int kAlertId = 100;

  MercManager();

  // Once the mercenary table is there: every mercenary, its saved level, the total.
  void Start() override;

  // Null when absent.
  Merc* Get(int i_id) const;
  // Adds under the row id; a mercenary already there for that id is kept. Returns the one
  // under that id (null for null).
  Merc* Add(std::unique_ptr<Merc> i_merc);
  // The mercenary of that row, made (not hired) when missing; null for a null row. The
  // total DPS is recomputed either way.
  Merc* Create(const MercInfo* i_info);
  // One per row of the mercenary table, in its order.
  void CreateAll();

  void LoadLevel();
  // Header, then every mercenary changed since the last save.
  void SaveLevel();
  // Rebirth: every mercenary back to not hired, saved at once.
  void ClearLevel();

  void InitRelicRate();
  void InitArtifactRate();

  // Sums every mercenary's DPS, level and hire; feeds the play statistics. Returns the total.
  double UpdateDps();
  // Every frame while a battle runs: strikes once each full second of game time passed.
  void Process(MercTarget* i_rockManager);
  // The same with the frame time given.
  void Process(MercTarget* i_rockManager, float i_deltaTime);

  // The total DPS with the mercenaries' own multipliers (before potions and rebirth coins).
  double DPS() const { return _dps; }
  int TotalLevel() const { return _totalLevel; }
  int TotalCount() const { return _totalCount; }
  float StrikeTime() const { return _time; }

  // Mercenaries in table order.
  const std::vector<Merc*>& List() const { return _order; }

  // Whether n levels of this mercenary can be bought now: enough gold and the fighter's level.
  // With i_showAlert, too little gold opens the alert that says so.
  bool IsEnableBuy(const MercInfo& i_info, int i_count, bool i_showAlert) const;
  // Buys n levels (1, 10 or 100): too little gold shows the alert and changes nothing; a
  // fighter below the level limit changes nothing. True when bought.
  bool BuyLevel(const MercInfo& i_info, int i_count);

  // The damage of one strike: total DPS x potion power rate x rebirth rate.
  double StrikeDamage() const;

 private:
  DataHeader _header;
  std::unordered_map<int, std::unique_ptr<Merc>> _dicMerc;
  std::vector<Merc*> _order;
  double _dps = 0.0;
  int _totalLevel = 0;
  int _totalCount = 0;
  float _time = 0.f;
};

}  // namespace rb
