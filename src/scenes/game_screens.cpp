/*
 * Builds the widgets of the battle screen in code and connects them to the components that drive
 * them. Register() supplies default map panels and adds a step to GameScene; when the scene runs
 * that step, BuildGameScreens() makes one canvas and calls the helpers above it in turn. The
 * helpers create nodes, store pointers to them in component fields and hook button clicks to
 * component methods. Siblings created later lie in front, so the order of the calls is also the
 * order of drawing and of taking taps. The panel factories are shared through Panels() and have to
 * be set before the step runs, because both the menu's availability flags and the panels come from
 * them.
 */
#include "scenes/game_screens.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "battle/game_manager.hpp"
#include "battle/rage_bar.hpp"
#include "battle/treasure_box.hpp"
#include "engine/device.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/scene_manager.hpp"
#include "engine/static_resets.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/slider.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "look/world_painter.hpp"
#include "player/user_data.hpp"
#include "scenes/game_scene.hpp"
#include "scenes/widget_clips.hpp"
#include "ui/ui_area_info.hpp"
#include "ui/ui_game.hpp"
#include "ui/ui_game_menu.hpp"
#include "ui/ui_game_top_bar.hpp"
#include "ui/ui_map.hpp"
#include "ui/ui_panel_damage.hpp"
#include "ui/ui_panel_drop_item.hpp"
#include "ui/ui_panel_fade_start.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_logo.hpp"
#include "ui/ui_notice.hpp"
#include "ui/ui_panel_start.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;
using engine::Node;
using engine::Vec2;
using uiw::AddButton;
using uiw::AddImage;
using uiw::AddText;
using uiw::Child;

// The table lives inside the function so that it is constructed on first use. SetPanel() can
// therefore be called during static initialisation of another source file without depending on the
// order in which files are initialised.
std::array<GameScreens::PanelFactory, GameScreens::kMenuEntries>& Panels() {
  static std::array<GameScreens::PanelFactory, GameScreens::kMenuEntries> s_panels;
  return s_panels;
}

// The registration runs as the initialiser of this constant. The callback empties every slot, so
// after a reset HasPanel() answers false for each index until SetPanel() or Register() is called
// again.
const bool s_reset = engine::StaticResets::Register([] {
  for (auto& factory : Panels()) factory = nullptr;
});

const Color kGold{1.f, 0.82f, 0.25f, 1.f};
const Color kPanelBack{0.08f, 0.07f, 0.11f, 0.78f};

// The lookup happens while a widget is being built, so the localization terms have to be loaded
// before the scene is.
std::string Term(const char* i_term) { return engine::Localization::Get(i_term); }

// One row of the side menu: the slot's node name, the localization key of its caption, its icon,
// and the level that BuildMenu() copies into MenuCheck::_level.
struct MenuEntry {
  const char* name;
  const char* term;
  const char* sprite;
  int level;
};

// The position of a row is its identity: the same index selects the factory in Panels(), the panel
// in UIGame::_objPanel and the argument of OnClickToolBar(). Reordering rows means changing the
// panel constants too. The array has room for kMenuEntries rows; a missing row would still compile
// and leave null strings at the end.
constexpr std::array<MenuEntry, GameScreens::kMenuEntries> kMenu{{
    {"BtnMap", "MENU_MAP", "Image/Icon/Map", 1},
    {"BtnSkill", "MENU_SKILL", "Image/Icon/Skill", 1},
    {"BtnMerc", "MENU_MERC", "Image/Icon/Merc", 1},
    {"BtnArtifact", "MENU_ARTIFACT", "Image/Icon/Artifact", 5},
    {"BtnAchieve", "MENU_ACHIEVE", "Image/Icon/Achieve", 3},
    {"BtnMap2", "MENU_MAP2", "Image/Icon/Map", 1},
    {"BtnRank", "MENU_RANK", "Image/Icon/Rank", 1},
    {"BtnRebirth", "MENU_REBIRTH", "Image/Icon/Rebirth", 10},
    {"BtnDungeon", "MENU_DUNGEON", "Image/Icon/Dungeon", 1},
    {"BtnCloth", "MENU_CLOTH", "Image/Icon/Cloth", 1},
    {"BtnShop", "MENU_SHOP", "Image/Icon/Shop", 1},
}};

// The leaderboard and the dungeon count as available without a factory, and the cloth entry
// depends on its scene being registered. Every other entry needs a panel factory. BuildMenu() asks
// once per entry, so a factory or scene registered after that does not change the stored answer.
bool EntryAvailable(int i_index) {
  if (i_index == UIGame::kPanelLeaderboard || i_index == UIGame::kPanelDungeon) return true;
  if (i_index == UIGame::kPanelCloth) return engine::SceneManager::IsRegistered("Cloth2");
  return GameScreens::HasPanel(i_index);
}

// The hit-point bar with the trailing "damaged" bar behind the real one.
void BuildRockLine(Node* i_parent, UIGame* i_ui) {
  // Hangs right under the top bar: centred at -235 with a height of 110, it covers -180 to -290,
  // while the top bar ends at -170.
  Node* line = Child(i_parent, "RockLine", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -235.f}, {560.f, 110.f});
  i_ui->_textRockName = AddText(Child(line, "TextRockName", {0.f, 1.f}, {1.f, 1.f}, {0.f, -20.f}, {0.f, 40.f}), 30,
                                Color::white());
  Node* bar = Child(line, "SliderHP", {0.f, 0.f}, {1.f, 0.f}, {0.f, 40.f}, {0.f, 34.f});
  // The bar's images take no raycasts, so a tap on the hit-point bar still reaches the tap area
  // behind it and strikes the rock.
  AddImage(bar, "UI/BarBack", {0.15f, 0.1f, 0.1f, 0.9f})->raycastTarget = false;
  // Has to be created before FillArea, since later siblings are drawn over earlier ones; swapped,
  // the trailing bar would cover the real hit points.
  Node* damaged = Child(bar, "DamagedHP", {0.f, 0.f}, {1.f, 1.f}, {}, {});
  AddImage(damaged, "UI/BarFill", {1.f, 0.85f, 0.7f, 1.f})->raycastTarget = false;
  i_ui->_rtDamagedHP = damaged;
  Node* area = uiw::Fill(bar, "FillArea");
  Node* fill = uiw::Fill(area, "Fill");
  AddImage(fill, "UI/BarFill", {0.86f, 0.12f, 0.12f, 1.f})->raycastTarget = false;
  auto* slider = bar->AddComponent<engine::ui::Slider>();
  slider->fillRect = fill;
  // The slider is only a display: the player must not be able to drag the rock's hit points.
  slider->interactable = false;
  slider->transition = engine::ui::SelectableTransition::NONE;
  // The bar starts full. The value is set last, when the slider already has its fill rect to apply
  // it to.
  slider->SetValue(1.f);
  i_ui->_sliderHP = slider;
  i_ui->_textHP = AddText(uiw::Fill(bar, "TextHP"), 24, Color::white());
  i_ui->_textMissionName =
      AddText(Child(line, "TextMissionName", {0.f, 0.f}, {1.f, 0.f}, {0.f, -5.f}, {0.f, 34.f}), 28, kGold);
  i_ui->_textRockCount =
      AddText(Child(line, "TextRockCount", {0.f, 0.f}, {1.f, 0.f}, {0.f, -40.f}, {0.f, 30.f}), 26, Color::white());
  // These stand on the sky, its clouds and its sun.
  for (engine::ui::Text* text : {i_ui->_textRockName, i_ui->_textMissionName, i_ui->_textRockCount}) {
    text->shadow = {0.f, 0.f, 0.f, 0.6f};
  }
}

// The bar is a child of the canvas and not of PanelGame, because the start panel holds the game
// panel and the top bar as two separate objects.
UIGameTopBar* BuildTopBar(Node* i_canvas) {
  Node* top = Child(i_canvas, "PanelTopBar", {0.f, 1.f}, {1.f, 1.f}, {0.f, -85.f}, {0.f, 170.f});
  AddImage(top, "UI/TopBar", kPanelBack)->raycastTarget = false;
  auto* bar = top->AddComponent<UIGameTopBar>();
  // Gold and rubies on the right; their panels widen to the left with the number.
  auto currency = [&](const char* i_name, const char* i_icon, float i_top, Color i_color) {
    Node* panel = Child(top, i_name, {0.f, 1.f}, {0.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    // With the pivot at the top left, anchoredPosition.x is the left edge: 560, with the right
    // edge at 560 + 150 = 710. A larger width alone would grow to the right, so widening to the
    // left has to move the position as well.
    panel->rect().pivot = {0.f, 1.f};
    panel->rect().anchoredPosition = {560.f, i_top};
    panel->rect().sizeDelta = {150.f, 36.f};
    AddImage(panel, "UI/CurrencyBack", {0.f, 0.f, 0.f, 0.45f})->raycastTarget = false;
    Node* icon = Child(panel, "Icon", {0.f, 0.5f}, {0.f, 0.5f}, {18.f, 0.f}, {32.f, 32.f});
    AddImage(icon, i_icon, Color::white())->raycastTarget = false;
    // Stretched over the panel with a width 40 smaller and a shift of 20, the text covers 40 to
    // 150 of a 150 wide panel. That clears the icon, which covers 2 to 34, and keeps doing so when
    // the panel widens.
    engine::ui::Text* text = AddText(Child(panel, "Text", {0.f, 0.f}, {1.f, 1.f}, {20.f, 0.f}, {-40.f, 0.f}), 28, i_color);
    text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    return std::pair{panel, text};
  };
  // The rows are 36 high and start at -3 and -42, which leaves a gap of 3 between them.
  auto [gold, goldText] = currency("PanelGold", "Image/CoinGold", -3.f, kGold);
  auto [ruby, rubyText] = currency("PanelCrystal", "Image/CoinCrystal", -42.f, {0.55f, 0.85f, 1.f, 1.f});
  bar->_trPanelGold = gold;
  bar->_textGold = goldText;
  // Repeats the left edge that the currency lambda gave the panel, as _xMinCrystal does below.
  // Change these values together with the 560 in the lambda.
  bar->_xMinGold = 560.f;
  bar->_trPanelCrystal = ruby;
  bar->_textCrystal = rubyText;
  bar->_xMinCrystal = 560.f;

  // The position is the centre of a 300 wide box, so x = 170 makes the left-aligned text begin at
  // 20, level with the left end of the experience bar.
  auto leftText = [&](const char* i_name, Vec2 i_pos, int i_size, Color i_color) {
    engine::ui::Text* text = AddText(Child(top, i_name, {0.f, 1.f}, {0.f, 1.f}, i_pos, {300.f, 34.f}), i_size, i_color);
    text->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    return text;
  };
  bar->_textLevel = leftText("TextLevel", {170.f, -24.f}, 30, kGold);
  Node* exp = Child(top, "SliderExp", {0.f, 1.f}, {0.f, 1.f}, {170.f, -56.f}, {300.f, 18.f});
  bar->_sliderExp = uiw::AddBar(exp, {0.1f, 0.1f, 0.15f, 1.f}, {0.3f, 0.8f, 0.35f, 1.f});
  bar->_textExp = AddText(uiw::Fill(exp, "TextExp"), 16, Color::white());
  bar->_textHit = leftText("TextHit", {170.f, -92.f}, 26, {1.f, 0.6f, 0.5f, 1.f});
  bar->_textDPS = leftText("TextDPS", {170.f, -126.f}, 26, {0.7f, 0.9f, 1.f, 1.f});
  bar->_textRebirthCoin = AddText(Child(top, "TextRebirthCoin", {1.f, 1.f}, {1.f, 1.f}, {-100.f, -100.f}, {180.f, 34.f}),
                                  26, {0.85f, 0.6f, 1.f, 1.f});
  return bar;
}

// Builds one slot per kMenu row. The slots are 74 high and 80 apart, counted down from the
// column's top edge: row 0 is centred at -40 and row 3 at -40 - 240 = -280. The caller stores the
// returned menu in UIGame.
UIPanelGameMenu* BuildMenu(Node* i_parent, UIGame* i_ui) {
  Node* column = Child(i_parent, "GameMenu", {1.f, 1.f}, {1.f, 1.f}, {-62.f, -230.f}, {110.f, 800.f});
  column->rect().pivot = {0.5f, 1.f};
  auto* menu = column->AddComponent<UIPanelGameMenu>();
  for (int i = 0; i < GameScreens::kMenuEntries; ++i) {
    const MenuEntry& entry = kMenu[static_cast<std::size_t>(i)];
    Node* slot = Child(column, entry.name, {0.5f, 1.f}, {0.5f, 1.f},
                       {0.f, -40.f - 80.f * static_cast<float>(i)}, {100.f, 74.f});
    Node* body = uiw::Fill(slot, "Body");
    engine::ui::Button* button = AddButton(body, entry.sprite, {0.95f, 0.6f, 0.18f, 1.f});
    // A long caption ("Mercenaries") shrinks to stay on its button.
    engine::ui::Text* caption =
        AddText(Child(body, "Text", {0.f, 0.f}, {1.f, 0.f}, {0.f, 16.f}, {-10.f, 28.f}), 18, Color::white(), Term(entry.term));
    caption->resizeTextForBestFit = true;
    caption->resizeTextMinSize = 12;
    caption->resizeTextMaxSize = 18;
    Node* notice = Child(body, "Notice", {1.f, 1.f}, {1.f, 1.f}, {-8.f, -8.f}, {34.f, 34.f});
    AddImage(notice, "UI/Badge", {0.9f, 0.1f, 0.1f, 1.f})->raycastTarget = false;
    engine::ui::Text* count = AddText(uiw::Fill(notice, "TextCount"), 20, Color::white());
    // The badge starts hidden, but menuButton keeps pointers to it and to its counter so that it
    // can be shown later.
    notice->SetActive(false);
    auto* menuButton = slot->AddComponent<UIGameMenuButton>();
    menuButton->_btn = button;
    menuButton->_objNotice = notice;
    menuButton->_textCount = count;
    menuButton->_trBody = body;
    // The click handler stores its own copy of the index, as the loop variable is gone by the time
    // of a click. It also keeps i_ui as a plain pointer, which relies on the menu being built
    // under the node that carries UIGame.
    const int index = i;
    button->onClick.Add(menuButton, [i_ui, index] { i_ui->OnClickToolBar(index); });
    MenuCheck check;
    check._level = entry.level;
    check._btn = menuButton;
    check._isAvailable = EntryAvailable(i);
    // Checks are appended in row order, so an index into _objMenuButton is the same as the index
    // into kMenu.
    menu->_objMenuButton.push_back(check);
  }
  return menu;
}

// The bottom bar: the rage gauge and the area buttons, raised above the banner while banners
// show. Its children are placed for the bar's height on a 9:16 screen with banners on.
constexpr float kBottomBarRise = 150.f + 20.f * 16.f / 9.f;

// The pivot is on the bottom edge, so the bar's position gives the height of that edge above the
// screen's bottom. Children subtract kBottomBarRise, 150 + 35.6 = 185.6, from the screen height
// they want.
Node* BuildBottomBar(Node* i_parent) {
  Node* bar = Child(i_parent, "BottomBar", {0.f, 0.f}, {1.f, 0.f}, {}, {0.f, 320.f});
  bar->rect().pivot = {0.5f, 0.f};
  bar->AddComponent<UIBottomBarPosition>();
  return bar;
}

// All three buttons start hidden, with UIGame holding the nodes to show them. Next area and boss
// encounter occupy the same rectangle, so showing both at once would put the boss button over the
// other; surrender stands to their left.
void BuildAreaButtons(Node* i_parent, UIGame* i_ui) {
  // Inside the bar the button is at 420 - 185.6 = 234.4, so it ends up 420 above the screen's
  // bottom once the bar is raised by 185.6.
  Node* next = Child(i_parent, "BtnNextArea", {0.5f, 0.f}, {0.5f, 0.f}, {100.f, 420.f - kBottomBarRise}, {220.f, 90.f});
  engine::ui::Button* nextButton = AddButton(next, "UI/ButtonNext", {0.2f, 0.7f, 0.3f, 1.f}, Term("TEXT_NEXT_AREA"), 28);
  nextButton->onClick.Add<&UIGame::OnClickNextArea>(i_ui);
  next->AddComponent<UINextAreaButton>()->_uiGame = i_ui;
  next->SetActive(false);
  i_ui->_objNextAreaButton = next;

  Node* boss = Child(i_parent, "BtnBossEncounter", {0.5f, 0.f}, {0.5f, 0.f}, {100.f, 420.f - kBottomBarRise}, {220.f, 90.f});
  AddButton(boss, "UI/ButtonBoss", {0.85f, 0.15f, 0.15f, 1.f}, Term("TEXT_BOSS_FIGHT"), 28)
      ->onClick.Add<&UIGame::OnClickBossEncounter>(i_ui);
  boss->SetActive(false);
  i_ui->_objBossEncounterButton = boss;

  Node* surrender =
      Child(i_parent, "BtnBossSurrender", {0.5f, 0.f}, {0.5f, 0.f}, {-220.f, 420.f - kBottomBarRise}, {200.f, 80.f});
  AddButton(surrender, "UI/Button", {0.4f, 0.4f, 0.48f, 1.f}, Term("TEXT_BOSS_GIVEUP"), 26)
      ->onClick.Add<&UIGame::OnClickBossSurrender>(i_ui);
  surrender->SetActive(false);
  i_ui->_objBossSurrenderButton = surrender;
}

// Builds the boss countdown and the boss message, both hidden at first. The countdown covers -360
// to -500 from the top, just below the rock counter, which ends at -345.
void BuildBossPieces(Node* i_parent, UIGame* i_ui, GameManager& i_game) {
  // Under the rock line (area title and rock counter), over the top of the boss.
  Node* count = Child(i_parent, "PanelBossCount", {0.5f, 1.f}, {0.5f, 1.f}, {0.f, -430.f}, {140.f, 140.f});
  AddImage(count, "UI/CountBack", {0.f, 0.f, 0.f, 0.5f})->raycastTarget = false;
  engine::ui::Image* gauge = AddImage(uiw::Fill(count, "Gauge"), "UI/Ring", Color::white());
  // A radial fill lets the ring be shown in part, so the gauge can follow the countdown through
  // its fill amount.
  gauge->type = engine::ui::ImageType::FILLED;
  gauge->fillMethod = engine::ui::FillMethod::RADIAL_360;
  gauge->raycastTarget = false;
  WidgetClips::AddBossCountMotion(count);
  auto* counter = count->AddComponent<UIPanelBossCount>();
  counter->_rockManager = i_game.GetRockManager();
  counter->_imageGauge = gauge;
  counter->_textCount = AddText(uiw::Fill(count, "TextCount"), 56, Color::white());
  count->SetActive(false);
  i_ui->_objCountPanel = count;

  Node* message = uiw::Centred(i_parent, "BossMessage", {0.f, 120.f}, {720.f, 200.f});
  AddImage(message, "UI/BossBand", {0.5f, 0.f, 0.f, 0.75f})->raycastTarget = false;
  AddText(uiw::Fill(message, "Text"), 72, {1.f, 0.85f, 0.2f, 1.f}, Term("TEXT_BOSS_MESSAGE"));
  message->AddComponent<UIBossMessage>()->_uiGame = i_ui;
  message->SetActive(false);
  i_ui->_objBossMessage = message;
}

// The texts and the shadow hang from Anchor and not from the banner itself, so UIAreaInfo can move
// them together through _rtAnchor. The shadow is created first to lie behind the texts.
void BuildAreaBanner(Node* i_parent, UIGame* i_ui) {
  // Low enough that the clear banner stays under the smash's "+ G" and "+ Exp" messages.
  Node* banner = uiw::Centred(i_parent, "AreaInfo", {0.f, -180.f}, {720.f, 400.f});
  Node* anchor = uiw::Centred(banner, "Anchor", {}, {720.f, 240.f});
  Node* shadow = uiw::Centred(anchor, "Shadow", {0.f, -40.f}, {720.f, 120.f});
  AddImage(shadow, "UI/BannerShadow", {0.f, 0.f, 0.f, 0.55f})->raycastTarget = false;
  auto* info = banner->AddComponent<UIAreaInfo>();
  info->_rtAnchor = anchor;
  info->_objShadow = shadow;
  info->_textAreaNumber = AddText(uiw::Centred(anchor, "TextAreaNumber", {0.f, 60.f}, {700.f, 70.f}), 52, Color::white());
  info->_textAreaName = AddText(uiw::Centred(anchor, "TextAreaName", {0.f, 60.f}, {700.f, 70.f}), 52, Color::white());
  // The area's number and name share one place and size, so the name starts hidden to keep them
  // from being drawn over each other.
  info->_textAreaName->node()->SetActive(false);
  info->_textStart = AddText(uiw::Centred(anchor, "TextStart", {0.f, -10.f}, {700.f, 70.f}), 44, kGold, "START");
  info->_textClear = AddText(uiw::Centred(anchor, "TextClear", {0.f, -40.f}, {700.f, 110.f}), 96, kGold, "CLEAR!");
  banner->SetActive(false);
  i_ui->_areaPanel = info;
}

// Builds the reward window with its full set of item slots up front; UIPanelDropItem gets pointers
// to the slots and to the back, which is first sized for two items.
void BuildDropPanel(Node* i_canvas, UIGame* i_ui) {
  Node* panel = uiw::Fill(i_canvas, "PanelDropItem");
  // Unlike the decorative images, this one keeps its raycasts: while the window is open it dims
  // the battle and stops taps from reaching the rock.
  AddImage(panel, {}, {0.f, 0.f, 0.f, 0.7f});
  auto* drop = panel->AddComponent<UIPanelDropItem>();
  for (int l = 0; l < 2; ++l) {
    Node* light = uiw::Centred(panel, "Light" + std::to_string(l), {0.f, 120.f}, {900.f, 900.f});
    AddImage(light, "UI/LightRays", {1.f, 0.9f, 0.5f, 0.25f})->raycastTarget = false;
    drop->_trLight[static_cast<std::size_t>(l)] = light;
  }
  Node* back = uiw::Centred(panel, "Back", {0.f, 60.f}, UIPanelDropItem::BackSize(2));
  AddImage(back, "UI/PanelBack", {0.13f, 0.12f, 0.17f, 0.97f});
  AddText(Child(back, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -40.f}, {0.f, 60.f}), 40, kGold, Term("TEXT_DROP_TITLE"));
  drop->_rtBack = back;
  for (int i = 0; i < UIPanelDropItem::kSlots; ++i) {
    // Two columns, with even indices on the left and the integer division i / 2 giving the row.
    // Slot 3 lands at x = 140 and y = -185 - 225 = -410. The slots are anchored to the top of the
    // back, so they keep their distance from that edge when its height changes.
    const float x = i % 2 == 0 ? -140.f : 140.f;
    const float y = -185.f - 225.f * static_cast<float>(i / 2);
    Node* slot = Child(back, "Item" + std::to_string(i), {0.5f, 1.f}, {0.5f, 1.f}, {x, y}, {260.f, 210.f});
    auto* item = slot->AddComponent<UIPanelItem>();
    item->_imageBack = AddImage(slot, "Image/grad01", Color::white());
    item->_imageIcon = AddImage(uiw::Centred(slot, "Icon", {0.f, 20.f}, {120.f, 120.f}), "Image/CoinGold", Color::white());
    item->_textName = AddText(Child(slot, "TextName", {0.f, 0.f}, {1.f, 0.f}, {0.f, 30.f}, {-10.f, 40.f}), 26, Color::white());
    drop->_panelItem[static_cast<std::size_t>(i)] = item;
  }
  Node* ok = Child(back, "BtnOK", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 60.f}, {220.f, 80.f});
  engine::ui::Button* okButton = AddButton(ok, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, Term("Popup/TEXT_BTN_OK"));
  okButton->onClick.Add<&UIPanelDropItem::OnClickOK>(drop);
  drop->_btnOK = okButton;
  WidgetClips::AddPopInMotion(ok);
  panel->SetActive(false);
  i_ui->_objPanelDropItem = panel;
}

// Builds the rage gauge in the bottom bar and the gem box in the game panel. The gauge has two
// full-size bars on top of each other, one for charging and one for active rage, and UIRageBar
// holds both nodes to switch between them. The label is created last so that the fire and the
// button do not cover it.
void BuildRageAndInsect(Node* i_parent, Node* i_bottomBar, UIGame* i_ui, GameManager& i_game) {
  // A bar under the fighter: the gauge fills left to right, the text says how far it is.
  Node* rage = Child(i_bottomBar, "RageBar", {0.f, 0.f}, {0.f, 0.f}, {150.f, 330.f - kBottomBarRise}, {220.f, 48.f});
  auto* bar = rage->AddComponent<UIRageBar>();
  bar->_rageManager = i_game.GetRageManager();
  Node* pt = uiw::Fill(rage, "RagePt");
  bar->_sliderRagePt = uiw::AddBar(pt, {0.15f, 0.05f, 0.05f, 0.9f}, {1.f, 0.35f, 0.1f, 1.f});
  Node* on = uiw::Fill(rage, "RageOn");
  bar->_sliderRageOn = uiw::AddBar(on, {0.2f, 0.f, 0.f, 0.9f}, {1.f, 0.1f, 0.05f, 1.f});
  bar->_objRagePt = pt;
  bar->_objRageOn = on;
  Node* fire = uiw::Fill(rage, "Fire");
  AddImage(fire, "UI/Fire", {1.f, 0.5f, 0.1f, 0.8f})->raycastTarget = false;
  fire->SetActive(false);
  bar->_objFire = fire;
  Node* button = uiw::Fill(rage, "BtnRage");
  // The button is almost fully transparent: it covers the whole gauge to take taps while the bars
  // behind stay visible.
  bar->_buttonRage = AddButton(button, "UI/RageButton", {1.f, 1.f, 1.f, 0.01f});
  bar->_textRage = AddText(uiw::Fill(rage, "TextRage"), UIRageBar::kFontSizeCharging, Color::white());
  WidgetClips::AddRageBounceMotion(rage, *bar);

  Node* bug = uiw::Centred(i_parent, "GemBox", {}, {120.f, 120.f});
  auto* box = bug->AddComponent<UITreasureBox>();
  box->_btn = AddButton(bug, "Image/GemBox", Color::white());
  // Its world point is where the drawn world meets it: the reward's coins burst there.
  box->_cam = [](engine::Vec3 i_screenPoint) {
    // At least 1 in each direction, so a device that reports no size yet cannot cause a division
    // by zero below.
    const float w = static_cast<float>(std::max(1, engine::Device::screenWidth()));
    const float h = static_cast<float>(std::max(1, engine::Device::screenHeight()));
    // Scales the screen to the 720 x 1280 canvas and flips y, which grows upward on the screen and
    // downward here. On a 1080 x 1920 screen the point (540, 480) becomes x = 360 and y = 1280 -
    // 320 = 960.
    const engine::Vec2 canvas{i_screenPoint.x * 720.f / w, 1280.f - i_screenPoint.y * 1280.f / h};
    // The conversion may yield no point; the coins then burst at the fixed spot (0, 3, 0).
    return look::WorldPainter::CanvasToWorld(canvas, 0.f).value_or(engine::Vec3{0.f, 3.f, 0.f});
  };
  bug->SetActive(false);
  i_ui->_objGemBoxButton = bug;
}

// Builds the fade and the start screen with its login and notice windows. It takes the game panel
// and the top bar so that UIPanelStart can control them, which is why both have to exist already.
void BuildStartPanel(Node* i_canvas, Node* i_game, Node* i_topBar) {
  Node* fadeNode = uiw::Fill(i_canvas, "PanelFade");
  auto* fadeImage = AddImage(fadeNode, {}, Color::black());
  // The fade covers the whole screen, so without this it would swallow every tap while it is
  // active.
  fadeImage->raycastTarget = false;
  auto* fade = fadeNode->AddComponent<UIPanelFadeStart>();
  fade->_imageFade = fadeImage;
  fadeNode->SetActive(false);

  Node* panel = uiw::Fill(i_canvas, "PanelStart");
  auto* start = panel->AddComponent<UIPanelStart>();
  start->_objPanelGame = i_game;
  start->_objPanelTopBar = i_topBar;
  start->_objPanelFade = fadeNode;
  // The title, the start button and the version; the login and notice panels over them.
  Node* front = uiw::Fill(panel, "Start");
  // The references to the game, the top bar, the fade and this node must be in place before Awake
  // is run again below. The logo, start button, version text, login and notice are still unset at
  // that moment, so Awake cannot depend on them.
  start->_objPanelStart = front;
  // The fade starts with the scene; Awake ran before the reference was set.
  if (!start->IsGameStarted()) start->Awake();
  Node* logo = uiw::Centred(front, "Logo", {0.f, 420.f}, {680.f, 140.f});
  auto* logoAnim = logo->AddComponent<UILogo>();
  logoAnim->_text = AddText(logo, 88, kGold, Term("TEXT_TITLE"));
  start->_logo = logoAnim;
  Node* btn = Child(front, "BtnStart", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 260.f}, {320.f, 110.f});
  start->_btnStart = AddButton(btn, "UI/ButtonStart", {0.95f, 0.55f, 0.12f, 1.f}, Term("TEXT_START"), 44);
  start->_btnStart->onClick.Add<&UIPanelStart::OnClickStart>(start);
  // The start panel asks for the banner: the version stands clear of it.
  const UserData* user = UserData::Instance();
  // Without user data, or with the banner off, the text stays at 40. The setting is read once
  // here, so a later change does not move the version.
  const float versionY = 40.f + (user != nullptr && user->_isAdsBanner ? panelui::BannerClearance::kClearance : 0.f);
  start->_textVersion = AddText(Child(front, "Version", {1.f, 0.f}, {1.f, 0.f}, {-150.f, versionY}, {280.f, 40.f}), 22,
                                {0.85f, 0.85f, 0.9f, 1.f});

  // Shown when the start's sign-in failed: one more try, then on to the start either way.
  Node* login = uiw::Centred(panel, "PanelLogin", {0.f, -40.f}, {600.f, 420.f});
  AddImage(login, "UI/Panel", {0.11f, 0.1f, 0.15f, 0.97f});
  AddText(Child(login, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {0.f, 60.f}), 40, kGold, Term("TEXT_LOGIN"));
  engine::ui::Text* loginInfo =
      AddText(Child(login, "TextInfo", {0.f, 1.f}, {1.f, 1.f}, {0.f, -170.f}, {-60.f, 150.f}), 28, Color::white(),
              Term("TEXT_LOGIN_INFO"));
  // The text box is 600 - 60 = 540 wide, and translations differ in length, so the text wraps to
  // stay inside the window.
  loginInfo->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  Node* loginBtn = Child(login, "BtnLogin", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 80.f}, {300.f, 96.f});
  AddButton(loginBtn, "UI/Button", {0.3f, 0.7f, 0.35f, 1.f}, Term("TEXT_LOGIN"), 34)
      ->onClick.Add<&UIPanelStart::OnClickGoogleLogin>(start);
  login->SetActive(false);
  start->_objPanelLogin = login;

  // The notice after the sign-in.
  Node* notice = uiw::Centred(panel, "PanelNotice", {0.f, 0.f}, {620.f, 640.f});
  AddImage(notice, "UI/Panel", {0.11f, 0.1f, 0.15f, 0.97f});
  AddText(Child(notice, "Title", {0.f, 1.f}, {1.f, 1.f}, {0.f, -50.f}, {0.f, 60.f}), 40, kGold, Term("TEXT_NOTICE"));
  // The body gets 640 - 260 = 380 of the window's height, from 150 to 530 above its bottom edge.
  // This keeps it between the OK button, which ends at 113, and the title, which starts at 560.
  engine::ui::Text* body = AddText(Child(notice, "TextBody", {0.f, 0.f}, {1.f, 1.f}, {0.f, 20.f}, {-60.f, -260.f}), 26,
                                   Color::white(), Term("TEXT_NOTICE_BODY"));
  body->horizontalOverflow = engine::ui::HorizontalWrapMode::WRAP;
  auto* noticeView = notice->AddComponent<UINotice>();
  noticeView->_textVer = AddText(Child(notice, "TextVer", {0.f, 0.f}, {1.f, 0.f}, {0.f, 150.f}, {0.f, 30.f}), 22,
                                 {0.75f, 0.75f, 0.8f, 1.f});
  Node* ok = Child(notice, "BtnOK", {0.5f, 0.f}, {0.5f, 0.f}, {0.f, 70.f}, {240.f, 86.f});
  AddButton(ok, "UI/Button", {0.95f, 0.62f, 0.15f, 1.f}, Term("Popup/TEXT_BTN_OK"), 32)
      ->onClick.Add<&UINotice::OnClickOK>(noticeView);
  notice->SetActive(false);
  start->_objPanelNotice = notice;
}

}  // namespace

// Replaces whatever factory the entry had; an empty one removes the entry's panel. An index
// outside the menu is ignored without an error. A change only affects screens built afterwards.
void GameScreens::SetPanel(int i_index, PanelFactory i_factory) {
  (void)s_reset;
  if (i_index < 0 || i_index >= kMenuEntries) return;
  Panels()[static_cast<std::size_t>(i_index)] = std::move(i_factory);
}

// The range is tested first, so an invalid index gives false and never reaches the array.
bool GameScreens::HasPanel(int i_index) {
  return i_index >= 0 && i_index < kMenuEntries && static_cast<bool>(Panels()[static_cast<std::size_t>(i_index)]);
}

// The default maps are set only where no factory exists, so a panel installed earlier through
// SetPanel() is kept. The step has no such guard: call this once for each list of steps, or the
// screens are built more than once.
void GameScreens::Register() {
  if (!HasPanel(kPanelMap)) SetPanel(kPanelMap, [](Node* i_parent) { return UIPanelMapMain::Build(i_parent); });
  if (!HasPanel(kPanelMap2)) SetPanel(kPanelMap2, [](Node* i_parent) { return UIPanelMapMain2::Build(i_parent); });
  GameScene::AddStep([](engine::World& i_world, GameManager& i_game) { BuildGameScreens(i_world, i_game); });
}

void GameScreens::BuildGameScreens(engine::World&, GameManager& i_game) {
  Node* canvas = uiw::NewCanvas("GameCanvas", 10);

  // The battle field: taps that no widget in front takes strike the rock.
  Node* tap = uiw::Fill(canvas, "TapArea");
  // The image is invisible but still takes raycasts, which gives the button its full-screen area
  // to be hit on.
  AddImage(tap, {}, Color::clear());
  auto* tapButton = tap->AddComponent<engine::ui::Button>();
  // A tap on the field should not tint or animate a widget as large as the screen.
  tapButton->transition = engine::ui::SelectableTransition::NONE;

  Node* game = uiw::Fill(canvas, "PanelGame");
  auto* ui = game->AddComponent<UIGame>();
  // Connected only now because UIGame lives on a node that must be created after the tap area to
  // lie in front of it.
  tapButton->onClick.Add<&UIGame::OnClickAttack>(ui);

  BuildRockLine(game, ui);
  BuildBossPieces(game, ui, i_game);
  Node* bottomBar = BuildBottomBar(game);
  BuildRageAndInsect(game, bottomBar, ui, i_game);
  BuildAreaButtons(bottomBar, ui);
  // Has to follow the registration of the factories but not the building of the panels: the menu
  // only asks whether a factory exists.
  ui->_gameMenu = BuildMenu(game, ui);
  BuildAreaBanner(game, ui);

  Node* damage = uiw::Centred(game, "PanelDamage", {0.f, 60.f}, {10.f, 10.f});
  ui->_panelDamage = damage->AddComponent<UIPanelDamage>();

  // Created after the game panel and before the menu panels, so an opened menu panel can cover the
  // top bar.
  Node* topBar = BuildTopBar(canvas)->node();

  // The menu panels, hidden until their entry opens them.
  ui->_objPanel.assign(kMenuEntries, nullptr);
  // An entry without a factory, or whose factory returns null, keeps its null pointer in
  // _objPanel, so code that opens a panel by index has to check for that. With nothing but the
  // defaults from Register(), only the two map entries can be filled.
  for (int i = 0; i < kMenuEntries; ++i) {
    const PanelFactory& factory = Panels()[static_cast<std::size_t>(i)];
    if (!factory) continue;
    if (Node* panel = factory(canvas)) {
      // Hidden here, so a factory may return its panel active and it still starts closed.
      panel->SetActive(false);
      ui->_objPanel[static_cast<std::size_t>(i)] = panel;
    }
  }
  BuildDropPanel(canvas, ui);
  // Comes last so that the start screen lies in front of the battle, the menu panels and the
  // reward window.
  BuildStartPanel(canvas, game, topBar);
}

}  // namespace rb
