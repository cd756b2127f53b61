#pragma once
// BattlePort: what the progression rules ask of the running battle. The battle scene's
// controller implements it and is the current one while it lives, so this folder needs no
// battle header.
namespace rb {

class CharCore;
class RelicManager;

class BattlePort {
 public:
  // The running battle; none outside the battle scene.
  static BattlePort* Current() { return s_current; }

  // Rebuilds every lasting bonus (skills, relics, the fighter's stats).
  virtual void InitPowerEffect() = 0;
  // Adds a tenth of the level limit to the fighter's experience; returns the amount.
  virtual float ExpPotion() = 0;
  // Removes the current rock.
  virtual void ClearStone() = 0;
  // The gold of one rock of the current area (0 without rocks).
  virtual double CurrentRockGold() const = 0;
  // The floor shows the first area's backdrop (rebirth).
  virtual void ShowFirstAreaBack() = 0;
  virtual RelicManager* GetRelicManager() const = 0;

 protected:
  BattlePort() = default;
  ~BattlePort() = default;
  BattlePort(const BattlePort&) = default;
  BattlePort& operator=(const BattlePort&) = default;
  static void SetCurrent(BattlePort* i_port) { s_current = i_port; }

 private:
  static inline BattlePort* s_current = nullptr;
};

// What the mercenaries strike each second: the battle's rock manager.
class MercTarget {
 public:
  virtual void DPSHit(double i_damage) = 0;

 protected:
  MercTarget() = default;
  ~MercTarget() = default;
  MercTarget(const MercTarget&) = default;
  MercTarget& operator=(const MercTarget&) = default;
};

// The fighter as the skills see her: her stats and one extra strike.
class SkillCaster {
 public:
  virtual CharCore& Core() = 0;
  virtual void Hit() = 0;

 protected:
  SkillCaster() = default;
  ~SkillCaster() = default;
  SkillCaster(const SkillCaster&) = default;
  SkillCaster& operator=(const SkillCaster&) = default;
};

}  // namespace rb
