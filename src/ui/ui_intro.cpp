#include "ui/ui_intro.hpp"

#include <algorithm>

#include "data/initialize_manager.hpp"
#include "engine/log.hpp"
#include "engine/ui/button.hpp"
#include "ui/scene_changer.hpp"

namespace rb {

void UIIntro::Start() {
  engine::Log("UIIntro 2");
  InitializeManager::Init();
  if (_btnSkip != nullptr) _btnSkip->onClick.Add<&UIIntro::OnClickSkip>(this);
  Invoke(&UIIntro::AnimEnd, std::max(0.f, _delay - 1.f));
}

void UIIntro::AnimEnd() {
  // The timer and the skip button may both end the intro; the second does nothing.
  if (_isEnding) return;
  _isEnding = true;
  CancelInvoke(&UIIntro::AnimEnd);
  if (_btnSkip != nullptr) _btnSkip->interactable = false;
  _anim = "end";
  Invoke(&UIIntro::ChangeToNextSecne, kEndLength);
}

void UIIntro::ChangeToNextSecne() {
  if (SceneChanger* changer = SceneChanger::Instance()) changer->ChangeScene(SceneChanger::SCENETAG::GAME, 0.f);
}

void UIIntro::OnClickSkip() { AnimEnd(); }

}  // namespace rb
