#pragma once
// The scene pieces of the Audience Network's native ads. The configuration format carries
// that network; this game creates no provider for it, so these only hold their fields.
#include <string>
#include <vector>

#include "engine/behaviour.hpp"

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace qor::ad {

// Marks a text field as the key of a native ad unit.
struct FbNativeKeyAttribute {};

class FbNativeIcon : public engine::Behaviour {
 public:
  std::string _key;
  engine::ui::Image* _iconImage = nullptr;
  engine::ui::Button* _targetButton = nullptr;
  std::string _defaultSprite;
  const std::string& Key() const { return _key; }
};

class FbNativeViewer : public engine::Behaviour {
 public:
  engine::ui::Image* _coverImage = nullptr;
  engine::ui::Image* _iconImage = nullptr;
  std::vector<engine::ui::Button*> _targetButtons;
  void OnClick() {}
};

}  // namespace qor::ad
