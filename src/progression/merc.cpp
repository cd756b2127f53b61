/*
 * Holds one mercenary's level together with the milestone multiplier derived from it, and turns
 * both into DPS; SetLevel and LevelUp refresh the multiplier whenever they change the level.
 */
#include "progression/merc.hpp"

#include <string>

#include "engine/save_store.hpp"
#include "progression/merc_info.hpp"
#include "progression/skill.hpp"

namespace rb {

Merc::Merc(const MercInfo* i_info) : _info(i_info), _dpsRate(Skill::CheckDPSRate(-1)) {}

int Merc::ID() const { return _info ? _info->_id : -1; }

void Merc::SetLevel(int i_level) {
  _level = i_level;
  _isDirty = true;
  _dpsRate = Skill::CheckDPSRate(_level);
}

bool Merc::LevelUp(int i_count) {
  _level += i_count;
  _isDirty = true;
  _dpsRate = Skill::CheckDPSRate(_level);
  return true;
}

double Merc::Process() {
  if (_level < 0 || _info == nullptr) return 0.0;
  // Slope 5 at level 9 stores 50; with a total rate of 2 the call returns 100.
  _dps = _info->_damageSlope * (static_cast<double>(_level) + 1.0);
  return _dps * TotalDPSRate();
}

void Merc::Save(DataHeader& i_header) {
  _isDirty = false;
  engine::SaveStore::SaveInt("merc" + std::to_string(ID()), _level, i_header.Settings());
}

void Merc::SetInfo(const MercInfo* i_info) {
  _info = i_info;
  // The level has not changed, so no save is requested.
  _dpsRate = Skill::CheckDPSRate(_level);
}

}  // namespace rb
