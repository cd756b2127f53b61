#pragma once
// PlayData: what the player has done over the life of the installation (rocks smashed,
// bosses beaten, gold ever earned, the gold of the current run ...). The achievements
// measure against these counters and the rebirth prices itself from _totalGold.
//
// The counters live in the preferences store under "pd_..." keys (int32 as integers,
// doubles as text). They are read when the object is created and written every 30 s of
// game time, so a crash loses at most the last 30 s of counting.
#include <cstdint>

#include "data/mono_singleton.hpp"

namespace rb {

class PlayData : public MonoSingleton<PlayData> {
 public:
  static constexpr float kSaveInterval = 30.f;

  void Awake() override;
  void Update() override;

  int32_t MissionNum() const { return _missionNum; }
  // Raises only: a lower value is ignored.
  void SetMissionNum(int32_t i_value);
  double TouchCount() const { return _touchCount; }
  void AddTouchCount() { _touchCount += 1.0; }
  int32_t TotalMercLevel() const { return _totalMercLevel; }
  void SetTotalMercLevel(int32_t i_value);
  int32_t TotalMercCount() const { return _totalMercCount; }
  void SetTotalMercCount(int32_t i_value);
  double TotalMercDPS() const { return _totalMercDPS; }
  void SetTotalMercDPS(double i_value);

  // Gold earned: counts toward the all-time and the current-run totals.
  void AddGold(double i_gold);
  void AddCrystal(double i_crystal);
  void AddBreak(bool i_isBoss);
  void AddAdsClick() { _clickAD += 1; }

  // Every counter from the preferences store (0 when absent).
  void Load();
  // Every counter into the preferences store, then a flush request.
  void Save();

  int32_t _playCount = 0;
  int32_t _breakCount = 0;
  int32_t _hitCount = 0;
  int32_t _criHitCount = 0;
  int32_t _bossKillCount = 0;
  int32_t _gemboxCount = 0;
  int32_t _rebirthCount = 0;
  int32_t _maxLevel = 0;
  int32_t _missionNum = 0;
  int32_t _clickAD = 0;
  double _totalDamage = 0.0;
  double _alltimeGold = 0.0;
  double _totalGold = 0.0;  // since the last rebirth
  double _alltimeCrystal = 0.0;
  int32_t _totalMercLevel = 0;
  int32_t _totalMercCount = 0;
  double _totalMercDPS = 0.0;
  double _touchCount = 0.0;
  float _time = 0.f;  // seconds since the last write
};

}  // namespace rb
