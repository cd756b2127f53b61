#include "progression/merc_info.hpp"

namespace rb {

void MercInfo::Columns(engine::ColumnMap<MercInfo>& io_map) { InfoBase::BaseColumns(io_map); }
double MercInfo::GetPrice(int) const { return 0.0; }
double MercInfo::GetPrice(int, int) const { return 0.0; }
double MercInfo::GetDamage(int) const { return 0.0; }
bool MercInfo::SetSkillList(std::string_view) { return false; }

}  // namespace rb
