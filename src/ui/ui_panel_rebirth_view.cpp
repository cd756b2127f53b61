/*
 * Builds the widget tree of the rebirth panel in code and hands the finished widgets to a
 * UIPanelRebirth component. The order is frame, texts and bar, buttons, then the component, whose
 * fields are set before the first UpdateCoin fills in the values. The tree holds only fixed texts
 * and layout; the changing numbers come from the component.
 */
#include "ui/ui_panel_rebirth_view.hpp"

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_rebirth.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

engine::Node* UIPanelRebirthView::Build(engine::Node* i_parent) {
  using engine::Color;
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelRebirth", engine::Localization::Get("MENU_REBIRTH"));
  // The plate is smaller than the other panels: a question, not a list.
  frame.back->rect().anchorMin = {0.5f, 0.5f};
  // Both anchors sit at the centre of the parent, so sizeDelta is the plate's real size, 640 by
  // 760, and the offset lifts it by 40.
  frame.back->rect().anchorMax = {0.5f, 0.5f};
  frame.back->rect().anchoredPosition = {0.f, 40.f};
  frame.back->rect().sizeDelta = {640.f, 760.f};
  engine::Node* back = frame.back;

  // Stretched across the plate with -60 as width delta, which leaves 640 - 60 = 580 for the text.
  // Translations can be longer than that, hence the wrapping.
  engine::ui::Text* info = uiw::AddText(uiw::Child(back, "TextInfo", {0.f, 1.f}, {1.f, 1.f}, {0.f, -170.f}, {-60.f, 140.f}),
                                        26, {0.85f, 0.85f, 0.9f, 1.f}, engine::Localization::Get("TEXT_REBIRTH_INFO"));
  info->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;

  engine::Node* coins = uiw::Child(back, "Coins", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -310.f}, {560.f, 90.f});
  // Decoration only: with raycastTarget off, the strip and its icon take no pointer input.
  uiw::AddImage(coins, "UI/PanelDark", {0.f, 0.f, 0.f, 0.4f})->raycastTarget = false;
  uiw::AddImage(uiw::Child(coins, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {60.f, 0.f}, {70.f, 70.f}), "Image/CoinRevive",
                Color::white())
      ->raycastTarget = false;
  // Stretched over the 560 wide strip with a delta of -260, so the number gets 300 and leaves room
  // for the icon on the left and the rate on the right.
  engine::ui::Text* coinText = uiw::AddText(uiw::Child(coins, "TextCoin", {0.f, 0.f}, {1.f, 1.f}, {40.f, 0.f}, {-260.f, 0.f}),
                                            48, {0.85f, 0.6f, 1.f, 1.f});
  coinText->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  engine::ui::Text* rateText = uiw::AddText(uiw::Child(coins, "TextRate", {1.f, 0.f}, {1.f, 1.f}, {-90.f, 0.f}, {160.f, 0.f}),
                                            32, {0.4f, 1.f, 0.5f, 1.f});

  engine::ui::Text* nextLabel =
      uiw::AddText(uiw::Child(back, "TextNext", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -400.f}, {560.f, 36.f}), 24,
                   {0.85f, 0.85f, 0.9f, 1.f}, engine::Localization::Get("TEXT_REBIRTH_NEXT"));
  nextLabel->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  engine::Node* bar = uiw::Child(back, "SliderNext", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -445.f}, {560.f, 36.f});
  engine::ui::Slider* slider = uiw::AddBar(bar, {0.1f, 0.08f, 0.14f, 1.f}, {0.7f, 0.45f, 1.f, 1.f});
  // A child that fills the bar, so the percentage is laid over the bar and follows its size.
  engine::ui::Text* percent = uiw::AddText(uiw::Fill(bar, "TextNextPercent"), 26, Color::white());

  // The button centres lie 280 apart and each button is 240 wide, which leaves a gap of 40 between
  // rebirth and cancel.
  engine::Node* rebirth = uiw::Child(back, "BtnRebirth", {0.5f, 0.f}, {0.5f, 0.f}, {-140.f, 110.f}, {240.f, 110.f});
  engine::ui::Button* rebirthButton = uiw::AddButton(rebirth, "UI/Button", {0.75f, 0.45f, 1.f, 1.f},
                                                     engine::Localization::Get("TEXT_REVIVE"), 34);
  engine::Node* cancel = uiw::Child(back, "BtnCancel", {0.5f, 0.f}, {0.5f, 0.f}, {140.f, 110.f}, {240.f, 110.f});
  engine::ui::Button* cancelButton = uiw::AddButton(cancel, "UI/Button", {0.45f, 0.45f, 0.52f, 1.f},
                                                    engine::Localization::Get("TEXT_CANCEL"), 34);

  // UpdateCoin skips widgets that are null, so a field left out here raises no error: its value
  // would simply stay blank. Keep these assignments ahead of the UpdateCoin call below.
  auto* panel = frame.panel->AddComponent<UIPanelRebirth>();
  panel->_btnRebirth = rebirthButton;
  panel->_textCoin = coinText;
  panel->_textRate = rateText;
  panel->_sliderNext = slider;
  panel->_textNextPercent = percent;
  rebirthButton->onClick.Add<&UIPanelRebirth::OnClickRebirth>(panel);
  cancelButton->onClick.Add<&UIPanelRebirth::OnClickCancel>(panel);
  // Fills the texts, the bar and the button state right away, so the panel has valid content
  // before it is first shown.
  panel->UpdateCoin();
  return frame.panel;
}

}  // namespace rb
