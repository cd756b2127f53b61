#pragma once
// CharCore: the fighter's stats. Its own STAT fields are the resulting stats, rebuilt from
// the base stats, the bonuses of skills and relics, her level and the mercenaries' DPS.
#include "data/stat.hpp"

namespace rb {

class CharCore : public STAT {
 public:
  CharCore();

  // Base stats of a fresh fighter: power 1, speed 1.6, critical 5 % x 1.5, no extra strikes.
  void SetDefaultStat();

  // Recomputes the resulting stats from the character level, the mercenaries' DPS and the
  // speed potion rate.
  void CalculateStat();
  // The same with the inputs given (level starts at 1).
  void CalculateStat(int i_level, double i_mercDps, float i_speedRate);

  // Bonuses of skills and relics cleared: added stats zeroed and the power rate 0. The
  // resulting stats and the mercenary share stay until the next CalculateStat.
  void Reset() override;

  // Once-a-second recomputation; call every frame with the frame time.
  void Process(float i_deltaTime);

  double Power() const { return _power; }
  float PowerRate() const { return _powerRate + 1.f; }
  float AttackSpeed() const { return _atkSpeed; }
  float CriRate() const { return _criRate; }
  float CriPower() const { return _criPower; }
  float DoubleAtkRate() const { return _dblAtkRate; }
  float KickAtkRate() const { return _kickAtkRate; }
  float ButtAtkRate() const { return _buttAtkRate; }

  STAT _defStat;
  STAT _addStat;  // its _mercPowerRate is never read: the core's own one counts
  float _powerRate = 0.f;
  float _timeCalculate = 0.f;
};

}  // namespace rb
