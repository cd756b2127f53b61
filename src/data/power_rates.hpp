#pragma once
// PowerRates: the battle's lasting bonus rates, rebuilt by GameManager::InitPowerEffect from
// the skills, relics and buffs, which write into it instead of reaching for the controller.

namespace rb {

struct PowerRates {
  float _goldRate = 1.f;
  float _expRate = 1.f;
  float _expAdd = 0.f;
  int _reduceEnemyCount = 0;
};

}  // namespace rb
