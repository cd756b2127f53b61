#pragma once
// BackInfo: one backdrop of "Tables/BackInfo": sky and fog colour, the picture behind the
// rock and where it sits. Areas name it by _idBack. The name is not localized.
#include <optional>
#include <string>

#include "data/info_base.hpp"
#include "engine/column_map.hpp"
#include "engine/math.hpp"

namespace rb {

class BackInfo : public InfoBase {
 public:
  // Six hexadecimal digits RRGGBB ("0B8CFF").
  std::string _backcolor;
  // Picture loaded from "Image/Back/" + this.
  std::string _backSprite;
  // Local position x, y of the picture.
  float _tx = 0.f;
  float _ty = 0.f;
  // Local scale x, y of the picture (z stays 1).
  float _width = 1.f;
  float _height = 1.f;

  // _backcolor as a colour; none when it is no hex colour.
  std::optional<engine::Color> BackColor() const { return engine::Color::FromHex(_backcolor); }
  engine::Vec3 SpriteScale() const { return {_width, _height, 1.f}; }

  static void Columns(engine::ColumnMap<BackInfo>& io_map);
};

}  // namespace rb
