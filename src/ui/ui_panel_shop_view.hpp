#pragma once
// The shop panel's widgets: four tabs (rubies, potions, gold and ads, costumes), each
// priced entry with its buy enabler, the ruby count at the top, and the house ad.
namespace engine {
class Node;
}

namespace rb {

class UIPanelShopView {
 public:
  // The shop under i_parent (hidden by the caller until its menu entry opens it).
  static engine::Node* Build(engine::Node* i_parent);
};

}  // namespace rb
