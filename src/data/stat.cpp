/*
 * Returns a reused STAT to its default member values, except _mercPowerRate.
 */
#include "data/stat.hpp"

namespace rb {

void STAT::Reset() {
  _power = 0.0;
  _atkSpeed = 0.f;
  _criRate = 0.f;
  _criPower = 0.f;
  _dblAtkRate = 0.f;
  _kickAtkRate = 0.f;
  _buttAtkRate = 0.f;
}

}  // namespace rb
