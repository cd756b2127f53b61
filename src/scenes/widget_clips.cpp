/*
 * Supplies widgets with an animator controller and the motion keys that go with its states. The
 * state's name is the link: an Animator moves between states, and the WidgetMotion plays the keys
 * set under the same name, so a rename must be made in both places. Each controller is built on
 * first use and then shared as const by all widgets of its kind, while each widget gets its own
 * Animator. Panels also get a receiver that starts the close clip and cuts input.
 */
#include "scenes/widget_clips.hpp"

#include <array>
#include <string>
#include <vector>

#include "battle/rage_bar.hpp"
#include "engine/animator.hpp"
#include "engine/node.hpp"
#include "engine/ui/canvas.hpp"
#include "look/widget_motion.hpp"
#include "ui/ui_close_button.hpp"
#include "ui/ui_panel.hpp"

namespace rb {

namespace {

// The one string serves as state, clip, trigger and motion name, so code that fires the pulse must
// use exactly this spelling.
struct Pulse {
  const char* state;
  float peak;  // scale at the top of the pulse
};

// Calm at first, urgent in the last seconds.
constexpr std::array<Pulse, 3> kBossPulses{{{"second1", 1.06f}, {"second2", 1.14f}, {"second3", 1.28f}}};
// Each length is used both for the state and for the last key of its motion, so the two end
// together. Keys in between are plain seconds and must stay below the length, as 0.12 does here.
constexpr float kPulseLength = 0.5f;
constexpr float kOpenLength = 0.25f;
// The close button hides the panel this long after the press.
constexpr float kCloseLength = UICloseButton::kCloseDelay;
constexpr float kBounceLength = 0.6f;
constexpr float kSelectedLength = 1.2f;
constexpr float kPopLength = 0.35f;
constexpr float kLogoOpenLength = 0.8f;
constexpr float kLogoBreathLength = 2.4f;

// On a panel: its close plays the close clip and stops its input; it is whole again when shown.
class PanelCloseMotion : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  // Input stops at the press, not at the end of the clip, so a second tap cannot reach a button
  // while the panel fades. Without an Animator the input is still cut.
  void PanelClose() override {
    if (auto* anim = node()->GetComponent<engine::Animator>()) anim->SetTrigger(UIPanel::kCloseTrigger);
    SetInput(false);
  }
  // PanelClose leaves the input off, so without this a panel closed once would come back with dead
  // buttons.
  void OnEnable() override { SetInput(true); }

 private:
  // Both flags go together: interactable turns the buttons off, blocksRaycasts decides whether the
  // panel still catches taps. Without a CanvasGroup this does nothing.
  void SetInput(bool i_on) {
    if (auto* group = node()->GetComponent<engine::ui::CanvasGroup>()) {
      group->interactable = i_on;
      group->blocksRaycasts = i_on;
    }
  }
};

}  // namespace

std::shared_ptr<const engine::AnimatorController> WidgetClips::BossCountController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("idle", {"idle", 1.f, true});
    for (const Pulse& pulse : kBossPulses) {
      c->AddState(pulse.state, {pulse.state, kPulseLength, false});
      // Reachable from any state, so the next second's pulse can cut into one still running.
      c->AddAnyStateTransition(pulse.state).Trigger(pulse.state);
      // Exit time counts in clip lengths: 1 means after the full 0.5 seconds.
      c->AddTransition(pulse.state, "idle").ExitTime(1.f);
    }
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddBossCountMotion(engine::Node* i_node) {
  i_node->AddComponent<engine::Animator>()->SetController(BossCountController());
  auto* motion = i_node->AddComponent<look::WidgetMotion>();
  for (const Pulse& pulse : kBossPulses) {
    // For "second3" the scale jumps from 1 to 1.28 in 0.12 seconds and takes the other 0.38 to
    // sink back. Ending at 1 matters because "idle" has no keys of its own.
    motion->SetMotion(pulse.state, {{0.f, 1.f}, {0.12f, pulse.peak}, {kPulseLength, 1.f}});
  }
}

std::shared_ptr<const engine::AnimatorController> WidgetClips::PanelOpenController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("open", {"open", kOpenLength, false});
    c->AddState("idle", {"idle", 1.f, true});
    // Held at its end until the panel is hidden; showing the panel starts at "open" again.
    c->AddState("close", {"close", kCloseLength, false});
    c->AddTransition("open", "idle").ExitTime(1.f);
    // NoSelf keeps a repeated close trigger from restarting the clip, which would bring a
    // half-faded panel back to full.
    c->AddAnyStateTransition("close").Trigger(std::string(UIPanel::kCloseTrigger)).NoSelf();
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddPanelMotion(engine::Node* i_panel, engine::Node* i_plate) {
  auto* anim = i_panel->AddComponent<engine::Animator>();
  anim->SetController(PanelOpenController());
  // Added before PanelCloseMotion, whose OnEnable looks for this group.
  i_panel->AddComponent<engine::ui::CanvasGroup>();
  i_panel->AddComponent<PanelCloseMotion>();
  // The whole panel (its dimmed backdrop too) fades as it closes ...
  auto* fade = i_panel->AddComponent<look::WidgetMotion>();
  // A key holds time, scale, offset and alpha. The scale stays 1 here, so the backdrop fades
  // without shrinking, and alpha reaches 0 just as the close button's delay runs out.
  fade->SetMotion("close", {{0.f, 1.f, {}, 1.f}, {kCloseLength, 1.f, {}, 0.f}});
  // ... while the plate springs up on opening and sinks away on closing.
  auto* plate = i_plate->AddComponent<look::WidgetMotion>();
  // The plate has no animator of its own and follows the states of the panel's.
  plate->SetSource(anim);
  plate->SetMotion("open", {{0.f, 0.82f}, {0.16f, 1.04f}, {kOpenLength, 1.f}});
  plate->SetMotion("close", {{0.f, 1.f}, {0.08f, 1.03f}, {kCloseLength, 0.8f}});
}

std::shared_ptr<const engine::AnimatorController> WidgetClips::RageBounceController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("idle", {"idle", 1.f, true});
    c->AddState("bounce", {"bounce", kBounceLength, true});
    c->AddState("bounceOnce", {"bounceOnce", kBounceLength, false});
    c->AddAnyStateTransition("bounceOnce").Trigger("bounceOnce");
    // The bool stays true during the whole bounce, so without NoSelf this transition would keep
    // restarting the clip at its first key.
    c->AddAnyStateTransition("bounce").If("bouncing").NoSelf();
    // No exit time: the loop is left as soon as the bool drops, even in the middle of a hop.
    c->AddTransition("bounce", "idle").If("bouncing", false);
    c->AddTransition("bounceOnce", "idle").ExitTime(1.f);
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddRageBounceMotion(engine::Node* i_node, UIRageBar& i_bar) {
  auto* anim = i_node->AddComponent<engine::Animator>();
  anim->SetController(RageBounceController());
  // Up and a little larger, then a squash as it lands.
  const std::vector<look::MotionKey> hop{{0.f, 1.f, {0.f, 0.f}},
                                         {0.25f, 1.08f, {0.f, 18.f}},
                                         {0.45f, 0.96f, {0.f, 0.f}},
                                         {kBounceLength, 1.f, {0.f, 0.f}}};
  auto* motion = i_node->AddComponent<look::WidgetMotion>();
  // The hop begins and ends at scale 1 with no offset, so "bounce" loops without a jump.
  motion->SetMotion("bounce", hop);
  motion->SetMotion("bounceOnce", hop);
  // True starts the endless bounce; false ends it and adds a single hop. The bool is cleared
  // before the trigger is set, since a bool still true would pull "bounceOnce" back into "bounce".
  // The animator is captured by pointer, so i_node must live as long as the bar can call this.
  i_bar._actBounce = [anim](bool i_isStart) {
    anim->SetBool("bouncing", i_isStart);
    if (!i_isStart) anim->SetTrigger("bounceOnce");
  };
}

std::shared_ptr<const engine::AnimatorController> WidgetClips::SelectedController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("normal", {"normal", 1.f, true});
    c->AddState("selected", {"selected", kSelectedLength, true});
    // Driven by a bool alone, so the look follows the choice at once in both directions.
    c->AddTransition("normal", "selected").If("selected");
    c->AddTransition("selected", "normal").If("selected", false);
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddSelectedMotion(engine::Node* i_node) {
  i_node->AddComponent<engine::Animator>()->SetController(SelectedController());
  // Swells from 1.15 to 1.28 at 0.6 seconds and back at 1.2; equal ends keep the loop smooth.
  i_node->AddComponent<look::WidgetMotion>()->SetMotion(
      "selected", {{0.f, 1.15f}, {kSelectedLength * 0.5f, 1.28f}, {kSelectedLength, 1.15f}});
}

std::shared_ptr<const engine::AnimatorController> WidgetClips::PopInController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    // "idle" comes first, so the button rests until "start" is triggered, unlike the panel and the
    // logo, which begin with "open".
    c->AddState("idle", {"idle", 1.f, true});
    c->AddState("start", {"start", kPopLength, false});
    c->AddAnyStateTransition("start").Trigger("start");
    c->AddTransition("start", "idle").ExitTime(1.f);
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddPopInMotion(engine::Node* i_node) {
  i_node->AddComponent<engine::Animator>()->SetController(PopInController());
  i_node->AddComponent<look::WidgetMotion>()->SetMotion("start", {{0.f, 0.3f}, {0.2f, 1.15f}, {kPopLength, 1.f}});
}

std::shared_ptr<const engine::AnimatorController> WidgetClips::LogoController() {
  static const std::shared_ptr<const engine::AnimatorController> s_controller = [] {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("open", {"open", kLogoOpenLength, false});
    // This idle state has keys of its own, so its length is the breath's 2.4 seconds.
    c->AddState("idle", {"idle", kLogoBreathLength, true});
    c->AddTransition("open", "idle").ExitTime(1.f);
    return c;
  }();
  return s_controller;
}

void WidgetClips::AddLogoMotion(engine::Node* i_node) {
  i_node->AddComponent<engine::Animator>()->SetController(LogoController());
  // Only the widgets with alpha keys, the logo and the panel, get a CanvasGroup for the fade.
  i_node->AddComponent<engine::ui::CanvasGroup>();
  auto* motion = i_node->AddComponent<look::WidgetMotion>();
  // Fully opaque at 0.45 seconds, at the top of the overshoot; it settles at 1, where the
  // breathing starts.
  motion->SetMotion("open", {{0.f, 0.3f, {}, 0.f}, {0.45f, 1.08f, {}, 1.f}, {kLogoOpenLength, 1.f, {}, 1.f}});
  motion->SetMotion("idle", {{0.f, 1.f}, {kLogoBreathLength * 0.5f, 1.03f}, {kLogoBreathLength, 1.f}});
}

}  // namespace rb
