#include "battle/rage_manager.hpp"

#include "battle/char_main.hpp"
#include "engine/log.hpp"
#include "engine/prefs_store.hpp"
#include "engine/time.hpp"
#include "player/save_manager.hpp"

namespace rb {

RageManager::RageManager(CharMain* i_player) : _player(i_player) {}

void RageManager::Init() { Load(); }

float RageManager::Load() {
  // The charge never holds more than a full gauge; a wild value would start rage at once.
  const float stored = SaveManager::Instance().GetFloat(kPrefCoolTime, 0.f, 0.f, _coolTimeMax);
  _coolTime += stored;
  // Taken once: the charge is in the manager now and written back every few seconds.
  engine::PlayerPrefs::SetFloat(kPrefCoolTime, 0.f);
  return stored;
}

void RageManager::Save() {
  // Rides the next save point (at most 5 s later): a commit of its own every 3 s would
  // cost a sync each time for a charge the clock can mostly rebuild.
  engine::PlayerPrefs::SetFloat(kPrefCoolTime, _coolTime);
}

void RageManager::AddCoolTime(float i_addTime) { _coolTime += i_addTime; }

void RageManager::SetCoolMax() {
  _isRageReady = true;
  _coolTime = _coolTimeMax;
}

bool RageManager::StartRage() {
  if (!_isRageReady || _isRageOn) {
    engine::Log("RageManager.StartRage fail");
    return false;
  }
  SetPlayerRage(true);
  _isRageOn = true;
  _rageTime = 0.f;
  return true;
}

void RageManager::Process() { Process(engine::Time::deltaTime()); }

void RageManager::Process(float i_deltaTime) {
  _saveTime += i_deltaTime;
  if (_saveTime > kSaveInterval) {
    _saveTime = 0.f;
    Save();
  }

  if (!_isRageReady) {
    _coolTime += i_deltaTime;
    if (_coolTime >= _coolTimeMax) _isRageReady = true;
  } else if (_isRageOn) {
    _rageTime += i_deltaTime;
    if (_rageTime > _rageTimeMax) {
      _isRageOn = false;
      SetPlayerRage(false);
      _isRageReady = false;
      _coolTime = 0.f;
    }
  }
}

float RageManager::RageLeftRate() const {
  if (!_isRageOn || _rageTimeMax <= 0.f) return 0.f;
  const float left = 1.f - _rageTime / _rageTimeMax;
  return left < 0.f ? 0.f : left;
}

void RageManager::SetPlayerRage(bool i_isOn) {
  if (_player != nullptr) _player->_isRageOn = i_isOn;
}

}  // namespace rb
