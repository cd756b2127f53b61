/*
 * Shows the running buffs as a stack of rows with icon and remaining time, and moves the skill bar
 * to suit the number of rows. Build creates one hidden row per buff slot and returns the list that
 * manages them. Each frame the list shows the rows whose slot has time left, packs them without
 * gaps and hides the rest, while a visible row refreshes its own text. Both read the slots from
 * UserData and never change them.
 */
#include "ui/ui_potion_timer.hpp"

#include "engine/node.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "player/buff_data.hpp"
#include "player/user_data.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

// Indexed by buff slot, like kColors. If kSlots grows, add an entry to both: a shorter list still
// compiles and leaves a null icon path.
constexpr std::array<const char*, UIPanelBuffList::kSlots> kIcons{"Image/Potion/bottle_fire", "Image/Potion/bottle_leaf",
                                                                  "Image/CoinGold"};
constexpr std::array<engine::Color, UIPanelBuffList::kSlots> kColors{
    engine::Color{1.f, 0.55f, 0.45f, 1.f}, engine::Color{0.55f, 1.f, 0.6f, 1.f}, engine::Color{1.f, 0.85f, 0.3f, 1.f}};

// Null without user data; both callers treat that like a slot that has run out.
const BuffData* Slot(int i_index) {
  UserData* user = UserData::Instance();
  return user != nullptr ? user->GetBuffData(i_index) : nullptr;
}

}  // namespace

void UIPanelBuff::Update() {
  const BuffData* slot = Slot(_index);
  // An empty slot keeps its last text; the list hides its panel anyway.
  if (slot == nullptr || slot->Time() <= 0.f || _text == nullptr) return;
  _text->SetText(slot->TimerText());
}

UIPanelBuffList* UIPanelBuffList::Build(engine::Node* i_parent, engine::Node* i_skillBar) {
  engine::Node* root = uiw::Child(i_parent, "PanelBuffList", {0.f, 1.f}, {0.f, 1.f}, {}, {0.f, 0.f});
  auto* list = root->AddComponent<UIPanelBuffList>();
  for (int i = 0; i < kSlots; ++i) {
    const auto slot = static_cast<std::size_t>(i);
    // The rows hang on i_parent beside the list's own node, so hiding a row never stops the list's
    // Update, which has to show it again.
    engine::Node* panel = uiw::Child(i_parent, "PanelBuff" + std::to_string(i), {0.f, 1.f}, {0.f, 1.f},
                                     {kPanelX, BuffData::PanelY(i)}, {170.f, 36.f});
    uiw::AddImage(panel, "UI/PanelDark", {0.f, 0.f, 0.f, 0.55f})->raycastTarget = false;
    auto* buff = panel->AddComponent<UIPanelBuff>();
    buff->_index = i;
    buff->_icon = uiw::AddImage(uiw::Child(panel, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {18.f, 0.f}, {30.f, 30.f}),
                                kIcons[slot], engine::Color::white());
    buff->_icon->raycastTarget = false;
    // Stretched over the row but 40 narrower, so 130 of the 170 remain for the text beside the
    // icon.
    buff->_text = uiw::AddText(uiw::Child(panel, "Text", {0.f, 0.f}, {1.f, 1.f}, {18.f, 0.f}, {-40.f, 0.f}), 24,
                               kColors[slot]);
    buff->_text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    panel->SetActive(false);
    list->_panelBuff[slot] = buff;
    list->_rtBuff[slot] = panel;
  }
  list->_rtSkill = i_skillBar;
  // Puts the bar at its resting place at once; from then on Update eases it. A null bar is allowed
  // and skipped in both places.
  if (i_skillBar != nullptr) i_skillBar->rect().anchoredPosition = {list->vPosSkill.x, list->vPosSkill.y};
  return list;
}

void UIPanelBuffList::Update() {
  int shown = 0;
  for (int i = 0; i < kSlots; ++i) {
    engine::Node* panel = _rtBuff[static_cast<std::size_t>(i)];
    if (panel == nullptr) continue;
    const BuffData* slot = Slot(i);
    if (slot != nullptr && slot->Time() > 0.f) {
      // Placed by the count of rows shown so far, not by slot: if only slots 0 and 2 run, slot 2
      // moves up to the place of row 1.
      panel->rect().anchoredPosition = {kPanelX, BuffData::PanelY(shown)};
      if (!panel->activeSelf()) {
        panel->SetActive(true);
        // No blank frame before the timer's own update.
        if (UIPanelBuff* buff = _panelBuff[static_cast<std::size_t>(i)]) buff->Update();
      }
      ++shown;
    } else {
      panel->SetActive(false);
    }
  }
  if (_rtSkill != nullptr) {
    engine::Vec2& pos = _rtSkill->rect().anchoredPosition;
    // Covers the fraction kEase of the remaining distance each frame, so the bar slows down as it
    // nears the target. With no row shown the target is the one for 0. Only y glides; x is set
    // back to its fixed value.
    pos.y += (BuffData::SkillBarTargetY(shown) - pos.y) * kEase;
    pos.x = vPosSkill.x;
  }
}

}  // namespace rb
