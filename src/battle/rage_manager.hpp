#pragma once
// RageManager: the rage gauge. It fills over 30 minutes of time (played or away); when full
// the player may start a 5-second rage in which the fighter strikes every 0.2 s with double
// damage. The charge survives closing the game ("rage_cooltime").
namespace rb {

class CharMain;

class RageManager {
 public:
  static constexpr const char* kPrefCoolTime = "rage_cooltime";
  static constexpr float kSaveInterval = 3.f;

  // i_player: the fighter whose rage flag follows the manager's (may be none).
  explicit RageManager(CharMain* i_player = nullptr);

  void SetPlayer(CharMain* i_player) { _player = i_player; }
  CharMain* Player() const { return _player; }

  // Load().
  void Init();
  // Adds the stored charge and zeroes the stored value; returns the stored value.
  float Load();
  // Stores the charge and flushes the preferences store.
  void Save();
  // Adds charge (the seconds the game was away); no cap.
  void AddCoolTime(float i_addTime);
  // The gauge is full at once (the shop's rage potion).
  void SetCoolMax();
  // Starts a rage when the gauge is full and none runs; false (and a log line) otherwise.
  bool StartRage();
  // Every frame, whether or not the battle runs.
  void Process();
  void Process(float i_deltaTime);

  bool IsRageOn() const { return _isRageOn; }
  bool IsRageReady() const { return _isRageReady; }
  // Charge / charge needed (may exceed 1 after a long absence).
  float ChargeRate() const { return _coolTime / _coolTimeMax; }
  // Share of the current rage still to run, 0..1.
  float RageLeftRate() const;

  // --- fields in declared order ----------------------------------------------------------
  bool _isRageOn = false;
  bool _isRageReady = false;
  float _coolTimeMax = 1800.f;
  float _coolTime = 0.f;
  float _rageTimeMax = 5.f;
  float _rageTime = 0.f;
  float _saveTime = 0.f;

 private:
  void SetPlayerRage(bool i_isOn);

  CharMain* _player = nullptr;
};

}  // namespace rb
