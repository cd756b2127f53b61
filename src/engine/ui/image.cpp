/*
 * Converts the image enumerations to and from text through one table each, and keeps the fill
 * amount in range.
 */
#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/enum_names.hpp"

namespace engine::ui {

namespace {
constexpr auto kTypes = std::to_array<std::pair<ImageType, std::string_view>>({
    {ImageType::SIMPLE, "SIMPLE"},
    {ImageType::SLICED, "SLICED"},
    {ImageType::TILED, "TILED"},
    {ImageType::FILLED, "FILLED"},
});
static_assert(engine::enums::Unique(kTypes));
constexpr auto kMethods = std::to_array<std::pair<FillMethod, std::string_view>>({
    {FillMethod::HORIZONTAL, "HORIZONTAL"},
    {FillMethod::VERTICAL, "VERTICAL"},
    {FillMethod::RADIAL_90, "RADIAL_90"},
    {FillMethod::RADIAL_180, "RADIAL_180"},
    {FillMethod::RADIAL_360, "RADIAL_360"},
});
static_assert(engine::enums::Unique(kMethods));
}  // namespace

std::string_view ToString(ImageType i_type) { return engine::enums::Name(kTypes, i_type); }
bool Parse(std::string_view i_text, ImageType& o_type) {
  return engine::enums::Parse(kTypes, i_text, o_type);
}
std::string_view ToString(FillMethod i_method) { return engine::enums::Name(kMethods, i_method); }
bool Parse(std::string_view i_text, FillMethod& o_method) {
  return engine::enums::Parse(kMethods, i_text, o_method);
}

void Image::SetFillAmount(float i_amount) {
  // Not-a-number and both infinities become 0, so even plus infinity gives 0 and not 1; finite
  // values are clamped, 1.7 to 1 and -0.2 to 0. The finite test is needed because NaN fails every
  // ordered comparison and could slip through a clamp.
  _fillAmount = std::isfinite(i_amount) ? Mathf::Clamp01(i_amount) : 0.f;
}

}  // namespace engine::ui
