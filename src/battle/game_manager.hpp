#pragma once
// GameManager: the controller of the battle scene. It turns the tap into an attack, hears
// every hit and every smashed rock, pays gold and experience, moves the player between
// areas, runs the boss encounter (fall, landing, countdown, failure, victory, item drop),
// pays gold for the time the game was away, and drives the battle managers every frame.
//
// Contents: read-only properties, operations called by other systems, the scene lifecycle,
// the eight events, the fields (rates written by skills and relics, scene-set values), then
// the private steps, the timed ones run by name.
#include <memory>
#include <string>

#include "engine/behaviour.hpp"
#include "engine/event.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "data/power_rates.hpp"
#include "progression/battle_port.hpp"

namespace engine {
class Node;
}

namespace rb {

enum class BUGTYPE : int;

class Rock;
class RockManager;
class CharMain;
class CharCore;
class CharData;
class MissionInfo;
class MercManager;
class RageManager;
class SkillManager;
class RelicManager;
class AchieveInfoManager;
class GemBoxManager;
class FloorManager;
class CamManager;
class EffectCoin;

// An owned sub-manager. The deleter is bound where the type is complete, so this header
// needs only the declarations.
template <class T>
using Owned = std::unique_ptr<T, void (*)(T*)>;

class GameManager : public engine::Behaviour, public BattlePort {
 public:
  static constexpr const char* kPrefSysString = "sysString";
  static constexpr const char* kDefaultCoinPrefab = "Prefabs/Effect/Coin";
  static constexpr double kMaxAbsenceSeconds = 7200.0;
  static constexpr float kRockStartDelay = 0.5f;
  static constexpr float kBossFailReturnDelay = 5.f;
  static constexpr float kGameBgmDelay = 3.f;
  static constexpr float kItemDropDelay = 4.f;
  static constexpr float kQuitBatteryLevel = 0.03f;

  GameManager();
  ~GameManager() override;

  // The controller of the running battle scene; none outside it.
  static GameManager* Instance() { return _instance; }

  // --- read-only properties --------------------------------------------------------------
  bool IsStart() const { return _isStart; }
  bool IsPause() const { return _isPause; }
  bool IsBreakable() const { return _isBreakable; }
  int ReduceEnemyCount() const { return _rates._reduceEnemyCount; }
  CharMain* Player() const { return _player; }
  // The running power potion's rate; 1 when none runs.
  float BuffPowerRate() const;

  RockManager* GetRockManager() const { return _rockManager; }
  RageManager* GetRageManager() const { return _rageManager.get(); }
  RelicManager* GetRelicManager() const override { return _relicManager.get(); }
  GemBoxManager* GetGemBoxManager() const { return _gemboxManager.get(); }
  FloorManager* GetFloorManager() const { return _floorManager.get(); }
  CamManager* GetCamManager() const { return _cameraManager.get(); }

  // --- operations ------------------------------------------------------------------------
  // The tap: when the rock manager allows attacks, the fighter attacks and a touch counts.
  void Attack();
  // The start panel closed: the battle runs, rocks begin 0.5 s later.
  void StartGame();
  // The next area, or none (and nothing changes) when there is none.
  MissionInfo* GotoNextArea();
  // Back one area (never below area 0); returns the new current area.
  MissionInfo* GotoPrevArea();
  // The boss rock landed / its countdown ran out.
  void BossLand();
  void BossFail();
  // The boss message finished: the boss countdown starts.
  void OnStartBattle();
  // A tap hit landed on a rock.
  void OnDamage(Rock* i_rock, double i_damage, bool i_isCritical);
  // The smash sequence of a rock, run by the rock as a stepped routine.
  engine::Routine Break(Rock* i_rock);
  // Removes the current rock (rebirth, debug panel).
  void ClearStone() override;
  void ClickGemBox(BUGTYPE i_bugType, engine::Node* i_trBug);
  // Adds a tenth of the level limit to the fighter's experience; returns the amount.
  float ExpPotion() override;
  // Rebuilds every lasting bonus: skills, then relics, then the fighter's stats.
  void InitPowerEffect() override;
  double CurrentRockGold() const override;
  void ShowFirstAreaBack() override;
  // Saves the wallet and settings, the rage charge and the skills' cool-downs.
  void Save();
  // One coin from the pool at scale 1, or none.
  EffectCoin* CreateCoin();
  // Plays the battle music 3 s later.
  void PlayGameBGM();
  // Pays the gold of the time the game was away (from "sysString").
  void LoadCurrentTime();
  // Starts the boss encounter of the current area.
  void BossEncounter();
  // The character record's level-up event.
  void OnEventLevelUp(CharData& i_charData);

  // --- scene lifecycle -------------------------------------------------------------------
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnApplicationPause(bool i_paused) override;
  void OnApplicationQuit() override;

  // --- events (raised only when they have listeners) -------------------------------------
  engine::Event<BUGTYPE> OnGemBoxActivated;
  engine::Event<Rock*, double, bool> OnDamaged;
  engine::Event<Rock*> OnBreak;
  engine::Event<> OnEventBossLand;
  engine::Event<> OnEventBossFail;
  engine::Event<const std::string&, engine::Color, int> OnMessage;
  engine::Event<MissionInfo*> OnGotoNextAera;
  engine::Event<> OnEventBossEncounter;

  // --- fields (rates written by skills and relics; scene-set values) ---------------------
  bool _isStart = false;
  bool _isPause = false;
  bool _isBreakable = true;
  PowerRates _rates;  // rebuilt by InitPowerEffect
  std::string _prefCoin = kDefaultCoinPrefab;
  engine::Node* _trEffRoot = nullptr;
  float _timeBossCount = 30.f;
  double _timeNotConnect = 600.0;
  CharMain* _player = nullptr;
  RockManager* _rockManager = nullptr;
  MercManager* _mercManager = nullptr;
  Owned<RageManager> _rageManager{nullptr, nullptr};
  SkillManager* _skillManager = nullptr;
  Owned<RelicManager> _relicManager{nullptr, nullptr};
  AchieveInfoManager* _achieveManager = nullptr;
  Owned<GemBoxManager> _gemboxManager{nullptr, nullptr};
  Owned<FloorManager> _floorManager{nullptr, nullptr};
  Owned<CamManager> _cameraManager{nullptr, nullptr};

 private:
  // Start: the current area becomes the first uncleared one (the last when all are).
  void EnterFirstUnclearedArea();
  void PayAbsence(double i_seconds);
  // The relic, achievement and artifact registries.
  void CreateRelicManager();
  void ApplyRelicEffects(CharCore& io_core);
  void RelicItemDrop(bool i_isBoss, int i_level);
  void LoadArtifacts();
  void ProcessAchievementsAndArtifacts();

  // Timed steps, run by name.
  void StartRockManager();
  void PlayInGameBGM();
  void GotoPrevAreaDelayed();
  engine::Routine ItemDrop(bool i_isBoss, int i_level);

  static inline GameManager* _instance = nullptr;
};

}  // namespace rb
