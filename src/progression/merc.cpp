#include "progression/merc.hpp"

#include "progression/merc_info.hpp"

namespace rb {

Merc::Merc(const MercInfo* i_info) : _info(i_info) {}
int Merc::ID() const { return _info ? _info->_id : -1; }
void Merc::SetLevel(int i_level) { _level = i_level; }
bool Merc::LevelUp(int) { return true; }
double Merc::Process() { return 0.0; }
void Merc::Save(DataHeader&) {}
void Merc::SetInfo(const MercInfo* i_info) { _info = i_info; }

}  // namespace rb
