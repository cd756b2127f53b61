#pragma once
// Image: a sprite by name ("Image/CoinGold"), tinted by its colour. A FILLED image shows
// only fillAmount of itself: from the left (HORIZONTAL, fillOrigin 0) or right (1), from the
// bottom (VERTICAL, 0) or top (1), or as a pie (RADIAL_*) starting at fillOrigin and turning
// clockwise or not. An empty sprite name draws a plain rectangle in the colour.
#include <string>
#include <string_view>

#include "engine/ui/graphic.hpp"

namespace engine::ui {

enum class ImageType { SIMPLE = 0, SLICED = 1, TILED = 2, FILLED = 3 };
std::string_view ToString(ImageType i_type);
bool Parse(std::string_view i_text, ImageType& o_type);

enum class FillMethod { HORIZONTAL = 0, VERTICAL = 1, RADIAL_90 = 2, RADIAL_180 = 3, RADIAL_360 = 4 };
std::string_view ToString(FillMethod i_method);
bool Parse(std::string_view i_text, FillMethod& o_method);

class Image : public Graphic {
 public:
  Image* AsImage() override { return this; }
  std::string sprite;
  ImageType type = ImageType::SIMPLE;
  FillMethod fillMethod = FillMethod::HORIZONTAL;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  float fillAmount() const { return _fillAmount; }
  // Kept within 0..1.
  void SetFillAmount(float i_amount);

 private:
  float _fillAmount = 1.f;
};

}  // namespace engine::ui
