#pragma once
// InfoBase: one row of a data table, an id and a display name. Every table record
// derives from it; registries key their records by _id and skip negative ids.
#include <string>
#include <utility>

#include "engine/column_map.hpp"

namespace rb {

class InfoBase {
 public:
  virtual ~InfoBase() = default;

  const std::string& Name() const { return _name; }
  void SetName(std::string i_name) { _name = std::move(i_name); }
  int ID() const { return _id; }
  void SetID(int i_id) { _id = i_id; }

  virtual void Process() {}

  // The columns every record has; a record's own Columns() calls this first.
  template <class T>
  static void BaseColumns(engine::ColumnMap<T>& io_map) {
    io_map.Int("_id", &InfoBase::_id).Text("_name", &InfoBase::_name);
  }

  std::string _name;
  int _id = 0;
};

}  // namespace rb
