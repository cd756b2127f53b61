#pragma once
// Graphic: what Image and Text share. A graphic draws in its node's rect, in its colour
// times the tint its button gives it (pressed, disabled) times the alpha of the canvas
// groups above it. Only graphics with raycastTarget catch the pointer.
#include <string_view>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine::ui {

// Normal, or the grey look of things that cannot be bought yet.
enum class UIMaterial { DEFAULT = 0, GREY = 1 };
std::string_view ToString(UIMaterial i_material);
bool Parse(std::string_view i_text, UIMaterial& o_material);

class Image;
class Text;

class Graphic : public Behaviour {
 public:
  static constexpr ComponentKind kKind = ComponentKind::GRAPHIC;
  Graphic() : Behaviour(kKind) {}

  // The concrete graphic, without a cast per widget and frame.
  virtual Image* AsImage() { return nullptr; }
  virtual Text* AsText() { return nullptr; }

  Color color = Color::white();
  bool raycastTarget = true;
  UIMaterial material = UIMaterial::DEFAULT;

  // Set by the selectable whose target this graphic is; white otherwise.
  Color tint = Color::white();

  // colour x tint, with the alpha of the canvas groups above.
  Color EffectiveColor() const;
};

}  // namespace engine::ui
