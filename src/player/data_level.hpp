#pragma once
// DataLevel: a plain (id, level) pair. Skill and achievement levels travel in the cloud
// records as lists of these.
#include <cstdint>

namespace rb {

class DataLevel {
 public:
  DataLevel() = default;
  DataLevel(int32_t i_id, int32_t i_level) : _id(i_id), _level(i_level) {}

  bool operator==(const DataLevel&) const = default;

  int32_t _id = -1;
  int32_t _level = -1;
};

}  // namespace rb
