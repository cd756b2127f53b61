#pragma once
// Rock: the rock in front of the fighter. It grows into place, shakes when hit, plays the
// material's sounds, runs the boss countdown, and at 0 hit points bursts and runs the
// controller's smash sequence.
#include <string>

#include "data/value_max.hpp"
#include "engine/animator.hpp"
#include "engine/behaviour.hpp"
#include "engine/math.hpp"
#include "engine/object_pool.hpp"

namespace engine {
class Node;
}

namespace rb {

class ObjInfo;
class MissionInfo;
class RockManager;
class CharMain;
class FragmentBurst;

// The holder and its model come from the object pool: a rock that is done goes back there
// (Recycle) and comes out again as a new rock, its fields at their defaults.
class Rock : public engine::Behaviour, public engine::IAnimationEventReceiver, public engine::IPoolable {
 public:
  // The landing event of the boss's fall clip.
  static constexpr const char* kLandEvent = "OnAniEventLand";
  static constexpr float kBreakDelayTap = 0.01f;
  static constexpr float kBreakDelayMerc = 0.3f;
  static constexpr float kDestroyDelay = 0.3f;
  static constexpr float kFallTimeWithoutClip = 0.75f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnAnimationEvent(const std::string& i_name) override;
  void OnDespawned() override;

  // Kind, area and boss flag: hit points, gold, experience, target scale and the model.
  void SetInfo(const ObjInfo* i_objInfo, const MissionInfo* i_msnInfo, bool i_isBoss);
  // A tap hit from the fighter.
  void Hit(CharMain* i_player, double i_power, bool i_isCritical);
  // A mercenary hit: no reaction, sound, effect or damage number.
  void DPSHit(double i_power);
  // Starts the boss countdown (bosses only).
  void OnStartBattle();
  // Delayed by name after the rock dies: crush sound and effect, smash sequence, burst.
  void Break();
  // Delayed by name: removes the holder (it goes back to the pool).
  void DestroyDelay();
  // The holder and its model go back to the pool at the end of the frame, where a destroy
  // would have removed them.
  void Recycle();
  // "Prefabs/Obj/" + the kind's model path, made once per kind.
  static const std::string& ModelPathOf(const ObjInfo& i_info);
  // The fall animation's landing event.
  void OnAniEventLand();

  bool IsDie() const { return _isDie; }
  bool IsBoss() const { return _isBoss; }
  bool IsClearTrigger() const { return _isClearTrigger; }
  int Level() const { return _level; }
  double Gold() const { return _gold; }
  float Exp() const { return _exp; }
  const ValueMax& HP() const { return _hp; }
  const ObjInfo* Info() const { return _info; }
  // The reaction trigger of the last tap hit ("hit", "hitLeft", "hitCritical"); empty before.
  const std::string& LastReaction() const { return _lastReaction; }

  // --- fields ---------------------------------------------------------------------------
  const ObjInfo* _info = nullptr;
  int _level = 0;
  RockManager* _rockManager = nullptr;
  engine::Node* _rockObj = nullptr;
  FragmentBurst* _trExplosion = nullptr;
  engine::Animator* _anim = nullptr;
  bool _isDie = false;
  ValueMax _hp;
  float _curScale = 0.1f;
  float _targetScale = 1.f;
  double _gold = 0.0;
  float _exp = 0.f;
  bool _isBoss = false;
  bool _isClearTrigger = false;
  bool _isBossCountStart = false;
  float _timeBossCount = 0.f;
  float _timeQuake = 0.f;

 private:
  struct AreaFacts {
    int level = 0;
    float bossRate = 10.f;
  };
  static AreaFacts AreaOf(const MissionInfo* i_msnInfo);

  void Die(float i_breakDelay);
  // Every field but the scene-set animator back to its default.
  void ResetState();
  void React(const engine::AnimatorParam& i_trigger, float i_quakeTime);
  // The model flashes with the hit shader.
  void FlashModel();
  void SetTrigger(const engine::AnimatorParam& i_trigger);
  engine::Vec3 HitEffectPos() const;

  std::string _lastReaction;
  engine::RoutineHandle _smash;
};

}  // namespace rb
