#pragma once
// Animator controllers and motions of the screens' widgets (the boss countdown's pulse ...).
// The clips are data of the scene; look::WidgetMotion turns their states into scale and offset.
#include <memory>

namespace engine {
class AnimatorController;
class Node;
}  // namespace engine

namespace rb {

class WidgetClips {
 public:
  // "second1", "second2", "second3": a pulse each second, stronger as the time runs out.
  static std::shared_ptr<const engine::AnimatorController> BossCountController();
  // Gives i_node the countdown's animator and its motion.
  static void AddBossCountMotion(engine::Node* i_node);
  // "open" then "idle": the plate of a menu panel springs up each time the panel opens.
  static std::shared_ptr<const engine::AnimatorController> PanelOpenController();
  static void AddPanelOpenMotion(engine::Node* i_plate);
};

}  // namespace rb
