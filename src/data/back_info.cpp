/*
 * Binds the backdrop table's columns to their fields, the shared base columns first and the
 * backdrop's own after them.
 */
#include "data/back_info.hpp"

namespace rb {

void BackInfo::Columns(engine::ColumnMap<BackInfo>& io_map) {
  BaseColumns(io_map);
  io_map.Text("_backcolor", &BackInfo::_backcolor)
      .Text("_backSprite", &BackInfo::_backSprite)
      .Float("_tx", &BackInfo::_tx)
      .Float("_ty", &BackInfo::_ty)
      .Float("_width", &BackInfo::_width)
      .Float("_height", &BackInfo::_height);
}

}  // namespace rb
