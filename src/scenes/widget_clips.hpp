#pragma once
// Animator controllers and motions of the screens' widgets (the boss countdown's pulse ...).
// The clips are data of the scene; look::WidgetMotion turns their states into scale and offset.
#include <memory>

namespace engine {
class AnimatorController;
class Node;
}  // namespace engine

namespace rb {

class UIRageBar;

class WidgetClips {
 public:
  // "second1", "second2", "second3": a pulse each second, stronger as the time runs out.
  static std::shared_ptr<const engine::AnimatorController> BossCountController();
  // Gives i_node the countdown's animator and its motion.
  static void AddBossCountMotion(engine::Node* i_node);
  // "open" then "idle": the plate of a menu panel springs up each time the panel opens;
  // "close" (the trigger the panel's close sends) shrinks the plate and fades the panel
  // out over the close button's delay, after which the panel is hidden. A closing panel
  // takes no input: its buttons are off and taps pass through to what lies behind.
  static std::shared_ptr<const engine::AnimatorController> PanelOpenController();
  // The animator sits on i_panel (where the panels' close sends its trigger).
  static void AddPanelMotion(engine::Node* i_panel, engine::Node* i_plate);
  // The rage gauge bounces while it is full ("bounce", the bool "bouncing") and once when
  // rage starts ("bounceOnce"); connects the bar's StartBounce to the animator on i_node.
  static std::shared_ptr<const engine::AnimatorController> RageBounceController();
  // "idle" and "start" (the trigger "start"): the button pops in from small, overshooting.
  static std::shared_ptr<const engine::AnimatorController> PopInController();
  static void AddPopInMotion(engine::Node* i_node);
  // "normal" and "selected" (the bool "selected"): the chosen map pin or area button swells
  // and breathes.
  static std::shared_ptr<const engine::AnimatorController> SelectedController();
  static void AddSelectedMotion(engine::Node* i_node);
  static void AddRageBounceMotion(engine::Node* i_node, UIRageBar& i_bar);
  // "open" then "idle": the title's logo grows in from small as it fades in, overshooting a
  // little, then breathes slowly.
  static std::shared_ptr<const engine::AnimatorController> LogoController();
  static void AddLogoMotion(engine::Node* i_node);
};

}  // namespace rb
