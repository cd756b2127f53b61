/*
 * Names the UI materials through one table and mixes the colour a graphic is drawn with.
 */
#include "engine/ui/graphic.hpp"

#include "engine/enum_names.hpp"
#include "engine/ui/canvas.hpp"

namespace engine::ui {

namespace {
constexpr auto kMaterials = std::to_array<std::pair<UIMaterial, std::string_view>>({
    {UIMaterial::DEFAULT, "DEFAULT"},
    {UIMaterial::GREY, "GREY"},
});
static_assert(engine::enums::Unique(kMaterials));
}  // namespace

std::string_view ToString(UIMaterial i_material) { return engine::enums::Name(kMaterials, i_material); }
bool Parse(std::string_view i_text, UIMaterial& o_material) {
  return engine::enums::Parse(kMaterials, i_text, o_material);
}

Color Graphic::EffectiveColor() const {
  Color c = color * tint;
  // Groups scale only the alpha: 0.8 under groups whose product is 0.5 becomes 0.4, with red,
  // green and blue unchanged.
  c.a *= CanvasGroup::AlphaOf(node());
  return c;
}

}  // namespace engine::ui
