#pragma once
// Dropdown: shows the chosen option in its caption; a tap opens the list of options in front
// of everything on its canvas, a tap on an option chooses it and closes the list, a tap
// anywhere else closes it without a change.
#include <string>
#include <vector>

#include "engine/event.hpp"
#include "engine/ui/selectable.hpp"

namespace engine::ui {

class Button;
class Text;

struct DropdownOption {
  std::string text;
  std::string image;  // sprite name, may be empty
};

class Dropdown : public Selectable {
 public:
  Text* captionText = nullptr;
  std::vector<DropdownOption> options;
  Event<int> onValueChanged;
  // Height of one row of the open list; the dropdown's own height when 0 or less.
  float itemHeight = 0.f;
  int itemFontSize = 24;

  int value() const { return _value; }
  // Kept within the options (0 with none); raises onValueChanged only on a change.
  void SetValue(int i_value);
  void SetValueWithoutNotify(int i_value);
  // The caption shows the text of the chosen option.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return _list != nullptr; }
  // The open list's row for option i_index (nullptr when closed or out of range).
  Button* ItemButton(int i_index) const;
  Node* listNode() const { return _list; }

  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;
  bool OnPointerClick(const PointerEventData& i_event) override;

 private:
  friend class DropdownListLink;
  void Set(int i_value, bool i_notify);
  void Forget();

  int _value = 0;
  Node* _list = nullptr;
  Node* _blocker = nullptr;
  std::vector<Button*> _items;
  class DropdownListLink* _link = nullptr;
};

}  // namespace engine::ui
