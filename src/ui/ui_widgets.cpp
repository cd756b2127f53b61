/*
 * Builds widget nodes in code, with small functions stacked on each other. NewCanvas makes a root,
 * Child makes a node with its rect under a parent, and Centred and Fill are Child with fixed
 * anchors. The Add functions then put components on a node the caller has already made, and return
 * the component so that the caller can adjust it.
 */
#include "ui/ui_widgets.hpp"

#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"

namespace rb::uiw {

void EnsureEventSystem() {
  // An event system made elsewhere counts too, so calling this for each canvas adds no second one.
  if (engine::ui::EventSystem::current() != nullptr) return;
  engine::Node* node = engine::World::Current().CreateNode("EventSystem");
  node->AddComponent<engine::ui::EventSystem>();
  engine::World::DontDestroyOnLoad(node);
}

engine::Node* NewCanvas(const std::string& i_name, int i_sortOrder) {
  EnsureEventSystem();
  engine::Node* root = engine::World::Current().CreateNode(i_name);
  root->AddComponent<engine::ui::Canvas>()->sortOrder = i_sortOrder;
  return root;
}

// The pivot is not set here; a caller that needs another one, as for a banner in a corner, sets it
// on the rect afterwards.
engine::Node* Child(engine::Node* i_parent, const std::string& i_name, engine::Vec2 i_anchorMin,
                    engine::Vec2 i_anchorMax, engine::Vec2 i_position, engine::Vec2 i_size) {
  engine::Node* node = engine::World::Current().CreateNode(i_name, i_parent);
  engine::RectData& r = node->rect();
  r.anchorMin = i_anchorMin;
  r.anchorMax = i_anchorMax;
  r.anchoredPosition = i_position;
  r.sizeDelta = i_size;
  return node;
}

engine::Node* Centred(engine::Node* i_parent, const std::string& i_name, engine::Vec2 i_position,
                      engine::Vec2 i_size) {
  return Child(i_parent, i_name, {0.5f, 0.5f}, {0.5f, 0.5f}, i_position, i_size);
}

// With the anchors on opposite corners the size is an addition to the parent's, so zero means
// exactly as large, and the node follows when the parent is resized.
engine::Node* Fill(engine::Node* i_parent, const std::string& i_name) {
  return Child(i_parent, i_name, {0.f, 0.f}, {1.f, 1.f}, {}, {});
}

engine::ui::Image* AddImage(engine::Node* i_node, const std::string& i_sprite, engine::Color i_color) {
  auto* image = i_node->AddComponent<engine::ui::Image>();
  image->sprite = i_sprite;
  image->color = i_color;
  return image;
}

engine::ui::Text* AddText(engine::Node* i_node, int i_size, engine::Color i_color, const std::string& i_text) {
  auto* text = i_node->AddComponent<engine::ui::Text>();
  text->fontSize = i_size;
  text->color = i_color;
  text->alignment = engine::ui::TextAnchor::MIDDLE_CENTER;
  // Overflow both ways: a text longer than its rect runs past the edges and is not wrapped or cut,
  // so the rect serves for placing it.
  text->horizontalOverflow = engine::ui::HorizontalWrapMode::OVERFLOW;
  text->verticalOverflow = engine::ui::VerticalWrapMode::OVERFLOW;
  text->SetText(i_text);
  return text;
}

engine::ui::Button* AddButton(engine::Node* i_node, const std::string& i_sprite, engine::Color i_color,
                              const std::string& i_caption, int i_captionSize) {
  AddImage(i_node, i_sprite, i_color);
  auto* button = i_node->AddComponent<engine::ui::Button>();
  if (!i_caption.empty()) {
    // The caption sits on a child of its own, apart from the background image, and is white
    // whatever i_color is.
    AddText(Fill(i_node, "Text"), i_captionSize, engine::Color::white(), i_caption);
  }
  return button;
}

engine::ui::Slider* AddBar(engine::Node* i_node, engine::Color i_back, engine::Color i_fill) {
  // Neither picture takes taps, and the slider is not interactable, so the bar is display only and
  // its value comes from code.
  AddImage(i_node, "UI/BarBack", i_back)->raycastTarget = false;
  engine::Node* area = Fill(i_node, "FillArea");
  engine::Node* fill = Fill(area, "Fill");
  AddImage(fill, "UI/BarFill", i_fill)->raycastTarget = false;
  auto* slider = i_node->AddComponent<engine::ui::Slider>();
  slider->fillRect = fill;
  slider->interactable = false;
  slider->transition = engine::ui::SelectableTransition::NONE;
  return slider;
}

}  // namespace rb::uiw
