#pragma once
// Small helpers the screen builders share: a child widget node with its rect, and the
// usual components on it. Positions follow RectData (y up from the anchor).
#include <string>

#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb::uiw {

// The kept event system that turns the pointer into clicks; made once.
void EnsureEventSystem();
// A root canvas node (720 x 1280) drawn at i_sortOrder.
engine::Node* NewCanvas(const std::string& i_name, int i_sortOrder);

// A widget node under i_parent with anchors, anchored position and size.
engine::Node* Child(engine::Node* i_parent, const std::string& i_name, engine::Vec2 i_anchorMin,
                    engine::Vec2 i_anchorMax, engine::Vec2 i_position, engine::Vec2 i_size);
// Anchored at the parent's centre.
engine::Node* Centred(engine::Node* i_parent, const std::string& i_name, engine::Vec2 i_position,
                      engine::Vec2 i_size);
// Covers the whole parent.
engine::Node* Fill(engine::Node* i_parent, const std::string& i_name);

engine::ui::Image* AddImage(engine::Node* i_node, const std::string& i_sprite, engine::Color i_color);
engine::ui::Text* AddText(engine::Node* i_node, int i_size, engine::Color i_color,
                          const std::string& i_text = {});
// A button with a background picture and, when i_caption is not empty, a caption.
engine::ui::Button* AddButton(engine::Node* i_node, const std::string& i_sprite, engine::Color i_color,
                              const std::string& i_caption = {}, int i_captionSize = 30);
// A horizontal slider with a fill under i_node; shows 0..1.
engine::ui::Slider* AddBar(engine::Node* i_node, engine::Color i_back, engine::Color i_fill);

}  // namespace rb::uiw
