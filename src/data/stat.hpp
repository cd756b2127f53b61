#pragma once
// STAT: one set of the fighter's numbers (base, added or resulting stats).

namespace rb {

class STAT {
 public:
  virtual ~STAT() = default;

  // Zeroes the first seven fields; the mercenary share is left as it is.
  virtual void Reset();

  double _power = 0.0;         // damage of one ordinary hit
  float _atkSpeed = 0.f;       // attacks per second
  float _criRate = 0.f;        // critical chance in percent
  float _criPower = 0.f;       // damage multiplier of a critical hit
  float _dblAtkRate = 0.f;     // double punch chance in percent
  float _kickAtkRate = 0.f;    // kick chance in percent
  float _buttAtkRate = 0.f;    // butt strike chance in percent
  double _mercPowerRate = 0.0; // share of the mercenaries' DPS added to the power
};

}  // namespace rb
