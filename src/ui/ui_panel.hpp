#pragma once
// UIPanel: the base of the large menu panels. While a panel is open the game drops to 30
// frames a second (1.6 s after it opened, so a quick look never slows anything); closing
// it restores the user's frame rate. A derived panel calls Init_UIPanel() when it becomes
// active (OnEnable) and its PanelClose handler calls ResetSlowFrame() and then fires its
// animator's trigger "close"; the base PanelClose does exactly that.
#include <string_view>

#include "engine/behaviour.hpp"

namespace engine {
class Node;
}

namespace rb {

// A component that answers the close button's "PanelClose" message.
class IPanelCloseReceiver {
 public:
  virtual ~IPanelCloseReceiver() = default;
  virtual void PanelClose() = 0;
};

class UIPanel : public engine::Behaviour, public IPanelCloseReceiver {
 public:
  static constexpr float kSlowFrameDelay = 1.6f;
  static constexpr int kSlowFrameRate = 30;
  static constexpr std::string_view kCloseTrigger = "close";

  void Init_UIPanel();
  void SetSlowFrame();
  void ResetSlowFrame();
  // ResetSlowFrame, then the trigger "close" on the animator of the panel's node (if any).
  void PanelClose() override;

  // Shows i_panel. One still playing its close (its close button pressed, not yet hidden)
  // is shown afresh: hidden and shown again, so its opening plays and nothing hides it.
  static void Open(engine::Node* i_panel);
  static bool IsClosing(const engine::Node* i_panel);
};

}  // namespace rb
