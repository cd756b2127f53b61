#include "engine/ui/graphic.hpp"

#include "engine/ui/canvas.hpp"
#include "engine/ui/enum_table.hpp"

namespace engine::ui {

namespace {
constexpr std::pair<UIMaterial, std::string_view> kMaterials[] = {
    {UIMaterial::DEFAULT, "DEFAULT"},
    {UIMaterial::GREY, "GREY"},
};
}  // namespace

std::string_view ToString(UIMaterial i_material) { return detail::NameOf(kMaterials, i_material); }
bool Parse(std::string_view i_text, UIMaterial& o_material) { return detail::ValueOf(kMaterials, i_text, o_material); }

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  c.a *= CanvasGroup::AlphaOf(node());
  return c;
}

}  // namespace engine::ui
