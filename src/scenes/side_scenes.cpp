/*
 * Builds the cloth room and the revive screen in code. Each Register gives the scene manager a
 * builder under the scene's name, and Build lays out a canvas, adds the controlling component and
 * fills in its pointers. From then on UIClothRoom and UIRebirth get the clicks and hold the nodes
 * they work on. In the layout calls the anchors come first, then position and size; where the
 * anchors span the parent, a negative size is an inset. A click can be bound only once its
 * controller exists, which sets part of the order.
 */
#include "scenes/side_scenes.hpp"

#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "ui/costume_change.hpp"
#include "ui/ui_cloth_room.hpp"
#include "ui/ui_figure.hpp"
#include "ui/ui_indicator.hpp"
#include "ui/ui_panel_cloth_item.hpp"
#include "ui/ui_panel_fade_start.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_panel_revive_skill.hpp"
#include "ui/ui_rebirth.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

void ClothScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

// The world argument goes unused, since the nodes hang from the canvas made here.
void ClothScene::Build(engine::World&) {
  using engine::Color;
  const Color kGold{1.f, 0.82f, 0.25f, 1.f};
  // The sky of the painter is the room's backdrop; the fighter stands in the middle.
  engine::Node* canvas = uiw::NewCanvas("ClothCanvas", 0);

  engine::Node* figureNode = uiw::Child(canvas, "Figure", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -480.f}, {360.f, 500.f});
  auto* costume = figureNode->AddComponent<CostumeChange>();
  auto* figure = figureNode->AddComponent<Figure>();
  figure->_costume = costume;

  // The top bar: leave, title, wallet.
  engine::Node* top = uiw::Child(canvas, "PanelTopBar", {0.f, 1.f}, {1.f, 1.f}, {0.f, -60.f}, {0.f, 120.f});
  uiw::AddImage(top, "UI/TopBar", {0.08f, 0.07f, 0.11f, 0.85f});
  uiw::AddText(uiw::Centred(top, "Title", {0.f, 0.f}, {300.f, 60.f}), 40, kGold, engine::Localization::Get("MENU_CLOTH"));
  engine::Node* exit = uiw::Child(top, "BtnExit", {0.f, 0.5f}, {0.f, 0.5f}, {90.f, 0.f}, {150.f, 76.f});
  engine::ui::Button* exitButton =
      uiw::AddButton(exit, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, engine::Localization::Get("TEXT_BACK"), 28);
  auto* bar = top->AddComponent<UIClothTopBar>();
  // Makes one wallet line and returns its text for the top bar to fill. The text is 190 - 44 = 146
  // wide and shifted 20 to the right, so it starts 42 units in, just past the icon, which ends at
  // 36.
  auto currency = [&](const char* i_name, const char* i_icon, float i_y, Color i_color) {
    engine::Node* panel = uiw::Child(top, i_name, {1.f, 0.5f}, {1.f, 0.5f}, {-105.f, i_y}, {190.f, 40.f});
    uiw::AddImage(panel, "UI/CurrencyBack", {0.f, 0.f, 0.f, 0.45f})->raycastTarget = false;
    uiw::AddImage(uiw::Child(panel, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {20.f, 0.f}, {32.f, 32.f}), i_icon, Color::white())
        ->raycastTarget = false;
    engine::ui::Text* text =
        uiw::AddText(uiw::Child(panel, "Text", {0.f, 0.f}, {1.f, 1.f}, {20.f, 0.f}, {-44.f, 0.f}), 26, i_color);
    text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    return text;
  };
  // The lines are 40 high with centres at 22 and -24, which leaves 6 units between them.
  bar->_textGold = currency("PanelGold", "Image/CoinGold", 22.f, kGold);
  bar->_textCrystal = currency("PanelCrystal", "Image/CoinCrystal", -24.f, {0.55f, 0.85f, 1.f, 1.f});

  auto* room = canvas->AddComponent<UIClothRoom>();
  // The same CostumeChange was given to the figure above, so the room and the fighter on show
  // share one outfit state.
  room->_costume = costume;
  // The room receives a function that creates a card, not a finished node to copy.
  room->_prefPanelCloth = &UIPanelClothItem::Create;

  // The tabs under the top bar.
  static constexpr const char* kTabTerms[3] = {"TEXT_CLOTH_BODY", "TEXT_CLOTH_HAIR", "TEXT_CLOTH_ACCESSORY"};
  for (int i = 0; i < 3; ++i) {
    // The centres fall at -230, 0 and 230; tabs 215 wide leave gaps of 15.
    const float x = (static_cast<float>(i) - 1.f) * 230.f;
    engine::Node* tab = uiw::Child(canvas, "Tab" + std::to_string(i), {0.5f, 1.f}, {0.5f, 1.f}, {x, -165.f}, {215.f, 70.f});
    // All three tabs start in the same colour, taken from the room, so the room must be added
    // before this loop.
    engine::ui::Button* button =
        uiw::AddButton(tab, "UI/Tab", room->_colorButton[1], engine::Localization::Get(kTabTerms[i]), 28);
    // The slot, the term and the index sent by the click must agree, or a tab would light up for
    // another's list.
    room->_imageBack[static_cast<std::size_t>(i)] = tab->GetComponent<engine::ui::Image>();
    button->onClick.Add(room, [room, i] { room->OnClickSelectTap(i); });
  }

  // The cards, scrolling sideways along the bottom.
  // Above the banner while banners are on: it stays up from the battle and covers the foot.
  const UserData* user = UserData::Instance();
  // Without user data the list is not lifted. At lift 0 its centre is 225 up and it is 420 high,
  // so its lower edge sits 15 units above the canvas's foot.
  const float lift = user != nullptr && user->_isAdsBanner ? panelui::BannerClearance::kClearance : 0.f;
  engine::Node* view = uiw::Child(canvas, "List", {0.f, 0.f}, {1.f, 0.f}, {0.f, 225.f + lift}, {-20.f, 420.f});
  uiw::AddImage(view, "UI/PanelDark", {0.08f, 0.07f, 0.11f, 0.85f});
  engine::Node* content = uiw::Child(view, "Content", {0.f, 0.5f}, {0.f, 0.5f}, {}, {0.f, UIClothRoom::kListHeight});
  // The content starts with no width; with the pivot on its left edge it grows to the right when
  // it is widened for cards.
  content->rect().pivot = {0.f, 0.5f};
  // Cuts off cards that reach past the view while the row is scrolled.
  view->AddComponent<engine::ui::RectMask>();
  auto* scroll = view->AddComponent<engine::ui::ScrollRect>();
  scroll->content = content;
  scroll->vertical = false;
  room->_rtContent = content;

  engine::Node* ready = uiw::Centred(view, "TextReady", {}, {600.f, 80.f});
  uiw::AddText(ready, 34, Color::white(), engine::Localization::Get("Alert/TEXT_ALERT_READY"));
  // Starts hidden; the room keeps the pointer so that it can show the text.
  ready->SetActive(false);
  room->_objReadyText = ready;

  // The spinner on a dark disc, so it reads over the fighter and the sky alike.
  engine::Node* busy = uiw::Centred(canvas, "Indicator", {0.f, 60.f}, {120.f, 120.f});
  uiw::AddImage(busy, "UI/Round", {0.f, 0.f, 0.f, 0.55f})->raycastTarget = false;
  uiw::AddImage(uiw::Centred(busy, "Spinner", {}, {96.f, 96.f}), "UI/Spinner", Color::white())->raycastTarget = false;
  busy->SetActive(false);
  auto* indicator = busy->AddComponent<UIIndicator>();
  indicator->_trIndicator = busy;
  room->_indicator = indicator;

  // Bound here and not beside the button, because the button was made before the room existed.
  exitButton->onClick.Add<&UIClothRoom::OnClickExit>(room);
}

void ReviveScene::Register() {
  engine::SceneManager::Register(kName, [](engine::World& i_world) { Build(i_world); });
}

// The parts are made first and linked to UIRebirth at the end, when the panel, the coin text, the
// button and the fade all exist.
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
  // The text is 320 wide and shifted 40 to the right, so it starts at 90, clear of the icon, which
  // ends at 80.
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
  // Long descriptions break into lines within the column, which is 160 units narrower than the
  // header.
  head->_textDesc->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;

  auto* list = panel->AddComponent<UIPanelReviveSkill>();
  // The list holds pointers to the header, the page text and the row parent; they belong to the
  // same panel, so they are set here during the build.
  list->_header = head;
  // The header ends 145 units below the panel's top and this row covers 160 to 230.
  engine::Node* pages = uiw::Child(panel, "Pages", {0.f, 1.f}, {1.f, 1.f}, {0.f, -195.f}, {-30.f, 70.f});
  list->_textPage = uiw::AddText(uiw::Fill(pages, "TextPage"), 32, Color::white());
  engine::Node* prev = uiw::Child(pages, "BtnPrev", {0.f, 0.5f}, {0.f, 0.5f}, {70.f, 0.f}, {120.f, 64.f});
  // The list already exists here, so the page buttons can be bound as they are made.
  uiw::AddButton(prev, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, "<", 40)->onClick.Add<&UIPanelReviveSkill::OnClickPrev>(list);
  engine::Node* next = uiw::Child(pages, "BtnNext", {1.f, 0.5f}, {1.f, 0.5f}, {-70.f, 0.f}, {120.f, 64.f});
  uiw::AddButton(next, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, ">", 40)->onClick.Add<&UIPanelReviveSkill::OnClickNext>(list);
  panelui::List rows = panelui::MakeList(panel, 240.f, 150.f, UIPanelReviveSkill::kContentWidth);
  list->_trRoot = rows.content;

  // Centred 75 above the panel's foot and 110 high, the button covers 20 to 130.
  engine::Node* go = uiw::Child(panel, "BtnRevive", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 75.f}, {360.f, 110.f});
  engine::ui::Button* revive =
      uiw::AddButton(go, "UI/ButtonStart", {0.75f, 0.45f, 1.f, 1.f}, engine::Localization::Get("TEXT_REVIVE_GO"), 38);

  // The fade covers everything.
  engine::Node* fadeNode = uiw::Fill(canvas, "PanelFade");
  auto* fadeImage = uiw::AddImage(fadeNode, {}, Color::black());
  // A full-size image that took presses would block the revive button beneath it.
  fadeImage->raycastTarget = false;
  auto* fade = fadeNode->AddComponent<UIPanelFadeStart>();
  fade->_imageFade = fadeImage;
  // Hidden from the start; UIRebirth gets the fade component below and can reach the node through
  // it.
  fadeNode->SetActive(false);

  auto* rebirth = canvas->AddComponent<UIRebirth>();
  rebirth->_panelFade = fade;
  rebirth->_objPanelRevive = panel;
  rebirth->_textRebirthCoin = coinText;
  rebirth->_btnRevive = revive;
  // The button is both stored in the controller and bound to it, so UIRebirth gets the press and
  // can also change the button itself.
  revive->onClick.Add<&UIRebirth::OnClickRevive>(rebirth);
}

}  // namespace rb
