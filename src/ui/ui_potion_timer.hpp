#pragma once
// The potion timers beside the skill bar. UIPanelBuff shows one slot's time left
// ("P : 01:05"); UIPanelBuffList stacks the running ones from the top and eases the skill
// bar down below them.
#include <array>

#include "engine/behaviour.hpp"
#include "engine/math.hpp"

namespace engine {
class Node;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace rb {

class UIPanelBuff : public engine::Behaviour {
 public:
  void Update() override;

  int _index = 0;
  engine::ui::Image* _icon = nullptr;
  engine::ui::Text* _text = nullptr;
};

class UIPanelBuffList : public engine::Behaviour {
 public:
  static constexpr int kSlots = 3;
  static constexpr float kPanelX = 100.f;
  static constexpr float kEase = 0.1f;

  // The three timers under i_parent (anchored at its top-left corner); i_skillBar is the
  // frame they push down (may be null).
  static UIPanelBuffList* Build(engine::Node* i_parent, engine::Node* i_skillBar);

  void Update() override;

  std::array<UIPanelBuff*, kSlots> _panelBuff{};
  std::array<engine::Node*, kSlots> _rtBuff{};
  engine::Node* _rtSkill = nullptr;
  engine::Vec3 vPosSkill{50.f, -170.f, 0.f};
};

}  // namespace rb
