#include "player/play_data.hpp"

#include <limits>
#include <string>

#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/time.hpp"
#include "player/save_manager.hpp"

namespace rb {

namespace {

// The counters and their keys, in the order they are written.
struct IntKey {
  const char* key;
  int32_t PlayData::*field;
};
struct DoubleKey {
  const char* key;
  double PlayData::*field;
};

constexpr IntKey kIntKeys[] = {
    {"pd_playCount", &PlayData::_playCount},         {"pd_breakCount", &PlayData::_breakCount},
    {"pd_hitCount", &PlayData::_hitCount},           {"pd_criHitCount", &PlayData::_criHitCount},
    {"pd_bossKillCount", &PlayData::_bossKillCount}, {"pd_gemboxCount", &PlayData::_gemboxCount},
    {"pd_rebirthCount", &PlayData::_rebirthCount},   {"pd_maxLevel", &PlayData::_maxLevel},
    {"pd_missionNum", &PlayData::_missionNum},       {"pd_clickAD", &PlayData::_clickAD},
};
constexpr DoubleKey kDoubleKeys[] = {
    {"pd_totalDamage", &PlayData::_totalDamage},
    {"pd_alltimeGold", &PlayData::_alltimeGold},
    {"pd_totalGold", &PlayData::_totalGold},
    {"pd_alltimeCrystal", &PlayData::_alltimeCrystal},
};
constexpr IntKey kMercIntKeys[] = {
    {"pd_totalMercLevel", &PlayData::_totalMercLevel},
    {"pd_totalMercCount", &PlayData::_totalMercCount},
};
constexpr DoubleKey kTailDoubleKeys[] = {
    {"pd_totalMercDPS", &PlayData::_totalMercDPS},
    {"pd_touchCount", &PlayData::_touchCount},
};

}  // namespace

// Read as soon as the object exists, so nothing counted before its first frame is
// overwritten by the stored values.
void PlayData::Awake() { Load(); }

void PlayData::Update() {
  _time += engine::Time::deltaTime();
  if (_time >= kSaveInterval) {
    _time = 0.f;
    Save();
  }
}

void PlayData::SetMissionNum(int32_t i_value) {
  if (i_value > _missionNum) _missionNum = i_value;
}

void PlayData::SetTotalMercLevel(int32_t i_value) {
  if (i_value > _totalMercLevel) _totalMercLevel = i_value;
}

void PlayData::SetTotalMercCount(int32_t i_value) {
  if (i_value > _totalMercCount) _totalMercCount = i_value;
}

void PlayData::SetTotalMercDPS(double i_value) {
  if (i_value > _totalMercDPS) _totalMercDPS = i_value;
}

void PlayData::AddGold(double i_gold) {
  _alltimeGold += i_gold;
  _totalGold += i_gold;
}

void PlayData::AddCrystal(double i_crystal) { _alltimeCrystal += i_crystal; }

void PlayData::AddBreak(bool i_isBoss) {
  _breakCount += 1;
  if (i_isBoss) _bossKillCount += 1;
}

void PlayData::Load() {
  SaveManager& prefs = SaveManager::Instance();
  // Counts and totals only grow from 0; anything else (or an endless double) is not ours.
  constexpr int32_t kMostInt = std::numeric_limits<int32_t>::max();
  constexpr double kMostDouble = std::numeric_limits<double>::max();
  for (const IntKey& k : kIntKeys) this->*k.field = prefs.GetInt(k.key, 0, 0, kMostInt);
  for (const DoubleKey& k : kDoubleKeys) this->*k.field = prefs.GetDouble(k.key, 0.0, 0.0, kMostDouble);
  for (const IntKey& k : kMercIntKeys) this->*k.field = prefs.GetInt(k.key, 0, 0, kMostInt);
  for (const DoubleKey& k : kTailDoubleKeys) this->*k.field = prefs.GetDouble(k.key, 0.0, 0.0, kMostDouble);
  engine::Log("PlayData.Load : " + std::to_string(_totalMercCount));
}

void PlayData::Save() {
  SaveManager& prefs = SaveManager::Instance();
  for (const IntKey& k : kIntKeys) prefs.SetInt(k.key, this->*k.field);
  for (const DoubleKey& k : kDoubleKeys) prefs.SetDouble(k.key, this->*k.field);
  for (const IntKey& k : kMercIntKeys) prefs.SetInt(k.key, this->*k.field);
  for (const DoubleKey& k : kTailDoubleKeys) prefs.SetDouble(k.key, this->*k.field);
  // No flush of their own: the statistics ride the next save point, 5 s at most later (the
  // engine makes save points in every scene, not only while a battle runs).
}

}  // namespace rb
