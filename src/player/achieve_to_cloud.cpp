/*
 * Writes the achievement levels to XML and reads them back, filtering the list after each read.
 */
#include "player/achieve_to_cloud.hpp"

#include <unordered_set>

#include "engine/log.hpp"

namespace rb {

void AchieveToCloud::WriteFields(pugi::xml_node i_root) const {
  cloud_xml::AppendLevels(i_root, "_listInfo", _listInfo);
}

bool AchieveToCloud::ReadFields(pugi::xml_node i_root, std::string& o_error) {
  if (!cloud_xml::ReadLevels(i_root, "_listInfo", _listInfo, o_error)) return false;
  std::unordered_set<int32_t> seen;
  // The level is tested before the id is recorded, so a rejected entry does not block its id: of
  // (5, -1) and (5, 3) the second stays.
  std::erase_if(_listInfo, [&](const DataLevel& i_entry) {
    std::string why;
    if (i_entry._level < 0 || i_entry._level > kMaxLevel) {
      why = "has level " + std::to_string(i_entry._level);
    } else if (!seen.insert(i_entry._id).second) {
      why = "came before";
    }
    if (why.empty()) return false;
    engine::LogWarning("AchieveToCloud : achievement " + std::to_string(i_entry._id) + " " + why +
                       ", entry skipped");
    return true;
  });
  return true;
}

}  // namespace rb
