/*
 * Switches the frame rate as menu panels open and close, and shows or closes the panels.
 * Init_UIPanel schedules the slow rate; ResetSlowFrame cancels that pending call before restoring
 * the user's setting, so a late call cannot slow the game after closing.
 */
#include "ui/ui_panel.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "player/user_data.hpp"
#include "ui/ui_close_button.hpp"

namespace rb {

void UIPanel::Init_UIPanel() { Invoke(&UIPanel::SetSlowFrame, kSlowFrameDelay); }

void UIPanel::SetSlowFrame() {
  engine::Device::SetTargetFrameRate(kSlowFrameRate);
  engine::Device::SetVSyncCount(0);
}

void UIPanel::ResetSlowFrame() {
  // A panel closed before the slow frame rate set in leaves the frame rate alone.
  CancelInvoke();
  const UserData* user = UserData::Instance();
  // Without user data the rate falls back to 60, which also turns VSync on below.
  const int frameRate = user != nullptr ? user->TargetFrameRate() : 60;
  engine::Device::SetTargetFrameRate(frameRate);
  engine::Device::SetVSyncCount(frameRate > 59 ? 1 : 0);
}

bool UIPanel::IsClosing(const engine::Node* i_panel) {
  if (i_panel == nullptr || !i_panel->activeSelf()) return false;
  for (const UICloseButton* close : i_panel->GetComponentsInChildren<UICloseButton>(true)) {
    // The search also covers nested panels, so a closing button counts only if it targets this
    // very panel.
    if (close->IsClosing() && close->_objPanel == i_panel) return true;
  }
  return false;
}

void UIPanel::Open(engine::Node* i_panel) {
  if (i_panel == nullptr) return;
  if (IsClosing(i_panel)) i_panel->SetActive(false);
  i_panel->SetActive(true);
}

void UIPanel::PanelClose() {
  ResetSlowFrame();
  if (engine::Animator* anim = node()->GetComponent<engine::Animator>()) anim->SetTrigger(std::string(kCloseTrigger));
}

}  // namespace rb
