#include "battle/rage_bar.hpp"

namespace rb {
void UIRageBar::Start() {}
void UIRageBar::Update() {}
void UIRageBar::OnDestroy() {}
void UIRageBar::OnClickRage() {}
void UIRageBar::StartBounce(bool) {}
void UIRageBar::SetActive(engine::Node*, bool) {}
}  // namespace rb
