/*
 * Rebuilds the fighter's resulting stats from the base and added blocks, never from the previous
 * result, so recomputing does not compound. Edits to the added stats or the power rate therefore
 * show only after the next CalculateStat, which Process runs about once a second.
 */
#include "progression/char_core.hpp"

#include "player/user_data.hpp"
#include "progression/merc_manager.hpp"

namespace rb {

CharCore::CharCore() { SetDefaultStat(); }

void CharCore::SetDefaultStat() {
  _defStat._power = 1.0;
  _defStat._atkSpeed = 1.6f;
  _defStat._criRate = 5.f;
  _defStat._criPower = 1.5f;
  _defStat._dblAtkRate = 0.f;
  _defStat._kickAtkRate = 0.f;
  _defStat._buttAtkRate = 0.f;
  _defStat._mercPowerRate = 0.0;
}

void CharCore::CalculateStat() {
  const UserData* user = UserData::Instance();
  const MercManager* mercs = MercManager::Instance();
  CalculateStat(user != nullptr ? user->charData().Level() : 1, mercs != nullptr ? mercs->DPS() : 0.0,
                user != nullptr ? user->BuffSpeedRate() : 1.f);
}

void CharCore::CalculateStat(int i_level, double i_mercDps, float i_speedRate) {
  const STAT& d = _defStat;
  const STAT& a = _addStat;
  const float powerRate = _powerRate + 1.f;  // single precision, then widened
  // Level 1 adds nothing. With level 11, a share of 0.1 of 200 DPS, powers 1 + 4 and a power rate
  // of 0.5 this is (20 + 5 + 10) * 1.5 = 52.5.
  _power = (_mercPowerRate * i_mercDps + (d._power + a._power) + (i_level - 1)) * static_cast<double>(powerRate);
  _criRate = 0.1f * static_cast<float>(i_level - 1) + (d._criRate + a._criRate);
  _atkSpeed = (d._atkSpeed + a._atkSpeed) * i_speedRate;
  _criPower = d._criPower + a._criPower;
  _dblAtkRate = d._dblAtkRate + a._dblAtkRate;
  _kickAtkRate = d._kickAtkRate + a._kickAtkRate;
  _buttAtkRate = d._buttAtkRate + a._buttAtkRate;
}

void CharCore::Reset() {
  _addStat.Reset();
  _powerRate = 0.f;
}

void CharCore::Process(float i_deltaTime) {
  _timeCalculate += i_deltaTime;
  if (_timeCalculate >= 1.f) {
    // The overshoot is dropped, so a long frame still causes one recomputation.
    _timeCalculate = 0.f;
    CalculateStat();
  }
}

}  // namespace rb
