#pragma once
// UserData: the player's wallet and settings, and the owner of the fighter's record
// (CharData), the costume record (ClothData) and the three potion slots (BuffData).
//
// When things are written ("pow.dat" unless noted):
//   - crystals and rebirth coins: on the next frame after a change;
//   - gold: at most once per gold-save delay (GameConfig::_goldSaveTime, 5 s) while it is
//     earned; setting Gold restarts the delay;
//   - spending (Gold, Crystal or RebirthCoin set lower) and SaveGoldimmediately: at once,
//     so a purchase is never undone by a crash;
//   - settings: at once (volumes), or by the caller through SaveSettingES;
//   - potion slots ("buf.dat"): after every potion, every 10 s while one runs, and with the
//     full save.
// A known battery level of 0.05 or less skips the wallet, settings and character writes;
// 0.02 or less skips the full save. An unknown level (below 0) never blocks a write.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/mono_singleton.hpp"
#include "data/util.hpp"
#include "player/buff_data.hpp"
#include "player/char_data.hpp"
#include "player/cloth_data.hpp"
#include "player/data_header.hpp"

namespace rb {

// Debris quality of smashed rocks.
enum class FRAGMENT : int32_t { NONE = 0, LOW = 1, MIDDLE = 2, HIGH = 3 };

std::string_view ToString(FRAGMENT i_value);
std::optional<FRAGMENT> ParseFragment(std::string_view i_name);
bool Parse(std::string_view i_name, FRAGMENT& o_value);

class UserData : public MonoSingleton<UserData> {
 public:
  static constexpr const char* kFileName = "pow.dat";
  static constexpr float kFileVersion = 0.12f;
  // Oldest "pow.dat" layout this record reads.
  static constexpr float kMinReadVersion = 0.11f;
  static constexpr const char* kBuffFileName = "buf.dat";
  static constexpr float kBuffFileVersion = 0.1f;
  static constexpr float kBuffSaveInterval = 10.f;
  static constexpr float kLowBatteryLevel = 0.05f;
  static constexpr float kLowBatteryLevelFullSave = 0.02f;
  // The most a saved value may hold; a file with more is not ours to trust.
  static constexpr float kMaxRewardCoolTime = 86400.f;
  static constexpr int32_t kMaxFrameRate = 1000;
  static constexpr float kMaxBuffTime = 30.f * 86400.f;  // 30 days of potions

  UserData();

  // Hooks the user and play records into the start-up sequence and the costume table
  // into the shared info tables. Call once before the first InitializeManager::Init().
  static void RegisterStartup();

  void Update() override;
  void OnDestroy() override;

  // --- wallet ---------------------------------------------------------------------------
  double Gold() const { return _gold; }
  // Stores the value (0 when it is 0 or less) and writes after the gold-save delay; a
  // lower value (spending) is written at once.
  void SetGold(double i_value);
  // Earned gold: also counted by the play statistics; no floor. Returns the new gold.
  double AddGold(double i_gold);
  double Crystal() const { return _crystal; }
  void SetCrystal(double i_value);
  double AddCrystal(double i_crystal);
  double RebirthCoin() const { return _rebirthCoin; }
  void SetRebirthCoin(double i_value);
  // Schedules a wallet write after the gold-save delay unless one is already pending.
  void CheckSaveGold();
  // Writes the wallet now (a purchase, a reward): nothing is left to a later frame.
  void SaveGoldimmediately();
  // A store purchase: the rubies and the purchase's id ("creditedPurchase") go into the
  // wallet together, whatever the battery says; the caller's save point commits them with
  // the store's ledger. False, changing nothing, for a purchase already credited (its id is
  // not above the last credited one).
  bool CreditPurchase(int32_t i_purchaseId, double i_rubies);
  int32_t CreditedPurchase() const { return _creditedPurchase; }
  bool IsSaveGoldPending() const { return _isSaveGold; }
  float GoldSaveTimeLeft() const { return _goldSaveTime; }
  // The gold-save delay of the configuration.
  static float GoldSaveDelay();

  // --- settings -------------------------------------------------------------------------
  float ValueBGM() const { return _valueBGM; }
  float ValueSFX() const { return _valueSFX; }
  float ValueVCE() const { return _valueVCE; }
  // Clamped to 0..100 and written at once.
  void SetValueBGM(float i_value);
  void SetValueSFX(float i_value);
  void SetValueVCE(float i_value);
  FRAGMENT ValueFragment() const { return _valueFragment; }
  // Only stores; the settings screen writes on closing.
  void SetValueFragment(FRAGMENT i_value) { _valueFragment = i_value; }
  int32_t TargetFrameRate() const { return _targetFrameRate; }
  // How money texts are written; applied at once, written with the other settings.
  NOTATION ValueNotation() const { return _valueNotation; }
  void SetValueNotation(NOTATION i_value);
  // Stores and applies to the device at once, without writing.
  void SetTargetFrameRate(int32_t i_value);

  // --- persistence ----------------------------------------------------------------------
  // Once per run: costume record, then Load.
  void Init();
  bool IsInit() const { return _isInit; }
  bool Load();
  bool LoadES();
  // The wallet: "gold", "crystal", "rebirthCoin", "rewardCoolTime". The argument is unused.
  bool SaveGoldES(bool i_isCallSave = false);
  bool SaveSettingES();
  // Settings, wallet and the character record.
  bool SaveES();
  // Potion slots, then SaveES.
  bool Save();
  // After a skill purchase: the wallet is scheduled and the character written at once.
  bool SaveCharReserve();
  bool LoadBuff();
  bool SaveBuff();

  // --- cloud record ---------------------------------------------------------------------
  std::string SaveToString();
  // Applies a cloud record (wallet without scheduling a write, level, experience and
  // skills); false when the text is no such record. The caller saves afterwards.
  bool LoadFromString(std::string_view i_str);

  // --- other ----------------------------------------------------------------------------
  // Takes seconds off the rewarded-video cool time, never below 0.
  void AddCoolTime(float i_coolTime);
  // Adds the coins, clears the skills, gold 0 and run gold 0, counts the rebirth in the
  // statistics and reports the coin total.
  void Rebirth(double i_rebirthCoin);
  // floor((gold / 1e12) ^ (1/3)).
  static double GetRebirthCoin(double i_curGold);
  double RebirthBuffRate() const { return _rebirthCoin / 100.0 + 1.0; }

  // --- potions --------------------------------------------------------------------------
  // Adds i_time seconds to the slot of the potion kind, then writes the slots.
  void DrinkPotion(BuffData::BUFFTYPE i_type, float i_time);
  // Every frame: counts the running slots down and rebuilds the three rates.
  void ProcessBuff();
  float BuffPowerRate() const { return _powerRate; }
  float BuffSpeedRate() const { return _speedRate; }
  float BuffGoldRate() const { return _goldRate; }
  // nullptr for a negative index, before the slots exist or past the end.
  BuffData* GetBuffData(int i_index);
  BuffData* PowerBUff() { return GetBuffData(0); }
  BuffData* SpeedBUff() { return GetBuffData(1); }
  BuffData* GoldBUff() { return GetBuffData(2); }
  const std::vector<BuffData>& BuffList() const { return _listBuffData; }

  CharData& charData() { return _charData; }
  const CharData& charData() const { return _charData; }
  ClothData& clothData() { return _clothData; }
  DataHeader& HeaderSetting() { return _headerSetting; }
  DataHeader& HeaderBuff() { return _headerBuff; }

  // A battery level is known (0 or more) and at most i_limit.
  static bool IsBatteryLow(float i_limit);

  bool _isGameStart = false;
  float _coolTimeReward = 0.f;  // seconds until the shop's rewarded video may play again
  bool _isAdsMenu = true;
  bool _isAdsBanner = true;

 private:
  // A wallet change: pending, with the delay given (none: unchanged).
  void MarkWallet(std::optional<float> i_delay);
  // A purchase or reward: the pending wallet write is made now.
  void WriteWalletNow();
  // The rebirth-coin total to its leaderboard.
  void ReportRebirthCoin() const;
  // The loaded "pow.dat" is of a layout older than this record reads: nothing was read,
  // and from now on the file is stamped with the current version.
  void AdoptOldFile(float i_storedVersion);

  DataHeader _headerSetting{kFileName, kFileVersion};
  double _gold = 0.0;
  double _crystal = 0.0;
  double _rebirthCoin = 0.0;
  float _valueBGM = 100.f;
  float _valueSFX = 100.f;
  float _valueVCE = 100.f;
  FRAGMENT _valueFragment = FRAGMENT::HIGH;
  int32_t _targetFrameRate = 60;
  NOTATION _valueNotation = NOTATION::LETTERS;
  CharData _charData;
  ClothData _clothData;
  std::vector<BuffData> _listBuffData;
  DataHeader _headerBuff{kBuffFileName, kBuffFileVersion};
  float _powerRate = 1.f;
  float _speedRate = 1.f;
  float _goldRate = 1.f;
  float _bufSaveTime = 0.f;
  bool _isSaveGold = false;
  float _goldSaveTime = 5.f;
  int32_t _creditedPurchase = 0;
  bool _isInit = false;
};

}  // namespace rb
