#include "scenes/side_scenes.hpp"

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_panel_fade_start.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_revive_skill.hpp"
#include "ui/ui_rebirth.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

void ClothScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void ClothScene::Build(engine::World&) {
  engine::Node* canvas = uiw::NewCanvas("ClothCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/ClothBack", {0.16f, 0.12f, 0.2f, 1.f});
  uiw::AddText(uiw::Child(canvas, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -60.f}, {0.f, 80.f}), 48,
               {1.f, 0.82f, 0.25f, 1.f}, engine::Localization::Get("MENU_CLOTH"));
  engine::ui::Text* crystal = uiw::AddText(
      uiw::Child(canvas, "TextCrystal", {1.f, 1.f}, {1.f, 1.f}, {-120.f, -60.f}, {200.f, 50.f}), 30, {0.55f, 0.85f, 1.f, 1.f});
  engine::Node* list = uiw::Child(canvas, "List", {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {-40.f, -360.f});
  engine::Node* back = uiw::Child(canvas, "BtnBack", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 100.f}, {260.f, 90.f});
  engine::ui::Button* button =
      uiw::AddButton(back, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, engine::Localization::Get("TEXT_BACK"));
  auto* room = canvas->AddComponent<UIClothRoom>();
  room->_trList = list;
  room->_textCrystal = crystal;
  button->onClick.Add<&UIClothRoom::OnClickBack>(room);
}

void ReviveScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

void ReviveScene::Build(engine::World&) {
  using engine::Color;
  const Color kCoin{0.85f, 0.6f, 1.f, 1.f};
  engine::Node* canvas = uiw::NewCanvas("ReviveCanvas", 0);
  uiw::AddImage(uiw::Fill(canvas, "Back"), "UI/ReviveBack", {0.12f, 0.08f, 0.2f, 1.f});
  uiw::AddText(uiw::Child(canvas, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -70.f}, {0.f, 90.f}), 60, {1.f, 0.82f, 0.25f, 1.f},
               engine::Localization::Get("TEXT_REVIVE"));

  // The coins to spend, under the title.
  engine::Node* coins = uiw::Child(canvas, "Coins", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -165.f}, {420.f, 80.f});
  uiw::AddImage(coins, "UI/PanelDark", {0.f, 0.f, 0.f, 0.4f})->raycastTarget = false;
  uiw::AddImage(uiw::Child(coins, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {50.f, 0.f}, {60.f, 60.f}), "Image/CoinRevive",
                Color::white())
      ->raycastTarget = false;
  engine::ui::Text* coinText =
      uiw::AddText(uiw::Child(coins, "TextRebirthCoin", {0.f, 0.f}, {1.f, 1.f}, {40.f, 0.f}, {-100.f, 0.f}), 44, kCoin);

  // The revive panel: the page header, the page switch, the skills of the page, the button.
  engine::Node* panel = uiw::Child(canvas, "PanelRevive", {0.f, 0.f}, {1.f, 1.f}, {0.f, -110.f}, {-24.f, -240.f});
  uiw::AddImage(panel, "UI/Panel", {0.11f, 0.1f, 0.15f, 0.98f});
  engine::Node* header = uiw::Child(panel, "Header", {0.f, 1.f}, {1.f, 1.f}, {0.f, -80.f}, {-30.f, 130.f});
  uiw::AddImage(header, "UI/PanelDark", {0.f, 0.f, 0.f, 0.35f})->raycastTarget = false;
  auto* head = header->AddComponent<UIPanelReviveHeader>();
  head->_imageIcon = uiw::AddImage(uiw::Child(header, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {65.f, 0.f}, {100.f, 100.f}), {},
                                   Color::white());
  head->_imageIcon->raycastTarget = false;
  head->_textName = uiw::AddText(uiw::Child(header, "TextName", {0.f, 1.f}, {1.f, 1.f}, {70.f, -32.f}, {-160.f, 44.f}), 36,
                                 {1.f, 0.82f, 0.25f, 1.f});
  head->_textName->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  head->_textDesc = uiw::AddText(uiw::Child(header, "TextDesc", {0.f, 0.f}, {1.f, 1.f}, {70.f, -22.f}, {-160.f, -60.f}), 24,
                                 {0.85f, 0.85f, 0.9f, 1.f});
  head->_textDesc->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
  head->_textDesc->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;

  auto* list = panel->AddComponent<UIPanelReviveSkill>();
  list->_header = head;
  engine::Node* pages = uiw::Child(panel, "Pages", {0.f, 1.f}, {1.f, 1.f}, {0.f, -195.f}, {-30.f, 70.f});
  list->_textPage = uiw::AddText(uiw::Fill(pages, "TextPage"), 32, Color::white());
  engine::Node* prev = uiw::Child(pages, "BtnPrev", {0.f, 0.5f}, {0.f, 0.5f}, {70.f, 0.f}, {120.f, 64.f});
  uiw::AddButton(prev, "UI/ButtonPrev", {0.95f, 0.62f, 0.15f, 1.f}, "<", 40)->onClick.Add<&UIPanelReviveSkill::OnClickPrev>(list);
  engine::Node* next = uiw::Child(pages, "BtnNext", {1.f, 0.5f}, {1.f, 0.5f}, {-70.f, 0.f}, {120.f, 64.f});
  uiw::AddButton(next, "UI/ButtonNext", {0.95f, 0.62f, 0.15f, 1.f}, ">", 40)->onClick.Add<&UIPanelReviveSkill::OnClickNext>(list);
  panelui::List rows = panelui::MakeList(panel, 240.f, 150.f, UIPanelReviveSkill::kContentWidth);
  list->_trRoot = rows.content;

  engine::Node* go = uiw::Child(panel, "BtnRevive", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 75.f}, {360.f, 110.f});
  engine::ui::Button* revive =
      uiw::AddButton(go, "UI/ButtonStart", {0.75f, 0.45f, 1.f, 1.f}, engine::Localization::Get("TEXT_REVIVE_GO"), 38);

  // The fade covers everything.
  engine::Node* fadeNode = uiw::Fill(canvas, "PanelFade");
  auto* fadeImage = uiw::AddImage(fadeNode, {}, Color::black());
  fadeImage->raycastTarget = false;
  auto* fade = fadeNode->AddComponent<UIPanelFadeStart>();
  fade->_imageFade = fadeImage;
  fadeNode->SetActive(false);

  auto* rebirth = canvas->AddComponent<UIRebirth>();
  rebirth->_panelFade = fade;
  rebirth->_objPanelRevive = panel;
  rebirth->_textRebirthCoin = coinText;
  rebirth->_btnRevive = revive;
  revive->onClick.Add<&UIRebirth::OnClickRevive>(rebirth);
}

}  // namespace rb
