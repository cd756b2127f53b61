/*
 * Keeps the player's money, settings and potion slots in memory and decides when each is written
 * to the save store. A start-up step calls Init, which loads the records before it credits
 * purchases the store still holds. The money setters and adders call MarkWallet, which sets a
 * pending flag and sometimes a delay; Update counts the delay down and calls SaveGoldES, while a
 * lower value calls it at once. Settings, wallet and character share _headerSetting, and the
 * potion slots use _headerBuff. Cloud text is checked by UserDataToCloud before its values are
 * copied into the fields.
 */
#include "player/user_data.hpp"

#include <limits>

#include <algorithm>
#include <cmath>
#include <string>

#include "audio/sound_manager.hpp"
#include "data/game_config.hpp"
#include "data/info_tables.hpp"
#include "data/initialize_manager.hpp"
#include "data/skill_info_manager.hpp"
#include "engine/device.hpp"
#include "engine/enum_names.hpp"
#include "engine/log.hpp"
#include "engine/save_store.hpp"
#include "engine/time.hpp"
#include "player/cloth_info_manager.hpp"
#include "player/play_data.hpp"
#include "player/social_manager.hpp"
#include "player/store_credit.hpp"
#include "player/user_data_to_cloud.hpp"

namespace rb {

namespace {

constexpr engine::EnumNames<FRAGMENT, 4> kFragmentNames{{
    {FRAGMENT::NONE, "NONE"},
    {FRAGMENT::LOW, "LOW"},
    {FRAGMENT::MIDDLE, "MIDDLE"},
    {FRAGMENT::HIGH, "HIGH"},
}};
static_assert(engine::enums::Unique(kFragmentNames));

float ClampVolume(float i_value) {
  if (!(i_value >= 0.f)) return 0.f;  // NaN too
  return std::min(i_value, 100.f);
}

std::string BuffKey(int i_index) { return "buf" + std::to_string(i_index); }

// These positions are also the order in which LoadBuff fills the slots and the numbers in their
// keys: GOLD_POTION is slot 2, saved as "buf2". Changing one alone would give a stored time to
// another potion. The -1 for other kinds makes GetBuffData return nullptr.
int BuffIndexOf(BuffData::BUFFTYPE i_type) {
  switch (i_type) {
    case BuffData::BUFFTYPE::POWER_POTION:
      return 0;
    case BuffData::BUFFTYPE::SPEED_POTION:
      return 1;
    case BuffData::BUFFTYPE::GOLD_POTION:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

std::string_view ToString(FRAGMENT i_value) { return engine::enums::Name(kFragmentNames, i_value); }
std::optional<FRAGMENT> ParseFragment(std::string_view i_name) {
  return engine::enums::Parse(kFragmentNames, i_name);
}
bool Parse(std::string_view i_name, FRAGMENT& o_value) {
  return engine::enums::Parse(kFragmentNames, i_name, o_value);
}

UserData::UserData() {
  _charData.SetSaveHeader(&_headerSetting);
  _goldSaveTime = GoldSaveDelay();
}

void UserData::RegisterStartup() {
  InitializeManager::SetStep(INIT_STEP::USER_DATA, [] {
    if (UserData* user = UserData::Instance()) user->CheckInstance();
  });
  InitializeManager::SetStep(INIT_STEP::PLAY_DATA, [] {
    if (PlayData* play = PlayData::Instance()) play->CheckInstance();
  });
  InitializeManager::SetStep(INIT_STEP::USER_DATA_INIT, [] {
    if (UserData* user = UserData::Instance()) user->Init();
  });
  InitializeManager::SetStep(INIT_STEP::GAME_STARTED, [] {
    if (UserData* user = UserData::Instance()) user->_isGameStart = false;
  });
  InfoTables::AddRegistry<ClothInfoManager>();
}

float UserData::GoldSaveDelay() { return GameConfig::Instance()._goldSaveTime; }

bool UserData::IsBatteryLow(float i_limit) {
  const float level = engine::Device::batteryLevel();
  return level >= 0.f && level <= i_limit;
}

void UserData::Update() {
  ProcessBuff();
  if (_isSaveGold) {
    // Real time: a paused game still gets its wallet written.
    _goldSaveTime -= engine::Time::unscaledDeltaTime();
    // With a delay of 5, frames of 0.5 s reach 0 on the tenth Update; the wallet is then written
    // and the delay refilled for the next change. With a delay of 0 the next Update already
    // writes.
    if (_goldSaveTime <= 0.f) {
      _isSaveGold = false;
      _goldSaveTime = GoldSaveDelay();
      SaveGoldES();
    }
  }
}

// --- wallet ---------------------------------------------------------------------------

void UserData::MarkWallet(std::optional<float> i_delay) {
  _isSaveGold = true;
  if (i_delay) _goldSaveTime = *i_delay;
}

void UserData::WriteWalletNow() {
  // The delay is left as the change set it, so gold earned right after a purchase is
  // written as soon as the purchase's own write would have been.
  SaveGoldES();
}

// Marks before writing, because SaveGoldES clears the mark when it succeeds: going from 200 to 150
// is written here and leaves nothing pending. If a low battery refuses the write, the mark stays
// and Update tries again after the delay. Raising gold only waits.
void UserData::SetGold(double i_value) {
  const double before = _gold;
  _gold = i_value <= 0.0 ? 0.0 : i_value;
  MarkWallet(GoldSaveDelay());
  if (_gold < before) WriteWalletNow();
}

// Passes no delay, so steady earnings cannot keep pushing the write back: with 1 s left, newly
// earned gold still goes out in 1 s.
double UserData::AddGold(double i_gold) {
  _gold += i_gold;
  MarkWallet(std::nullopt);
  if (PlayData* play = PlayData::Instance()) play->AddGold(i_gold);
  return _gold;
}

// Delay 0 makes the next Update write a gain, and it also pulls forward any gold still waiting,
// since all amounts go out in one SaveGoldES. A loss is written before this returns, unless the
// battery is low.
void UserData::SetCrystal(double i_value) {
  const double before = _crystal;
  _crystal = i_value;
  MarkWallet(0.f);
  if (_crystal < before) WriteWalletNow();
}

double UserData::AddCrystal(double i_crystal) {
  _crystal += i_crystal;
  MarkWallet(0.f);
  if (PlayData* play = PlayData::Instance()) play->AddCrystal(i_crystal);
  return _crystal;
}

void UserData::SetRebirthCoin(double i_value) {
  const double before = _rebirthCoin;
  _rebirthCoin = i_value;
  MarkWallet(0.f);
  if (_rebirthCoin < before) WriteWalletNow();
}

void UserData::CheckSaveGold() {
  if (_isSaveGold) return;
  MarkWallet(GoldSaveDelay());
}

void UserData::SaveGoldimmediately() {
  MarkWallet(0.f);
  WriteWalletNow();
}

// --- settings -------------------------------------------------------------------------

void UserData::SetValueBGM(float i_value) {
  _valueBGM = ClampVolume(i_value);
  SaveSettingES();
  SoundManager::ApplyVolumes();
}

void UserData::SetValueSFX(float i_value) {
  _valueSFX = ClampVolume(i_value);
  SaveSettingES();
  SoundManager::ApplyVolumes();
}

void UserData::SetValueVCE(float i_value) {
  _valueVCE = ClampVolume(i_value);
  SaveSettingES();
  SoundManager::ApplyVolumes();
}

void UserData::SetTargetFrameRate(int32_t i_value) {
  _targetFrameRate = i_value;
  engine::Device::SetTargetFrameRate(i_value);
}

// --- persistence ----------------------------------------------------------------------

void UserData::Init() {
  if (_isInit) return;
  _clothData.Init();
  // Has to come before CreditUnconsumed below: the credited id is 0 until it is read, so a
  // purchase credited in an earlier run would pass as new, and the load would then overwrite the
  // crystals just added.
  Load();
  _isInit = true;
  // From now on every sound plays at the stored volumes, read when it starts.
  SoundManager::SetVolumeProvider([this](VOLUME_TYPE i_type) {
    switch (i_type) {
      case VOLUME_TYPE::SFX:
        return _valueSFX;
      case VOLUME_TYPE::BGM:
        return _valueBGM;
      case VOLUME_TYPE::VCE:
        return _valueVCE;
    }
    return 0.f;
  });
  SoundManager::ApplyVolumes();
  // Packs the store approved while the game could not credit them (it stopped first).
  (void)StoreCredit::CreditUnconsumed();
}

void UserData::OnDestroy() {
  // The provider set in Init captures this object, so it is removed before the members it reads go
  // away.
  if (_isInit) SoundManager::SetVolumeProvider(nullptr);
}

// There are three ways in: a file of version 0.11 or later is read by LoadES, an older one goes to
// AdoptOldFile, and without a header the wallet and settings keep their current values. The potion
// slots are loaded in each case. The result is true even when no header was found.
bool UserData::Load() {
  const bool found = _headerSetting.LoadHeader();
  if (found && _headerSetting.FileVersion() >= kMinReadVersion) {
    LoadES();
  } else {
    if (found) AdoptOldFile(_headerSetting.FileVersion());
    // The costumes live in their own file: read them whatever "pow.dat" held, or the
    // next costume write would forget every costume bought.
    _clothData.Load();
  }
  LoadBuff();
  SoundManager::ApplyVolumes();
  return true;
}

void UserData::AdoptOldFile(float i_storedVersion) {
  engine::LogWarning("UserData : \"" + std::string(kFileName) + "\" has version " +
                     std::to_string(i_storedVersion) + ", older than this game reads; starting with " +
                     "defaults (a backup of the old file is kept)");
  const engine::SaveSettings& file = _headerSetting.Settings();
  if (!engine::SaveStore::CreateBackup(file))
    engine::LogWarning("UserData : the old \"" + std::string(kFileName) + "\" could not be backed up");
  // Stamp the current version only together with a full write, so no key of the old
  // layout is ever read as if it were current.
  DataHeader old = _headerSetting;
  _headerSetting = DataHeader(kFileName, kFileVersion);
  // SaveES writes through _headerSetting, so the new header has to be in place first. At a known
  // battery level of 0.02 or less it returns false without writing, and the earlier header is put
  // back.
  if (!SaveES()) _headerSetting = old;
}

bool UserData::LoadES() {
  (void)_headerSetting.LoadHeader();  // each key falls back to its default anyway
  const engine::SaveSettings& file = _headerSetting.Settings();
  // Every value checked: a NaN or endless amount would pass every price check.
  constexpr double kMost = std::numeric_limits<double>::max();
  _gold = engine::SaveStore::LoadDouble("gold", 0.0, 0.0, kMost, file);
  _crystal = engine::SaveStore::LoadDouble("crystal", 0.0, 0.0, kMost, file);
  _rebirthCoin = engine::SaveStore::LoadDouble("rebirthCoin", 0.0, 0.0, kMost, file);
  _coolTimeReward = engine::SaveStore::LoadFloat("rewardCoolTime", 0.f, 0.f, kMaxRewardCoolTime, file);
  // A file without this key gives 0, so the lowest id that can be credited is 1.
  _creditedPurchase = engine::SaveStore::LoadInt("creditedPurchase", 0, 0, std::numeric_limits<int32_t>::max(), file);
  _valueBGM = engine::SaveStore::LoadFloat("valueBGM", 100.f, 0.f, 100.f, file);
  _valueSFX = engine::SaveStore::LoadFloat("valueSFX", 100.f, 0.f, 100.f, file);
  _valueVCE = engine::SaveStore::LoadFloat("valueVCE", 100.f, 0.f, 100.f, file);
  // The bounds are the first and last enumerators; one added after HIGH has to move the upper
  // bound, or its stored value falls out of range.
  _valueFragment = static_cast<FRAGMENT>(engine::SaveStore::LoadInt(
      "valueFrag", 3, static_cast<int32_t>(FRAGMENT::NONE), static_cast<int32_t>(FRAGMENT::HIGH), file));
  _targetFrameRate = engine::SaveStore::LoadInt("targetFrameRate", 60, 1, kMaxFrameRate, file);
  const int32_t notation = engine::SaveStore::LoadInt("valueNotation", 0, file);
  // Loaded without bounds, so the range is tested here: 2 is kept, while 3 or -1 falls back to
  // LETTERS. Going through the setter also hands the choice to Util.
  SetValueNotation(notation >= 0 && notation <= 2 ? static_cast<NOTATION>(notation) : NOTATION::LETTERS);
  engine::Device::SetTargetFrameRate(_targetFrameRate);
  engine::Device::SetVSyncCount(_targetFrameRate > 59 ? 1 : 0);
  engine::Log("UserData : LoadES 2");
  _isAdsMenu = engine::SaveStore::LoadBool("adsMenu", true, file);
  _isAdsBanner = engine::SaveStore::LoadBool("adsBanner", true, file);
  _charData.LoadES(_headerSetting);
  _clothData.Load();
  return true;
}

bool UserData::SaveGoldES(bool /*i_isCallSave*/) {
  if (IsBatteryLow(kLowBatteryLevel)) return false;
  const engine::SaveSettings& file = _headerSetting.Settings();
  _headerSetting.SaveHeader();
  engine::SaveStore::SaveDouble("gold", _gold, file);
  engine::SaveStore::SaveDouble("crystal", _crystal, file);
  engine::SaveStore::SaveDouble("rebirthCoin", _rebirthCoin, file);
  engine::SaveStore::SaveFloat("rewardCoolTime", _coolTimeReward, file);
  if (_creditedPurchase > 0) engine::SaveStore::SaveInt("creditedPurchase", _creditedPurchase, file);
  _isSaveGold = false;
  return true;
}

// Writes its two keys itself because SaveGoldES returns early on a low battery, while the caller
// consumes the purchase right after; an unwritten balance would then lose the rubies. With 40
// crystals and mark 7, purchase 8 of 110 rubies gives 150 and mark 8, and a second call with 8
// returns false.
bool UserData::CreditPurchase(int32_t i_purchaseId, double i_rubies) {
  if (i_purchaseId <= _creditedPurchase) return false;
  AddCrystal(i_rubies);
  _creditedPurchase = i_purchaseId;
  const engine::SaveSettings& file = _headerSetting.Settings();
  _headerSetting.SaveHeader();
  // Both in this file's next save point, which the caller makes at once.
  engine::SaveStore::SaveDouble("crystal", _crystal, file);
  engine::SaveStore::SaveInt("creditedPurchase", _creditedPurchase, file);
  return true;
}

void UserData::SetValueNotation(NOTATION i_value) {
  _valueNotation = i_value;
  Util::SetNotation(i_value);
}

bool UserData::SaveSettingES() {
  if (IsBatteryLow(kLowBatteryLevel)) return false;
  const engine::SaveSettings& file = _headerSetting.Settings();
  _headerSetting.SaveHeader();
  engine::SaveStore::SaveFloat("valueBGM", _valueBGM, file);
  engine::SaveStore::SaveFloat("valueSFX", _valueSFX, file);
  engine::SaveStore::SaveFloat("valueVCE", _valueVCE, file);
  engine::SaveStore::SaveInt("valueFrag", static_cast<int32_t>(_valueFragment), file);
  engine::SaveStore::SaveInt("targetFrameRate", _targetFrameRate, file);
  engine::SaveStore::SaveInt("valueNotation", static_cast<int32_t>(_valueNotation), file);
  engine::SaveStore::SaveBool("adsMenu", _isAdsMenu, file);
  engine::SaveStore::SaveBool("adsBanner", _isAdsBanner, file);
  return true;
}

bool UserData::SaveES() {
  if (IsBatteryLow(kLowBatteryLevelFullSave)) return false;
  SaveSettingES();
  SaveGoldES();
  _charData.SaveES(_headerSetting);
  return true;
}

bool UserData::Save() {
  // The slots have no battery check, so their times are written even when SaveES refuses; the
  // result speaks only for SaveES.
  SaveBuff();
  return SaveES();
}

bool UserData::SaveCharReserve() {
  CheckSaveGold();
  return _charData.SaveES(_headerSetting);
}

bool UserData::LoadBuff() {
  // Cleared first so that a repeated Load does not append a second set. The new slots start at 0 s
  // and get their stored time in the loop, which relies on there being three of them.
  _listBuffData.clear();
  _listBuffData.push_back(BuffData::Create(BuffData::BUFFTYPE::POWER_POTION, BuffData::kPowerRate, 0.f));
  _listBuffData.push_back(BuffData::Create(BuffData::BUFFTYPE::SPEED_POTION, BuffData::kSpeedRate, 0.f));
  _listBuffData.push_back(BuffData::Create(BuffData::BUFFTYPE::GOLD_POTION, BuffData::kGoldRate, 0.f));
  (void)_headerBuff.LoadHeader();  // each key falls back to its default anyway
  for (int i = 0; i < 3; ++i) {
    engine::Log("buf Load" + std::to_string(i));
    // A slot may end a little below 0 when it ran out; it never holds more than the cap.
    _listBuffData[static_cast<std::size_t>(i)]._time =
        engine::SaveStore::LoadFloat(BuffKey(i), 0.f, -60.f, kMaxBuffTime, _headerBuff.Settings());
  }
  return true;
}

bool UserData::SaveBuff() {
  if (_listBuffData.size() < 3) return true;
  _headerBuff.SaveHeader();
  for (int i = 0; i < 3; ++i) {
    engine::SaveStore::SaveFloat(BuffKey(i), _listBuffData[static_cast<std::size_t>(i)]._time,
                                 _headerBuff.Settings());
  }
  return true;
}

// --- cloud record ---------------------------------------------------------------------

std::string UserData::SaveToString() {
  return UserDataToCloud::ObjectToString(UserDataToCloud::Capture(*this));
}

bool UserData::LoadFromString(std::string_view i_str) {
  // The record is checked before the first assignment, so a refused text leaves the player's
  // values untouched. The money setters are avoided because a lower amount would trigger a wallet
  // write halfway through.
  const std::optional<UserDataToCloud> record = UserDataToCloud::LoadChecked(i_str);
  if (!record) return false;
  // Set directly: the caller runs the full save right after.
  _gold = record->_gold;
  _crystal = record->_crystal;
  _rebirthCoin = record->_rebirthCoin;
  _charData.SetLevelAndExp(record->_level, record->_exp);
  SkillInfoManager* infos = SkillInfoManager::Instance();
  for (const DataLevel& entry : record->_listSkillData) {
    SkillData* data = _charData.EquipSkillData(infos != nullptr ? infos->Get(entry._id) : nullptr);
    if (data == nullptr) continue;
    data->_level = entry._level;
    data->_isDirty = true;
  }
  return true;
}

// --- other ----------------------------------------------------------------------------

void UserData::AddCoolTime(float i_coolTime) {
  _coolTimeReward = std::max(0.f, _coolTimeReward - i_coolTime);
}

void UserData::Rebirth(double i_rebirthCoin) {
  MarkWallet(0.f);
  _rebirthCoin += i_rebirthCoin;
  _charData.ClearSkillData();
  // Gold goes to 0 as a set of Gold does (the write waits for the delay); it is not a
  // purchase, so it is not written at once.
  _gold = 0.0;
  MarkWallet(GoldSaveDelay());
  if (PlayData* play = PlayData::Instance()) {
    play->_totalGold = 0.0;
    // Counted here so the rebirth-count achievement can progress at all.
    play->_rebirthCount += 1;
  }
  ReportRebirthCoin();
}

void UserData::ReportRebirthCoin() const { SocialManager::ReportRebirthCoin(_rebirthCoin); }

double UserData::GetRebirthCoin(double i_curGold) {
  // A cube root makes each further coin cost more gold: 1e13 is 10 units of 1e12, whose root of
  // about 2.15 floors to 2 coins. From 0 up to just under 1e12 the result is 0.
  return std::floor(std::pow(i_curGold / 1e12, 0.3333333333333333));
}

// --- potions --------------------------------------------------------------------------

void UserData::DrinkPotion(BuffData::BUFFTYPE i_type, float i_time) {
  const int index = BuffIndexOf(i_type);
  if (BuffData* slot = GetBuffData(index)) {
    // A leftover below 0 must not eat into the new potion: a slot at -0.4 given 60 s ends at 60,
    // while one with 25 s still running ends at 85.
    if (!(slot->_time >= 0.f)) slot->_time = 0.f;  // ran out (or unreadable): start from 0
    slot->_time += i_time;
    slot->_isActive = true;
  }
  SaveBuff();
}

void UserData::ProcessBuff() {
  // Rebuilt from 1 each frame, so a potion that ran out simply stops contributing and nothing has
  // to be divided back out.
  _powerRate = 1.f;
  _speedRate = 1.f;
  _goldRate = 1.f;
  const float dt = engine::Time::deltaTime();
  int counted = 0;
  for (BuffData& slot : _listBuffData) {
    if (!(slot._time > 0.f)) continue;
    slot.Process(dt);
    switch (slot._type) {
      case BuffData::BUFFTYPE::POWER_POTION:
        _powerRate *= slot._rate;
        break;
      case BuffData::BUFFTYPE::SPEED_POTION:
        _speedRate *= slot._rate;
        break;
      case BuffData::BUFFTYPE::GOLD_POTION:
        _goldRate *= slot._rate;
        break;
      default:
        break;
    }
    ++counted;
  }
  if (counted > 0) {
    // Advances once per frame however many slots run, so three potions at once do not make the
    // writes more frequent. With none running the timer stands still.
    _bufSaveTime += dt;
    if (_bufSaveTime >= kBuffSaveInterval) {
      _bufSaveTime = 0.f;
      SaveBuff();
    }
  }
}

// The pointer goes into _listBuffData, which LoadBuff clears and refills, so it must not be kept
// across a Load.
BuffData* UserData::GetBuffData(int i_index) {
  if (i_index < 0 || static_cast<std::size_t>(i_index) >= _listBuffData.size()) return nullptr;
  return &_listBuffData[static_cast<std::size_t>(i_index)];
}

}  // namespace rb
