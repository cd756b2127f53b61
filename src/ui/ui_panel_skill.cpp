/*
 * Runs the skill panel: a tabbed list of skill rows, a badge on each tab with the number of
 * affordable skills, and a summary of the fighter's stats. Build creates the widgets; Start,
 * OnEnable and a tab click rebuild the rows through InitPanel. Between rebuilds, timers refresh
 * the rows, badges and stats in place. Skill types count from 1 while the tab arrays count from 0,
 * so the code converts by one whenever it crosses between them.
 */
#include "ui/ui_panel_skill.hpp"

#include "battle/char_main.hpp"
#include "battle/game_manager.hpp"
#include "battle/gem_box_manager.hpp"
#include "data/skill_info.hpp"
#include "data/skill_info_manager.hpp"
#include "data/util.hpp"
#include "engine/localization.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/world.hpp"
#include "player/user_data.hpp"
#include "progression/skill_manager.hpp"
#include "ui/ui_number_format.hpp"
#include "ui/ui_panel_frame.hpp"
#include "ui/ui_popup_manager.hpp"
#include "ui/ui_widgets.hpp"

namespace rb {

namespace {

using engine::Color;

// The tags give the unit its own size and white colour, so only the number takes the colour of the
// text widget.
constexpr const char* kPercent = " <size=26><color=#ffffff>%</color></size>";
constexpr const char* kSeconds = " <size=26><color=#ffffff>s</color></size>";

// Entry i names skill type i + 1, the number Build gives to that tab's click.
constexpr std::array<const char*, UIPanelSkillMain::kTabs> kTabTerms{"TEXT_SKILLTYPE_STATUP", "TEXT_SKILLTYPE_ONATTACK",
                                                                    "TEXT_SKILLTYPE_ACTIVE", "TEXT_SKILLTYPE_UTILITY"};
// The order must match the values array in UIPanelStat::Refresh, since label and value are paired
// by index alone.
constexpr std::array<const char*, UIPanelStat::kStats> kStatTerms{
    "TEXT_STAT_POWER",    "TEXT_STAT_ATKSPEED", "TEXT_STAT_CRIRATE",  "TEXT_STAT_CRIPOWER",
    "TEXT_STAT_GOLDRATE", "TEXT_STAT_OFFLINE",  "TEXT_STAT_EXPRATE",  "TEXT_STAT_GEMBOX"};

// Without user data the level counts as 1, so the list can still be filtered.
int FighterLevel() {
  const UserData* user = UserData::Instance();
  return user != nullptr ? user->charData().Level() : 1;
}

}  // namespace

// --- badge ------------------------------------------------------------------------------

void UISkillTapButton::SetCount(int i_count) {
  // A count of zero or less hides the whole badge; the text is written either way.
  if (_objNotice != nullptr) _objNotice->SetActive(i_count > 0);
  if (_textCount != nullptr) _textCount->SetText(std::to_string(i_count));
}

// --- stat summary -----------------------------------------------------------------------

void UIPanelStat::Start() { Refresh(); }

// Refreshes once per kRefreshTime. The timer restarts from zero, so any overshoot of the last
// frame is dropped and the interval is never shorter than the constant.
void UIPanelStat::Update() {
  _time += engine::Time::deltaTime();
  if (_time < kRefreshTime) return;
  _time = 0.f;
  Refresh();
}

// Leaves the old texts standing while there is no game or no player. Critical power is held as a
// factor and multiplied by 100, so 1.5 reads as 150.0 percent; the other rates are printed as they
// are. A missing gem box manager shows as 0.
void UIPanelStat::Refresh() {
  const GameManager* game = GameManager::Instance();
  const CharMain* player = game != nullptr ? game->Player() : nullptr;
  if (game == nullptr || player == nullptr) return;
  const CharCore& core = player->Core();
  const GemBoxManager* gemBox = game->GetGemBoxManager();
  const std::array<std::string, kStats> values{
      Util::GetMoneyString(core.Power()),
      numfmt::Format(static_cast<double>(core.AttackSpeed()), "n1"),
      numfmt::Format(static_cast<double>(core.CriRate()), "n1") + kPercent,
      numfmt::Format(static_cast<double>(core.CriPower()) * 100.0, "n1") + kPercent,
      numfmt::Format(static_cast<double>(game->_rates._goldRate), "n1") + kPercent,
      numfmt::Format(game->_timeNotConnect, "n0") + kSeconds,
      numfmt::Format(static_cast<double>(game->_rates._expRate), "n1") + kPercent,
      numfmt::Format(static_cast<double>(gemBox != nullptr ? gemBox->_rateGemBox : 0.f), "n1") + kPercent,
  };
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (_textStat[i] != nullptr) _textStat[i]->SetText(values[i]);
  }
}

// --- skill list -------------------------------------------------------------------------

engine::Node* UIPanelSkillMain::Build(engine::Node* i_parent) {
  panelui::Frame frame = panelui::MakeFrame(i_parent, "PanelSkill", engine::Localization::Get("MENU_SKILL"));
  auto* main = frame.panel->AddComponent<UIPanelSkillMain>();

  // Tabs under the title, a cursor under the chosen one.
  engine::Node* tabs = uiw::Child(frame.back, "Tabs", {0.f, 1.f}, {1.f, 1.f}, {0.f, -130.f}, {-20.f, 80.f});
  main->_trCursor = uiw::Child(tabs, "Cursor", {0.f, 0.f}, {0.f, 0.f}, {}, {160.f, 8.f});
  uiw::AddImage(main->_trCursor, "UI/BarFill", panelui::kTitle)->raycastTarget = false;
  for (int i = 0; i < kTabs; ++i) {
    // Splits the bar into quarters and takes their centres: 0.125, 0.375, 0.625 and 0.875.
    const float x = 0.125f + 0.25f * static_cast<float>(i);
    engine::Node* tab = uiw::Child(tabs, "Tab" + std::to_string(i), {x, 0.5f}, {x, 0.5f}, {}, {160.f, 72.f});
    engine::ui::Button* button = uiw::AddButton(tab, "UI/Tab", main->_colTypeNormal,
                                                engine::Localization::Get(kTabTerms[static_cast<std::size_t>(i)]), 26);
    main->_imageType[static_cast<std::size_t>(i)] = tab->GetComponent<engine::ui::Image>();
    main->_trButton[static_cast<std::size_t>(i)] = tab;
    // The click carries the type, one above the array index, and is captured by value for each
    // tab.
    const int type = i + 1;
    button->onClick.Add(main, [main, type] { main->OnClickType(type); });
    engine::Node* notice = uiw::Child(tab, "Notice", {1.f, 1.f}, {1.f, 1.f}, {-10.f, -6.f}, {34.f, 34.f});
    uiw::AddImage(notice, "UI/Badge", {0.9f, 0.1f, 0.1f, 1.f})->raycastTarget = false;
    auto* badge = tab->AddComponent<UISkillTapButton>();
    badge->_objNotice = notice;
    badge->_textCount = uiw::AddText(uiw::Fill(notice, "TextCount"), 22, Color::white());
    // Stays hidden until CheckPowerUp finds something to buy for this tab.
    notice->SetActive(false);
    main->_tapButton[static_cast<std::size_t>(i)] = badge;
  }

  // The stat summary: two columns of four.
  engine::Node* stat = uiw::Child(frame.back, "PanelStat", {0.f, 1.f}, {1.f, 1.f}, {0.f, -265.f}, {-30.f, 170.f});
  uiw::AddImage(stat, "UI/PanelDark", {0.f, 0.f, 0.f, 0.35f})->raycastTarget = false;
  auto* summary = stat->AddComponent<UIPanelStat>();
  for (int i = 0; i < UIPanelStat::kStats; ++i) {
    // Stats 0 to 3 go into the left half and 4 to 7 into the right, each filled downwards. Stat 5,
    // for example, lands at x 0.5 and y -22 - 40 = -62.
    const float x = i < 4 ? 0.f : 0.5f;
    const float y = -22.f - 40.f * static_cast<float>(i % 4);
    engine::Node* cell = uiw::Child(stat, "Stat" + std::to_string(i), {x, 1.f}, {x + 0.5f, 1.f}, {0.f, y}, {-16.f, 38.f});
    engine::ui::Text* label = uiw::AddText(uiw::Fill(cell, "Label"), 24, {0.8f, 0.8f, 0.85f, 1.f},
                                           engine::Localization::Get(kStatTerms[static_cast<std::size_t>(i)]));
    label->alignment = engine::ui::TextAnchor::MIDDLE_LEFT;
    engine::ui::Text* value = uiw::AddText(uiw::Fill(cell, "Value"), 24, {1.f, 0.85f, 0.3f, 1.f});
    value->alignment = engine::ui::TextAnchor::MIDDLE_RIGHT;
    summary->_textStat[static_cast<std::size_t>(i)] = value;
  }
  main->_panelStat = summary;

  panelui::List list = panelui::MakeList(frame.back, 360.f, 20.f, kContentWidth);
  // InitPanel parents the rows to this node and destroys all of its children on a rebuild, so
  // nothing else should be placed in it.
  main->_trRoot = list.content;
  return frame.panel;
}

// Sets the flag that OnEnable tests, so an enable that comes before Start doesn't build a list
// that Start would build again.
void UIPanelSkillMain::Start() {
  _isStarted = true;
  _curType = static_cast<int>(SKILLTYPE::STATUP);
  InitPanel(_curType);
  PaintTabs();
}

void UIPanelSkillMain::OnEnable() {
  Init_UIPanel();
  // Restarts the check timer, so the first badge count after opening comes a full kCheckTime
  // later.
  _time = 0.f;
  // Levels gained while the panel was closed may have brought new skills in reach.
  if (_isStarted) InitPanel(_curType);
  Refresh();
}

// Recounts the badges and refreshes the visible rows at intervals rather than each frame, as the
// count walks the entire skill registry.
void UIPanelSkillMain::Update() {
  _time += engine::Time::deltaTime();
  if (_time < kCheckTime) return;
  _time = 0.f;
  CheckPowerUp();
  for (UIPanelSkill* row : _listSkillPanel) row->Refresh();
}

// Throws away the current rows and builds those of one type. If the registry or the row factory is
// missing, the list ends up empty with a height of zero.
void UIPanelSkillMain::InitPanel(int i_type) {
  if (_trRoot == nullptr) return;
  for (engine::Node* child : _trRoot->children()) engine::World::Destroy(child);
  // The list holds plain pointers to the rows just destroyed; Update and RefreshRows would
  // otherwise still call them.
  _listSkillPanel.clear();
  const SkillInfoManager* registry = SkillInfoManager::Instance();
  const int level = FighterLevel();
  int index = 0;
  if (registry != nullptr && _prefSkillPanel) {
    for (const auto& info : registry->Dictionary()) {
      if (info == nullptr || static_cast<int>(info->_type) != i_type || !info->_isBuyEnable) continue;
      // Skills up to five levels ahead are listed as well: at level 10 one with _activeLevel 15
      // appears and one with 16 does not.
      if (level + 5 < info->_activeLevel) continue;
      UIPanelSkill* row = _prefSkillPanel(_trRoot);
      if (row == nullptr) continue;
      // index counts only rows really made, so skipped skills leave no gaps.
      row->node()->rect().anchoredPosition = {kRowX, RowY(index)};
      // Set before SetInfo, so the row can already reach this panel while it takes in its skill.
      row->_objMainPanel = this;
      // The registry keeps ownership of the skill; the row receives a bare pointer.
      row->SetInfo(info.get());
      _listSkillPanel.push_back(row);
      ++index;
    }
  }
  // The content is as tall as its rows, and its offset goes back to zero, so a rebuilt list is
  // shown from the top.
  _trRoot->rect().sizeDelta = {kContentWidth, kRowHeight * static_cast<float>(index)};
  _trRoot->rect().anchoredPosition.y = 0.f;
}

// Does the work after kRefreshDelay instead of at once. RefreshRows reads the list only when it
// fires, so a rebuild in the meantime does no harm.
void UIPanelSkillMain::Refresh() { Invoke(&UIPanelSkillMain::RefreshRows, kRefreshDelay); }

void UIPanelSkillMain::RefreshRows() {
  for (UIPanelSkill* row : _listSkillPanel) row->Refresh();
  if (_panelStat != nullptr) _panelStat->Refresh();
}

void UIPanelSkillMain::OnClickType(int i_type) {
  // Numbers outside 1 to kTabs are dropped before the sound plays and before _curType changes,
  // which keeps the index in PaintTabs within range.
  if (i_type < 1 || i_type > kTabs) return;
  UIPopupManager::PlayClickSound();
  _curType = i_type;
  InitPanel(i_type);
  PaintTabs();
}

void UIPanelSkillMain::PaintTabs() {
  // Were _curType 0, the unsigned result would wrap to a huge number: no tab would be painted as
  // chosen, and the size test below would leave the cursor where it is.
  const auto chosen = static_cast<std::size_t>(_curType - 1);
  for (std::size_t i = 0; i < _imageType.size(); ++i) {
    if (_imageType[i] != nullptr) _imageType[i]->color = i == chosen ? _colTypePress : _colTypeNormal;
  }
  if (_trCursor != nullptr && chosen < _trButton.size() && _trButton[chosen] != nullptr) {
    // The cursor sits under the chosen tab.
    const engine::RectData& tab = _trButton[chosen]->rect();
    engine::RectData& cursor = _trCursor->rect();
    // Only the tab's horizontal anchor is copied, so the cursor stays on the bottom edge of the
    // bar and follows the tab at whatever width the bar has.
    cursor.anchorMin = {tab.anchorMin.x, 0.f};
    cursor.anchorMax = {tab.anchorMax.x, 0.f};
    cursor.anchoredPosition = {tab.anchoredPosition.x, 0.f};
  }
}

// Counts affordable skills for all tabs, not just the open one. The counts are cleared first, so
// without registry or user data the badges go to zero and hide.
void UIPanelSkillMain::CheckPowerUp() {
  _countActivated.fill(0);
  const SkillInfoManager* registry = SkillInfoManager::Instance();
  const UserData* user = UserData::Instance();
  if (registry != nullptr && user != nullptr) {
    const double gold = user->Gold();
    const int level = user->charData().Level();
    for (const auto& info : registry->Dictionary()) {
      if (info == nullptr || !info->_isBuyEnable || info->_activeLevel >= level) continue;
      const int type = static_cast<int>(info->_type);
      // Guards the array access below against a skill whose type has no tab.
      if (type < 1 || type > kTabs) continue;
      // Each skill is compared with the full gold, not with what would remain after buying
      // another. With 100 gold and two skills at 80, both are counted.
      if (gold >= info->GetPrice(SkillManager::NextLevel(*info))) ++_countActivated[static_cast<std::size_t>(type - 1)];
    }
  }
  for (std::size_t i = 0; i < _tapButton.size(); ++i) {
    if (_tapButton[i] != nullptr) _tapButton[i]->SetCount(_countActivated[i]);
  }
}

void UIPanelSkillMain::PanelClose() {
  UIPanel::PanelClose();
  // Written after the base class has closed the panel, so this trigger is the value that remains.
  _anim = std::string(kCloseTrigger);
}

// Puts the icon back on the default material, undoing GetGrayMaterial. The result is true even for
// a null icon, so it doesn't tell whether anything was changed.
bool UIPanelSkillMain::GetDefMaterial(engine::ui::Image* i_icon) {
  if (i_icon != nullptr) i_icon->material = engine::ui::UIMaterial::DEFAULT;
  return true;
}

bool UIPanelSkillMain::GetGrayMaterial(engine::ui::Image* i_icon) {
  if (i_icon != nullptr) i_icon->material = engine::ui::UIMaterial::GREY;
  return true;
}

}  // namespace rb
