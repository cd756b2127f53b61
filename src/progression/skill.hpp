#pragma once
// Skill: the run-time state of one skill (level, activation, cool-down, auto-attack tick),
// and the level-milestone tables shared by mercenaries and skills.
//
// An ACTIVE skill is ready (no cool-down), active (_activeTime counting down, its BUF_
// effects count, BUF_AUTOATK strikes every 0.5 s), then cooling (_coolTime counting down).
// Only the cool-down survives a restart ("skcooltime_<id>" in the preferences).
#include <memory>
#include <string>

#include "data/skill_info.hpp"
#include "player/buf.hpp"

namespace rb {

class CharCore;
class Skill;

// What a skill reaches outside itself: the strike of the auto-attack and the rebuild of the
// fighter's power effects. SkillManager is the host in the game.
class SkillHost {
 public:
  virtual ~SkillHost() = default;
  virtual void OnSkillAutoAttack(Skill& i_skill) = 0;
  virtual void OnSkillPowerChanged(Skill& i_skill) = 0;
};

// The game controller's numbers a skill writes besides the fighter's stats. A null target
// is skipped.
struct SkillEffectTargets {
  float* goldRate = nullptr;         // += ADD_GOLDRATE, BUF_ADD_GOLDRATE
  float* expRate = nullptr;          // += ADD_EXPRATE
  float* expAdd = nullptr;           // = ADD_EXP
  double* timeNotConnect = nullptr;  // = 600 - NOTCONNECT_GOLD, at least 60
  int* reduceEnemyCount = nullptr;   // += REDUCE_ENEMY
  float* rateGemBox = nullptr;       // = ADD_GEMBOX_RATE
};

class Skill final : public BufOwner {
 public:
  static constexpr float kTickTime = 0.5f;
  static constexpr double kTimeNotConnect = 600.0;
  static constexpr double kTimeNotConnectMin = 60.0;

  // Level-milestone tables (zero-based level; -1 counts as the first band).
  static double CheckDPSRate(int i_level);
  static double CheckHitRate(int i_level);
  // First and last shown level of the CheckDPSRate band; both 0 from level 399 on.
  static int CheckDPSMinLevel(int i_level);
  static int CheckDPSMaxLevel(int i_level);

  // Not learned, every timer 0.
  explicit Skill(std::shared_ptr<const SkillInfo> i_info, SkillHost* i_host = nullptr);

  const SkillInfo& Info() const { return *_info; }
  int ID() const { return _info->_id; }
  int Level() const { return _level; }
  void SetLevel(int i_level) { _level = i_level; }
  bool IsActive() const { return _isActive; }
  // The attached buff's life-time rate, 1 without one.
  float LifeTimeRate() const;

  // Switches an ACTIVE skill on; ADD_BUFTIME columns replace the active time.
  void Active(CharCore& i_core);
  // Switches it off, starts the cool-down and has the power effects rebuilt.
  void End();
  // The attached buff died.
  void EndBuf(Buf* i_buf) override;

  // Writes every effect column of the learned level into the fighter and the controller.
  void SetEffect(CharCore& i_core, const SkillEffectTargets& i_targets);
  // Auto-attack tick: one strike per BUF_AUTOATK column of the learned level.
  void SetActiveEffect();
  // Every frame while a battle runs.
  void Process();
  void Process(float i_deltaTime);

  // Cool-down of a learned ACTIVE skill, as "skcooltime_<id>" in the preferences.
  void Load();
  void Save();

  // The effect value of column i at level L, with the skill's milestone multiplier.
  float EnchantedValue(int i_level, int i_index) const;

  std::shared_ptr<const SkillInfo> _info;
  int _level = -1;
  bool _isActive = false;
  float _activeTime = 0.f;
  float _coolTime = 0.f;
  float _tickTime = 0.f;
  Buf* _buf = nullptr;
  SkillHost* _host = nullptr;

 private:
  std::string CoolTimeKey() const;
};

}  // namespace rb
