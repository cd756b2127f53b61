#pragma once
// The widgets of the rebirth panel: the coins a rebirth gives now, the damage bonus they
// add, the bar toward the next coin, and the rebirth and cancel buttons wired to
// UIPanelRebirth.
namespace engine {
class Node;
}

namespace rb {

class UIPanelRebirthView {
 public:
  // The whole panel under i_parent (hidden by the caller).
  static engine::Node* Build(engine::Node* i_parent);
};

}  // namespace rb
