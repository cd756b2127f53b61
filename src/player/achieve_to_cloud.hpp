#pragma once
// AchieveToCloud: the cloud record of the achievements: one (id, level) entry per
// achievement of the table, in table order.
//
//   <AchieveToCloud><_listInfo><DataLevel><_id>0</_id><_level>3</_level></DataLevel>...
//   </_listInfo></AchieveToCloud>
//
// Entries with a negative or absurd level, or an id that came before, are dropped with
// one log line each; the rest of the record stands. Whether an id is in the table is the
// achievement registry's check when it applies the record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "player/data_level.hpp"
#include "player/data_to_cloud.hpp"

namespace rb {

class AchieveToCloud : public DataToCloud<AchieveToCloud> {
 public:
  static constexpr std::string_view kRootName = "AchieveToCloud";
  static constexpr int32_t kMaxLevel = 1000000;

  AchieveToCloud() = default;
  explicit AchieveToCloud(std::vector<DataLevel> i_listInfo) : _listInfo(std::move(i_listInfo)) {}

  void WriteFields(pugi::xml_node i_root) const;
  bool ReadFields(pugi::xml_node i_root, std::string& o_error);

  std::vector<DataLevel> _listInfo;
};

}  // namespace rb
