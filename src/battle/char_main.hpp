#pragma once
// CharMain: the fighter. Turns an attack request into one of four strikes (punch, double
// punch, kick, butt strike) with its animation, voice and slash effect; on each hit event
// of the animation she computes the damage and hands it to the rock manager.
#include <array>
#include <optional>

#include "progression/char_core.hpp"
#include "battle/face_type.hpp"
#include "engine/behaviour.hpp"
#include "progression/battle_port.hpp"
#include "engine/math.hpp"

namespace engine {
class Animator;
struct AnimatorParam;
class Node;
}  // namespace engine

namespace rb {

class RockManager;
class FaceController;
class BlinkController;

class CharMain : public engine::Behaviour, public SkillCaster {
 public:
  static constexpr float kRageCooldown = 0.2f;
  // Animator flag that tells a butt strike from a punch.
  static constexpr const char* kButtParameter = "atkButt";

  void Start() override;
  void Update() override;

  // The tap: starts a strike when the cooldown allows it.
  void Attack();
  // One hit event of the attack animation: computes the damage and strikes the rock.
  void Hit() override;
  // Idle pose at the start of a battle.
  void StartGame();

  void SetFace(FACE_TYPE i_type, float i_time = 0.f);
  void BlinkEnable(bool i_enable);
  void SetRootMotion(bool i_isRootMotion);
  bool IsRootMotion() const;

  // Kneels now, stands up again after i_delay seconds.
  void KneelDown(float i_delay);
  // Salutes for 4 s; cancels every pending delayed call of the fighter first.
  void Salute();
  void ActionDance(int i_index);
  void DanceReady();

  // Skill and relic bonuses cleared before they are applied again.
  void ResetSkill();
  // Per-frame drift of the model back to its rest pose.
  void UpdatePositionToOrigin(float i_x, float i_y, float i_z);

  double Power() const { return _core.Power(); }
  float CriRate() const { return _core.CriRate(); }
  CharCore& Core() override { return _core; }
  const CharCore& Core() const { return _core; }
  bool isAtkKick() const { return _isAtkKick; }
  bool isAtkButt() const { return _isAtkButt; }
  bool IsAttackEnable() const { return _attackEnable; }
  double HitDPS() const { return _hitDPS; }
  // The fighter's model (the animated body); her own node when none is set.
  engine::Node* Model() const;

  // --- fields (scene-set or written by other systems) ------------------------------------
  CharCore _core;
  RockManager* _rockManager = nullptr;
  engine::Behaviour* _meshAssembler = nullptr;  // switched off 2 s after the start
  engine::Animator* _anim = nullptr;
  engine::Node* _trModel = nullptr;  // the model under the fighter's node
  engine::Node* _trLook = nullptr;   // look-at target the head follows
  bool _attackEnable = true;
  float _attackTime = 0.f;
  bool _isLookAt = true;
  bool _isAtkKick = false;
  bool _isAtkButt = false;
  bool _isRageOn = false;
  double _hitDPS = 0.0;
  double _hitSum = 0.0;
  float _timeHitDPS = 0.f;
  bool _isTalking = false;
  float _timeTalkingChange = 0.f;
  FaceController* _face = nullptr;
  BlinkController* _blink = nullptr;
  // Where the battle (0), boss (1) and idle (2) virtual cameras stand; the head turns to them.
  std::array<engine::Node*, 3> _trCineCam{};

 private:
  void StandUp();
  void SaluteEnd();
  void DisableMeshAssembler();
  void UpdateLookTarget();
  engine::Vec3 LookGoal(float& o_fraction) const;
  void SetTrigger(const engine::AnimatorParam& i_trigger);
  engine::Vec3 VirtualCameraPosition(int i_index) const;
  // Where a flying insect waits to be tapped, if one does.
  std::optional<engine::Vec3> GemBoxPosition() const;
};

}  // namespace rb
