#include "battle/treasure_box.hpp"

namespace rb {
float UITreasureBox::SpeedOf(BUGTYPE) { return 100.f; }
void UITreasureBox::Awake() {}
void UITreasureBox::Update() {}
void UITreasureBox::OnDestroy() {}
void UITreasureBox::SetBugType(BUGTYPE) {}
void UITreasureBox::OnClickTreasureBox() {}
void UITreasureBox::Deactive() {}
engine::Vec2 UITreasureBox::CanvasPosition() const { return {}; }
void UITreasureBox::Escape() {}
}  // namespace rb
