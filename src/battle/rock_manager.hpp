#pragma once
// RockManager: keeps at most one rock in front of the fighter. It decides when the next
// rock comes, which kind and whether it is the boss, computes its hit points and gold from
// the area's level, and routes tap and mercenary hits to it.
#include <string>

#include "engine/behaviour.hpp"
#include "progression/battle_port.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
}

namespace rb {

class Rock;
class CharMain;
class MissionInfo;

class RockManager : public engine::Behaviour, public MercTarget {
 public:
  // Ordinary rock kinds are 0 .. kOrdinaryRockKinds - 1.
  static constexpr int kOrdinaryRockKinds = 52;
  static constexpr const char* kDefaultHitShader = "Kestrin/HitUnlitShader";
  static constexpr const char* kDefaultStonePrefab = "Prefabs/Obj/RockHolder";

  void Start() override;

  // Hit points and gold of an ordinary rock of an area level.
  double GetHealth(int i_level) const;
  double GetGold(int i_level) const;

  Rock* GetRock() const { return _rock; }
  // Every frame while the battle runs: creates the next rock when none exists.
  void Process();
  // Creates and places a rock; returns its holder, or none when the kind is unknown.
  engine::Node* CreateStone(int i_idRock, MissionInfo* i_msnInfo);
  bool EnableAttack(bool i_isEnable);
  void Hit(CharMain* i_player, double i_power, bool i_isCritical);
  void DPSHit(double i_power) override;
  void OnStartBattle();
  // Removes the current rock; the next one is not a boss.
  void ClearStone();
  // Removes the current rock.
  void EndGame();

  // Where hit effects, crush effects and coins appear.
  engine::Vec3 HitEffectPos() const;
  // Called by a rock being destroyed, so the manager forgets it.
  void OnRockDestroyed(Rock* i_rock);

  bool isStart() const { return _isStart; }
  bool isBossCreate() const { return _isBossCreate; }
  bool isAttackEnable() const { return _isAttackEnable; }

  // --- fields (scene-set defaults) -------------------------------------------------------
  std::string _prefStone = kDefaultStonePrefab;  // the rock holder template
  Rock* _rock = nullptr;
  bool _isBossCreate = false;
  bool _isStart = false;
  bool _isAttackEnable = true;
  engine::Node* _trHitEffect = nullptr;
  std::string _shaderHit;
  double _hpSlope = 10.0;
  double _hpExp = 1.55;
  double _goldSlope = 10.0;
  double _goldExp = 1.45;

 private:
  void DestroyRock();
  MissionInfo* CurrentArea() const;
  static int BossKindOf(const MissionInfo* i_msnInfo);
  // The next ordinary rock of the area completes its quota.
  static bool IsClearTriggerArea(const MissionInfo* i_msnInfo);
};

}  // namespace rb
