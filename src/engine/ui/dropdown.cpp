/*
 * Opens a temporary widget tree for a list of options and tears it down again. Show builds a
 * blocker under the root canvas, the list inside it and one button per option; Hide destroys the
 * blocker, whose descendants are the list and its rows. The pointers into that tree are dropped
 * together by Forget, and the list pointer alone decides whether the dropdown counts as open. Each
 * change of the value passes through Set.
 */
#include "engine/ui/dropdown.hpp"

#include <algorithm>
#include <string>

#include "engine/node.hpp"
#include "engine/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect.hpp"
#include "engine/ui/text.hpp"

namespace engine::ui {

// Lives on the open list's blocker so that the dropdown hears when the list goes away by other means
// (a scene load), and the list when the dropdown goes first.
class DropdownListLink : public Behaviour {
 public:
  Dropdown* owner = nullptr;
  // Only drops the dropdown's pointers, since the nodes are already going away here. Hide clears
  // owner first, so its own teardown does not come back through this call.
  void OnDestroy() override {
    if (owner != nullptr) owner->Forget();
  }
};

void Dropdown::Set(int i_value, bool i_notify) {
  const int count = static_cast<int>(options.size());
  // With three options, 7 becomes 2 and -1 becomes 0. The empty case is split off because clamp
  // needs an upper bound that is not below the lower one.
  const int v = count == 0 ? 0 : std::clamp(i_value, 0, count - 1);
  const bool changed = v != _value;
  // Stored before the event is raised, so listeners already read the new value.
  _value = v;
  RefreshShownValue();
  if (changed && i_notify) onValueChanged.Raise(_value);
}

void Dropdown::SetValue(int i_value) { Set(i_value, true); }
void Dropdown::SetValueWithoutNotify(int i_value) { Set(i_value, false); }

void Dropdown::RefreshShownValue() {
  if (captionText == nullptr) return;
  // The options may have been replaced since the value was set; an index beyond them shows an
  // empty caption.
  const bool valid = _value >= 0 && _value < static_cast<int>(options.size());
  captionText->SetText(valid ? options[static_cast<std::size_t>(_value)].text : std::string());
}

void Dropdown::Start() { RefreshShownValue(); }

Button* Dropdown::ItemButton(int i_index) const {
  if (i_index < 0 || i_index >= static_cast<int>(_items.size())) return nullptr;
  return _items[static_cast<std::size_t>(i_index)];
}

void Dropdown::Show() {
  if (IsExpanded() || !IsInteractable() || options.empty()) return;
  Canvas* canvas = Canvas::RootOf(node());
  Node* layer = canvas != nullptr ? canvas->node() : node()->root();
  const Vec2 layerSize = LocalSizeOf(layer);
  const Rect self = RectOf(node());
  const float rowHeight = itemHeight > 0.f ? itemHeight : std::max(self.h, 1.f);
  const float listHeight = rowHeight * static_cast<float>(options.size());

  // A clear full-canvas catcher holds the list: a tap beside the list closes it.
  _blocker = world().CreateNode("Dropdown Blocker", layer);
  RectData& b = _blocker->rect();
  b.anchorMin = {0.f, 0.f};
  b.anchorMax = {1.f, 1.f};
  b.sizeDelta = {0.f, 0.f};
  _blocker->AddComponent<Image>()->color = Color::clear();
  _blocker->AddComponent<Button>()->onClick.Add(this, [this] { Hide(); });
  _link = _blocker->AddComponent<DropdownListLink>();
  _link->owner = this;

  _list = world().CreateNode("Dropdown List", _blocker);
  RectData& l = _list->rect();
  l.anchorMin = {0.f, 1.f};
  l.anchorMax = {0.f, 1.f};
  l.pivot = {0.f, 1.f};
  l.sizeDelta = {self.w, listHeight};
  // Below the dropdown, or above it when the canvas ends first.
  const float top = self.yMax() + listHeight <= layerSize.y ? self.yMax() : std::max(0.f, self.y - listHeight);
  // With the anchor at the top left and y up, a downward offset is negative. On a canvas 1280
  // high, a dropdown at y 1200 with height 40 and a list of 160 would end at 1400, so top becomes
  // 1040 and the position -1040.
  l.anchoredPosition = {self.x, -top};
  _list->AddComponent<Image>()->color = Color::white();

  _items.clear();
  for (std::size_t i = 0; i < options.size(); ++i) {
    Node* row = world().CreateNode("Item " + std::to_string(i), _list);
    RectData& r = row->rect();
    r.anchorMin = {0.f, 1.f};
    r.anchorMax = {1.f, 1.f};
    r.pivot = {0.5f, 1.f};
    r.anchoredPosition = {0.f, -rowHeight * static_cast<float>(i)};
    r.sizeDelta = {0.f, rowHeight};
    auto* background = row->AddComponent<Image>();
    background->color = static_cast<int>(i) == _value ? Color{0.8f, 0.8f, 0.8f, 1.f} : Color::white();
    background->sprite = options[i].image;
    auto* button = row->AddComponent<Button>();
    const int index = static_cast<int>(i);
    // Closes before choosing, so listeners of onValueChanged find the dropdown already closed.
    button->onClick.Add(this, [this, index] {
      Hide();
      SetValue(index);
    });
    _items.push_back(button);

    Node* label = world().CreateNode("Item Label", row);
    RectData& t = label->rect();
    t.anchorMin = {0.f, 0.f};
    t.anchorMax = {1.f, 1.f};
    t.sizeDelta = {0.f, 0.f};
    auto* text = label->AddComponent<Text>();
    text->SetText(options[i].text);
    text->fontSize = itemFontSize;
    text->color = Color::black();
    text->alignment = TextAnchor::MIDDLE_CENTER;
    if (captionText != nullptr) text->font = captionText->font;
  }
}

void Dropdown::Forget() {
  _list = nullptr;
  _blocker = nullptr;
  _link = nullptr;
  _items.clear();
}

void Dropdown::Hide() {
  if (_blocker == nullptr) return;
  Node* popup = _blocker;
  if (_link != nullptr) _link->owner = nullptr;
  Forget();
  World::Destroy(popup);
}

// The open list lives under the canvas and not under this node, so it would stay on screen after
// the dropdown is disabled unless closed here.
void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

void Dropdown::OnDestroy() { Hide(); }

bool Dropdown::OnPointerClick(const PointerEventData&) {
  if (!IsInteractable()) return false;
  if (IsExpanded()) {
    Hide();
  } else {
    Show();
  }
  return true;
}

}  // namespace engine::ui
