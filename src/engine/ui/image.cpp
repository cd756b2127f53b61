#include "engine/ui/image.hpp"

#include <cmath>

#include "engine/ui/enum_table.hpp"

namespace engine::ui {

namespace {
constexpr std::pair<ImageType, std::string_view> kTypes[] = {
    {ImageType::SIMPLE, "SIMPLE"},
    {ImageType::SLICED, "SLICED"},
    {ImageType::TILED, "TILED"},
    {ImageType::FILLED, "FILLED"},
};
constexpr std::pair<FillMethod, std::string_view> kMethods[] = {
    {FillMethod::HORIZONTAL, "HORIZONTAL"}, {FillMethod::VERTICAL, "VERTICAL"},
    {FillMethod::RADIAL_90, "RADIAL_90"},   {FillMethod::RADIAL_180, "RADIAL_180"},
    {FillMethod::RADIAL_360, "RADIAL_360"},
};
}  // namespace

std::string_view ToString(ImageType i_type) { return detail::NameOf(kTypes, i_type); }
bool Parse(std::string_view i_text, ImageType& o_type) { return detail::ValueOf(kTypes, i_text, o_type); }
std::string_view ToString(FillMethod i_method) { return detail::NameOf(kMethods, i_method); }
bool Parse(std::string_view i_text, FillMethod& o_method) { return detail::ValueOf(kMethods, i_text, o_method); }

void Image::SetFillAmount(float i_amount) {
  _fillAmount = std::isfinite(i_amount) ? Mathf::Clamp01(i_amount) : 0.f;
}

}  // namespace engine::ui
