#include "ui/ui_panel.hpp"

#include <string>

#include "engine/animator.hpp"
#include "engine/device.hpp"
#include "engine/node.hpp"
#include "player/user_data.hpp"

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
  const int frameRate = user != nullptr ? user->TargetFrameRate() : 60;
  engine::Device::SetTargetFrameRate(frameRate);
  engine::Device::SetVSyncCount(frameRate > 59 ? 1 : 0);
}

void UIPanel::PanelClose() {
  ResetSlowFrame();
  if (engine::Animator* anim = node()->GetComponent<engine::Animator>()) anim->SetTrigger(std::string(kCloseTrigger));
}

}  // namespace rb
