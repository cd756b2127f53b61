#pragma once
// GreedyBot: plays the battle the way an impatient player would, for headless runs. Once a
// second of game time it spends its gold on the cheapest upgrade on offer (mercenary levels,
// gold and ruby skills, artifacts) until the cheapest one is out of reach (a purse that
// kMaxBuysPerThink presses leave over goes on the mercenary panel's x100 button), uses active
// skills and a full rage gauge, and moves on: to the next area as soon as the quota is met,
// to a boss once its measured damage could smash the boss inside the countdown. It also
// stands in for the battle screen's insect: it taps every insect that shows up.
//
// It claims every achievement that can be claimed, and rebirths by this rule: when a
// rebirth now would raise the rebirth bonus (1 % of damage per coin held) by at least
// kRebirthGain times, and its best area has not risen for kStallTime seconds of game time
// (in the outer lap, or for as long as the run took to pass the last run's best, if longer);
// a run that has not yet gone past the last run's best area waits for kRebirthGainShortRun.
// In the revive scene it spends up to kReviveSpendShare of its coins on revive skills,
// cheapest level first, and presses the revive button. Its node is kept across scenes.
//
// It only calls what the screens call (GameManager, the purchase operations of the
// progression managers), so what it reaches the player can reach.
#include <deque>
#include <string>

#include "engine/behaviour.hpp"

namespace rb {

enum class BUGTYPE : int;
class GameManager;
class MissionInfo;
class Rock;

class GreedyBot : public engine::Behaviour {
 public:
  static constexpr float kThinkInterval = 1.f;
  // Seconds of damage the bot measures its strength over.
  static constexpr float kDamageWindow = 10.f;
  // A boss is tried when this share of the countdown would smash it at the measured rate.
  static constexpr float kBossTimeShare = 0.8f;
  // Purchases in one think at most, so a huge purse cannot stall a frame.
  static constexpr int kMaxBuysPerThink = 200;
  // When those leave gold over, presses of the mercenary panel's x100 button on the cheapest
  // mercenary while the gold covers them, at most this many.
  static constexpr int kMaxBulkBuysPerThink = 100;
  static constexpr int kBulkLevels = 100;
  // Seconds before an insect that showed up is tapped.
  static constexpr float kGemBoxReaction = 1.f;
  // Seconds after a boss is smashed before moving on (the reward roll comes after 4 s).
  static constexpr float kAfterBossDelay = 5.f;
  // The rebirth rule: (100 + coins held + coins of a rebirth) / (100 + coins held) at least
  // this, after this many seconds without a new best area.
  static constexpr double kRebirthGain = 1.75;
  // Before the run has gone past the last run's best area a rebirth would stop at the same
  // place again; it pays then only at this gain.
  static constexpr double kRebirthGainShortRun = 2.25;
  static constexpr double kStallTime = 900.0;
  // In the map's outer lap (a last run's best from this area on) the walk back takes an hour
  // or more: a run is not thrown away sooner than it took to pass the last run's best area.
  static constexpr int kLongWalkFromArea = 1000;
  static constexpr double kStallShareOfWalkBack = 1.0;
  // Share of the coins held on arriving in the revive scene that revive skills may take.
  static constexpr double kReviveSpendShare = 0.1;
  // Seconds before a rebirth that did not happen (no video ready) is asked for again.
  static constexpr double kRebirthRetry = 30.0;

  struct Stats {
    int mercBuys = 0;
    int skillBuys = 0;
    int artifactBuys = 0;
    int bossWins = 0;
    // Entries of the boss reward rolls (gold, rubies, rebirth coins, potions, relics).
    int rewards = 0;
    int relics = 0;
    int bossFails = 0;
    int areaMoves = 0;
    int gemBoxes = 0;
    int rages = 0;
    int skillUses = 0;
    int rebirths = 0;
    int reviveBuys = 0;
    int achieveClaims = 0;
    int potionBuys = 0;
    int exchanges = 0;
  };

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  const Stats& GetStats() const { return _stats; }
  // Damage per second (taps and mercenaries) over the last kDamageWindow seconds.
  double MeasuredDps() const;
  // The highest area id the bot has stood in (this run).
  int BestArea() const { return _bestArea; }
  // Whether the rule says to rebirth now, for the coins held and the coins a rebirth gives.
  // i_pastLastBest: this run has gone past the best area of the run before it (true in the
  // first run).
  // i_walkBackSeconds: how long this run took to pass that best area, counted only when that
  // area lies in the outer lap (0 otherwise).
  bool WantsRebirth(double i_coinsHeld, double i_coinsGained, double i_stalledSeconds,
                    bool i_pastLastBest = true, double i_walkBackSeconds = 0.0) const;

 private:
  struct Sample {
    double time;
    double damage;
  };

  void Think();
  void Hook(GameManager* i_game);
  void ReviveScene();
  int ClaimAchievements();
  bool TryRebirth();
  int BuyUpgrades();
  int BuyMercsInBulk();
  void UseSkillsAndRage();
  void MoveOn();
  bool ReadyForBoss(const MissionInfo& i_boss) const;
  void AddDamage(double i_damage);

  void OnDamaged(Rock* i_rock, double i_damage, bool i_isCritical);
  void OnBreak(Rock* i_rock);
  void OnBossFail();
  void OnGemBox(BUGTYPE i_bugType);
  void OnItemDrop();

  GameManager* _game = nullptr;
  float _thinkTime = 0.f;
  double _clock = 0.0;
  std::deque<Sample> _damage;
  double _mercDamageTime = 0.0;
  // The measured rate when the last boss was lost; the next try waits for a stronger one.
  double _failedDps = 0.0;
  double _bossWonAt = -1.0;
  int _bossWonArea = -1;
  bool _gemBoxPending = false;
  int _gemBoxKind = 0;
  double _gemBoxAt = 0.0;
  int _bestArea = 0;
  // The best area of the run before this one; -1 before the first rebirth.
  int _lastRunBest = -1;
  double _bestAreaAt = 0.0;
  // When this run began, and how long it took to pass the last run's best (-1: not yet).
  double _runStartAt = 0.0;
  double _walkBack = -1.0;

 public:
  // The rebirth rule's numbers (tests shorten the stall).
  double _rebirthGain = kRebirthGain;
  double _stallTime = kStallTime;

 private:
  bool _rebirthAsked = false;
  double _rebirthAskedAt = 0.0;
  // In the revive scene: the coins that may still go to revive skills.
  double _reviveBudget = -1.0;
  Stats _stats;
};

}  // namespace rb
