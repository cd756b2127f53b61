/*
 * Runs the battle scene: it creates the managers, drives them from Update, and turns taps, smashed
 * rocks, boss fights and time away into rewards and area changes. Awake builds the gem box, floor
 * and camera managers, which Start then connects with saved data; StartGame opens the battle, and
 * the delayed StartRockManager sets the rocks going. A smashed rock goes through Break, which pays
 * and may clear the area, while GotoNextArea and GotoPrevArea move between areas. InitPowerEffect
 * rebuilds the rates in _rates that Break reads.
 */
#include "battle/game_manager.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "battle/absence_clock.hpp"
#include "battle/battle_links.hpp"
#include "battle/cam_manager.hpp"
#include "battle/char_main.hpp"
#include "battle/effect_coin.hpp"
#include "battle/floor_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "battle/mission_info.hpp"
#include "battle/mission_info_manager.hpp"
#include "battle/mission_manager.hpp"
#include "battle/rage_manager.hpp"
#include "battle/rock.hpp"
#include "battle/rock_manager.hpp"
#include "data/back_info_manager.hpp"
#include "data/initialize_manager.hpp"
#include "data/util.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/log.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/prefs_store.hpp"
#include "engine/random.hpp"
#include "engine/time.hpp"
#include "player/play_data.hpp"
#include "player/save_manager.hpp"
#include "player/user_data.hpp"
#include "progression/achieve_info_manager.hpp"
#include "progression/artifact_info_manager.hpp"
#include "progression/merc_manager.hpp"
#include "progression/relic_manager.hpp"
#include "progression/skill_manager.hpp"

namespace rb {

namespace {
constexpr const char* kBackColorStart = "0B8CFF";
constexpr float kBackColorRateStart = 0.5f;
constexpr int kAlertId = 100;
const engine::Vec3 kCelebrationPos{-20.f, 3.7f, 0.f};

// Deleter given to the Owned pointers. It is instantiated here, where the managers' headers are
// included, so delete sees complete types and runs their destructors.
template <class T>
void DeleteOwned(T* i_ptr) {
  delete i_ptr;
}

// Shortest text that reads back as the same float ("599", "0.5").
std::string FloatText(float i_value) {
  // The shortest form of a float fits easily into 32 characters; to_string remains as the answer
  // to a reported error.
  char buffer[32];
  const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), i_value);
  return ec == std::errc{} ? std::string(buffer, end) : std::to_string(i_value);
}

// Whole number with group separators ("1,234"), halves away from zero.
std::string GroupedWhole(float i_value) {
  // Rounding comes before the sign is looked at, so -0.4 becomes a zero, which is not below 0, and
  // prints without a minus.
  const double rounded = std::round(static_cast<double>(i_value));
  std::string digits = std::to_string(static_cast<long long>(std::fabs(rounded)));
  std::string out;
  const std::string& sep = Util::GroupSeparator();
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of 3: 1234567 has 7 digits, so at i
    // = 1 and i = 4, which groups it as 1, 234 and 567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return (rounded < 0 ? "-" : "") + out;
}

SOUND_ID EitherOf(SOUND_ID i_a, SOUND_ID i_b) { return engine::Random::Range(0, 2) == 0 ? i_a : i_b; }

MissionManager* Missions() { return MissionManager::Instance(); }
// Null both when no registry exists and when it is of another type, since the cast passes a null
// pointer through; callers have to test the result.
MissionInfoManager* Registry() { return dynamic_cast<MissionInfoManager*>(MissionInfoManager::Instance()); }
MissionInfo* CurrentArea() {
  MissionManager* missions = Missions();
  return missions != nullptr ? missions->GetCurMission() : nullptr;
}
// Null for a missing table or area. ChangeMission and ChangeBackSprite accept that and leave the
// old picture standing.
const BackInfo* BackOf(const MissionInfo* i_area) {
  const auto* backs = BackInfoManager::Instance();
  return (backs != nullptr && i_area != nullptr) ? backs->Get(i_area->_idBack) : nullptr;
}
}  // namespace

GameManager::GameManager() = default;
GameManager::~GameManager() = default;

// Without user data the rate is 1, which leaves a product unchanged.
float GameManager::BuffPowerRate() const {
  const UserData* user = UserData::Instance();
  return user != nullptr ? user->BuffPowerRate() : 1.f;
}

// --- scene lifecycle ---------------------------------------------------------------------

void GameManager::Awake() {
  _instance = this;
  SetCurrent(this);
  _gemboxManager = Owned<GemBoxManager>(new GemBoxManager(this, _rockManager), &DeleteOwned<GemBoxManager>);
  // With both renderers null, floor and picture calls do nothing until they are set, while the sky
  // colour can already fade.
  _floorManager = Owned<FloorManager>(new FloorManager(this, nullptr, nullptr), &DeleteOwned<FloorManager>);
  _cameraManager = Owned<CamManager>(new CamManager(this), &DeleteOwned<CamManager>);
}

// The order matters. Skills are loaded and relics created before InitPowerEffect turns both into
// rates and stats, and the area is chosen before its backdrop is looked up. Absence pay comes
// last, because it uses the rage manager and _timeNotConnect, which the skills may write during
// InitPowerEffect.
void GameManager::Start() {
  InitializeManager::Init();

  _skillManager = SkillManager::Instance();
  _mercManager = MercManager::Instance();
  _achieveManager = AchieveInfoManager::Get();
  if (_skillManager != nullptr) {
    _skillManager->InitSkillList();
    _skillManager->SetCharMain(_player);
    _skillManager->Load();
  }
  if (UserData* user = UserData::Instance()) user->charData()._delLevelUp.Add<&GameManager::OnEventLevelUp>(this);

  // The scene sets the rock manager after the controller was created.
  _gemboxManager->_rockManager = _rockManager;
  _gemboxManager->_vMoneyPos = GemBoxManager::MoneyOffset(engine::Device::screenHeight());
  _cameraManager->Init();

  CreateRelicManager();

  InitPowerEffect();

  _rageManager = Owned<RageManager>(new RageManager(_player), &DeleteOwned<RageManager>);
  _rageManager->Init();

  EnterFirstUnclearedArea();

  MissionInfo* area = CurrentArea();
  _floorManager->ChangeBackSprite(BackOf(area));
  // The picture stays hidden until StartGame fades it in; meanwhile the sky closes half of its
  // colour gap each frame.
  _floorManager->ActiveBackSprite(false);
  _floorManager->ChangeBackColor(kBackColorStart, kBackColorRateStart);

  LoadCurrentTime();
}

void GameManager::EnterFirstUnclearedArea() {
  MissionManager* missions = Missions();
  const MissionInfoManager* registry = Registry();
  if (missions == nullptr || registry == nullptr) return;
  // With 4 as the highest cleared id the candidate is area 5; ids are taken to be consecutive.
  int first = registry->clearMaxID() + 1;
  engine::Log("CurMsn : " + std::to_string(first));
  // With every area cleared the first uncleared one names no area: stay in the last one.
  if (registry->Get(first) == nullptr) {
    if (const MissionInfo* last = registry->LastMission()) first = std::min(first, last->_id);
  }
  // Moves forward only: a current area beyond the candidate is kept, and the play data receives
  // whichever area holds in the end.
  if (missions->CurMission() < first) missions->SetCurMission(first);
  if (PlayData* play = PlayData::Instance()) play->SetMissionNum(missions->CurMission());
}

void GameManager::Update() {
  // Stands before the start check, so rage goes on being processed while the battle has not begun.
  if (_rageManager) _rageManager->Process();
  if (!_isStart) return;

  if (_player != nullptr) _player->UpdatePositionToOrigin(0.f, 0.f, 0.f);
  if (_rockManager != nullptr) _rockManager->Process();
  if (_mercManager != nullptr) _mercManager->Process(_rockManager);
  if (_skillManager != nullptr) _skillManager->Process();
  _gemboxManager->Process();
  ProcessAchievementsAndArtifacts();
  SaveManager::Instance().Process();
  _cameraManager->Process();

  // The last step may end slightly below 0, where this test stops the countdown.
  if (UserData* user = UserData::Instance(); user != nullptr && user->_coolTimeReward > 0.f) {
    user->_coolTimeReward -= engine::Time::deltaTime();
  }

  const float battery = engine::Device::batteryLevel();
  // The lower bound keeps a negative level from passing for an empty battery and quitting the
  // game.
  if (battery >= 0.f && battery <= kQuitBatteryLevel) engine::Device::Quit();
}

// The pointers are cleared only while they still name this controller, so the end of an old one
// does not unregister its successor.
void GameManager::OnDestroy() {
  // The level-up listener goes with this behaviour by itself.
  if (_instance == this) _instance = nullptr;
  if (Current() == this) SetCurrent(nullptr);
}

void GameManager::OnApplicationPause(bool i_paused) {
  if (i_paused) {
    engine::Device::SetTargetFrameRate(24);
    if (_rageManager) _rageManager->Save();
    // A second pause in a row must not overwrite the stamp, or the time between the two would be
    // missing from the absence.
    if (!_isPause) {
      engine::PlayerPrefs::SetString(kPrefSysString, AbsenceClock::ToBinaryText(AbsenceClock::NowTicks()));
      engine::PlayerPrefs::Save();
    }
    _isPause = true;
    return;
  }
  _isPause = false;
  if (_isStart) LoadCurrentTime();
  const UserData* user = UserData::Instance();
  if (user != nullptr) {
    engine::Device::SetTargetFrameRate(user->TargetFrameRate());
    if (user->_isAdsBanner) BattleLinks::ShowBanner();
  }
}

void GameManager::OnApplicationQuit() {
  // A desktop quit comes without a pause first: the moment of leaving is written here too,
  // or the next start would pay nothing for the time away.
  if (!_isPause) {
    if (_rageManager) _rageManager->Save();
    engine::PlayerPrefs::SetString(kPrefSysString, AbsenceClock::ToBinaryText(AbsenceClock::NowTicks()));
    engine::PlayerPrefs::Save();
  }
  // Set so that a pause arriving after the quit does not stamp a later moment.
  _isPause = true;
}

// --- operations --------------------------------------------------------------------------

void GameManager::Attack() {
  // While attacks are blocked the tap is dropped whole, without a strike or a touch count. Past
  // this test the touch counts even if the fighter's own cooldown holds the strike back.
  if (_rockManager == nullptr || !_rockManager->isAttackEnable()) return;
  if (_player != nullptr) _player->Attack();
  if (PlayData* play = PlayData::Instance()) play->AddTouchCount();
}

void GameManager::StartGame() {
  _isStart = true;
  LoadArtifacts();
  _cameraManager->ActiveCineCam(0);
  if (_player != nullptr) _player->StartGame();

  MissionManager* missions = Missions();
  MissionInfo* area = CurrentArea();
  // A game never starts inside a boss area.
  if (missions != nullptr && area != nullptr && area->_idBoss >= 0) {
    missions->GoPrevMission();
    // Read again after the step back, or the log, floor and backdrop below would still be those of
    // the boss area.
    area = CurrentArea();
  }
  engine::Log("msn : " + std::to_string(area != nullptr ? area->_id : -1));
  if (area != nullptr) _floorManager->ChangeMission(area, BackOf(area));
  _floorManager->ActiveBackSprite(true);
  Invoke(&GameManager::StartRockManager, kRockStartDelay);
}

void GameManager::StartRockManager() {
  if (_rockManager != nullptr) _rockManager->_isStart = true;
  // Looked up now rather than at StartGame, because the area can change during the delay; a boss
  // area then opens with its encounter.
  const MissionInfo* area = CurrentArea();
  if (area != nullptr && area->_idBoss >= 0) BossEncounter();
}

MissionInfo* GameManager::GotoNextArea() {
  MissionManager* missions = Missions();
  // Kept across the move: whether the area left behind was a boss area decides the music and the
  // camera scene.
  MissionInfo* from = CurrentArea();
  // These tests come before the first change, so a refused move leaves area, rocks and music as
  // they were.
  if (missions == nullptr || from == nullptr || from->_isLastMission || missions->GetNextMission() == nullptr) {
    return nullptr;
  }
  if (from->_idBoss >= 0) PlayGameBGM();

  const int next = missions->GoNextMission();
  if (PlayData* play = PlayData::Instance()) play->SetMissionNum(next);

  if (_rockManager != nullptr) {
    _rockManager->ClearStone();
    // Break clears this flag after a boss is smashed, so without setting it here the rocks would
    // stay stopped in the next area.
    _rockManager->_isStart = true;
  }
  _cameraManager->ActiveDefCineCam();

  MissionInfo* area = CurrentArea();
  if (area == nullptr) return nullptr;
  _floorManager->ChangeMission(area, BackOf(area));
  if (OnGotoNextAera.HasListeners()) OnGotoNextAera.Raise(area);

  // From one ordinary area to another the camera scene and the voice play; coming out of a boss
  // area there is the voice alone; into a boss area BossEncounter takes over.
  if (area->_idBoss < 0) {
    if (from->_idBoss < 0) _cameraManager->PlayNextScene();
    BattleLinks::PlaySound(SOUND_ID::VOICE_START, 0.5f);
  } else {
    BossEncounter();
  }
  return area;
}

// Also serves as the way out of a lost boss fight: it switches off the root motion that
// BossEncounter switched on and schedules the game music again.
MissionInfo* GameManager::GotoPrevArea() {
  if (MissionManager* missions = Missions()) missions->GoPrevMission();
  if (_rockManager != nullptr) _rockManager->ClearStone();
  _cameraManager->ActiveCineCam(0);
  _cameraManager->Quake(0.f, 0.f);
  if (_player != nullptr) _player->SetRootMotion(false);
  PlayGameBGM();
  return CurrentArea();
}

// Drops the returned area so that the move can be scheduled as a delayed call, and gives Break a
// name by which to cancel it.
void GameManager::GotoPrevAreaDelayed() { GotoPrevArea(); }

void GameManager::BossEncounter() {
  engine::Log("GameManager.BossEncounter");
  if (_rockManager != nullptr) {
    _rockManager->ClearStone();
    _rockManager->_isBossCreate = true;
    // Attacks stay blocked until BossLand allows them again, so taps during the fall are dropped
    // in Attack.
    _rockManager->EnableAttack(false);
  }
  BattleLinks::PlaySound(SOUND_ID::SFX_BOSS_FALL);
  BattleLinks::PlayBGM(SOUND_ID::BGM_BOSS);
  BattleLinks::PlaySound(EitherOf(SOUND_ID::VOICE_BOSSENCOUNTER1, SOUND_ID::VOICE_BOSSENCOUNTER2));
  if (_player != nullptr) {
    // Given without a time, so the face does not go back by itself; BossLand replaces it with one
    // that does.
    _player->SetFace(FACE_TYPE::SURPRISE);
    _player->SetRootMotion(true);
  }
  if (OnEventBossEncounter.HasListeners()) OnEventBossEncounter.Raise();
}

void GameManager::BossLand() {
  engine::Log("GameManager.BossLand");
  _cameraManager->OnBossLand();
  if (_player != nullptr) _player->SetFace(FACE_TYPE::DAMAGED, 1.f);
  BattleLinks::PlaySound(SOUND_ID::VOICE_BOSSLAND);
  if (_rockManager != nullptr) _rockManager->EnableAttack(true);
  if (OnEventBossLand.HasListeners()) OnEventBossLand.Raise();
}

void GameManager::BossFail() {
  engine::Log("BossFail !");
  BattleLinks::PlaySound(EitherOf(SOUND_ID::VOICE_BOSSFAIL1, SOUND_ID::VOICE_BOSSFAIL2));
  BattleLinks::PlaySound(SOUND_ID::SFX_BOSS_LOSE);
  BattleLinks::FadeOut(SOUND_ID::BGM_BOSS);
  // The kneel and the pending return below share one delay, so she gets up as the area changes.
  // Changing one without the other would pull them apart.
  if (_player != nullptr) _player->KneelDown(kBossFailReturnDelay);
  if (OnEventBossFail.HasListeners()) OnEventBossFail.Raise();
  Invoke(&GameManager::GotoPrevAreaDelayed, kBossFailReturnDelay);
}

void GameManager::OnStartBattle() {
  if (_rockManager != nullptr) _rockManager->OnStartBattle();
}

void GameManager::OnDamage(Rock* i_rock, double i_damage, bool i_isCritical) {
  _cameraManager->OnDamage();
  if (OnDamaged.HasListeners()) OnDamaged.Raise(i_rock, i_damage, i_isCritical);
}

// Spreads the work over several frames: gold and the break count at once, then experience and
// coins, then camera, listeners and clear count, and last the clearing of the area. The rock is
// read after each wait, so it has to stay alive until the routine ends.
engine::Routine GameManager::Break(Rock* i_rock) {
  UserData* user = UserData::Instance();
  // Text positions are meant for a width of 720: at 1080 the ratio is 1.5, and (360, 600) becomes
  // (540, 900). The height is scaled by the width too.
  const float r = static_cast<float>(engine::Device::screenWidth()) / 720.f;
  if (_player != nullptr) _player->SetFace(FACE_TYPE::SMILE, 0.6f);
  // A rock of 100 gold at a gold rate of 1.5 and a buff of 2 pays 300; the same value is credited
  // and shown.
  const double gold =
      i_rock->Gold() * static_cast<double>(_rates._goldRate * (user != nullptr ? user->BuffGoldRate() : 1.f));
  if (user != nullptr) user->AddGold(gold);
  if (PlayData* play = PlayData::Instance()) play->AddBreak(i_rock->IsBoss());

  co_await engine::WaitForEndOfFrame{};
  BattleLinks::FloatText("+" + Util::GetMoneyString(gold) + " G", engine::Color::white(), 60, {360.f * r, 600.f * r});
  // The flat bonus is added after the rate and is not multiplied by it: 50 at rate 1.2 plus 10
  // gives 70.
  const float exp = _rates._expRate * i_rock->Exp() + _rates._expAdd;
  if (user != nullptr) user->charData().SetExp(user->charData().Exp() + exp);
  BattleLinks::FloatText("+" + GroupedWhole(exp) + " Exp", engine::Color::white(), 50, {360.f * r, 540.f * r});
  const engine::Vec3 coinAt = _rockManager != nullptr ? _rockManager->HitEffectPos() : i_rock->node()->position();
  const int coins = engine::Random::Range(4, 8);
  for (int i = 0; i < coins; ++i) {
    EffectCoin* coin = CreateCoin();
    // A coin that cannot be made costs only its picture, as the gold has already been credited.
    if (coin == nullptr) continue;
    if (_trEffRoot != nullptr) coin->node()->SetParent(_trEffRoot);
    // Placed after the parent is set, so the point holds whatever offset the parent has.
    coin->node()->SetPosition(coinAt);
    const float x = engine::Random::Range(-2.2f, 2.2f);
    const float z = engine::Random::Range(-1.2f, -0.3f);
    const float y = engine::Random::Range(0.3f, 0.5f);
    // Each coin draws its own drop time, so they do not all begin to fade together.
    coin->Launch({x, y, z}, engine::Random::Range(1.f, 2.8f));
  }

  co_await engine::WaitForEndOfFrame{};
  _cameraManager->OnBreak();
  if (OnBreak.HasListeners()) OnBreak.Raise(i_rock);
  MissionInfo* area = CurrentArea();
  MissionInfoManager* registry = Registry();
  if (area != nullptr) area->AddClearCount();
  // Writes the new clear count for rocks that do not clear the area as well; the second save below
  // adds the cleared state.
  if (registry != nullptr) registry->SaveData();

  co_await engine::WaitForEndOfFrame{};
  // For most rocks the work ends here; what follows belongs to the one that completes the area.
  if (!i_rock->IsClearTrigger()) co_return;
  // The rock's own area: the player may have moved on (into a boss fight) within the frame,
  // and the area entered must not count as cleared before its boss is smashed.
  if (area != nullptr) {
    area->SetClear(true);
    if (MissionInfo* next = Missions()->GetNextMission()) next->SetActivate(true);
  }
  if (registry != nullptr) registry->SaveData();
  if (_player != nullptr) _player->SetRootMotion(false);
  // A missing area is treated as an ordinary one, so the boss music is not touched.
  if (area == nullptr || area->_idBoss < 0) {
    BattleLinks::PlaySound(SOUND_ID::VOICE_MSNCLEAR);
    BattleLinks::PlaySound(SOUND_ID::SFX_MSNCLEAR);
  } else {
    BattleLinks::PlaySound(EitherOf(SOUND_ID::VOICE_BOSSWIN1, SOUND_ID::VOICE_BOSSWIN2));
    BattleLinks::PlaySound(SOUND_ID::SFX_BOSS_WIN);
    BattleLinks::FadeOut(SOUND_ID::BGM_BOSS);
    BattleLinks::SpawnEffect("Prefabs\\Effect\\Eff_Victory", kCelebrationPos, false);
  }
  if (i_rock->IsBoss()) {
    // Mercenaries may smash the boss while she still kneels after a failed countdown: the
    // victory holds, the pending way back does not.
    CancelInvoke(&GameManager::GotoPrevAreaDelayed);
    if (_player != nullptr) _player->Salute();
    // Started as a routine of its own, so Break can end while the drop is still waiting.
    StartCoroutine(ItemDrop(true, i_rock->Level()));
    if (_rockManager != nullptr) _rockManager->_isStart = false;
  }
}

engine::Routine GameManager::ItemDrop(bool i_isBoss, int i_level) {
  co_await engine::WaitForSeconds{kItemDropDelay};
  RelicItemDrop(i_isBoss, i_level);
  co_await engine::WaitForSeconds{0.5f};
  if (UserData* user = UserData::Instance()) user->CheckSaveGold();
}

void GameManager::ClearStone() {
  if (_rockManager != nullptr) _rockManager->ClearStone();
}

void GameManager::ClickGemBox(BUGTYPE i_bugType, engine::Node* i_trBug) {
  _gemboxManager->ClickGemBox(i_bugType, i_trBug);
}

float GameManager::ExpPotion() {
  UserData* user = UserData::Instance();
  if (user == nullptr) return 0.f;
  CharData& data = user->charData();
  // A tenth of the limit: 500 gives 50. It is worked out before SetExp, so a level gained by the
  // potion does not alter the amount returned.
  const float amount = data.LevelLimit() * 0.1f;
  data.SetExp(data.Exp() + amount);
  return amount;
}

// Rebuilds the bonuses from neutral values, for applying them on top of the last result would
// stack them with each call. Skills are applied first, then relics, and CalculateStat comes last
// so that it takes in both.
void GameManager::InitPowerEffect() {
  if (_player != nullptr) _player->ResetSkill();
  // The skill of the experience bonus sets _expAdd rather than adding to it: it is kept.
  _rates._goldRate = 1.f;
  _rates._expRate = 1.f;
  _rates._reduceEnemyCount = 0;
  // Without a fighter the rates simply stay at 1.
  if (_player == nullptr) return;
  CharCore& core = _player->Core();
  if (_skillManager != nullptr) {
    // Through these pointers the skills write straight into the controller's fields; the gem box
    // rate is left out when its manager does not exist.
    SkillEffectTargets targets;
    targets.goldRate = &_rates._goldRate;
    targets.expRate = &_rates._expRate;
    targets.expAdd = &_rates._expAdd;
    targets.timeNotConnect = &_timeNotConnect;
    targets.reduceEnemyCount = &_rates._reduceEnemyCount;
    if (_gemboxManager) targets.rateGemBox = &_gemboxManager->_rateGemBox;
    _skillManager->InitSkillEffect(core, targets);
  }
  ApplyRelicEffects(core);
  core.CalculateStat();
}

// Gold for the current area, or for area 0 when there is no mission manager; without rocks it is
// 0.
double GameManager::CurrentRockGold() const {
  if (_rockManager == nullptr) return 0.0;
  const MissionManager* missions = MissionManager::Instance();
  return _rockManager->GetGold(missions != nullptr ? missions->CurMission() : 0);
}

void GameManager::ShowFirstAreaBack() {
  // The floor manager exists from Awake on, so an earlier call has no effect.
  if (_floorManager == nullptr) return;
  const MissionInfoManager* missions = dynamic_cast<MissionInfoManager*>(MissionInfoManager::Instance());
  const MissionInfo* first = missions != nullptr ? missions->Get(0) : nullptr;
  const auto* backs = BackInfoManager::Instance();
  const BackInfo* back = (first != nullptr && backs != nullptr) ? backs->Get(first->_idBack) : nullptr;
  _floorManager->ChangeBackSprite(back);
}

// Area progress is not part of this save: Break writes it through the registry.
void GameManager::Save() {
  if (UserData* user = UserData::Instance()) user->Save();
  if (_rageManager) _rageManager->Save();
  if (_skillManager != nullptr) _skillManager->Save();
}

// Gives null when the pool yields no node or the node carries no EffectCoin. The scale is set
// because a reused node may come back with another one.
EffectCoin* GameManager::CreateCoin() {
  engine::Node* node = engine::ObjectPool::Spawn(_prefCoin, engine::Vec3::zero());
  if (node == nullptr) return nullptr;
  node->SetLocalScale(engine::Vec3::one());
  return node->GetComponent<EffectCoin>();
}

void GameManager::PlayGameBGM() { Invoke(&GameManager::PlayInGameBGM, kGameBgmDelay); }

void GameManager::PlayInGameBGM() { BattleLinks::PlayBGM(SOUND_ID::BGM_GAME); }

void GameManager::LoadCurrentTime() {
  const std::string stored = engine::PlayerPrefs::GetString(kPrefSysString);
  if (stored.empty()) {
    engine::Log("Time Difference : Empty");
    return;
  }
  // Emptied before the pay is worked out, so one absence is not paid twice; the save at the end
  // stores this even when the text was no valid moment.
  engine::PlayerPrefs::SetString(kPrefSysString, "");
  const std::optional<std::int64_t> then = AbsenceClock::ParseBinaryText(stored);
  if (!then) {
    engine::LogWarning("Time Difference : \"" + std::string(kPrefSysString) + "\" is no moment, nothing paid");
  } else {
    const double seconds = static_cast<double>(AbsenceClock::NowTicks() - *then) / AbsenceClock::kTicksPerSecond;
    // A device clock that was set back gives a negative span, which pays nothing.
    if (seconds > 0.0) PayAbsence(seconds);
  }
  engine::PlayerPrefs::Save();
}

void GameManager::PayAbsence(double i_seconds) {
  UserData* user = UserData::Instance();
  const float s = static_cast<float>(i_seconds);
  engine::Log("Time Diff : " + FloatText(s) + ", " + FloatText(user != nullptr ? user->_coolTimeReward : 0.f));
  BattleLinks::AbsencePay pay;
  pay.seconds = i_seconds;
  // The rage values are taken on both sides of AddCoolTime, so the message can show how far the
  // absence moved them.
  if (_rageManager) {
    pay.rageBefore = _rageManager->_coolTime;
    pay.rageMax = _rageManager->_coolTimeMax;
  }
  if (_rageManager) _rageManager->AddCoolTime(s);
  if (_rageManager) pay.rageAfter = _rageManager->_coolTime;
  // Rage and reward cooldowns receive the full time away; the upper limit applies to the gold
  // alone.
  if (user != nullptr) user->AddCoolTime(s);

  // _timeNotConnect is the number of seconds per rock. At 0 or below no gold is due, and the value
  // must not reach the division.
  if (_timeNotConnect <= 0.0 || _rockManager == nullptr || user == nullptr) return;
  // At 60 s per rock, 150 s away gives floor(2.5) = 2 rocks. Less than one whole rock returns
  // without pay or message.
  const double rocks = std::floor(std::min(i_seconds, kMaxAbsenceSeconds) / _timeNotConnect);
  if (rocks < 1.0) return;
  const MissionInfo* area = CurrentArea();
  const double gold = rocks * _rockManager->GetGold(area != nullptr ? area->_id : 0);
  user->SetGold(user->Gold() + gold);
  const std::string message =
      engine::Localization::Get("TEXT_NOTCONNECT_GOLD_INFO") + "\n" + Util::GetMoneyString(gold) + " Gold";
  engine::Log(message);
  pay.gold = gold;
  pay.paidSeconds = std::min(i_seconds, kMaxAbsenceSeconds);
  // The message only reports: the gold was credited above and does not depend on an answer.
  BattleLinks::ShowAbsencePay(kAlertId, engine::Localization::Get("TEXT_INFO"), message, pay);
}

// Reached through the listener that Start adds to the character data. Sounds, effect and score go
// out even when no fighter is set.
void GameManager::OnEventLevelUp(CharData& i_charData) {
  BattleLinks::PlaySound(SOUND_ID::SFX_LEVELUP);
  BattleLinks::PlaySound(SOUND_ID::VOICE_LEVELUP);
  BattleLinks::SpawnEffect("Prefabs\\Effect\\Eff_LevelUP", kCelebrationPos, false);
  if (_player != nullptr) _player->Salute();
  BattleLinks::SendLevelUp(i_charData.Level());
  BattleLinks::ReportScore(i_charData.Level(), "leaderboard_level");
}

// Has to run before InitPowerEffect, because ApplyRelicEffects does nothing while this manager is
// missing.
void GameManager::CreateRelicManager() {
  _relicManager = Owned<RelicManager>(new RelicManager(this), &DeleteOwned<RelicManager>);
  _relicManager->Init();
  _relicManager->CheckActiveRelic();
}

// Hands over the same gold and experience rates the skills have just written, so relics work on
// top of them; the caller recalculates the stats afterwards.
void GameManager::ApplyRelicEffects(CharCore& io_core) {
  if (!_relicManager) return;
  RelicEffectTargets targets;
  targets.goldRate = &_rates._goldRate;
  targets.expRate = &_rates._expRate;
  targets.mercs = MercManager::Instance();
  _relicManager->InitRelicEffect(io_core, targets);
}

void GameManager::RelicItemDrop(bool i_isBoss, int i_level) {
  if (_relicManager) _relicManager->ItemDrop(i_isBoss, i_level, false);
}

void GameManager::LoadArtifacts() {
  if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) artifacts->LoadData();
}

// The artifact manager is fetched anew each frame, so one that appears later is still processed,
// whereas the achievement manager is the one found in Start.
void GameManager::ProcessAchievementsAndArtifacts() {
  if (_achieveManager != nullptr) _achieveManager->Process();
  if (ArtifactInfoManager* artifacts = ArtifactInfoManager::Get()) artifacts->Process();
}

}  // namespace rb
